// The lobby's Battle tab: the start gates in their order, the side menu's lag, the cross-promotion
// banner, the map name, the back key while matching, the attendance day check and the rush event of
// arena 0.
#include "UI/BattleTabFixture.h"

#include "Scripts/UI/LobbyBg.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "UI/Tutorial/TutorialPhaseStart.h"

#include <functional>

namespace TorkaTest {
namespace {

using Torka::EMenuStatus;

// Adds nothing to the fixture. SetUp leaves a signed-in US account in arena_1. A test arranges
// account or table data before OpenLobby where the start-up should see it, then drives the
// returned tab. Outcomes are read from three places: the tab's datayard through Value, the
// recorded shell calls through Recorded, and the server's request log through Sent.
class BattleUITest : public BattleTabFixture
{
};

// Each row makes one gate fail and the last makes none fail. A press of the start button may reach
// entermatch in the last row alone; the other rows must each leave their own trace and no match.
TEST_F(BattleUITest, TheStartStopsAtTheFirstFailingGateAndOtherwiseEntersMatchMaking)
{
    // What one press must leave behind. The expectations are checked in both directions for each
    // row, so a false demands that the effect is absent.
    struct Case
    {
        const char* name;
        std::function<void(BattleUITest&)> arrange;
        std::vector<std::string> lines;  // recorded in order, among others
        // Stands for both the maintenance notice and the ServerDownNotified value. The notice is
        // checked apart from `lines`, which is why the maintenance row can leave its list empty.
        bool serverDown;
        bool aceSent;
        bool entered;
        // Has a default, so that only the lent card's row needs to name it.
        bool rejected = false;  // the lent card's notice opened
    };
    const std::string tryAgain = "ShowNotify: Please try again in a moment. [fail]";
    const std::string lock = "ShowNotify: Due to server maintenance cannot enter the battlefield. [fail]";
    // The bare booleans in each row are, in order, serverDown, aceSent, entered and, where given,
    // rejected.
    const Case cases[] = {
        {"maintenance",
         [](BattleUITest&) {
             // The maintenance time is still ahead of now, and the start must already be refused.
             Torka::GetMaintenance()->SetMaintenanceTime(OstrelLib::LDateTime::Now() + 300);
         },
         {},
         true,
         false,
         false},
        {"lobby tutorial",
         [](BattleUITest& t) {
             // The lobby's opening starts the lobby phase of the account's value.
             AddTutorialPhaseRow(Torka::TutorialPhaseType::lobby, 9);
             // The fixture sets 0, the finished tutorial, so this gate needs another value. Both
             // the table row and this value have to be in place before the lobby opens.
             t.Us().TutorialPhaseStep = 901;
         },
         {},
         false,
         false,
         false},
        {"ace refresh",
         [](BattleUITest& t) {
             // The gate needs a match between two sides: the game data bans a card, and the
             // account's ace rotation below holds that same card. The press then asks for a
             // refresh and shows the try-again notice instead of entering.
             Torka::GetGameData()->AceIgnoreData = std::make_shared<Torka::AceIgnoreData>();
             Torka::GetGameData()->AceIgnoreData->banCardDataIds = {"US_Banned"};
             t.Us().AceInfo.Season = 1;
             t.Us().AceInfo.RotationCards = {"US_Banned"};
         },
         {tryAgain},
         false,
         true,
         false},
        {"lent card",
         [](BattleUITest& t) {
             // The card needs an entry in the battle datasheet that gives it epic rarity, or the
             // deck would only hold an unknown id.
             auto card = std::make_shared<Torka::CardData>();
             card->id = "GE_Epic";
             card->rarity = Torka::CardRarity::epic;
             Torka::GetGameData()->BattleDatasheet->CardData[card->id] = card;
             auto& deck = *t.Us().GetCmdr("US_Cmdr")->GetDeckData(0);
             // Seven plain cards and the epic one make a deck of eight. The loan below names the
             // same commander and the same deck index 0, so it applies to the deck filled here.
             deck.Cards = std::vector<std::string>(7, "US_Inf");
             deck.Cards->push_back(card->id);
             t.Us().LendLeaseInfo.CreateLendLeaseCard("US_Cmdr", 0, card->id, 5);
         },
         {},
         false,
         false,
         false,
         true},
        {"all pass", [](BattleUITest&) {}, {"UserGuide.HideBattleFieldUp"}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once and runs TearDown after the body. Tearing
        // down first keeps the calls paired and gives each row a new account, server and request
        // log.
        TearDown();
        SetUp();
        // Set inside the loop because SetUp builds a new server, which has no such handler. The
        // reply's account has its rotation cards cleared, so the banned card is gone from the
        // answer.
        server->SetHandler("AceRefresh", [](const auto&, const auto*) {
            return AccountReply<Torka::S_RefreshAce>(5, false);
        });
        // Runs before the opening, because the start-up already acts on the account, as with the
        // lobby tutorial.
        c.arrange(*this);
        Torka::BattleUI& battle = OpenLobby();
        // Drops what the start-up recorded, so that the calls read below come from the press
        // alone.
        Torka::LobbyShell::Reset();
        battle.OnStartBattleButton();
        // The match is entered only once the server's answer has been handled, so the checks wait
        // for it.
        RunUntilIdle();
        const auto& calls = Torka::LobbyShell::Calls();
        // An empty list means that nothing at all may be recorded. The maintenance row has an
        // empty list too but does show its notice, so it is left out here.
        if (c.lines.empty() && !c.serverDown) {
            EXPECT_TRUE(calls.empty()) << "silent: " << (calls.empty() ? "" : calls.front());
        }
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Recorded(line)) << line;
        EXPECT_EQ(Recorded(lock), c.serverDown);
        EXPECT_EQ(Value("ServerDownNotified"), Of(c.serverDown));
        // Handlers are registered in mixed case, but the server keeps request paths in lower case,
        // so the lookup uses lower case.
        EXPECT_EQ(Sent("acerefresh"), c.aceSent);
        EXPECT_EQ(Sent("entermatch"), c.entered);
        EXPECT_EQ(Torka::Room()->IsMatchEntered(), c.entered);
        EXPECT_EQ(manager->GetLayer<Torka::LendLeaseEpicBattleRejectPopupUI>() != nullptr, c.rejected);
    }
}

// Walks the menu through Init, Show, Hide, Show and back to Init. Opening changes the two keys
// without a frame passing, while closing holds them for 0.4 seconds.
TEST_F(BattleUITest, TheMenuShowsHidesAndShowsItsKeysFollowAtOnceWhenOpeningAnd04SecondsLateWhenClosing)
{
    Torka::GetAccount()->CollectEvent = Torka::CollectEvent::New();
    Torka::GetAccount()->CollectEvent->WinterTokenEvent = std::make_shared<Torka::WinterTokenEvent>();
    Torka::GetAccount()->CodePromotionInfo = std::make_shared<Torka::CodePromotionInfo>();
    auto row = std::make_shared<Torka::CrossPromotionData>();
    row->id = "com.quorvane.hollin";
    row->enable = true;
    // With 0 battles required the banner is due at once, so CrossPromotionOpen depends on the menu
    // alone in this test.
    row->completePhase = 0;
    Torka::GetGameData()->CrossPromotionData[row->id] = row;
    Torka::BattleUI& battle = OpenLobby();
    ASSERT_TRUE(battle.PromotionBannerActive());
    EXPECT_EQ(Value("CrossPromotionOpen"), Of(true)) << "the menu is not shown";

    battle.OnShowMenuButton();
    EXPECT_EQ(battle.MenuStatus(), EMenuStatus::Show);
    EXPECT_EQ(Value("CrossPromotionOpen"), Of(false)) << "at once";
    EXPECT_EQ(Value("HideEvents"), Of(true)) << "at once";

    battle.OnShowMenuButton();
    EXPECT_EQ(battle.MenuStatus(), EMenuStatus::Hide);
    // Seven and nine frames bracket the 0.4 seconds with half a frame to spare on each side. Eight
    // frames would land on the limit itself, where rounding could decide the result.
    Frames(7, 0.05f);  // 0.35 s
    EXPECT_EQ(Value("CrossPromotionOpen"), Of(false)) << "not yet";
    EXPECT_EQ(Value("HideEvents"), Of(true)) << "not yet";
    Frames(2, 0.05f);  // 0.45 s
    EXPECT_EQ(Value("CrossPromotionOpen"), Of(true));
    EXPECT_EQ(Value("HideEvents"), Of(false));

    battle.OnShowMenuButton();
    EXPECT_EQ(battle.MenuStatus(), EMenuStatus::Show);
    EXPECT_EQ(Value("CrossPromotionOpen"), Of(false));
    EXPECT_EQ(Value("HideEvents"), Of(true));

    // A reset is not a closing: HideEvents falls back without a frame being run.
    battle.ResetShowMenuButton();
    EXPECT_EQ(battle.MenuStatus(), EMenuStatus::Init);
    EXPECT_EQ(Value("HideEvents"), Of(false));
}

// The threshold is 10 battles. 6+4 reaches it exactly and shows the banner, 6+3 stops at 9 and
// does not, and 10+0 would be enough but for the reward already taken.
TEST_F(BattleUITest, TheBannerShowsFromCompletePhaseBattlesSummedOverFactionsAndNeverOnceRewarded)
{
    auto row = std::make_shared<Torka::CrossPromotionData>();
    row->id = "com.quorvane.hollin";
    row->enable = true;
    row->completePhase = 10;
    Torka::GetGameData()->CrossPromotionData[row->id] = row;
    Torka::GetAccount()->CodePromotionInfo = std::make_shared<Torka::CodePromotionInfo>();
    // The account's map and `ge` share one object, so the battle counts written through `ge` in
    // the loop reach the account.
    auto ge = Torka::AccountFaction::Create(Torka::Faction::GE, 0);
    Torka::GetAccount()->Factions[Torka::Faction::GE] = ge;
    Torka::BattleUI& battle = OpenLobby();
    struct Case
    {
        int32_t us, ge;
        bool rewarded;
        bool shown;
    };
    for (const Case& c : {Case{6, 4, false, true}, Case{6, 3, false, false}, Case{10, 0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.us) + "+" + std::to_string(c.ge) + (c.rewarded ? " rewarded" : ""));
        Us().BattleStat = std::make_shared<Torka::BattleStat>();
        Us().BattleStat->BattleCount = c.us;
        ge->BattleStat = std::make_shared<Torka::BattleStat>();
        ge->BattleStat->BattleCount = c.ge;
        Torka::GetAccount()->CodePromotionInfo->PromotionRewarded = c.rewarded;
        // All rows run on the one open lobby; this call makes the tab work out the banner again
        // from the changed account.
        battle.OnAccountUpdated();
        EXPECT_EQ(battle.PromotionBannerActive(), c.shown);
        EXPECT_EQ(Value("CrossPromotionOpen"), Of(c.shown));
    }
}

// Map 8 is the last to show its name and map 9 the first to hide it. Map 3 asks for no fade, which
// must not affect the name.
TEST_F(BattleUITest, MapsAbove8HideTheirNameAndTheBackgroundFadesUnlessTold)
{
    Torka::BattleUI& battle = OpenLobby();
    Torka::LobbyBg* bg = Torka::LobbyBg::Find();
    ASSERT_NE(bg, nullptr);
    struct Case
    {
        int32_t map;
        bool noFade;
        bool hidden;
        const char* path;
    };
    for (const Case& c :
         {Case{8, false, false, "UI/FX/Lobby08/Lobby08_US"}, Case{9, false, true, "UI/FX/Lobby09/Lobby09_US"},
          Case{3, true, false, "UI/FX/Lobby03/Lobby03_US"}}) {
        SCOPED_TRACE(c.map);
        battle.SetLobbyBgMap(c.map, c.noFade, std::string("Title"));
        EXPECT_EQ(Value("HideMapName"), Of(c.hidden));
        EXPECT_EQ(Value("MapIndex"), Of(c.map));
        EXPECT_EQ(Value("ArenaName"), Of("Title"));
        // The map number appears twice in the path, padded to two digits, followed by the lobby's
        // faction: 8 gives Lobby08/Lobby08_US.
        EXPECT_EQ(bg->LobbyBgPath(), c.path);
        // Read before any frame runs, so a fade that has just begun is still under way.
        EXPECT_EQ(bg->IsFading(), !c.noFade);
    }
    // The tab's own arena number follows the override, and arena_0 leads to background 01.
    battle.TemporarilyOverrideLobbyBgArena(Torka::ArenaType::arena_0, "Training");
    EXPECT_EQ(battle.ArenaNum(), Torka::ArenaType::arena_0);
    EXPECT_EQ(bg->LobbyBgPath(), "UI/FX/Lobby01/Lobby01_US");
    EXPECT_FALSE(bg->IsFading()) << "training switches without a fade";
    // Without a fade the new background must already stand there, with no frame run. Its name
    // carries a further suffix, so only the start is compared.
    ASSERT_NE(bg->Shown(), nullptr);
    EXPECT_TRUE(bg->Shown()->Name().starts_with("Lobby01_US_")) << bg->Shown()->Name();
    battle.SetLobbyMapName("2v2");
    EXPECT_EQ(Value("HideMapName"), Of(true));
}

TEST_F(BattleUITest, TheBackKeyWhileMatchingCancelsAndIsConsumedOtherwiseItPassesOn)
{
    Torka::BattleUI& battle = OpenLobby();
    // With no match under way the key is left to others, and no leave request goes out.
    EXPECT_FALSE(battle.HandleBackButton());
    EXPECT_FALSE(Sent("leavematch"));

    battle.OnStartBattleButton();
    // The answer to entermatch has to arrive first; until then the room does not count as entered
    // and there is nothing to cancel.
    RunUntilIdle();
    ASSERT_TRUE(Torka::Room()->IsMatchEntered());
    EXPECT_TRUE(battle.HandleBackButton());
    RunUntilIdle();
    EXPECT_TRUE(Sent("leavematch"));
}

// The return value tells whether a request went out. On false the callback has already run; on
// true it runs after the answer.
TEST_F(BattleUITest, TheAttendanceCheckSendsOnlyOnANewDateNumberWithTheLobbysFaction)
{
    Torka::GetAccount()->TimeZone = 9;
    Torka::GetAccount()->Attendance = Torka::Attendance::New();
    // Uses the account's own offset of 9, so the stored number is today's as the check reckons it.
    Torka::GetAccount()->Attendance->LastUpdateDateNum = OstrelLib::LDateTime::TimeZoneDateNum(9);
    std::vector<std::string> bodies;
    server->SetHandler("AttendanceCheck", [&bodies](const TorkaServer::ServedRequest& request, const auto*) {
        bodies.push_back(request.Json);
        return AccountReply<Torka::S_AttendanceCheck>(77);
    });
    Torka::BattleUI& battle = OpenLobby();
    RunUntilIdle();
    EXPECT_TRUE(bodies.empty()) << "the tab's entry: the same day";

    int finished = 0;
    EXPECT_FALSE(battle.AttendanceDayCheck([&] { ++finished; }));
    EXPECT_EQ(finished, 1) << "at once";
    EXPECT_TRUE(bodies.empty());

    // An old date number makes the check due without touching the clock.
    Torka::GetAccount()->Attendance->LastUpdateDateNum = 20000101;
    EXPECT_TRUE(battle.AttendanceDayCheck([&] { ++finished; }));
    EXPECT_EQ(finished, 1) << "not before the answer";
    RunUntilIdle();
    EXPECT_EQ(finished, 2);
    // Counts over the whole test, so the entry and the same-day check are shown to have sent
    // nothing.
    ASSERT_EQ(bodies.size(), 1u);
    const auto request = OstrelLib::LJson::FromJson<Torka::C_AttendanceCheck>(bodies.front());
    EXPECT_EQ(request.Faction, Torka::Faction::US);
}

// The callback must run after the answered account has replaced the old one. The gold it reads
// tells which account was in place.
TEST_F(BattleUITest, TheAttendanceChecksOnFinishSeesTheAnsweredAccount)
{
    Torka::GetAccount()->Attendance = Torka::Attendance::New();
    Torka::GetAccount()->Attendance->LastUpdateDateNum = 20000101;
    // Each answer brings its own gold: 1001, 1002, ...
    int32_t answers = 0;
    server->SetHandler("AttendanceCheck", [&answers](const auto&, const auto*) {
        return AccountReply<Torka::S_AttendanceCheck>(1000 + ++answers);
    });
    Torka::BattleUI& battle = OpenLobby();
    RunUntilIdle();
    // The lobby enters its first tab before it knows its faction: that entry checks nothing (a check
    // naming no faction is refused).
    ASSERT_EQ(answers, 0);
    // Stays -1 if the callback never runs; the first answer's gold is 1000 + 1.
    int32_t seenGold = -1;
    ASSERT_TRUE(battle.AttendanceDayCheck([&] { seenGold = Torka::GetAccount()->TotalGold; }));
    RunUntilIdle();
    EXPECT_EQ(seenGold, 1001);
}

// Neither arena shows the event here, so the guide call tells them apart: arena_1 clears the
// guide, arena_0 leaves it untouched.
TEST_F(BattleUITest, Arena0ShowsNoRushEventAndLeavesTheEventGuideAlone)
{
    struct Case
    {
        Torka::ArenaType arena;
        bool guideCleared;
    };
    for (const Case& c : {Case{Torka::ArenaType::arena_0, false}, Case{Torka::ArenaType::arena_1, true}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.arena));
        TearDown();
        SetUp();
        Us().ArenaNum = c.arena;
        Torka::BattleUI& battle = OpenLobby();
        lobby->AfterLogin({});
        // Placed after the opening and AfterLogin, so only RefreshEventInfo can account for a
        // recorded call.
        Torka::LobbyShell::Reset();
        battle.RefreshEventInfo();
        EXPECT_EQ(Value("IsShowGoodsEvent"), Of(false));
        EXPECT_EQ(Recorded("UserGuide.ClearShowEventGuide"), c.guideCleared);
    }
}

// Keys are numbered from 1 over the faction's own commanders. The table holds US_Cmdr, GE_Cmdr,
// US_Cmdr2; the GE row is skipped without leaving a gap, so US_Cmdr2 becomes number 2.
TEST_F(BattleUITest, AccountUpdatesPublishTheFactionsCategoriesInTableOrderWithTheUnownedLocked)
{
    Torka::BattleUI& battle = OpenLobby();
    EXPECT_EQ(Value("Category_1"), Of("US_Cmdr"));
    EXPECT_EQ(Value("Selected_1"), Of(true));
    EXPECT_EQ(Value("IsLocked_1"), Of(false));
    EXPECT_EQ(Value("Category_2"), Of("US_Cmdr2")) << "GE_Cmdr is another faction's";
    EXPECT_EQ(Value("Selected_2"), Of(false));
    EXPECT_EQ(Value("IsLocked_2"), Of(true));
    // The commander panel shows the selected commander's preset.
    Nimbra::NimbraDatayard* panel = Nimbra::NimbraTagFindExt::FindDatayard(*battle.Datayard(), "CmdrPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Get("Category").Value(), Of("US_Cmdr"));
    EXPECT_EQ(panel->Get("IsLocked").Value(), Of(false));

    // A locked commander is refused; once owned it becomes the current one.
    Torka::LobbyShell::Reset();
    std::vector<Nimbra::NimbraValue> args{Nimbra::NimbraValue("US_Cmdr2")};
    // The callable is fetched once and invoked twice. Since the second call succeeds with no
    // account update in between, it must look up ownership when invoked.
    const Nimbra::NimbraValue select = battle.Datayard()->Get("SelectCategory");
    ASSERT_NE(select.AsCallable(), nullptr);
    select.AsCallable()->Invoke(args);
    EXPECT_FALSE(Recorded("UserGuide.CompleteCmdrChoice"));
    EXPECT_EQ(Torka::GetLocalData()->CurrentCategory, "US_Cmdr");

    // An entry in CmdrData is what makes a commander owned; an empty deck is enough.
    Us().CmdrData["US_Cmdr2"] = std::make_shared<Torka::CmdrData>(std::make_shared<Torka::DeckData>(
        Torka::DeckData{"US_Cmdr2", std::vector<std::string>{}, std::nullopt}));
    args = {Nimbra::NimbraValue("US_Cmdr2")};
    select.AsCallable()->Invoke(args);
    EXPECT_TRUE(Recorded("UserGuide.CompleteCmdrChoice"));
    EXPECT_EQ(Torka::GetLocalData()->CurrentCategory, "US_Cmdr2");
}

// The stored date number shows whether a heartbeat did its work: it stays at the old date on the
// Deck tab and moves to today's on the Battle tab.
TEST_F(BattleUITest, TheHeartbeatRefreshesOnlyWhileTheBattleTabIsActive)
{
    OpenLobby();
    // Set after the opening, so that nothing done during the start-up can overwrite it.
    Torka::GetLocalData()->FeaturedReplayRefreshDateNum = 20000101;
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Deck));
    lobby->OnHeartBeat().Raise(1);
    EXPECT_EQ(Torka::GetLocalData()->FeaturedReplayRefreshDateNum, 20000101);

    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Battle));
    lobby->OnHeartBeat().Raise(2);
    EXPECT_EQ(Torka::GetLocalData()->FeaturedReplayRefreshDateNum, OstrelLib::LDateTime::TimeZoneDateNum(0));
    EXPECT_EQ(Value("NewFeaturedRefreshed"), Of(true));
}

}  // namespace
}  // namespace TorkaTest
