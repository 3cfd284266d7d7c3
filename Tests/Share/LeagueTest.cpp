// League seasons (from the first Monday of each month, season 1 in April 2019), the leagues of the
// project's arenas (officer01 at 3250 points, general01 3500, marshal01 3750, marshal03 4000) and the
// ranking types.
#include "Scripts/Share/League.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Share/LobbyRulesFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace Torka::Test {
namespace {

using OstrelLib::DateTime;
using OstrelLib::LDateTime;

// The empty class only gives these tests their own suite name. The loaded tables, the movable
// clock and their removal afterwards come from LobbyRulesTest.
class LeagueTest : public LobbyRulesTest
{
};

TEST_F(LeagueTest, SeasonNumberChangesOnTheFirstMondayOfTheMonth)
{
    // The cases come in pairs on either side of a change. A season takes the number of the month
    // whose first Monday opened it, counted from April 2019: July 2024 is 5 * 12 + 3 + 1 = 64, and
    // the last second of June is still 63. Before season 1 the number is 0.
    const struct
    {
        DateTime utc;
        int32_t season;
    } cases[] = {
        {DateTime(2019, 4, 1, 0, 0, 0), 1},  // a Monday: season 1 begins
        {DateTime(2019, 3, 31, 23, 59, 59), 0},
        {DateTime(2019, 5, 1, 0, 0, 0), 1},  // a Wednesday
        {DateTime(2019, 5, 5, 23, 59, 59), 1},
        {DateTime(2019, 5, 6, 0, 0, 0), 2},
        {DateTime(2024, 7, 1, 0, 0, 0), 64},  // the 1st is a Monday
        {DateTime(2024, 6, 30, 23, 59, 59), 63},
        {DateTime(2024, 9, 1, 12, 0, 0), 65},  // the 1st is a Sunday: still August's season
        {DateTime(2024, 9, 2, 0, 0, 0), 66},
    };
    for (const auto& c : cases) {
        // GetSeasonNum takes no argument and reads the game clock, so the clock has to be moved
        // before each call.
        SetNow(c.utc);
        EXPECT_EQ(LeagueTime::GetSeasonNum(), c.season)
            << c.utc.Year() << "-" << c.utc.Month() << "-" << c.utc.Day() << " " << c.utc.Hour();
    }
}

TEST_F(LeagueTest, SeasonEndIsTheNextFirstMonday)
{
    // The date passed in decides the month, not the clock, which still stands at 1 March 2024
    // here.
    EXPECT_EQ(LeagueTime::GetFirstMondaySec(DateTime(2024, 9, 20)),
              LDateTime::DateTotalSec(DateTime(2024, 9, 2)));
    // Before the month's first Monday the running season ends in the same month.
    SetNow(DateTime(2024, 9, 1, 12, 0, 0));
    EXPECT_EQ(LeagueTime::GetSeasonEndSec(), LDateTime::DateTotalSec(DateTime(2024, 9, 2)));
    // One second into the new season the end must already be a month ahead, 5 August, and not the
    // Monday that has just begun.
    SetNow(DateTime(2024, 7, 1, 0, 0, 1));  // on the first Monday itself
    EXPECT_EQ(LeagueTime::GetSeasonEndSec(), LDateTime::DateTotalSec(DateTime(2024, 8, 5)));
    // The search for the next first Monday has to carry December over into January of the next
    // year.
    SetNow(DateTime(2024, 12, 10, 0, 0, 0));
    EXPECT_EQ(LeagueTime::GetSeasonEndSec(), LDateTime::DateTotalSec(DateTime(2025, 1, 6)));
}

TEST_F(LeagueTest, FindLeagueArenaGivesTheHighestLeagueTheScoreReaches)
{
    // Each threshold belongs to its own league: 3499 is still officer01 and 3500 is general01.
    // There is no upper limit, and a score below 3250 has no league, written here as nullopt.
    const struct
    {
        int32_t score;
        std::optional<LeagueLevel> league;
    } cases[] = {{3249, std::nullopt},
                 {0, std::nullopt},
                 {3250, LeagueLevel::officer01},
                 {3499, LeagueLevel::officer01},
                 {3500, LeagueLevel::general01},
                 {4000, LeagueLevel::marshal03},
                 {999999, LeagueLevel::marshal03}};
    for (const auto& c : cases) {
        const auto row = LeagueUtil::FindLeagueArena(c.score);
        // Both sides must agree on whether a league exists, so a row that is found below also
        // means that c.league holds a value to dereference.
        ASSERT_EQ(row != nullptr, c.league.has_value()) << c.score;
        if (row) {
            EXPECT_EQ(row->leagueLevel, *c.league) << c.score;
        }
    }
    EXPECT_EQ(LeagueUtil::LeagueArena().size(), 4u);

    // New game data is read afresh.
    auto replaced = std::make_shared<TorkaGameData>(*data);
    // Only the copy loses its arenas. The lookups above have already run on the old tables, so a
    // league list kept from them would still answer 4000 with marshal03.
    replaced->ArenaData.clear();
    SetGameData(replaced);
    EXPECT_EQ(LeagueUtil::FindLeagueArena(4000), nullptr);
}

// Rank types are plain arithmetic on the faction number, GE being 2, so no tables or clock are
// needed. Corps types start at 10, which makes 9 and 10 the boundary.
TEST(RankingUtilTest, CorpsRankingsAreTenAboveTheFaction)
{
    EXPECT_EQ(RankingUtil::RankType(true, Faction::GE), 12);
    EXPECT_EQ(RankingUtil::RankType(false, Faction::GE), 2);
    EXPECT_EQ(RankingUtil::RankType(false, Faction::none), 0);
    EXPECT_TRUE(RankingUtil::IsCorpsRankType(10));
    EXPECT_FALSE(RankingUtil::IsCorpsRankType(9));
}

TEST_F(LeagueTest, ASeasonResultSplitsAtItsFirstTwoBars)
{
    // Parts that are not there come back as empty strings. Bars after the second stay in the
    // grade, as in "a|b".
    const struct
    {
        const char* reward;
        const char* last;
        const char* best;
        const char* grade;
    } cases[] = {{"1500|2300|G", "1500", "2300", "G"},
                 {"1500||", "1500", "", ""},
                 {"1500", "1500", "", ""},
                 {"", "", "", ""},
                 {"1|2|a|b", "1", "2", "a|b"}};
    for (const auto& c : cases) {
        const SeasonRewardParts parts = SeasonRewardParts::Split(c.reward);
        EXPECT_EQ(parts.Last, c.last) << c.reward;
        EXPECT_EQ(parts.Best, c.best) << c.reward;
        EXPECT_EQ(parts.Grade, c.grade) << c.reward;
    }
    EXPECT_EQ(SeasonRewardParts::Score("2300"), 2300);
    EXPECT_EQ(SeasonRewardParts::Score("-5"), -5);
    // The whole text must be a number that fits 32 bits. A trailing letter, a leading space or an
    // overflow gives 0 and not a partial value such as 12.
    for (const char* bad : {"", "12a", "abc", " 12", "99999999999"})
        EXPECT_EQ(SeasonRewardParts::Score(bad), 0) << bad;
}

}  // namespace
}  // namespace Torka::Test
