// The lobby shell over its templates: the tab switching (first at once, later slid, leave before enter,
// refused under another layer), the faction gauge, the league split, the back key's quit dialog, the
// training button without an AI deck, the session's reset, the heartbeat and a recorded frame.
#include "BattleRender/RecordedFrame.h"
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Host/Analytics.h"
#include "Host/PlatformSdk.h"
#include "Host/Rasterizer.h"
#include "Host/Transform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Torka::Faction;
using Torka::LobbyTab;
using Torka::LobbyUI;

// Runs the lobby shell over its templates with tab pages that record their calls instead of
// showing content. RecordingLobbyUI puts a RecordingPage on the page objects, and those pages
// write through this pointer into the list of the running test. The fixture fills the level and
// arena tables and the account first, then OpenLobby builds the layers and runs the start-up;
// tests press buttons, step frames and read tab, gauge and league values back from the lobby's
// datayard. The pointer is set in SetUp and cleared in TearDown before the world goes, so calls
// outside that span are not recorded.
std::vector<std::string>* gPageEvents = nullptr;

// A page that records its tab calls as "Enter Battle", "Leave Battle", "Reenter Deck".
class RecordingPage : public Host::Cloneable<RecordingPage, Torka::EmptyTabUI>
{
public:
    L_UI_LAYER(RecordingPage)
    void OnTabEnter() override { Log("Enter"); }
    void OnTabLeave() override { Log("Leave"); }
    void OnTabReenter() override { Log("Reenter"); }
    // A placeholder until AddTabPage assigns the real tab, which happens after the component
    // exists. Calls logged before that would carry the name Shop.
    LobbyTab mTab = LobbyTab::Shop;

private:
    void Log(const char* what) const
    {
        // The pointer is null outside a running test, for instance while the world is destroyed in
        // TearDown, and the call is then ignored.
        if (gPageEvents != nullptr)
            gPageEvents->push_back(std::string(what) + " " +
                                   std::string(OstrelLib::LEnum<LobbyTab>::ToString(mTab)));
    }
};

// The lobby with its page factory replaced: tab switching, layout and values are the real
// LobbyUI's, while the pages merely log.
class RecordingLobbyUI : public Host::Cloneable<RecordingLobbyUI, LobbyUI>
{
public:
    L_UI_LAYER(RecordingLobbyUI)

protected:
    Torka::LobbyTabPage& AddTabPage(LobbyTab tab, Host::SceneObject& pageObj) override
    {
        // Takes a RecordingPage already on the object or adds one, so asking twice for the same
        // object does not leave two pages logging the same switch.
        RecordingPage& page = OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<RecordingPage>(pageObj);
        page.mTab = tab;
        return page;
    }
};

class LobbyUITest : public TorkaTest::LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        gPageEvents = &pageEvents;
        SetCmdrCategories({std::pair{"US_Cmdr", Faction::US}, std::pair{"GE_Cmdr", Faction::GE}});
        auto& data = *Torka::GetGameData();
        // Five levels: the fifth is the maximum; reaching level n + 1 needs 100 x n.
        for (int32_t level = 1; level <= 5; ++level) {
            auto row = std::make_shared<Torka::FactionLevelData>();
            row->level = level;
            // The experience in a row is what the level before it has to collect: row 3 holds 200,
            // so level 2 runs to 200, and row 4 holds 300, so level 3 runs to 300. There is no row
            // 6, which makes level 5 the top.
            row->needExp = 100 * (level - 1);
            data.FactionLevelData[level] = row;
        }
        // One arena without a league and one with: arena_1 is the account's start, and marshal03
        // is the value the league test expects to see split into "marshal" and "3".
        for (const auto& [arena, league] :
             {std::pair{Torka::ArenaType::arena_1, Torka::LeagueLevel::none},
              std::pair{Torka::ArenaType::arena_9, Torka::LeagueLevel::marshal03}}) {
            auto row = std::make_shared<Torka::ArenaData>();
            row->arena = arena;
            row->leagueLevel = league;
            data.ArenaData[arena] = row;
        }

        auto account = std::make_shared<Torka::Account>();
        account->Id = "PLAYERA001";
        account->UserName = "Tester";
        account->TotalGold = 1234;
        account->TotalGem = 56;
        auto us = Torka::AccountFaction::Create(Faction::US, 0);
        us->ArenaNum = Torka::ArenaType::arena_1;
        us->SkillScore = 777;
        us->FactionLevel = {3, 50};
        us->CreateCmdrData("US_Cmdr");
        account->Factions[Faction::US] = us;
        Torka::SetAccount(account);
        Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
        manager->SetUISoundHandler(std::make_shared<Torka::LobbySoundHandler>());
        // The hook captures the fixture, so TearDown has to clear it before the fixture object is
        // gone.
        Host::Analytics::SetScreenHook(
            [this](const std::string& name, const std::optional<std::string>&) { screens.push_back(name); });
    }
    void TearDown() override
    {
        // What refers to the fixture or the lobby is cleared before the base destroys the world.
        // SetLobby matters because StartLobby registers the lobby through a pointer that does not
        // own it and would be left dangling.
        Host::Analytics::SetScreenHook({});
        Torka::ScreenHooks::Reset();
        Torka::SetLobby(nullptr);
        gPageEvents = nullptr;
        LobbyShellFixture::TearDown();
    }

    // Opens the lobby as the title screen does and runs its start-up to the end; true when the first
    // tab's slide had ended in the frame the start-up ended.
    LobbyUI& OpenLobby()
    {
        // The blocker layer comes first because the lobby's start-up and buttons go through
        // LobbyFunc. The lobby pointer is stored before the start-up runs, so the helpers below
        // can be used from then on.
        OpenLobbyFunc();
        lobby = manager->AddLayer<RecordingLobbyUI>("Lobby");
        EXPECT_TRUE(StartLobby(lobby)) << "the start-up ended";
        return *lobby;
    }
    // Pages lie side by side, 640 units apart, and the container moves left to show one: Deck,
    // index 1, is at -640 and Battle, index 2, at -1280.
    float ContainerX() const { return lobby->SwipeFrame()->ContainerTm()->LocalPosition().x; }
    // Returns the stored variant, so comparing it with another NimbraValue checks the type as well
    // as the content: the text "3" is not equal to the number 3.
    Nimbra::NimbraValue::Storage Value(const char* key) const { return lobby->Datayard()->Get(key).Value(); }
    bool Recorded(const std::string& prefix) const
    {
        const auto& calls = Torka::LobbyShell::Calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.starts_with(prefix); });
    }

    std::vector<std::string> pageEvents;
    std::vector<std::string> screens;  // the screen views handed to the analytics hook
    LobbyUI* lobby = nullptr;
};

TEST_F(LobbyUITest, TheFirstTabSlidesAtOnceWithoutLeaveLaterOnesIn03SecondsLeaveBeforeEnter)
{
    OpenLobby();
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(LobbyTab::Battle));
    EXPECT_EQ(pageEvents, (std::vector<std::string>{"Enter Battle"}));
    EXPECT_FLOAT_EQ(ContainerX(), -2 * 640.0f) << "the Battle page at once";

    // Drops what the start-up logged, so the next comparison sees just the calls and sounds of the
    // button press.
    pageEvents.clear();
    sounds.clear();
    lobby->OnTabChangeButton(LobbyTab::Deck);
    // Both calls are recorded before a frame has run: the pages change at the press, and the slide
    // checked below follows on its own.
    EXPECT_EQ(pageEvents, (std::vector<std::string>{"Leave Battle", "Enter Deck"}));
    EXPECT_EQ(sounds.size(), 1u) << "one button sound";
    EXPECT_EQ(Value("UserName"), Nimbra::NimbraValue("Tester").Value());
    EXPECT_NE(std::find(screens.begin(), screens.end(), "DeckTab"), screens.end())
        << "the tab's screen view reaches the hook";
    Frames(3);  // 0.15 s: half way
    EXPECT_GT(ContainerX(), -2 * 640.0f);
    EXPECT_LT(ContainerX(), -640.0f);
    Frames(4);  // 0.35 s
    EXPECT_FLOAT_EQ(ContainerX(), -640.0f);

    pageEvents.clear();
    // Choosing the tab that is already active counts as success and gives one Reenter, with no
    // Leave and no second Enter.
    EXPECT_TRUE(lobby->ChangeTab(LobbyTab::Deck));
    EXPECT_EQ(pageEvents, (std::vector<std::string>{"Reenter Deck"}));
}

TEST_F(LobbyUITest, TheNavigationBarsSelectTabTakesTheIndexAndBattleForAnUnreadableOne)
{
    OpenLobby();
    // The unreadable "x" comes after "4" so that Battle is a real change from Challenge; had it
    // followed Battle, ignoring the input would look the same.
    for (const auto& [given, tab] : {std::pair{"0", LobbyTab::Shop}, std::pair{"4", LobbyTab::Challenge},
                                     std::pair{"x", LobbyTab::Battle}, std::pair{"3", LobbyTab::Corps}}) {
        lobby->NavBar()->OnSelectTab(given);
        EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(tab)) << given;
        // The bar has a datayard of its own, apart from the lobby's, and the index is compared as
        // an integer, so a bar that stored the given text would fail.
        const auto* node = lobby->NavBar()->Owner().GetComponent<Nimbra::NimbraDatayard>();
        EXPECT_EQ(node->Get("CurrentTabIndex").Value(),
                  Nimbra::NimbraValue(static_cast<int32_t>(tab)).Value());
    }
}

TEST_F(LobbyUITest, ChangeTabIsRefusedWithoutSoundUnderAnotherNormalLayer)
{
    OpenLobby();
    // This name belongs to an ordinary layer above the lobby and is not the lobby's Shop tab.
    manager->AddLayer<Torka::EmptyTabUI>("Shop");
    pageEvents.clear();
    sounds.clear();
    // Both ways in are tried: the button, which would play a sound if accepted, and the direct
    // call, whose result reports the refusal. Neither may reach a page.
    lobby->OnTabChangeButton(LobbyTab::Shop);
    EXPECT_FALSE(lobby->ChangeTab(LobbyTab::Corps));
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(LobbyTab::Battle));
    EXPECT_TRUE(pageEvents.empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(LobbyUITest, TheFactionGaugeShowsThePreviousLevelForANegativeValueAndMaxAtTheTop)
{
    OpenLobby();
    struct Case
    {
        // The exp is what the account holds and value is what the gauge is asked to show.
        // CurrValueId asks for the account's own exp, so level 3 with exp 50 gives 50 / 300, while
        // 120 replaces the 50.
        int32_t level, exp, value;
        int32_t shownLevel;
        const char* text;
        float gauge;
    };
    const Case cases[] = {
        {3, 50, LobbyUI::CurrValueId, 3, "50 / 300", 50.0f / 300},  // to level 4: 300
        {3, 50, 120, 3, "120 / 300", 120.0f / 300},
        {3, 50, -40, 2, "160 / 200", 160.0f / 200},  // inside level 2: -40 + 200
        {5, 0, LobbyUI::CurrValueId, 5, "FactionLevelMax", 0},
        {5, 0, -40, 4, "360 / 400", 360.0f / 400},
    };
    // A negative value counts back from the start of the current level into the one below: at
    // level 5, -40 becomes 400 - 40 = 360 of level 4's 400. At the top without a negative value
    // the text is the maximum's key and the gauge is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + " value " + std::to_string(c.value));
        Torka::GetAccount()->Factions[Faction::US]->FactionLevel = {c.level, c.exp};
        lobby->SetFactionLevelValue(c.value);
        EXPECT_EQ(Value("FactionLevel"), Nimbra::NimbraValue(c.shownLevel).Value());
        EXPECT_EQ(Value("FactionExpStr"), Nimbra::NimbraValue(c.text).Value());
        const Nimbra::NimbraValue::Storage exp = Value("FactionExp");
        const float* gauge = std::get_if<float>(&exp);
        // The gauge has to be stored as a float. It is taken out of the variant because a division
        // result needs a tolerance, and a value of another type stops the test here.
        ASSERT_NE(gauge, nullptr);
        EXPECT_NEAR(*gauge, c.gauge, 1e-5);
    }
}

TEST_F(LobbyUITest, ALeagueArenaSplitsItsLevelAndAnOtherArenaOnlyClearsIsLeague)
{
    OpenLobby();
    EXPECT_EQ(Value("IsLeague"), Nimbra::NimbraValue(false).Value());
    const auto& items = lobby->Datayard()->Data()->GetItems();
    EXPECT_FALSE(items.contains("LeagueName")) << "not written";
    EXPECT_FALSE(items.contains("LeagueGrade")) << "not written";

    // An account update brings a new faction record.
    auto& us = Torka::GetAccount()->Factions[Faction::US];
    // The map slot gets a copy and the arena is changed on that copy. Writing into the old record
    // would change it for whoever still holds it, and a comparison of old and new arena would find
    // no difference.
    us = std::make_shared<Torka::AccountFaction>(*us);
    us->ArenaNum = Torka::ArenaType::arena_9;
    lobby->OnAccountUpdated();
    EXPECT_EQ(Value("IsLeague"), Nimbra::NimbraValue(true).Value());
    EXPECT_EQ(Value("LeagueName"), Nimbra::NimbraValue("marshal").Value());
    // The grade is text cut from the league's name, while ArenaNum below is a number.
    EXPECT_EQ(Value("LeagueGrade"), Nimbra::NimbraValue("3").Value());
    EXPECT_EQ(Value("ArenaNum"), Nimbra::NimbraValue(9).Value());
    EXPECT_TRUE(lobby->ArenaChanged());
}

TEST_F(LobbyUITest, TheBackKeyAsksToQuitAndBeforeAFactionASecondPressClosesTheDialog)
{
    OpenLobby();
    manager->OnBackButton();
    Torka::YesNoPopupUI* dialog = Torka::YesNoPopupUI::Top();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Recorded("YesNoPopup: ExitTitle | ExitDesc"));
    // Depth 800 is the dialog's place before a faction is chosen, as the second half checks, so a
    // different depth here tells the two cases apart.
    EXPECT_NE(dialog->Depth(), 800) << "with a faction the dialog is on the normal stack";
    dialog->Cancel();
    // Half a second for the cancelled dialog to go, so that Top() below cannot return this one.
    Frames(10);

    // The lobby is reset and the stored category emptied before the update. With "US_Cmdr" still
    // stored, the update could find the US faction again, so the assertion guards the rest of the
    // test.
    lobby->OnResetAccount();
    Torka::GetLocalData()->CurrentCategory.clear();
    lobby->OnAccountUpdated();
    ASSERT_EQ(lobby->CurrentFaction(), Faction::none);
    manager->OnBackButton();
    dialog = Torka::YesNoPopupUI::Top();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Depth(), 800);
    // The same key goes to the manager again and closes the open dialog instead of stacking
    // another. The frames let the closing finish before Top() is read.
    manager->OnBackButton();
    Frames(10);
    EXPECT_EQ(Torka::YesNoPopupUI::Top(), nullptr) << "the second press closed it";
}

TEST_F(LobbyUITest, TrainingWithoutAnAIDeckLiftsTheBlockAndStartsNothing)
{
    OpenLobby();
    lobby->OnStartTrainingButton();
    EXPECT_TRUE(Recorded("YesNoPopup: TrainingConfirmTitle | TrainingConfirmPopUp"));
    // Yes is what sets off the start; the fixture supplies no AI deck, so it has to stop there.
    // The block is checked without a frame in between, so it must be lifted by the time the press
    // returns.
    ASSERT_TRUE(Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes));
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_EQ(Torka::GetSimulator(), nullptr);
}

TEST_F(LobbyUITest, TheSessionsCleanUpLeavesBattleModeAndGoesBackToTheBattleTab)
{
    OpenLobby();
    // Moves away from the state the clean-up should restore. From the Battle tab and outside
    // battle mode, the checks below would hold without any work done.
    lobby->ChangeTab(LobbyTab::Shop);
    lobby->SetBattleMode(true);
    EXPECT_FALSE(lobby->IsActive());
    ASSERT_NE(Torka::Session(), nullptr);
    Torka::Session()->CleanSession();
    EXPECT_FALSE(lobby->IsBattleMode());
    EXPECT_TRUE(lobby->IsActive());
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(LobbyTab::Battle));
    EXPECT_EQ(lobby->CurrentFaction(), Faction::none);
    EXPECT_FALSE(lobby->FullyLogined());
    EXPECT_FALSE(lobby->Initialized());
}

TEST_F(LobbyUITest, TheHeartbeatBeatsOnceASecondAndRestartsFromZeroAfterBattleMode)
{
    OpenLobby();  // about 0.4 s after the lobby opened
    std::vector<int32_t> beats;
    lobby->OnHeartBeat().Add([&beats](int32_t beat) { beats.push_back(beat); });
    Frames(50);  // to 2.9 s: beats at 1 s and 2 s
    // The handler receives a count that starts at 0, so the beats at 1 s and 2 s arrive as 0 and
    // 1.
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 1}));
    lobby->SetBattleMode(true);
    Frames(60);
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 1})) << "no beat in battle mode";
    lobby->SetBattleMode(false);
    // Both the count and the time start over. Had the 0.9 s left from before battle mode been
    // kept, 2.5 s more would bring a third beat, and a kept count would give 2 instead of 0.
    Frames(50);  // 2.5 s: beats at 1 s and 2 s again
    EXPECT_EQ(beats, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST_F(LobbyUITest, TheLobbyOnItsBattleTabMatchesTheRecordedFrame)
{
    OpenLobby();
    // Ten frames of 0.05 s on the hand-stepped clock put the pages at the same point of their
    // animation in each run, which a comparison with a recorded picture depends on.
    Frames(10);  // the pages' fade-in
    // The size is part of the comparison: the recorded frame has to have been taken at 320 x 180
    // too.
    Host::RenderTarget target(320, 180);
    Host::Rasterizer::RenderAll(world->GetScene(), target);
    Torka::Test::ExpectRecordedFrame(target.ColorBuffer(), "lobby_battle_tab");
}

}  // namespace
