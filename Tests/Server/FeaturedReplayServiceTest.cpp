// The featured replays of the server: the ranked battles with a winner that join the list (newest first),
// the pages of "FeaturedReplay", the view counter of "ReplayFeaturedIncrementViews" and the seed file.
#include "Server/FeaturedReplayService.h"

#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/StateHash.h"
#include "Server/ReplayStore.h"

#include "Server/ExpectRefused.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TorkaServer {
namespace {

using namespace Torka;

// The tables are loaded once, on the first call, and shared by the tests of this file, so a test
// must not change them.
const std::shared_ptr<TorkaGameData>& FeaturedData()
{
    static const std::shared_ptr<TorkaGameData> data = DatasheetCook::LoadGameData(Test::kDataDir);
    return data;
}

// Builds a finished battle between the first two predefined decks, blue on the first and red on
// the second. An empty setting makes it one that can join the list; "type|2vs2" keeps it out.
RelayedBattle FeaturedBattle(const std::string& blue, const std::string& red, int32_t score1, int32_t score2,
                             const std::string& setting = "")
{
    const auto& decks = FeaturedData()->AIPredefinedDeckList;
    RelayedBattle battle;
    battle.Info = Simulator::AIDeckMatchInfo(*FeaturedData(), {decks.at(0), decks.at(1)}, 7);
    battle.Info.Players[0].AccountId = blue;
    battle.Info.Players[1].AccountId = red;
    battle.Info.Setting = setting;
    // The ids stand both in the match info and in this list, and must be in the same order, blue
    // before red.
    battle.Accounts = {blue, red};
    battle.FinalTick = 100;
    // The two scores enter the battle only through this encoded hash, so the winner the tests
    // expect has to be read back out of it.
    battle.FinalHash = StateHash::Encode(1234, true, score1, score2);
    return battle;
}

C_FeaturedReplay FeaturedRequest(int32_t start, int32_t count)
{
    C_FeaturedReplay request;
    request.Start = start;
    request.Count = count;
    return request;
}

TEST(FeaturedReplayServiceTest, RankedBattlesWithAWinnerJoinNewestFirstWithTheHigherScoreAsWinner)
{
    FeaturedReplayService featured(FeaturedData());
    featured.Record(FeaturedBattle("BLUE000001", "RED0000001", 2, 1), 1000);
    featured.Record(FeaturedBattle("BLUE000002", "RED0000002", 1, 1), 1001);  // a draw: no winner
    // Blue wins this one 3 to 0, so only the setting can be the reason that it is left out.
    featured.Record(FeaturedBattle("BLUE000003", "RED0000003", 3, 0, "type|2vs2"), 1002);
    featured.Record(FeaturedBattle("BLUE000004", "RED0000004", 0, 3), 1003);
    // Of the four battles, the draw and the 2vs2 one are skipped.
    ASSERT_EQ(featured.Count(), 2u);
    const S_FeaturedReplay page = featured.Page(FeaturedRequest(0, 10));
    ASSERT_EQ(page.ReplayList.size(), 2u);
    EXPECT_TRUE(page.NoMore);
    // The next start moves on by the entries shown, here 2, and not by the 10 asked for.
    EXPECT_EQ(page.NextStart, 2);
    EXPECT_EQ(page.ReplayList[0].WinnerAccountId, "RED0000004");
    EXPECT_EQ(page.ReplayList[1].WinnerAccountId, "BLUE000001");
    // The helper always deals the same two decks, so a second battle built by it yields the deck
    // that red won with. The entry must show the faction of the winner, not that of the first
    // player.
    const auto battle = FeaturedBattle("B", "R", 0, 1);
    const auto& red = battle.Info.Players[1];
    EXPECT_EQ(page.ReplayList[0].Faction, red.DeckData->CmdrData->faction);
    // Entry 1 is the older battle, blue's 2 to 1 win recorded at 1000. Its stored data is read
    // back to show that the score and the time given to Record survive, and that the replay can be
    // played.
    const auto replay =
        PacketStream::ReadReplayData(page.ReplayList[1].ReplayData.Data, *FeaturedData()->BattleDatasheet);
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(replay->PlayableFailures(*FeaturedData()->BattleDatasheet).empty());
    EXPECT_EQ(replay->ReplayResult.Score1, 2);
    EXPECT_EQ(replay->ReplayResult.BattleFinishTime, 1000);
}

TEST(FeaturedReplayServiceTest, PagesEndWithNoMoreAndOutOfRangeRequestsAreRefused)
{
    FeaturedReplayService featured(FeaturedData());
    for (int i = 0; i < 5; ++i)
        featured.Record(FeaturedBattle("BLUE00000" + std::to_string(i), "RED0000001", 1, 0), 1000 + i);
    struct Case
    {
        int32_t start, count;
        std::size_t shown;
        int32_t next;
        bool noMore;
    };
    // For five entries, start 3 with count 3 shows entries 3 and 4 and ends at 5. A start past the
    // end is no error: 9 gives an empty page whose next start stays 9 and does not fall back to 5.
    for (const Case& c :
         {Case{0, 3, 3, 3, false}, Case{3, 3, 2, 5, true}, Case{5, 3, 0, 5, true}, Case{9, 1, 0, 9, true}}) {
        const S_FeaturedReplay page = featured.Page(FeaturedRequest(c.start, c.count));
        const std::string what = std::to_string(c.start) + "+" + std::to_string(c.count);
        EXPECT_EQ(page.ReplayList.size(), c.shown) << what;
        EXPECT_EQ(page.NextStart, c.next) << what;
        EXPECT_EQ(page.NoMore, c.noMore) << what;
    }
    ExpectRefused([&] { featured.Page(FeaturedRequest(-1, 3)); }, "start -1", "Start -1");
    ExpectRefused([&] { featured.Page(FeaturedRequest(0, 0)); }, "count 0", "Count 0");
    // MaxCount is the largest count allowed, so one more is the first to be refused. No reason
    // text is passed here, so only the status and the code are checked.
    ExpectRefused([&] { featured.Page(FeaturedRequest(0, FeaturedReplayService::MaxCount + 1)); },
                  "count 101");
}

TEST(FeaturedReplayServiceTest, EachViewOfAKeyCountsOnceAndShowsInTheEntrysViewsCount)
{
    FeaturedReplayService featured(FeaturedData());
    featured.Record(FeaturedBattle("BLUE000001", "RED0000001", 2, 1), 1000);
    // The key of an entry's counter is derived from its replay data, so it is computed here from
    // the entry that the page returned.
    const std::string key = FeaturedReplayUtil::GetViewsFieldHash(
        featured.Page(FeaturedRequest(0, 1)).ReplayList[0].ReplayData.Data);
    C_FeaturedReplayViewCount view;
    view.ViewsFieldHash = key;
    featured.IncrementViews(view);
    featured.IncrementViews(view);
    EXPECT_EQ(featured.Views(key), 2);
    EXPECT_EQ(featured.Page(FeaturedRequest(0, 1)).ReplayList[0].ViewsCount, 2);
    // A key that belongs to no listed entry is counted as well, and it may be negative.
    view.ViewsFieldHash = "-3922487213489913283";
    featured.IncrementViews(view);
    EXPECT_EQ(featured.Views("-3922487213489913283"), 1);
    // A key must be the plain decimal form of a number: no empty text, trailing letter, leading
    // zero or leading space, and nothing too large for 64 bits, as the twenty nines are.
    for (const char* bad : {"", "12a", "007", "99999999999999999999", " 1"}) {
        view.ViewsFieldHash = bad;
        ExpectRefused([&] { featured.IncrementViews(view); }, std::string("key \"") + bad + "\"",
                      "ViewsFieldHash");
    }
    EXPECT_EQ(featured.Views(key), 2);
}

TEST(FeaturedReplayServiceTest, ASeedFileGoesInFrontInItsOrderAndABadEntryKeepsNothing)
{
    FeaturedReplayService featured(FeaturedData());
    // Recorded at 900, later than the seed replay's 800, yet it ends up last: seeded entries go in
    // front whatever their time.
    featured.Record(FeaturedBattle("BLUE000009", "RED0000009", 2, 1), 900);
    const std::string blob = OstrelLib::LUtil::ToBase64(ReplayStore::WriteReplay(
        *FeaturedData()->BattleDatasheet, FeaturedBattle("SEEDBLUE01", "SEEDRED001", 3, 2), 800));
    // Both entries carry the same replay, which blue won 3 to 2, and the second names red as the
    // winner. The seed's winner has to be a player of the replay, but is not compared with the
    // scores. Rankings and views may be left out.
    const std::string good =
        R"([{"Replay": ")" + blob +
        R"(", "WinnerAccountId": "SEEDBLUE01", "WinnerRanking": 1, "LoserRanking": 4, "ViewsCount": 12},)"
        R"( {"Replay": ")" +
        blob + R"(", "WinnerAccountId": "SEEDRED001"}])";
    struct Case
    {
        std::string json, why;
    };
    // The second row matters most: its entry 0 is good and its entry 1 is not, so a count that
    // stays at 1 shows that a file is taken whole or not at all.
    const Case bad[] = {
        {R"([{"Replay": ")" + blob + R"(", "WinnerAccountId": "NOBODY0001"}])",
         "entry 0: the winner \"NOBODY0001\""},
        {R"([{"Replay": ")" + blob +
             R"(", "WinnerAccountId": "SEEDBLUE01"}, {"Replay": "***", "WinnerAccountId": "SEEDBLUE01"}])",
         "entry 1"},
        {R"([{"Replay": "AAAA", "WinnerAccountId": "SEEDBLUE01"}])", "entry 0"},
        {R"([{"Replay": "AAAA", "Winner": "SEEDBLUE01"}])", "seed.json"},
    };
    for (const Case& c : bad) {
        try {
            featured.Seed(c.json, "seed.json");
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
            // Each message has to begin with the name passed to Seed, so that the reader knows
            // which file to correct.
            EXPECT_EQ(std::string(e.what()).rfind("seed.json", 0), 0u) << e.what();
        }
        EXPECT_EQ(featured.Count(), 1u) << c.json;
    }
    featured.Seed(good, "seed.json");
    const S_FeaturedReplay page = featured.Page(FeaturedRequest(0, 10));
    ASSERT_EQ(page.ReplayList.size(), 3u);
    EXPECT_EQ(page.ReplayList[0].WinnerAccountId, "SEEDBLUE01");
    EXPECT_EQ(page.ReplayList[0].WinnerRanking, 1);
    EXPECT_EQ(page.ReplayList[0].LoserRanking, 4);
    // The views given in the seed are the count that the page shows, without any IncrementViews
    // call.
    EXPECT_EQ(page.ReplayList[0].ViewsCount, 12);
    EXPECT_EQ(page.ReplayList[1].WinnerAccountId, "SEEDRED001");
    EXPECT_EQ(page.ReplayList[2].WinnerAccountId, "BLUE000009");
}

}  // namespace
}  // namespace TorkaServer
