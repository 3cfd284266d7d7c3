// The settings screen opened from the lobby's settings button: the music and sound switches saved at
// once and announced, the press counter of the title that opens the developer code entry only where a
// developer code is configured, the game-service sign-in, the language choice and its "StringTable"
// request, the credits roll that closes itself when its clip ends, and the support mail.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Scripts/BattleRender/BGMSound.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/SettingPopups.h"
#include "Scripts/UI/SettingUI.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::LocalBitFlags;

// Each test starts with the settings screen open above a live lobby and with no sounds counted.
// Buttons are pressed by calling the actions in the screen's datayard, and results are read from
// three places: the shown values, the saved local data and the recorded shell calls.
class SettingUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // With no answer set, a sign-in counts as refused. The answer is static, so TearDown
        // clears it again.
        Torka::GameServicePlatform::SetSignInAnswer(std::nullopt);
        auto music = std::make_shared<Torka::BGMSoundData>();
        music->lobby = {"BGM_Lobby_US", "BGM_Lobby_GE", "BGM_Lobby_SU", "BGM_Lobby_GO"};
        Torka::GetGameData()->BGMSoundData = music;
        Torka::GetGameData()->LanguageList = {"ENG", "KOR"};
        // Music and game data have to be ready before OpenLobby(), because the lobby starts its
        // faction's track as it opens.
        Torka::BGMSound::Stop();
        OpenLobby();
        lobby->OnSettingButton();
        settings = manager->GetLayer<Torka::SettingUI>();
        ASSERT_NE(settings, nullptr) << "the lobby's settings button opens the screen";
        ASSERT_NE(settings->Datayard(), nullptr);
        // Cleared last, so that sounds from opening the lobby and the screen do not count in the
        // tests.
        sounds.clear();
    }
    void TearDown() override
    {
        Torka::GameServicePlatform::SetSignInAnswer(std::nullopt);
        Torka::BGMSound::Stop();
        BattleTabFixture::TearDown();
    }
    // Invokes an action as a widget's press would, with no arguments. A failed ASSERT leaves only
    // this helper and not the test that called it; the key in the message tells which press it
    // was.
    static void Call(Nimbra::NimbraDatayard* node, const char* key)
    {
        ASSERT_NE(node, nullptr) << key;
        const Nimbra::NimbraValue action = node->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        std::vector<Nimbra::NimbraValue> args;
        action.AsCallable()->Invoke(args);
    }
    void Press(const char* key) { Call(settings->Datayard(), key); }
    Nimbra::NimbraValue::Storage Shown(const char* key) const
    {
        return settings->Datayard()->Get(key).Value();
    }
    // Counts whole lines only, so a call recorded with further text after the name is not counted.
    static int32_t Recorded(const std::string& line)
    {
        const auto& calls = Torka::LobbyShell::Calls();
        return static_cast<int32_t>(std::count(calls.begin(), calls.end(), line));
    }
    // Loads the saved data afresh instead of asking the copy in memory, which tells a saved flag
    // from one that was merely set. It is also false when nothing could be loaded.
    static bool Stored(LocalBitFlags flag)
    {
        const std::shared_ptr<Torka::LocalData> stored = Torka::LocalDataSerializer::Load();
        return stored != nullptr && Torka::LocalBitFlagsExt::IsOn(*stored, flag);
    }
    static void SetDevToken(int32_t code)
    {
        // Changes a copy and sets it back whole, so the other client settings keep their values.
        Torka::ClientSettings current = Torka::ClientSettings::Current();
        current.DevToken = code;
        Torka::ClientSettings::SetCurrent(current);
    }

    // Borrowed from the manager, which owns the layer; valid while the screen stays open.
    Torka::SettingUI* settings = nullptr;
};

// The flags are negative: NoBgm on means the music is off. The first press therefore turns the
// flag on and the second turns it off again.
TEST_F(SettingUITest, EachSwitchToggledTwiceReturnsToItsValueSavedAtOnceAndRaisesItsEventTwice)
{
    const struct
    {
        const char* key;
        LocalBitFlags flag;
        const char* shown;
        // A pointer to the static accessor, so that each row subscribes to its own switch's event.
        OstrelLib::LEvent<>& (*event)();
    } cases[] = {
        {"SelectBGM", LocalBitFlags::NoBgm, "NoBGM", &Torka::SettingUI::OnChangedBGMFlag},
        {"SelectSound", LocalBitFlags::NoSound, "NoSound", &Torka::SettingUI::OnChangedSoundFlag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        int32_t raised = 0;
        const auto token = c.event().Add([&raised] { ++raised; });
        sounds.clear();
        Press(c.key);
        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(Torka::LocalBitFlagsExt::IsOn(*Torka::GetLocalData(), c.flag));
        // Checked apart from the copy in memory above: a switch that waited for a later save would
        // pass that check and fail this one.
        EXPECT_TRUE(Stored(c.flag)) << "saved at once";
        EXPECT_EQ(Shown(c.shown), Of(true));
        Press(c.key);
        EXPECT_EQ(raised, 2);
        EXPECT_FALSE(Stored(c.flag));
        EXPECT_EQ(Shown(c.shown), Of(false));
        EXPECT_EQ(sounds.size(), 2u) << "UI sound 1 with each press";
        // The listener refers to this pass's "raised", so it has to go before the variable does.
        c.event().Remove(token);
    }
}

// The second press has to bring back the same track by itself, without the lobby being opened
// again.
TEST_F(SettingUITest, TheLobbysMusicStopsWithTheSwitchAndPlaysAgain)
{
    ASSERT_EQ(Torka::BGMSound::Current(), "BGM_Lobby_US") << "the lobby plays its faction's music";
    Press("SelectBGM");
    EXPECT_EQ(Torka::BGMSound::Current(), "");
    Press("SelectBGM");
    EXPECT_EQ(Torka::BGMSound::Current(), "BGM_Lobby_US");
}

// Fifteen presses for each code: with 0 the entry stays shut, with 4321 it opens at presses 5, 10
// and 15.
TEST_F(SettingUITest, EveryFifthTitlePressOpensTheDeveloperCodeEntryOnlyWithADeveloperCode)
{
    // The panel layer has to exist before the developer commands are attached to it.
    manager->AddLayer<OstrelLib::Engine::LDevPanel>(1000, "DevPanel");
    OstrelLib::Engine::LDevPanel::Init<Torka::DevCommand>();
    const struct
    {
        int32_t devToken;
        std::vector<int32_t> opened;  // the presses after which the code entry is open
    } cases[] = {{0, {}}, {4321, {5, 10, 15}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devToken);
        // Changed while the screen is already open, so the title's press has to go by the current
        // setting and not by one read at opening.
        SetDevToken(c.devToken);
        std::vector<int32_t> opened;
        for (int32_t press = 1; press <= 15; ++press) {
            Press("SettingClick");
            // Submitting closes the entry again (its request goes nowhere that answers).
            if (OstrelLib::Engine::LDevPanel::SubmitCode("0"))
                opened.push_back(press);
        }
        EXPECT_EQ(opened, c.opened);
        // Holds for both rows, so the count wraps without a developer code too, and the second row
        // starts from zero.
        EXPECT_EQ(settings->DevButtonClicked(), 0) << "the count starts again after the fifteenth";
    }
    // The client settings are global; later tests must not inherit the code.
    SetDevToken(0);
    EXPECT_TRUE(sounds.empty()) << "the title plays no sound";
}

TEST_F(SettingUITest, SelectPlatformOffTheGameServiceDoesNothingNotEvenASound)
{
    Torka::SetPlatform(std::make_shared<Torka::Platform>());
    // The platform was swapped under an open screen, so its shown values have to be refreshed
    // first.
    settings->UpdateStatus();
    EXPECT_EQ(Shown("PlatformType"), Of(std::string("None")));
    Host::PlatformSdk::Reset();
    // Set to false beforehand, so that a failure recorded by the press would show in the last
    // check.
    Torka::GetLocalData()->LastPlatformLoginFailed = false;
    Press("SelectPlatform");
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(Host::PlatformSdk::Calls().empty());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_FALSE(Torka::GetLocalData()->LastPlatformLoginFailed);
}

// One run through four presses, each starting from the state the last one left: refused, signed in
// with a held id, signed out, signed in with an id the account lacks. The order of the steps
// matters.
TEST_F(SettingUITest, TheGameServiceSignsInAndOutAndRecordsAFailedSignIn)
{
    ASSERT_EQ(Shown("PlatformType"), Of(std::string("GameService")));
    // Refused: the failure is kept for the next login.
    Press("SelectPlatform");
    Frames(2);  // the sign-in answers a frame later, through the main-thread queue
    // One sound for the press; the refusal that comes back adds none.
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked()) << "the answer unblocks";
    EXPECT_TRUE(Torka::LocalDataSerializer::Load()->LastPlatformLoginFailed);
    EXPECT_EQ(Shown("PlatformLoggedIn"), Of(false));

    // Signed in with an id the account already holds: no new login.
    Torka::Session()->SetLogin(true, nullptr);
    // The account now holds GG_player1, the very id that the next sign-in answers with.
    Torka::GetAccount()->PlatformIds = std::vector<std::string>{"", "GG_player1", "", ""};
    Torka::GameServicePlatform::SetSignInAnswer(Torka::PlatformUserInfo{"GG_player1", "Tester", "", ""});
    Press("SelectPlatform");
    Frames(2);  // the sign-in answers a frame later, through the main-thread queue
    EXPECT_FALSE(Torka::LocalDataSerializer::Load()->LastPlatformLoginFailed);
    EXPECT_EQ(Shown("PlatformLoggedIn"), Of(true));
    // The count has to be zero here; a new login is started only for an id the account lacks.
    EXPECT_FALSE(Recorded("IntroUI.Show")) << "the id is bound already";

    // Signed in: the press signs out, and the next login skips the game service.
    Host::PlatformSdk::Reset();
    Press("SelectPlatform");
    EXPECT_EQ(Host::PlatformSdk::Calls(), (std::vector<std::string>{"GameService.SignOut"}));
    // Signing out sets the same field as a refused sign-in does. No frames run between the press
    // and these checks, so the sign-out takes effect at once.
    EXPECT_TRUE(Torka::LocalDataSerializer::Load()->LastPlatformLoginFailed);
    EXPECT_EQ(Shown("PlatformLoggedIn"), Of(false));

    // A game-service id the account does not hold: the client logs in again, which binds it.
    Torka::GameServicePlatform::SetSignInAnswer(Torka::PlatformUserInfo{"GG_player2", "Tester", "", ""});
    Press("SelectPlatform");
    Frames(2);  // the sign-in answers a frame later, through the main-thread queue
    // Counted over the whole test, so a 1 also proves that none of the earlier steps started a
    // login. GG_player2 differs from the held GG_player1.
    EXPECT_EQ(Recorded("IntroUI.Show"), 1);
}

// Picks the active language first, which must send nothing, and then Korean, which must switch at
// once and afterwards take in the server's table.
TEST_F(SettingUITest, TheSameLanguageSendsNothingAndAnotherSendsStringTableWithItsHash)
{
    ASSERT_TRUE(UseProjectStrings());
    const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
    // Built from the same csv the client uses, so the hash expected in the request is computed and
    // need not be kept up by hand when the texts change.
    const Torka::StringTableDepot depot =
        Torka::StringTableDepot::FromCsv(Torka::Test::ReadText(file), file.string());
    const std::string korHash = depot.GetLangHash("KOR");
    ASSERT_TRUE(korHash.starts_with("KOR|")) << korHash;
    // The server's fresher Korean table.
    std::vector<std::string> served = depot.Tables.at("KOR");
    // The first entry of a language's table is its hash. Replacing it makes the served table
    // distinguishable from the client's own, although the other texts are equal.
    served[0] = "KOR|served";
    server->SetHandler("StringTable",
                       [served](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                           Torka::S_StringTable reply;
                           reply.Values = served;
                           return TorkaServer::RecordReply(reply);
                       });
    int32_t accountUpdates = 0;
    const auto listener = Torka::AccountEvents::Subscribe([&accountUpdates] { ++accountUpdates; });
    settings->UpdateStatus();
    ASSERT_EQ(Torka::String()->LangCode(), "ENG");
    EXPECT_EQ(Shown("Language"), Of(std::string("English")));

    Press("SelectLanguage");
    auto* popup = manager->GetLayer<Torka::ChangeLanguagePopupUI>();
    // The popup is looked up after each press, since every opening makes a new layer.
    ASSERT_NE(popup, nullptr);
    const Nimbra::NimbraGrid* grid =
        Nimbra::NimbraDatayardExt::FindGrid(*popup->Datayard(), "ChangeLanguageGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->AddedItems().size(), 2u) << "one item a language of the game data";
    std::vector<Nimbra::NimbraValue::Storage> names;
    for (const auto& item : grid->AddedItems())
        names.push_back(item->Get("ChangeLanguageName").Value());
    EXPECT_EQ(names, (std::vector<Nimbra::NimbraValue::Storage>{Of(std::string("English")),
                                                                Of(std::string("한국어"))}))
        << "each language in its own name, in the game data's order";

    // The active language again: the popup closes, nothing else.
    Call(grid->AddedItems()[0].Get(), "OnSelectChangeLanguage");
    EXPECT_TRUE(popup->IsClosing());
    // Lets a wrongly sent request reach the server before its absence is checked.
    RunUntilIdle();
    EXPECT_FALSE(Sent("stringtable"));
    EXPECT_EQ(accountUpdates, 0);

    Press("SelectLanguage");
    // Popup and grid are both fetched again; the earlier pointers belong to the popup that has
    // closed.
    popup = manager->GetLayer<Torka::ChangeLanguagePopupUI>();
    ASSERT_NE(popup, nullptr);
    grid = Nimbra::NimbraDatayardExt::FindGrid(*popup->Datayard(), "ChangeLanguageGrid");
    Call(grid->AddedItems()[1].Get(), "OnSelectChangeLanguage");
    // These four checks come before RunUntilIdle(): code, saved language, label and account event
    // change at once, without waiting for the server's answer.
    EXPECT_EQ(Torka::String()->LangCode(), "KOR");
    EXPECT_EQ(Torka::LocalDataSerializer::Load()->Language, "KOR");
    EXPECT_EQ(Shown("Language"), Of(std::string("한국어")));
    EXPECT_EQ(accountUpdates, 1) << "every screen re-localises";
    RunUntilIdle();
    std::vector<std::string> bodies;
    for (const TorkaServer::ServedRequest& request : server->Requests())
        if (request.Path == "stringtable")
            bodies.push_back(request.Json);
    // Exactly one request for both choices together, so picking English again sent none.
    ASSERT_EQ(bodies.size(), 1u);
    // The hash sent is that of the newly chosen Korean table, not of the English one that was
    // active before.
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_StringTable>(bodies.front()).LangHash, korHash);
    EXPECT_EQ(Torka::String()->LangHash(), "KOR|served") << "the answer's table is merged and active";
    // The listener refers to a local counter and must not outlive it.
    Torka::AccountEvents::Unsubscribe(listener);
}

TEST_F(SettingUITest, ACreditRollOf40SecondsClosesItselfUnlessClosedEarlier)
{
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand ? "closed by hand at 10 s" : "left to run");
        Press("SelectCredit");
        auto* credit = manager->GetLayer<Torka::CreditUI>();
        ASSERT_NE(credit, nullptr);
        ASSERT_EQ(credit->RollLength(), 40.0f) << "the template's roll";
        int32_t closes = 0;
        credit->OnCloseEvent().Add([&closes] { ++closes; });
        Frames(100, 0.1f);
        if (byHand)
            Call(credit->Datayard(), "Close");
        Frames(299, 0.1f);
        EXPECT_EQ(closes, byHand ? 1 : 0) << "still rolling at 39.9 s";
        // Two frames instead of one, so that rounding in the summed 0.1 steps cannot leave the
        // roll just short of its end.
        Frames(2, 0.1f);
        EXPECT_EQ(closes, 1) << "closed once";
        // The closed layer needs some frames to leave the manager, and the next pass has to start
        // without it.
        Frames(5, 0.1f);
        EXPECT_EQ(manager->GetLayer<Torka::CreditUI>(), nullptr);
    }
}

// The name "Kim & Co/1" holds a space, an ampersand and a slash, which become %20, %26 and %2F.
// Left as it is, the ampersand would end the body and begin another mail field.
TEST_F(SettingUITest, TheSupportMailCarriesTheAccountVersionAndDeviceEscaped)
{
    ASSERT_TRUE(UseProjectStrings());
    Torka::GetGameData()->CommonData = std::make_shared<Torka::CommonData>();
    Torka::GetGameData()->CommonData->serviceMailURL = "help@example.com";
    Torka::GetAccount()->Id = "AB12CD34EF";
    Torka::GetAccount()->UserName = "Kim & Co/1";
    Host::PlatformSdk::Reset();
    std::string line;  // "=" is reserved: each of the 39 signs is escaped
    for (int i = 0; i < 39; ++i)
        line += "%3D";
    // Only the mail address and the "?subject=" and "&body=" that part the fields stay unescaped.
    // %0D%0A is a line break. Device model and system depend on the machine running the test, so
    // they go through the same escaping instead of being written out.
    const std::string expected = "mailto:help@example.com?subject=Customer%20support%20request&body="
                                 "%0D%0A%0D%0A" +
                                 line +
                                 "%0D%0A"
                                 "Please%20write%20your%20request%20above%20this%20line.%0D%0A"
                                 "Account%20ID%20%3A%20AB12CD34EF%0D%0A"
                                 "Name%20%3A%20Kim%20%26%20Co%2F1%0D%0A"
                                 "Game%20Version%20%3A%20" +
                                 Torka::Version().FullName() +  // digits and dots
                                 "%0D%0A"
                                 "Device%20%3A%20" +
                                 Torka::RetryConnect::EscapeURL(Host::Device::DeviceModel()) +
                                 "%0D%0AOS%20%3A%20" +
                                 Torka::RetryConnect::EscapeURL(Host::Device::OperatingSystem()) + "%0D%0A";
    // The full address is compared here, because the opener's record further down leaves out
    // everything from the "?" on.
    EXPECT_EQ(Torka::SettingUI::SupportMailURL(), expected);
    Press("OnCustomerSupport");
    EXPECT_EQ(Host::PlatformSdk::Calls(),
              (std::vector<std::string>{"Application.OpenURL: mailto:help@example.com"}))
        << "opened through the one URL opener, which keeps the query to itself";
    EXPECT_EQ(sounds.size(), 1u);
}

// Each button gets a popup of its own, since either press closes it. The line break in the text
// has to arrive in the label unchanged.
TEST_F(SettingUITest, TheTextPopupShowsItsFixedTitleAndTheTextAndEitherButtonClosesIt)
{
    for (const char* button : {"Close", "Confirm"}) {
        SCOPED_TRACE(button);
        auto* popup = manager->AddLayer<Torka::TextScrollPopupUI>();
        popup->Init(settings->Datayard(), "HP 120\nRange 6");
        EXPECT_EQ(popup->Datayard()->Get("Title").Value(), Of(std::string("\xEC\xA0\x95\xEB\xB3\xB4")));
        EXPECT_EQ(popup->Datayard()->Get("Desc_Label").Value(), Of(std::string("HP 120\nRange 6")));
        Call(popup->Datayard(), button);
        EXPECT_TRUE(popup->IsClosing());
        // Lets the closed popup go before the next one is added.
        Frames(5, 0.1f);
    }
}

}  // namespace
}  // namespace TorkaTest
