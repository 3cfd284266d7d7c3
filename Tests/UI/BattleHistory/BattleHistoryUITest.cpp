// The battle history over the battle tab: its pages from the test's server ("Replay"), the rows' relevant
// player, display order, result and time, the share notices, the view's one-second guard and the
// replay blobs that are left out.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/TouchInput.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/ReplayWriter.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUI.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUnitUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tooltip/Tooltip_ButtonUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::BattleHistoryUI;
using Torka::BattleHistoryUnitUI;
using Torka::Faction;
using Torka::MatchInfoData;
using Torka::ReplayData;

// The tables are read from the test data directory on the first call only and kept in a
// function-local static. Every later call returns the same instance, so a test that changed it
// would change what the tests after it see.
const std::shared_ptr<Torka::TorkaGameData>& HistoryProjectData()
{
    static const auto data = Torka::DatasheetCook::LoadGameData(Torka::Test::kDataDir);
    return data;
}

// Builds only what a row reads: ids, a name, and a deck that holds nothing but its commander's
// category and faction. The name is derived from the id, so "PLAYERA001" is shown as "Name
// PLAYERA001", which the row test compares with.
MatchInfoData::Player HistoryPlayer(const std::string& id, const std::string& corps, const char* category,
                                    Faction faction)
{
    MatchInfoData::Player player;
    player.AccountId = id;
    player.UserName = "Name " + id;
    player.CorpsId = corps;
    player.DeckData = std::make_shared<Torka::RunningDeckData>();
    player.DeckData->CmdrData = std::make_shared<Torka::CmdrCategoryData>();
    player.DeckData->CmdrData->category = category;
    player.DeckData->CmdrData->faction = faction;
    return player;
}

// A missing key or a value of another type gives a marker text instead of an empty string, so a
// failed comparison shows that nothing textual was published. The value is held in a local first
// because get_if returns a pointer into it.
std::string HistoryText(const Nimbra::NimbraDatayard& node, const std::string& key)
{
    const auto value = node.Get(key).Value();
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string("<not text>");
}

// -999 marks a missing or non-integer value. It lies outside the scores used here, so an
// unpublished score cannot pass for a real 0.
int32_t HistoryNumber(const Nimbra::NimbraDatayard& node, const std::string& key)
{
    const auto value = node.Get(key).Value();
    const auto* number = std::get_if<int32_t>(&value);
    return number != nullptr ? *number : -999;
}

// An absent key and a published false both read as false. EXPECT_FALSE on this therefore does not
// prove that the key was set.
bool HistoryFlag(const Nimbra::NimbraDatayard& node, const std::string& key)
{
    const auto value = node.Get(key).Value();
    const auto* flag = std::get_if<bool>(&value);
    return flag != nullptr && *flag;
}

// Runs the history against a scripted server and a clock that stands still. A test queues its
// replies in pages or sets refusal, opens the history or builds a single row, and then reads the
// published values from the data nodes. The requests list shows what the client asked for, and the
// rows' ages and cool-downs depend on the clock that Wait moves.
class BattleHistoryUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // Now() keeps returning this moment until Wait is called, so ages and cool-downs come out
        // exact however long the test really runs.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 5, 2, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        ASSERT_TRUE(UseProjectStrings());
        // The share cool-down is static state of the popup class and would carry over from an
        // earlier test. It is cleared both here and in TearDown.
        Torka::CorpsSharePopupUI::ResetShareCooltime();
        // Each request is recorded before the answer is chosen, so refused ones are counted too. A
        // set refusal wins over the queued pages and leaves them in the queue. With nothing
        // queued, the reply is a default S_Replay, not an error.
        server->SetHandler("Replay",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               requests.push_back(TorkaServer::ReadRecord<Torka::C_Replay>(request));
                               if (refusal)
                                   return TorkaServer::ErrorCodeReply(400, *refusal);
                               Torka::S_Replay reply;
                               if (!pages.empty()) {
                                   reply = pages.front();
                                   pages.erase(pages.begin());
                               }
                               return TorkaServer::RecordReply(reply);
                           });
    }
    // The fixed clock is removed only after the base fixture has been torn down, so whatever that
    // teardown asks of the time still gets the test's clock.
    void TearDown() override
    {
        Torka::CorpsSharePopupUI::ResetShareCooltime();
        BattleTabFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }

    // A 1v1 of two predefined decks as the server writes it, its battle tables the client's.
    std::vector<uint8_t> Blob(int32_t score1, int32_t score2, const std::string& blueId,
                              const std::string& redId = "RIVAL00001")
    {
        const auto& project = HistoryProjectData();
        // This side effect outlasts the call: the game data now points to the project's battle
        // sheet. It is the same sheet whose hash goes into the writer below, so the blob and the
        // client's tables agree.
        Torka::GetGameData()->BattleDatasheet = project->BattleDatasheet;
        const auto& decks = project->AIPredefinedDeckList;
        MatchInfoData info = Torka::Simulator::AIDeckMatchInfo(*project, {decks.at(0), decks.at(1)}, 3);
        // The predefined decks' own ids are replaced, because a row finds its relevant player by
        // account id. The id passed as blueId is always player 0 and belongs to Score1.
        info.Players[0].AccountId = blueId;
        info.Players[1].AccountId = redId;
        Torka::ReplayWriter writer(*project->BattleDatasheet, info, project->BattleDatasheet->Hash,
                                   Torka::BattleModeHelper::GetModeHash(info));
        Torka::ReplayResult result;
        result.Score1 = score1;
        result.Score2 = score2;
        result.BattleFinishTime = OstrelLib::LDateTime::Now();
        writer.SetResult(result);
        writer.SetFinalTick(100);
        return writer.ToBytes();
    }
    // All entries are copies of one blob, a 2:1 win for PLAYERA001. nextStart is independent of
    // count, so a test can describe a full page of 10 that already reports 30 as the next start.
    Torka::S_Replay Page(int32_t count, int32_t nextStart)
    {
        Torka::S_Replay page;
        page.NextStart = nextStart;
        const std::vector<uint8_t> blob = Blob(2, 1, "PLAYERA001");
        for (int32_t i = 0; i < count; ++i)
            page.ReplayList.push_back(Torka::WireBytes{blob});
        return page;
    }
    // The history as the battle tab's button opens it, its first page answered; the lobby opens first.
    BattleHistoryUI* OpenHistory()
    {
        // The lobby is opened only if there is none yet, so a test may call this repeatedly or
        // change the account before opening the lobby itself.
        if (lobby == nullptr)
            OpenLobby();
        const Nimbra::NimbraCallable* button = tab->Datayard()->Get("ShowBattleHistory").AsCallable();
        // ASSERT macros need a function returning void, so the failure is recorded here and a null
        // pointer is returned. Callers check the result with ASSERT_NE.
        EXPECT_NE(button, nullptr);
        if (button == nullptr)
            return nullptr;
        std::vector<Nimbra::NimbraValue> none;
        button->Invoke(none);
        // Lets the request and its reply run to the end, so the first page is already in the rows
        // when the layer is handed out.
        RunUntilIdle();
        return manager->GetLayer<BattleHistoryUI>();
    }
    // Scrolls the list so that its last row sits in the middle of the scroll view.
    static void ScrollToLastRow(BattleHistoryUI& history)
    {
        const std::vector<BattleHistoryUnitUI*> rows = history.Rows();
        // A failed ASSERT leaves only this helper, not the test that called it. The empty check
        // also has to come before rows.back().
        ASSERT_FALSE(rows.empty());
        Host::SceneObject* view =
            Nimbra::NimbraTagFindExt::FindNimbraTag(history.Owner(), "BattleHistoryScrollView");
        ASSERT_NE(view, nullptr);
        Host::Transform& list = *rows.back()->Owner().GetTransform().Parent();
        // The distance is positive when the row lies under the view's centre, and the list is
        // moved up by that amount. With the view at y 0 and the row at -300, it is 300, and
        // raising the list by 300 brings the row to 0.
        const float below =
            view->GetTransform().Position().y - rows.back()->Owner().GetTransform().Position().y;
        Host::Vector3 at = list.LocalPosition();
        at.y += below;
        list.SetLocalPosition(at);
    }
    // A row bound to this replay on an object of its own.
    BattleHistoryUnitUI& Row(std::shared_ptr<ReplayData> replay)
    {
        // The object gets its data node before the row is added and initialised, because the tests
        // read what Init published from that node. The callback captures the fixture, so a row
        // must not report a share after the fixture is gone.
        Host::SceneObject& object = world->GetScene().CreateObject("Row");
        Nimbra::NimbraDatayard::Install(object, Torka::NimbraRoot());
        auto& row = object.AddComponent<BattleHistoryUnitUI>();
        row.Init(std::move(replay), [this] { ++shareCompletes; });
        return row;
    }
    // The two match points differ in sign and size, so the displayed change tells which side was
    // taken: +12 for side 1, -9 for side 2. They do not follow the scores, so a winner on side 2
    // still shows -9. The finish time is the current test time, an age of zero.
    static std::shared_ptr<ReplayData> Replay(std::vector<MatchInfoData::Player> players, int32_t score1,
                                              int32_t score2)
    {
        auto replay = std::make_shared<ReplayData>();
        replay->MatchInfo.Players = std::move(players);
        replay->ReplayResult.Score1 = score1;
        replay->ReplayResult.Score2 = score2;
        replay->ReplayResult.MatchPoint1 = 12;
        replay->ReplayResult.MatchPoint2 = -9;
        replay->ReplayResult.BattleFinishTime = OstrelLib::LDateTime::Now();
        return replay;
    }

    // Only the clock moves; no frame runs and no row is refreshed. A value that a row keeps, such
    // as the remaining cool-down, stays old until the test has it recomputed. Fractions of a tick
    // are cut off by the cast.
    void Wait(double seconds)
    {
        time->Advance(
            static_cast<int64_t>(seconds * static_cast<double>(OstrelLib::DateTime::TicksPerSecond)));
    }

    // Shared with LDateTime, so advancing it here changes what Now() returns everywhere.
    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    // Holds the Replay requests only, in the order they arrived; requests of other kinds do not
    // show up here.
    std::vector<Torka::C_Replay> requests;
    // Replies still to be sent. The front one answers the next request and is then removed.
    std::vector<Torka::S_Replay> pages;
    // While this is set, every Replay request is answered with status 400 and this code. The
    // handler tests whether a value is present, not what it is, so code 0 is a refusal as well.
    std::optional<int32_t> refusal;
    int shareCompletes = 0;
};

TEST_F(BattleHistoryUITest, PagesOfTenGoOnWhileShorterPagesOrTheKeptCountEndTheList)
{
    struct Case
    {
        int32_t count, nextStart;
        bool noMore;
    };
    // A short page ends the list, as 7 of 10 does, and so does a next start of 30 even though that
    // page is full. A full page with next start 10 goes on. The empty page ends it too and is the
    // only case that sets IsEmpty.
    const Case cases[] = {{10, 10, false}, {7, 7, true}, {10, 30, true}, {0, 0, true}};
    OpenLobby();
    for (const Case& c : cases) {
        // The page has to be queued before the history is opened, since opening it already sends
        // the request and waits for the answer.
        pages = {Page(c.count, c.nextStart)};
        // Clears the previous round's request, so that requests[0] and the count of one refer to
        // this case.
        requests.clear();
        BattleHistoryUI* history = OpenHistory();
        ASSERT_NE(history, nullptr);
        const std::string what = std::to_string(c.count) + " replays, next " + std::to_string(c.nextStart);
        ASSERT_EQ(requests.size(), 1u) << what;
        EXPECT_EQ(requests[0].Faction, Faction::US) << what;
        EXPECT_EQ(requests[0].Start, 0) << what;
        EXPECT_EQ(requests[0].Count, BattleHistoryUI::LoadBunch) << what;
        EXPECT_EQ(history->StartIndex(), c.nextStart) << what;
        EXPECT_EQ(history->NoMoreHistory(), c.noMore) << what;
        // The margin makes room for the loading display under the list and falls to 0 as soon as
        // no further page can come.
        EXPECT_EQ(history->BottomMargin(), c.noMore ? 0 : BattleHistoryUI::LoadingBottomMargin) << what;
        EXPECT_EQ(static_cast<int32_t>(history->Rows().size()), c.count) << what;
        EXPECT_EQ(HistoryFlag(*history->Datayard(), "IsEmpty"), c.count == 0) << what;
        // The history is closed and two frames pass, so that the next round's GetLayer finds a
        // newly opened history and not this one with its old rows.
        history->Close(true);
        Frames(2);
    }
}

TEST_F(BattleHistoryUITest, TheLastRowInViewLoadsTheNextPageAndAnEmptyOneShowsIsEmptyBesideTheEarlierRows)
{
    OpenLobby();
    // The second reply has no rows and repeats 10 as its next start. It ends the list by being
    // empty, not by the kept count.
    pages = {Page(10, 10), Page(0, 10)};
    BattleHistoryUI* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->Rows().size(), 10u);
    // The last row below the view asks for nothing; scrolled into it, the next page is asked for.
    history->TickOnce();
    RunUntilIdle();
    EXPECT_EQ(requests.size(), 1u);
    ScrollToLastRow(*history);
    // Whether the last row is in view is checked in the tick. Scrolling alone sends nothing, so
    // the tick has to follow it.
    history->TickOnce();
    RunUntilIdle();
    ASSERT_EQ(requests.size(), 2u);
    // The second request starts at the NextStart of the first reply, which is 10 here.
    EXPECT_EQ(requests[1].Start, 10);
    EXPECT_TRUE(history->NoMoreHistory());
    EXPECT_TRUE(HistoryFlag(*history->Datayard(), "IsEmpty"));
    // IsEmpty follows the latest page and not the list as a whole: it is set although the ten rows
    // of the first page are still shown.
    EXPECT_EQ(history->Rows().size(), 10u);
    // Nothing more is asked for.
    history->TickOnce();
    RunUntilIdle();
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(BattleHistoryUITest, ABlobThatDoesNotReadIsLeftOutAndLoggedWithItsIndexTheRestShows)
{
    OpenLobby();
    Torka::S_Replay page = Page(3, 3);
    page.ReplayList[1].Data = {3, 45, 1, 2, 3};  // version 3 cut inside its header
    // A copy of an intact blob in which only the leading version byte is changed, so the version
    // alone decides that it is left out.
    std::vector<uint8_t> newer = page.ReplayList[2].Data;
    newer[0] = 4;  // a version this client does not read
    page.ReplayList.push_back(Torka::WireBytes{newer});
    page.NextStart = 4;
    pages = {page};
    std::vector<std::string> warnings;
    // The log is shared by all code, so only warnings with the history's own prefix are collected.
    const auto token = OstrelLib::LDebug::AddLogCallback(
        [&warnings](OstrelLib::LDebug::LogLevel level, const std::string& line) {
            if (level == OstrelLib::LDebug::LogLevel::Warning && line.starts_with("BattleHistoryUI:"))
                warnings.push_back(line);
        });
    BattleHistoryUI* history = OpenHistory();
    // The callback refers to the local warnings list, so it is removed before the first ASSERT. An
    // early return would otherwise leave a callback that writes to a destroyed vector.
    OstrelLib::LDebug::RemoveLogCallback(token);
    ASSERT_NE(history, nullptr);
    // The page now holds an intact blob, a cut one, another intact one and one of a newer version.
    // The two intact ones become rows. Of the two left out, only the cut one is logged.
    EXPECT_EQ(history->Rows().size(), 2u);
    ASSERT_EQ(warnings.size(), 1u);
    // The space after the number is part of the search, so "replay 10" or "replay 12" would not
    // match index 1.
    EXPECT_NE(warnings[0].find("replay 1 "), std::string::npos) << warnings[0];
}

TEST_F(BattleHistoryUITest, ARefusalShowsTheGenericErrorAndEndsTheList)
{
    // Zero still counts as a refusal, because the handler asks whether the optional holds a value.
    refusal = 0;
    BattleHistoryUI* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->NoMoreHistory());
    // The loading state must be cleared on failure as well, not only when a page arrives.
    EXPECT_FALSE(history->Loading());
    EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
}

TEST_F(BattleHistoryUITest, TheRelevantPlayerIsTheOwnAccountThenTheOwnCorpsThenTheFactionThenADraw)
{
    // The corps is set before the lobby opens; the check after OpenLobby confirms that the lobby
    // has taken it over.
    Us().CorpsId = "CORPS00001";
    OpenLobby();
    ASSERT_TRUE(lobby->HaveCorps());
    const auto own = HistoryPlayer("PLAYERA001", "", "US_Cmdr", Faction::US);
    const auto mate1 = HistoryPlayer("MATE000001", "CORPS00001", "GE_Cmdr", Faction::GE);
    const auto mate2 = HistoryPlayer("MATE000002", "CORPS00001", "GE_Cmdr", Faction::GE);
    const auto su = HistoryPlayer("OTHER00001", "", "SU_Cmdr", Faction::SU);
    const auto ge = HistoryPlayer("OTHER00002", "", "GE_Cmdr", Faction::GE);
    const auto go = HistoryPlayer("OTHER00003", "", "GO_Cmdr", Faction::GO);
    // An index of -1 stands for no fixed answer: the expected player is then drawn at random in
    // the loop below.
    struct Case
    {
        std::vector<MatchInfoData::Player> players;
        Faction faction;
        int32_t index;
    };
    // Each case puts a weaker match in front of a stronger one. With {ge, mate1, mate2, own} the
    // own account at 3 beats the corps mates before it. Without it, the first mate at 1 is taken.
    // With no own account or mate, {ge, su} and SU give 1 by faction.
    const Case cases[] = {
        {{mate1, own}, Faction::none, 1},
        {{ge, mate1, mate2, own}, Faction::none, 3},
        {{ge, mate1, mate2}, Faction::none, 1},
        {{ge, su}, Faction::SU, 1},
        {{go, ge}, Faction::GE, 1},
        {{ge, go}, Faction::US, -1},  // neither SU nor US: no alliance
        {{su, go}, Faction::US, 0},   // SU shares the US alliance
    };
    for (const Case& c : cases) {
        int32_t expected = c.index;
        if (expected < 0) {
            // The generator is seeded, the expected draw is taken from it, and it is seeded again
            // so that the tested call starts from the same state. This holds only while that call
            // makes exactly one draw over the number of players.
            OstrelLib::LRandom::Seed(5, 6);
            expected = OstrelLib::LRandom::RandIndex(static_cast<int32_t>(c.players.size()));
            OstrelLib::LRandom::Seed(5, 6);
        }
        EXPECT_EQ(BattleHistoryUnitUI::FindRelavantPlayerIndex(c.players, c.faction), expected)
            << c.players.front().AccountId << " first, faction " << static_cast<int32_t>(c.faction);
    }
}

TEST_F(BattleHistoryUITest, DisplayOrderPutsTheRelevantPlayerAndTheTeamMateFirst)
{
    std::vector<MatchInfoData::Player> four;
    for (int i = 0; i < 4; ++i)
        four.push_back(HistoryPlayer("P" + std::to_string(i), "", "US_Cmdr", Faction::US));
    struct Case
    {
        std::size_t players;
        int32_t relevant;
        std::vector<std::string> order;
    };
    // Teams are the index pairs 0-1 and 2-3. For relevant 2 the order is P2, its mate P3, then P0
    // and P1. For relevant 3 the mate P2 comes second, while the opposing pair keeps its own
    // order. An index outside the list, such as 7, leaves the order unchanged.
    const Case cases[] = {
        {2, 0, {"P0", "P1"}},
        {2, 1, {"P1", "P0"}},
        {4, 0, {"P0", "P1", "P2", "P3"}},
        {4, 1, {"P1", "P0", "P2", "P3"}},
        {4, 2, {"P2", "P3", "P0", "P1"}},
        {4, 3, {"P3", "P2", "P0", "P1"}},
        {4, 7, {"P0", "P1", "P2", "P3"}},
    };
    for (const Case& c : cases) {
        // Takes the first two or all four of the prepared players, so the ids P0 to P3 match their
        // indices in the match.
        const auto replay =
            Replay({four.begin(), four.begin() + static_cast<std::ptrdiff_t>(c.players)}, 0, 0);
        std::vector<std::string> ids;
        for (const auto& player : BattleHistoryUnitUI::SetupRelavantPlayer(*replay, c.relevant))
            ids.push_back(player.AccountId);
        EXPECT_EQ(ids, c.order) << c.players << " players, relevant " << c.relevant;
    }
}

TEST_F(BattleHistoryUITest, ARowShowsItsSidesScoresResultAndScoreChangeFromTheRelevantTeam)
{
    OpenLobby();
    const auto own = HistoryPlayer("PLAYERA001", "", "US_Cmdr", Faction::US);
    const auto rival = HistoryPlayer("RIVAL00001", "", "GE_Cmdr", Faction::GE);
    const auto mate = HistoryPlayer("MATE000001", "", "US_Cmdr", Faction::US);
    const auto rival2 = HistoryPlayer("RIVAL00002", "", "GE_Cmdr", Faction::GE);
    struct Case
    {
        std::vector<MatchInfoData::Player> players;
        std::string setting;
        int32_t score1, score2;
        int32_t playerScore, enemyScore;
        std::string result, change;
    };
    // Scores and change are read from the side of the own account. In {rival, own} at 2:1 the
    // account is on side 2, so the row shows 1 to 2, "Defeat" and -9. In the first team case it is
    // at index 2, hence on side 2: 0:3 becomes 3 to 0 and a win, yet the change stays -9.
    const Case cases[] = {
        {{own, rival}, "", 2, 1, 2, 1, "Win", "+12"},
        {{rival, own}, "", 2, 1, 1, 2, "Defeat", "-9"},
        {{own, rival}, "", 1, 1, 1, 1, "Draw", "+12"},
        {{rival, rival2, own, mate}, "type|2vs2", 0, 3, 3, 0, "Win", "-9"},
        // Four players are a 2v2 without a room setting too, as the battle machine counts them.
        {{own, mate, rival, rival2}, "", 1, 2, 1, 2, "Defeat", "+12"},
    };
    for (const Case& c : cases) {
        auto replay = Replay(c.players, c.score1, c.score2);
        // The setting has to be in place before Row is called, because the row is bound and
        // published there.
        replay->MatchInfo.Setting = c.setting;
        const BattleHistoryUnitUI& row = Row(replay);
        const Nimbra::NimbraDatayard& node = *row.Datayard();
        const std::string what =
            c.players.front().AccountId + " " + std::to_string(c.score1) + ":" + std::to_string(c.score2);
        EXPECT_EQ(HistoryNumber(node, "PlayerScore"), c.playerScore) << what;
        EXPECT_EQ(HistoryNumber(node, "EnemyScore"), c.enemyScore) << what;
        EXPECT_EQ(HistoryText(node, "Result"), c.result) << what;
        EXPECT_EQ(HistoryText(node, "ChangeScore"), c.change) << what;
        EXPECT_TRUE(HistoryFlag(node, "IsReplayMode")) << what;
        EXPECT_FALSE(HistoryFlag(node, "IsShowButton")) << what << ": the tables' hashes differ";
        if (c.players.size() == 2) {
            EXPECT_EQ(HistoryText(node, "PlayerName"), "Name PLAYERA001") << what;
            EXPECT_EQ(HistoryText(node, "EnemyCorpsName"), "No corps") << what;
            EXPECT_EQ(HistoryNumber(node, "PlayerScore"), c.playerScore) << what;
        } else {
            EXPECT_TRUE(HistoryFlag(node, "IsTeamPlay")) << what;
            // In both team cases the mate is second in display order, whether the own account
            // stands at index 0 or at index 2 of the match.
            EXPECT_EQ(row.RelavantPlayers().at(1).AccountId, "MATE000001") << what;
        }
    }
}

TEST_F(BattleHistoryUITest, TheFinishTimeShowsJustNowBelowAMinuteAndTheElapsedTimeFromThen)
{
    OpenLobby();
    struct Case
    {
        int32_t ago;
        bool justNow;
    };
    // 59 and 60 seconds lie on either side of the limit: one minute exactly already shows the
    // elapsed time.
    for (const Case& c : {Case{0, true}, Case{59, true}, Case{60, false}, Case{7200, false}}) {
        auto replay = Replay({HistoryPlayer("PLAYERA001", "", "US_Cmdr", Faction::US),
                              HistoryPlayer("RIVAL00001", "", "GE_Cmdr", Faction::GE)},
                             0, 0);
        replay->ReplayResult.BattleFinishTime = OstrelLib::LDateTime::Now() - c.ago;
        const std::string shown = HistoryText(*Row(replay).Datayard(), "BattleFinishedTime");
        // The duration text comes from the same function the strings offer, so the test pins the
        // limit and the " ago" suffix but not the wording of the duration.
        const std::string expected =
            c.justNow ? "Just now" : Torka::String()->RemainTimeStr(c.ago, true) + " ago";
        EXPECT_EQ(shown, expected) << c.ago << " s ago";
    }
}

TEST_F(BattleHistoryUITest, ADefenseChallengeIsWonByItsModeValueWhateverTheScores)
{
    OpenLobby();
    auto challenge = std::make_shared<Torka::ChallengeData>();
    challenge->id = "ch_defense_test";
    challenge->mode = Torka::ChallengeMode::defense;
    // The match setting carries only the challenge's id, so the challenge itself has to be in the
    // game data before a row is bound.
    Torka::GetGameData()->ChallengeData[challenge->id] = challenge;
    // The scores are 0:3 against the account in both rounds. Only the mode value changes, and 5
    // gives a win where 4 gives a defeat.
    for (const auto& [modeValue, result] : {std::pair{5, "Win"}, std::pair{4, "Defeat"}}) {
        auto replay = Replay(
            {HistoryPlayer("PLAYERA001", "", "US_Cmdr", Faction::US),
             HistoryPlayer(std::string(Torka::SharedConst::ChallengeAIId), "", "GE_Cmdr", Faction::GE)},
            0, 3);
        // With an empty user name, the enemy name checked below can only come from the text
        // tables.
        replay->MatchInfo.Players[1].UserName.clear();
        // The setting is a flat list of alternating keys and values: type is "challenge" and id is
        // "ch_defense_test".
        replay->MatchInfo.Setting = "type|challenge|id|ch_defense_test";
        replay->ReplayResult.ModeValue = modeValue;
        BattleHistoryUnitUI& row = Row(replay);
        const Nimbra::NimbraDatayard& node = *row.Datayard();
        EXPECT_EQ(HistoryText(node, "Result"), result) << modeValue;
        EXPECT_TRUE(HistoryFlag(node, "IsDefenseMode"));
        EXPECT_EQ(HistoryText(node, "ChallengeMode"), "Defense");
        EXPECT_EQ(HistoryText(node, "EnemyName"), Torka::TextOrId("Challenge.Defense.EnemyName"));
        // The challenge AI's profile opens nothing, not even a sound.
        const std::size_t heard = sounds.size();
        // The argument is the one-based display position as text. The own account is shown first,
        // so "2" is the challenge AI.
        row.OnShowProfileButton("2");
        EXPECT_EQ(sounds.size(), heard);
    }
}

TEST_F(BattleHistoryUITest, SharingOutsideACorpsOrInTheCoolDownIsRefusedWithItsNotice)
{
    auto replay = Replay({HistoryPlayer("PLAYERA001", "", "US_Cmdr", Faction::US),
                          HistoryPlayer("RIVAL00001", "", "GE_Cmdr", Faction::GE)},
                         1, 0);
    {
        OpenLobby();
        BattleHistoryUnitUI& row = Row(replay);
        EXPECT_FALSE(HistoryFlag(*row.Datayard(), "EnableShareButton"));
        row.OnShareButton();
        EXPECT_TRUE(
            Recorded("ShowNotify: " + Torka::TextOrId("Replay.CombatResult.CorpsNotJoin") + " [fail]"));
        EXPECT_FALSE(RecordedPrefix("CorpsSharePopupUI.Init"));
        // The lobby is closed so that it can be opened again after the account has joined a corps.
        lobby->Close(true);
        Frames(2);
    }
    Us().CorpsId = "CORPS00001";
    OpenLobby();
    ASSERT_TRUE(lobby->HaveCorps());
    BattleHistoryUnitUI& row = Row(replay);
    EXPECT_TRUE(HistoryFlag(*row.Datayard(), "EnableShareButton"));
    // The cool-down starts at the current test time. As the clock stands still, the full 60
    // seconds are left when the row is refreshed.
    Torka::CorpsSharePopupUI::SetShareCooltime();
    row.RefreshRemainTime();
    EXPECT_EQ(row.RemainTime(), 60);
    EXPECT_FALSE(HistoryFlag(*row.Datayard(), "EnableShareButton"));
    row.OnShareButton();
    // The notice has the remaining seconds filled into its text, so the expected string is built
    // with the same parameter.
    const OstrelLib::LStringParam param("RemainTime", "60");
    EXPECT_TRUE(Recorded("ShowNotify: " + Torka::TextOrId("Replay.CorpsShare.CoolTime", &param) + " [fail]"));
    EXPECT_FALSE(RecordedPrefix("CorpsSharePopupUI.Init"));
    // A minute later the share popup opens.
    Wait(61);
    // The row keeps the remaining time it last computed, so it has to be refreshed after the clock
    // has moved and before the button is pressed again.
    row.RefreshRemainTime();
    row.OnShareButton();
    EXPECT_TRUE(Recorded("CorpsSharePopupUI.Init: replay 1:0"));
}

TEST_F(BattleHistoryUITest, TwoViewsWithinASecondStartOneReplay)
{
    OpenLobby();
    BattleHistoryUnitUI& row = Row(Replay({HistoryPlayer("PLAYERA001", "", "US_Cmdr", Faction::US),
                                           HistoryPlayer("RIVAL00001", "", "GE_Cmdr", Faction::GE)},
                                          1, 0));
    // The number of sounds played serves as the trace of a press: the first view must add to it,
    // the second must not.
    const std::size_t heard = sounds.size();
    row.OnViewButton();
    EXPECT_TRUE(row.Playing());
    const std::size_t afterFirst = sounds.size();
    EXPECT_GT(afterFirst, heard);
    row.OnViewButton();
    EXPECT_EQ(sounds.size(), afterFirst) << "the second view within the second does nothing";
    // A little more than the one second of the guard. No frame runs before the check, so the guard
    // ends by the clock alone.
    Wait(1.1);
    EXPECT_FALSE(row.Playing());
}

TEST_F(BattleHistoryUITest, AReplayFadesTheHistoryOutAndTheReturnToTheLobbyShowsItAgainAsItWas)
{
    OpenLobby();
    pages = {Page(3, 3)};
    BattleHistoryUI* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    BattleHistoryUI::FadeOut();
    // Gives the fade time to finish; only then is the history expected to be inactive.
    Frames(10);
    EXPECT_FALSE(history->IsActive());
    // The match flow's return to the lobby.
    ASSERT_NE(Torka::MatchUIHandler::Screens(), nullptr);
    Torka::MatchUIHandler::Screens()->FadeInReplayPopups();
    EXPECT_TRUE(history->IsActive());
    EXPECT_EQ(history->Rows().size(), 3u);
    // Still the one request from opening: the return shows the existing rows again and does not
    // load them anew.
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(BattleHistoryUITest, AProfileButtonOfARowOffersThePlayerAtItsDisplayPositionAndOpensTheProfile)
{
    OpenLobby();
    Torka::S_Replay page;
    page.NextStart = 1;
    // Here the own account is player 1 and the scores are 1:2. The relevant index is therefore 1,
    // and the row shows a win.
    page.ReplayList.push_back(Torka::WireBytes{Blob(1, 2, "RIVAL00001", "PLAYERA001")});
    pages = {page};
    BattleHistoryUI* history = OpenHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->Rows().size(), 1u);
    BattleHistoryUnitUI& row = *history->Rows().front();
    ASSERT_EQ(row.RelavantPlayerIndex(), 1);
    EXPECT_EQ(HistoryText(*row.Datayard(), "Result"), "Win");
    Frames(2);
    // Display position 2 is player 0, shown to the right of its button.
    Host::SceneObject* button = Torka::LobbyUtil::FindDescendant(row.Owner(), "EnemyProfile");
    ASSERT_NE(button, nullptr);
    // The button is tapped at its real screen position through the touch input, so the press takes
    // the same way as a player's and is not a direct call of the handler.
    const Host::Vector3 p = manager->UICamera()->WorldToScreenPoint(button->GetTransform().Position());
    Host::TouchInput::Press(p.x, p.y);
    Host::TouchInput::Release(p.x, p.y);
    Frames(1);
    auto* bubble = manager->GetLayer<Torka::Tooltip_ButtonUI>();
    ASSERT_NE(bubble, nullptr);
    // With relevant index 1 the display order is player 1, then player 0. The enemy button at
    // position 2 must therefore offer Players[0], not Players[1].
    EXPECT_EQ(HistoryText(*bubble->Datayard(), "PopupTitle"), row.Replay()->MatchInfo.Players[0].UserName);
    Host::Transform& arrow = bubble->Owner().Find("Icon_Arrow")->GetTransform();
    EXPECT_FLOAT_EQ(arrow.LocalScale().x, -1.0f) << "the right-hand arrow";
    EXPECT_TRUE(bubble->RunAction(1));
    RunUntilIdle();
    // The list holds Replay requests only, so the profile request does not raise the count; it is
    // looked up by name instead.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(Sent("profile"));
    // The previous tooltip is remembered outside this test's objects, so it is cleared before the
    // next test runs.
    Torka::Tooltip::ForgetPrevTooltip();
}

}  // namespace
}  // namespace TorkaTest
