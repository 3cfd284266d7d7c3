// The title screen over a real login: a game server in the same process signs the client in (or answers
// with scripted faults), and the title runs its loading, lobby, terms and faction steps frame by frame.
#include "UI/LobbyShellFixture.h"
#include "UI/ScriptedAds.h"

#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/ImageCompare.h"
#include "Host/PlatformSdk.h"
#include "Host/Rasterizer.h"
#include "Host/WebRequest.h"
#include "Scripts/Platform/NativeDialog.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/ServerLogin.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/SelectFactionUI.h"
#include "Scripts/UI/ServerDownUI.h"
#include "Scripts/UI/TipUI.h"
#include "Scripts/Util/TouchScript.h"
#include "Server/AccountStore.h"
#include "Server/DatasheetService.h"
#include "Server/GameServer.h"
#include "Server/LoginService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::Faction;
using Torka::IntroUI;
using Torka::YesNoPopupUI;

// Tests open the title, step it with RunUntil or Seconds, and answer what it asks: native dialogs
// through AnswerDialog, the game's own through YesNoPopupUI. Outcomes are read from the open
// layers, the local data and the calls recorded by LobbyShell and PlatformSdk. Faults injected
// into the server change what a login returns.
class IntroUITest : public LobbyShellFixture
{
protected:
    // As LobbyShellFixture's start, with the gateway set to the in-process server before the client
    // starts (its server client reads the setting once).
    void SetUp() override
    {
        // Goes past LobbyShellFixture::SetUp, which would start the client before the gateway is
        // set. A step added to that start has to be added here as well.
        SystemFixture::SetUp();
        ResetShell();
        // The login, sign-in, Android and network states are static, so values left by an earlier
        // test would otherwise carry over.
        Torka::ServerLogin::Reset();
        Torka::GameServicePlatform::SetSignInAnswer(std::nullopt);
        Host::AndroidBridge::Reset();
        Host::Network::SetReachable(true);
        // This version appears again in the support mail's expected text.
        Host::Application::SetVersion("1.2.345");
        // The server takes its initial key from default ClientSettings, and the client's settings
        // below change only the gateway, so both sides hold the same key.
        server = std::make_unique<TorkaServer::GameServer>(Torka::ClientSettings{}.InitialKeyBytes());
        // Port 0 lets the system choose a free port, so HostAddr() is read only after Start.
        server->Start(0);
        accounts = std::make_unique<TorkaServer::AccountStore>();
        datasheets = std::make_unique<TorkaServer::DatasheetService>(ProjectBag());
        datasheets->Register(*server);
        // Built last because it is given the server, the datasheet service and the account store;
        // TearDown resets it first.
        logins = std::make_unique<TorkaServer::LoginService>(
            *server, *datasheets, ProjectStrings(), ServerData(), *accounts, TorkaServer::LoginOptions{});
        logins->Register();
        Torka::ClientSettings settings;
        settings.GatewayHost = server->HostAddr();
        Torka::ClientSettings::SetCurrent(settings);

        StartClient();
        Torka::LobbyScreens::Install();
        // The project's own texts.
        ASSERT_TRUE(Torka::TorkaUtil::Save(Torka::TorkaUtil::StringTableFile, ProjectStrings()));
        // Init comes after the table is saved, so that the client's strings are the project's and
        // dialogs can be compared word for word.
        Torka::String()->Init();
        OpenLobbyFunc();
    }
    void TearDown() override
    {
        // The socket is closed while the room hub still exists. The check on world covers a SetUp
        // that failed before the client started, since gtest still runs TearDown then.
        if (world && Torka::Room())
            Torka::Room()->CloseSocket();
        world.reset();
        // The services go in the reverse of their construction, so neither outlives the server it
        // was registered on.
        logins.reset();
        datasheets.reset();
        server.reset();
        Torka::ServerLogin::Reset();
        Host::AndroidBridge::Reset();
        Torka::LobbyShell::SetScreens(nullptr);
        LobbyShellFixture::TearDown();
    }
    // Cooking the data directory is done once per process. The datasheet service and ServerData()
    // both start from this bag, so they describe the same data.
    static const Torka::PropertyBag& ProjectBag()
    {
        static const Torka::PropertyBag bag = Torka::DatasheetCook::Cook(Torka::Test::kDataDir);
        return bag;
    }
    // Shared by the servers of all tests in the process, so a test must not change it.
    static const std::shared_ptr<Torka::TorkaGameData>& ServerData()
    {
        static const auto data = Torka::DatasheetCook::GameDataFromBag(ProjectBag());
        return data;
    }
    static Torka::StringTableDepot ProjectStrings()
    {
        const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
        return Torka::StringTableDepot::FromCsv(Torka::Test::ReadText(file), file.string());
    }

    // Frames of 1/30 s, the network polled before each, until pred holds (false after maxFrames).
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 900)
    {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last. The default of 900 frames is 30 s of game time.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return true;
            Host::WebRequest::AdvanceAll(2);
            // The clock and the world advance by the same step. Moving only one would let timers
            // that read the clock drift from those that count frames.
            clock.Advance(1.0f / 30);
            world->Frame(1.0f / 30);
        }
        return pred();
    }
    void Seconds(float seconds)
    {
        // Adding a half before the cast rounds to the nearest frame: 0.9 s is 27 frames, 0.2 s is
        // 6 and 1/30 s is 1.
        const int frames = static_cast<int>(seconds * 30 + 0.5f);
        // The condition never holds, so the full number of frames is run.
        RunUntil([] { return false; }, frames);
    }
    // Looked up afresh on each call: null once the title is gone, and the new title after a retry.
    IntroUI* Intro() const { return manager->GetLayer<IntroUI>(); }
    bool IntroClosed() const { return Intro() == nullptr; }
    // The last confirm dialog recorded ("YesNoPopup: title | message | yes").
    static std::string LastYesNo()
    {
        // The calls are in the order they were made, so the last match wins. An empty result means
        // that no confirm dialog was recorded since the last reset.
        std::string last;
        for (const std::string& call : Torka::LobbyShell::Calls())
            if (call.starts_with("YesNoPopup: "))
                last = call;
        return last;
    }
    // Compares the whole recorded text, arguments included.
    static bool Recorded(const std::string& call)
    {
        const auto& calls = Host::PlatformSdk::Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Counts instead of only looking for one, so that a second lobby made by a later login would
    // be noticed.
    int LobbyLayers() const
    {
        int count = 0;
        for (auto* layer : manager->NormalLayers())
            count += dynamic_cast<Torka::LobbyUI*>(layer) != nullptr ? 1 : 0;
        return count;
    }
    // A whole first login from a new title screen: the terms confirmed, closed at the end.
    void FirstLogin()
    {
        // A failed ASSERT here returns from this helper only; the calling test goes on. The
        // session stays live on the server afterwards, so a test that wants a plain next login
        // calls EndSession first.
        ASSERT_NE(IntroUI::Show(), nullptr);
        ASSERT_TRUE(RunUntil([] { return DialogOpen(); })) << "the terms of a fresh home";
        ASSERT_TRUE(AnswerDialog(Host::AndroidBridge::DialogAnswer::Positive));
        ASSERT_TRUE(RunUntil([this] { return manager->GetLayer<Torka::SelectFactionUI>() != nullptr; }));
        ChooseFaction("GE");
        ASSERT_TRUE(RunUntil([this] { return IntroClosed(); }));
    }
    static void Press(const Nimbra::NimbraDatayard& node, const char* action)
    {
        std::vector<Nimbra::NimbraValue> args;
        const Nimbra::NimbraCallable* callable = node.Get(action).AsCallable();
        ASSERT_NE(callable, nullptr) << action;
        callable->Invoke(args);
    }
    // A faction button of the open faction choice, then its close button (which hands the choice on).
    void ChooseFaction(const std::string& name)
    {
        Torka::SelectFactionUI* choice = manager->GetLayer<Torka::SelectFactionUI>();
        ASSERT_NE(choice, nullptr);
        choice->OnSelectFactionButton(name);
        choice->OnClose();
    }
    // The session of this device ends on the server (an expired login), so that the next one is a plain
    // later login.
    void EndSession() { server->EndSession(Torka::GetServerComm()->SessionId()); }
    // Makes the server answer Login with this status, with an error code and a raw body where
    // given. Tests that need a working login afterwards call ClearFaults.
    void FaultLogin(int32_t status, std::optional<std::string> error, std::optional<std::string> body = {})
    {
        TorkaServer::Fault fault;
        fault.Status = status;
        fault.Error = std::move(error);
        fault.RawBody = std::move(body);
        server->InjectFault("Login", fault);
    }

    // Declared first, so destroyed last: the services below were given this server.
    std::unique_ptr<TorkaServer::GameServer> server;
    std::unique_ptr<TorkaServer::AccountStore> accounts;
    std::unique_ptr<TorkaServer::DatasheetService> datasheets;
    std::unique_ptr<TorkaServer::LoginService> logins;
};

TEST_F(IntroUITest, TheFirstLoginMakesTheLobbyBetweenHalfAndEightTenthsALaterOneGoesToOne)
{
    IntroUI* intro = IntroUI::Show();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->Datayard()->Get("LoadingPercent").Value(), Nimbra::NimbraValue::Storage(0.0f));
    // Stops at the first frame with a lobby, so that the gauge is read while still on its way: its
    // targets so far are 0.5 and 0.8, and 1 has not been set.
    const bool made = RunUntil([] { return Torka::Lobby() != nullptr; });
    ASSERT_TRUE(made);
    EXPECT_EQ(intro->GaugeEnds(), (std::vector<float>{0.5f, 0.8f})) << "the lobby is made on the way to 0.8";
    EXPECT_LE(intro->LoadingPercent(), 0.8f);
    EXPECT_TRUE(intro->LoginDone());
    ASSERT_TRUE(RunUntil([] { return DialogOpen(); }));
    EXPECT_EQ(intro->GaugeEnds(), (std::vector<float>{0.5f, 0.8f, 1.0f}));
    EXPECT_FLOAT_EQ(intro->LoadingPercent(), 1.0f);
    // State 6 is where the title stands while the terms are open; it is 7 once the faction choice
    // is open.
    EXPECT_EQ(intro->LoadingState(), 6);
    EXPECT_TRUE(Recorded("AdConsent.RequestConsentInfoUpdate: tagForUnderAgeOfConsent=false"));
    ASSERT_TRUE(AnswerDialog(Host::AndroidBridge::DialogAnswer::Positive));
    // A new account's factions are all in their first tutorial step: the choice opens above.
    ASSERT_TRUE(RunUntil([this] { return manager->GetLayer<Torka::SelectFactionUI>() != nullptr; }));
    EXPECT_EQ(intro->LoadingState(), 7);
    // Fifteen frames without a choice, in which the title must stay open.
    Seconds(0.5f);
    EXPECT_FALSE(intro->IsClosing()) << "waits for the choice";
    ChooseFaction("GE");
    ASSERT_TRUE(RunUntil([this] { return IntroClosed(); }));
    EXPECT_TRUE(Torka::GetLocalData()->TermsAgreed);
    EXPECT_EQ(Torka::GetLocalData()->CurrentCategory,
              Torka::LobbyUtil::GetFactionDefaultCategory(Faction::GE));
    // Kept to compare identity: the later login has to find this same object, not an equal new
    // one.
    Torka::ILobbyUI* lobby = Torka::Lobby();

    // A later login: the lobby is kept, the gauge goes straight to 1, the agreed terms are not asked.
    EndSession();
    // The reference turns null when the title is destroyed, so it can be asked after the layer has
    // closed; a raw pointer could not.
    Host::Ref<IntroUI> later = IntroUI::Show();
    std::vector<float> ends;
    // The condition also copies the gauge's targets on each pass, because the title may already be
    // gone when the loop ends.
    ASSERT_TRUE(RunUntil([&] {
        if (IntroUI* open = later.Get())
            ends = open->GaugeEnds();
        return later.Get() == nullptr || later->IsClosing();
    }));
    // There is no 0.8 this time, as no lobby has to be made on the way.
    EXPECT_EQ(ends, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(Torka::Lobby(), lobby);
    EXPECT_EQ(LobbyLayers(), 1);
    EXPECT_FALSE(DialogOpen());
}

TEST_F(IntroUITest, EveryLoginErrorStopsTheLoadingAndEndsInItsDialog)
{
    // Codes 3, 5 and 6 have dialogs of their own, and for 6 the raw body is worked into the text.
    // Status 503 leads to the maintenance screen. Code 1 and a bare 500 end in the general retry
    // dialog.
    const struct
    {
        int32_t status;
        std::optional<std::string> error;
        std::optional<std::string> body;
        std::string dialog;  // the confirm dialog recorded; empty: none
        bool retry;          // the retry dialog
        bool closes;         // the title closes itself
    } cases[] = {
        {400,
         "3",
         {},
         "YesNoPopup: Error | The game version is too low. Please update to the latest version. | Confirm",
         false,
         false},
        {400,
         "5",
         {},
         "YesNoPopup: Error | No account is linked to this sign-in. Create a new account? | Confirm",
         false,
         false},
        {403, "6", "cheat",
         "YesNoPopup: Notice | This account has been banned for infringing the terms of service. (#cheat) "
         "Please write "
         "to the support address with your in-game name. | Confirm",
         false, false},
        {503, {}, {}, "", false, true},
        {400, "1", {}, "", true, false},
        {500, {}, {}, "", true, false},
    };
    for (const auto& c : cases) {
        // The trace number joins status and code: 400 with "3" gives 4003, and 503 without a code
        // gives 5030.
        SCOPED_TRACE(c.status * 10 + (c.error ? std::atoi(c.error->c_str()) : 0));
        FaultLogin(c.status, c.error, c.body);
        // Clears the recorded calls, so that LastYesNo() can only find this case's dialog.
        Torka::LobbyShell::Reset();
        Host::Ref<IntroUI> intro = IntroUI::Show();
        // A title can end in one of three ways: destroyed, closing, or stopped with a dialog.
        // Waiting for all three keeps a wrong outcome from running into the frame limit.
        ASSERT_TRUE(
            RunUntil([&] { return intro.Get() == nullptr || intro->IsClosing() || intro->Stopped(); }));
        if (c.closes) {
            EXPECT_TRUE(intro.Get() == nullptr || intro->IsClosing());
            EXPECT_NE(manager->GetLayer<Torka::ServerDownUI>(), nullptr) << "the maintenance screen";
        } else {
            ASSERT_NE(intro.Get(), nullptr);
            EXPECT_TRUE(intro->Stopped());
            // Stopping puts the gauge back to the start.
            EXPECT_EQ(intro->LoadingPercent(), 0.0f);
            EXPECT_LE(intro->LoadingState(), 3) << "stopped before the lobby";
            EXPECT_EQ(LastYesNo(), c.dialog);
            EXPECT_EQ(manager->GetLayer<Torka::PopupUI>() != nullptr, c.retry);
        }
        // Back to a clean screen for the next case, no dialog answered.
        YesNoPopupUI::Reset();
        // LobbyFunc was opened once in SetUp and is needed by the next case, so it is the one
        // layer here that is left open.
        for (auto* layer : manager->OtherLayers())
            if (dynamic_cast<Torka::LobbyFunc*>(layer) == nullptr)
                layer->Close(true);
        // The fault and the login state are dropped before the three frames below, so that nothing
        // of this case reaches the next title.
        server->ClearFaults();
        Torka::ServerLogin::Reset();
        Seconds(0.1f);
    }
}

TEST_F(IntroUITest, TheUpdateDialogOpensTheStorePageAndExitsOneSecondLater)
{
    // Starts from the current settings, because a fresh object would lose the gateway of the
    // in-process server.
    Torka::ClientSettings settings = Torka::ClientSettings::Current();
    settings.AppStorePage = "https://store.example.com/torka";
    Torka::ClientSettings::SetCurrent(settings);
    // The table above sends code 3 with status 400, this one with 426: the code, not the status,
    // selects the update dialog.
    FaultLogin(426, "3");
    IntroUI::Show();
    ASSERT_TRUE(RunUntil([] { return YesNoPopupUI::Top() != nullptr; }));
    ASSERT_TRUE(YesNoPopupUI::PressTop(YesNoPopupUI::Button::Yes));
    EXPECT_TRUE(Recorded("Application.OpenURL: https://store.example.com/torka"));
    // The quit is bracketed: not yet after 27 frames (0.9 s), but requested after 33 (1.1 s).
    Seconds(0.9f);
    EXPECT_FALSE(Host::Application::QuitRequested());
    Seconds(0.2f);
    EXPECT_TRUE(Host::Application::QuitRequested());
}

TEST_F(IntroUITest, RefusingTheOverrideLogsThePlatformOutAcceptingRetriesWithOverride)
{
    // Ends with the terms agreed and a faction chosen, so the override is the only question left
    // for the titles below.
    FirstLogin();
    // The session is still live: the next login asks to take the account over (4).
    Host::Ref<IntroUI> first = IntroUI::Show();
    ASSERT_TRUE(RunUntil([] { return YesNoPopupUI::Top() != nullptr; }));
    EXPECT_EQ(LastYesNo(),
              "YesNoPopup: Error | This account is signed in on another device. Sign in here and end that "
              "session? | Confirm");
    ASSERT_TRUE(YesNoPopupUI::PressTop(YesNoPopupUI::Button::Cancel));
    EXPECT_TRUE(Recorded("GameService.SignOut"));
    EXPECT_TRUE(Torka::GetLocalData()->LastPlatformLoginFailed);
    // Refusing closes this title and opens another, so Intro() below already returns the new one
    // while first still refers to the old.
    EXPECT_TRUE(first.Get() == nullptr || first->IsClosing());
    Host::Ref<IntroUI> refused = Intro();
    ASSERT_NE(refused.Get(), nullptr);
    // The new title logs in without the override, which is why the server asks the same question
    // again.
    EXPECT_FALSE(refused->ConfirmOverride());

    ASSERT_TRUE(RunUntil([] { return YesNoPopupUI::Top() != nullptr; })) << "still live: asked again";
    // Drops the SignOut recorded by the refusal, so that the check below speaks only of the
    // acceptance.
    Host::PlatformSdk::Reset();
    ASSERT_TRUE(YesNoPopupUI::PressTop(YesNoPopupUI::Button::Yes));
    EXPECT_FALSE(Recorded("GameService.SignOut"));
    IntroUI* accepted = Intro();
    ASSERT_NE(accepted, nullptr);
    // Accepting also opens a new title, this time carrying the override into its login.
    EXPECT_TRUE(accepted->ConfirmOverride());
    EXPECT_TRUE(RunUntil([this] { return IntroClosed(); })) << "the take-over signs in";
}

TEST_F(IntroUITest, TheTermsDialogReturnsOneSecondAfterItsLink)
{
    IntroUI::Show();
    ASSERT_TRUE(RunUntil([] { return DialogOpen(); }));
    // Only the first 16 characters, the length of "Terms of Service", are compared; what follows
    // them in the title is left open.
    EXPECT_EQ(DialogTitle().substr(0, 16), "Terms of Service");
    // The negative button opens the link and is not a refusal; the dialog has to come back for a
    // real answer.
    ASSERT_TRUE(AnswerDialog(Host::AndroidBridge::DialogAnswer::Negative));
    Seconds(1.0f / 30);  // the routine hears the answer in its next frame
    EXPECT_TRUE(Recorded("Application.OpenURL: https://torka.invalid/terms"));
    // Brackets the return as 0.9 s without the dialog and 1.1 s with it.
    Seconds(0.9f);
    EXPECT_FALSE(DialogOpen());
    Seconds(0.2f);
    EXPECT_TRUE(DialogOpen());
    // Opening the link does not count as agreeing.
    EXPECT_FALSE(Torka::GetLocalData()->TermsAgreed);
    ASSERT_TRUE(AnswerDialog(Host::AndroidBridge::DialogAnswer::Positive));
    ASSERT_TRUE(RunUntil([this] { return manager->GetLayer<Torka::SelectFactionUI>() != nullptr; }));
    EXPECT_TRUE(Torka::GetLocalData()->TermsAgreed);
}

TEST_F(IntroUITest, TheTermsAreSkippedWhenAgreedOnTheDeviceOrOnTheAccount)
{
    FirstLogin();
    const std::string id = Torka::GetLocalData()->AccountId;
    // In each pass exactly one of the two places holds the agreement: first the device with the
    // account flag off, then the account with the device flag off.
    for (const bool onAccount : {false, true}) {
        SCOPED_TRACE(onAccount ? "account flag" : "device");
        auto stored = accounts->Find(id);
        ASSERT_NE(stored, nullptr);
        stored->SetAccountFlag(Torka::AccountFlag::TermsAgreed, onAccount);
        // The changed account is written back, so that the next login reads the new flag.
        accounts->Save(*stored);
        Torka::GetLocalData()->TermsAgreed = !onAccount;
        EndSession();
        IntroUI::Show();
        // Also stops on an open dialog, so terms shown by mistake fail at once and not after 900
        // frames.
        ASSERT_TRUE(RunUntil([this] { return IntroClosed() || DialogOpen(); }));
        EXPECT_FALSE(DialogOpen());
        // In the second pass the device flag was set to false above, so true here shows that the
        // account's agreement was taken over to the device.
        EXPECT_TRUE(Torka::GetLocalData()->TermsAgreed);
    }
}

TEST_F(IntroUITest, TheFirstFactionIsTheTutorialUnderWayElseTheHighestLevelNotYetStarted)
{
    // Row one: GE at step 102 beats US at level 9, as a tutorial under way goes before level. Row
    // three: GE and SU tie at level 5, and the earlier one is picked. Row four: US at step 101 is
    // neither under way nor unstarted, so GE at level 3 wins. Rows five and six: a lone faction at
    // step 50, or at level 0, is not picked.
    const struct
    {
        // Faction, tutorial step, level; in the account's order.
        std::vector<std::tuple<Faction, int32_t, int32_t>> factions;
        Faction picked;
    } cases[] = {
        {{{Faction::US, 0, 9}, {Faction::GE, 102, 1}}, Faction::GE},
        {{{Faction::SU, 150, 1}, {Faction::GE, 102, 1}}, Faction::SU},
        {{{Faction::US, 0, 2}, {Faction::GE, 0, 5}, {Faction::SU, 0, 5}}, Faction::GE},
        {{{Faction::US, 101, 9}, {Faction::GE, 0, 3}}, Faction::GE},
        {{{Faction::US, 50, 9}}, Faction::none},
        {{{Faction::US, 0, 0}}, Faction::none},
        {{}, Faction::none},
    };
    for (const auto& c : cases) {
        // The account is built in memory and PickFaction is static, so no title and no login are
        // involved.
        Torka::Account account;
        for (const auto& [faction, step, level] : c.factions) {
            auto part = std::make_shared<Torka::AccountFaction>();
            part->Faction = faction;
            part->TutorialPhaseStep = step;
            part->FactionLevel.Level = level;
            // Added in the row's order, on which the tie at level 5 depends.
            account.Factions[faction] = part;
        }
        // The pointer difference prints the index of the failing row.
        EXPECT_EQ(IntroUI::PickFaction(account), c.picked) << &c - cases;
    }
}

TEST_F(IntroUITest, AFactionWithItsTutorialUnderWayIsSelectedWithoutTheChoice)
{
    FirstLogin();
    auto stored = accounts->Find(Torka::GetLocalData()->AccountId);
    ASSERT_NE(stored, nullptr);
    // Step 102 counts as under way, as in the table above.
    stored->Factions.at(Faction::SU)->TutorialPhaseStep = 102;
    accounts->Save(*stored);
    // FirstLogin had set GE's category. Clearing it makes sure that the value checked at the end
    // was written by this login.
    Torka::GetLocalData()->CurrentCategory.clear();
    Torka::GetLocalData()->Save();
    EndSession();
    IntroUI::Show();
    // Ends on the closed title or on the faction choice, so a choice opened by mistake is caught
    // at once.
    ASSERT_TRUE(
        RunUntil([this] { return IntroClosed() || manager->GetLayer<Torka::SelectFactionUI>() != nullptr; }));
    EXPECT_EQ(manager->GetLayer<Torka::SelectFactionUI>(), nullptr);
    EXPECT_EQ(Torka::GetLocalData()->CurrentCategory,
              Torka::LobbyUtil::GetFactionDefaultCategory(Faction::SU));
}

TEST_F(IntroUITest, ClearClosesTheFactionChoiceAndTheTitleAtOnce)
{
    IntroUI::Show();
    ASSERT_TRUE(RunUntil([] { return DialogOpen(); }));
    ASSERT_TRUE(AnswerDialog(Host::AndroidBridge::DialogAnswer::Positive));
    ASSERT_TRUE(RunUntil([this] { return manager->GetLayer<Torka::SelectFactionUI>() != nullptr; }));
    // No frame is run between this call and the checks, so both layers must be gone when it
    // returns.
    IntroUI::Clear();
    EXPECT_EQ(manager->GetLayer<Torka::SelectFactionUI>(), nullptr);
    EXPECT_EQ(Intro(), nullptr);
    IntroUI::Clear();  // none open: nothing
}

TEST_F(IntroUITest, TheRetryDialogRetriesExitsAndWritesTheSupportMailWithoutLoggingIt)
{
    FaultLogin(400, "1");
    Host::Ref<IntroUI> intro = IntroUI::Show();
    ASSERT_TRUE(RunUntil([this] { return manager->GetLayer<Torka::PopupUI>() != nullptr; }));
    // One dialog serves all three presses: the mail and the exit leave it open, as the exit only
    // requests a quit here. After OnRetry the node's dialog is closed and the node is not used
    // again.
    Nimbra::NimbraDatayard* node = manager->GetLayer<Torka::PopupUI>()->Datayard();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Get("PopupType").Value(), Nimbra::NimbraValue::Storage(std::string("RetryConnect")));

    // Emptied so that the whole list can be compared: one call, with the mail address and nothing
    // of the account details.
    Host::PlatformSdk::Reset();
    Press(*node, "OnCustomerSupport");
    EXPECT_EQ(Host::PlatformSdk::Calls(),
              (std::vector<std::string>{"Application.OpenURL: mailto:support@torka.invalid"}));
    Press(*node, "OnExit");
    EXPECT_TRUE(Host::Application::QuitRequested());

    // The fault has to go before the retry, or the new title would end in the same dialog.
    server->ClearFaults();
    Press(*node, "OnRetry");
    EXPECT_EQ(manager->GetLayer<Torka::PopupUI>(), nullptr);
    // The retry does not reuse the title: the old one closes and Intro() returns another.
    EXPECT_TRUE(intro.Get() == nullptr || intro->IsClosing());
    ASSERT_NE(Intro(), nullptr);
    EXPECT_TRUE(RunUntil([] { return DialogOpen(); })) << "the new title signs in";
}

TEST_F(IntroUITest, TheSupportMailIsEscapedAsAUrl)
{
    Torka::ClientSettings settings = Torka::ClientSettings::Current();
    settings.SupportMailAddress = "help@example.com";
    Torka::ClientSettings::SetCurrent(settings);
    auto account = std::make_shared<Torka::Account>();
    account->Id = "AB12CD34EF";
    // The space, the ampersand and the slash all need escaping; an unescaped ampersand would end
    // the body and start a new mail field.
    account->UserName = "Kim & Co/1";
    Torka::SetAccount(account);
    // Model and system vary with the machine, so the expected text runs them through EscapeURL
    // itself; the table below checks that function against fixed results.
    const std::string device = Host::Device::DeviceModel();
    const std::string os = Host::Device::OperatingSystem();
    std::string line;  // "=" is reserved: each of the 39 signs is escaped
    for (int i = 0; i < 39; ++i)
        line += "%3D";
    // The question mark and the ampersand that separate the mail's fields stay plain, while the
    // same signs inside a value are escaped. Line ends are CR LF, written %0D%0A.
    const std::string expected = "mailto:help@example.com?subject=Customer%20support%20request&body="
                                 "%0D%0A%0D%0A" +
                                 line +
                                 "%0D%0A"
                                 "Please%20write%20your%20request%20above%20this%20line.%0D%0A"
                                 "Account%20ID%20%3A%20AB12CD34EF%0D%0A"
                                 "Name%20%3A%20Kim%20%26%20Co%2F1%0D%0A"
                                 "Game%20Version%20%3A%201.2.345%0D%0A"
                                 "Device%20%3A%20" +
                                 Torka::RetryConnect::EscapeURL(device) + "%0D%0AOS%20%3A%20" +
                                 Torka::RetryConnect::EscapeURL(os) + "%0D%0A";
    EXPECT_EQ(Torka::RetryConnect::SupportMailURL(), expected);

    // Letters, digits and the four signs - . _ ~ pass unchanged. A space becomes %20 and not a
    // plus, and a real plus becomes %2B. Text outside ASCII is escaped byte by byte, so one
    // three-byte character gives three escapes.
    const struct
    {
        std::string text, escaped;
    } cases[] = {
        {"Az09-._~", "Az09-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"?&=#%", "%3F%26%3D%23%25"},
        {"\xED\x95\x9C", "%ED%95%9C"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Torka::RetryConnect::EscapeURL(c.text), c.escaped) << c.text;
}

TEST_F(IntroUITest, AMailLinkIsLoggedWithoutItsQuery)
{
    Host::PlatformSdk::Reset();
    // The second argument lists the accepted schemes, separated by commas. The scheme is matched
    // without regard to case, as the capital MAILTO below shows.
    EXPECT_TRUE(
        Host::UrlOpener::Open("mailto:help@example.com?subject=Hi&body=Account%20ID", "mailto,https"));
    EXPECT_TRUE(Host::UrlOpener::Open("MAILTO:help@example.com", "mailto"));
    EXPECT_TRUE(Host::UrlOpener::Open("https://example.com/a?b=c", "mailto,https"));
    // Only the mail link loses what follows its question mark; the web link keeps its query, and
    // the case of the scheme is recorded as it was given.
    EXPECT_EQ(Host::PlatformSdk::Calls(),
              (std::vector<std::string>{"Application.OpenURL: mailto:help@example.com",
                                        "Application.OpenURL: MAILTO:help@example.com",
                                        "Application.OpenURL: https://example.com/a?b=c"}));
}

TEST_F(IntroUITest, TheTitleMatchesItsRecordedFrame)
{
    // A single fixed tip keeps the text in the picture the same from run to run.
    Torka::TipUI::SetTips({Torka::TipUI::TipItem{Faction::none, 0, 0, "A deck holds eight cards."}});
    IntroUI::Show();
    // The terms dialog is a repeatable moment to draw: the gauge has reached its end and the title
    // waits there for an answer.
    ASSERT_TRUE(RunUntil([] { return DialogOpen(); }));
    // The recorded picture was written from a target of this size, so changing it means recording
    // again.
    Host::RenderTarget target(320, 180);
    Host::Rasterizer::RenderAll(world->GetScene(), target);
    const auto recorded = std::filesystem::path(TORKA_SOURCE_DIR) / "Tests/Data/Frames/Title.png";
    // With this variable set the test replaces the recorded picture and reports itself as skipped,
    // so a recording run does not count as a comparison that passed.
    if (std::getenv("TORKA_RECORD_FRAMES") != nullptr) {
        Host::WritePng(recorded.string(), target.ColorBuffer());
        GTEST_SKIP() << "recorded " << recorded;
    }
    // Reports go to the test's temporary directory, which leaves the recorded picture untouched.
    const auto result = Host::ImageCompare::CompareAndReport(
        Host::ReadPng(recorded.string()), target.ColorBuffer(),
        std::filesystem::path(::testing::TempDir()) / "torka-frames", "Title");
    EXPECT_TRUE(result.match) << result.message;
}

TEST_F(IntroUITest, ATouchScriptAnswersTheOpenNativeDialog)
{
    // A step may leave out "step" when its "dialog" key shows what it is: the row with "maybe" is
    // still reported as a dialog step. The remaining rows check the keys that exclude or require
    // one another, such as "at" with "after".
    const struct
    {
        std::string step;
        std::string fault;  // empty: it loads
    } loads[] = {
        {R"({"at": 1, "dialog": "positive"})", ""},
        {R"({"step": "dialog", "dialog": "negative"})", ""},
        {R"({"dialog": "neutral"})", ""},
        {R"({"dialog": "cancel"})", ""},
        {R"({"dialog": "maybe"})", "touches.json: step 0 (dialog): \"dialog\" is \"positive\", \"negative\", "
                                   "\"neutral\" or \"cancel\""},
        {R"({"step": "dialog"})", "touches.json: step 0 (dialog): \"dialog\" is \"positive\", \"negative\", "
                                  "\"neutral\" or \"cancel\""},
        {R"({"step": "back", "dialog": "positive"})", "touches.json: step 0 (back): takes no \"dialog\""},
        {R"({"after": 0.5, "step": "tap", "target": "px:1,1", "within": 2})", ""},
        {R"({"step": "back", "within": 1})",
         "touches.json: step 0 (back): \"within\" waits for a \"target\", and none is given"},
        {R"({"step": "back", "at": 1, "after": 1})",
         "touches.json: step 0 (back): takes \"at\" or \"after\", not both"},
    };
    // Both outcomes are compared with the expected fault, so a row fails if it loads when it
    // should not as well as if it throws the wrong message.
    for (const auto& c : loads) {
        const std::string text = R"({"steps": [)" + c.step + "]}";
        try {
            Torka::TouchScript::Parse(text, "touches.json");
            EXPECT_EQ(c.fault, "") << c.step;
        } catch (const Torka::ScreenError& e) {
            EXPECT_EQ(e.what(), c.fault) << c.step;
        }
    }

    Torka::ScreenRunner runner(*world, 320, 180);
    // The script is valid in itself. Whether a dialog is open is only looked at when it plays, so
    // it is played once without one and once with one.
    const auto script = Torka::TouchScript::Parse(R"({"steps": [{"dialog": "negative"}]})", "touches.json");
    try {
        script.Play(runner);
        ADD_FAILURE() << "no dialog is open";
    } catch (const Torka::ScreenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "touches.json: step 0 (dialog): no native dialog is open to answer \"negative\"");
    }
    std::vector<std::string> heard;
    // The callbacks are for yes, for no, one left empty, and for the closing. A negative answer is
    // expected to call the second and then the last.
    Torka::NativeDialog("Title", "Message", "Yes", "No")
        .Show([&] { heard.push_back("yes"); }, [&] { heard.push_back("no"); }, {},
              [&] { heard.push_back("close"); });
    script.Play(runner);
    Seconds(1.0f / 30);  // the answer reaches the game through the main-thread queue
    EXPECT_EQ(heard, (std::vector<std::string>{"no", "close"}));
    EXPECT_FALSE(DialogOpen());
}

TEST_F(IntroUITest, ATouchScriptSetsWhatLaterRewardedAdsAnswer)
{
    const std::string allowed = "touches.json: step 0 (ad): \"value\" is \"watched\" or \"declined\"";
    // The first element names the pair type, so the list's type can be deduced and the others can
    // be plain braces.
    for (const auto& [step, fault] : {
             std::pair<std::string, std::string>{R"({"step": "ad", "value": "maybe"})", allowed},
             {R"({"step": "ad"})", allowed},
             {R"({"step": "ad", "value": true})", "touches.json: step 0 (ad): \"value\" must be a string"},
             {R"({"step": "ad", "target": "px:1,1", "value": "watched"})",
              "touches.json: step 0 (ad): takes no \"target\""},
         }) {
        try {
            Torka::TouchScript::Parse(R"({"steps": [)" + step + "]}", "touches.json");
            ADD_FAILURE() << step;
        } catch (const Torka::ScreenError& e) {
            EXPECT_EQ(e.what(), fault) << step;
        }
    }

    Torka::ScreenRunner runner(*world, 320, 180);
    const auto script = [](const std::string& value) {
        return Torka::TouchScript::Parse(R"({"steps": [{"step": "ad", "value": ")" + value + R"("}]})",
                                         "touches.json");
    };
    // Has to run before ScriptedAds::Start(): the step parses without a game id and is refused
    // only when it plays.
    try {
        script("watched").Play(runner);
        ADD_FAILURE() << "an ad step without a video-ads game id";
    } catch (const Torka::ScreenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "touches.json: step 0 (ad): no ad can be shown: the settings give no VideoAdsGameId");
    }

    ScriptedAds::Start();
    // Watched comes back after declined, so an answer that stuck at either value would be found.
    for (const bool watched : {true, false, true}) {
        const std::string value = watched ? "watched" : "declined";
        script(value).Play(runner);
        std::vector<bool> answers;
        Torka::Advertisement::StartAds(Torka::AdvertiseZone::torkaads_ace_reselect,
                                       [&](bool answer) { answers.push_back(answer); });
        // The answer arrives through a callback in a later frame. The loop stops at the first one
        // and gives up after 1000 frames, when the empty list fails the comparison.
        for (int i = 0; i < 1000 && answers.empty(); ++i)
            runner.Frame();
        // Comparing the whole list checks that the callback was called, that it was called once by
        // then, and that it carried the scripted value.
        EXPECT_EQ(answers, std::vector<bool>{watched}) << value;
    }
}

}  // namespace
}  // namespace TorkaTest
