// Achievements and passes on the project's tables: progress records, packed steps, the condition kinds
// read from the account, and the end second of a pass.
#include "Scripts/Share/Achievement.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Share/LobbyRulesFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Torka::Test {
namespace {

// Progress clamps the current value down to the requirement but has no lower bound, and a
// requirement of zero or less is never completed.
TEST(AchievementProgressTest, CompletedOnlyWithAPositiveRequirementReached)
{
    // 12 of 10 shows 10 and is completed. 5 of 0 clamps to 0 and stays open, although 0 >= 0 would
    // hold without the test for a positive requirement. -3 of 1 is kept as -3.
    const struct
    {
        int32_t current, required;
        bool completed;
        int32_t shown;
    } cases[] = {{12, 10, true, 10}, {10, 10, true, 10}, {9, 10, false, 9},
                 {5, 0, false, 0},   {0, 0, false, 0},   {-3, 1, false, -3}};
    for (const auto& c : cases) {
        const Achievement::Progress p(c.current, c.required);
        EXPECT_EQ(p.Completed, c.completed) << c.current << "/" << c.required;
        EXPECT_EQ(p.Current, c.shown) << c.current << "/" << c.required;
        EXPECT_EQ(p.Required, c.required);
    }
}

// The low eight bits hold the completed step and the bits above them the rewarded one, so 773 = 3
// * 256 + 5 unpacks to 5 and 3.
TEST(AchievementStepInfoTest, EightBitsPerStep)
{
    const AchievementStepInfo info(773);  // 0x305
    EXPECT_EQ(info.CompletedStep, 5);
    EXPECT_EQ(info.RewardReceivedStep, 3);
    EXPECT_EQ(info.PackToInt(), 773);

    AchievementStepInfo wide;
    wide.CompletedStep = 2;
    wide.RewardReceivedStep = 300;
    // Packing keeps eight bits of the rewarded step: 300 is 256 + 44, so 44 goes into the upper
    // part and the result is 44 * 256 + 2 = 11266.
    EXPECT_EQ(wide.PackToInt(), 44 << 8 | 2);
    EXPECT_EQ(AchievementStepInfo(0x12345).RewardReceivedStep, 0x123);  // the bits from 8 up
    EXPECT_EQ(AchievementStepInfo(-256).RewardReceivedStep, -1);        // arithmetic shift
}

// GoogleTest builds a new fixture object for each test, so the account starts without counters,
// achievement records or faction parts, and a test sets just what it needs.
class AchievementTest : public LobbyRulesTest
{
protected:
    // Scans the table, skipping null rows, and throws on an unknown id so that a test stops with
    // the id in its message. The reference points into the loaded table, so tests that alter a row
    // copy it first.
    const AchievementData& Row(int32_t id) const
    {
        for (const auto& row : data->AchievementData)
            if (row && row->id == id)
                return *row;
        throw std::runtime_error("no achievement " + std::to_string(id));
    }
    // Stores the new part under its faction, replacing one already there. The account's entry
    // shares ownership, which keeps the returned reference valid after the local pointer is gone.
    AccountFaction& Part(Faction faction, ArenaType arena)
    {
        auto part = std::make_shared<AccountFaction>();
        part->Faction = faction;
        part->ArenaNum = arena;
        account.Factions[faction] = part;
        return *part;
    }
    Account account;
};

TEST_F(AchievementTest, MeasuredCountersAgainstTheThreshold)
{
    // 25 lies between the thresholds of rows 101 and 102, so one counter completes the first and
    // leaves the second open with its count unclamped.
    account.AchieveMeasure.CardCollectCount = 25;
    account.AchieveMeasure.GiveCardCount = 4;
    account.AchieveMeasure.ChallengeVictories["ch_deck_week"] = 3;
    EXPECT_TRUE(Achievement::GetProgress(account, Row(101)).Completed);  // 20 cards
    const auto second = Achievement::GetProgress(account, Row(102));     // 50 cards
    EXPECT_FALSE(second.Completed);
    EXPECT_EQ(second.Current, 25);
    EXPECT_EQ(Achievement::GetProgress(account, Row(107)).Current, 4);
    EXPECT_TRUE(Achievement::GetProgress(account, Row(110)).Completed);  // 3 victories
    // A copy, because the changed challenge name must not reach the table row.
    AchievementData unknownChallenge = Row(110);
    unknownChallenge.conditionValue2 = "no_such_challenge";
    EXPECT_EQ(Achievement::GetProgress(account, unknownChallenge).Required, 1);
    EXPECT_FALSE(Achievement::GetProgress(account, Row(113)).Completed);  // cmdrPlay: never here
}

TEST_F(AchievementTest, AnniversaryCountsForAccountsCreatedOnOrBeforeItsDate)
{
    AchievementData row = Row(112);
    // Pins the date in the table that the boundary cases below are built around; the loop then
    // overwrites it in the copy.
    ASSERT_EQ(row.conditionValue2, "20250101");
    // Dates are numbers in year, month, day order, so comparing them as integers follows the
    // calendar: 20241231 is below 20250101 and counts, 20250102 does not. The last three texts are
    // not eight-digit dates and leave the achievement open, even for an account from 2024.
    const struct
    {
        int32_t created;
        const char* date;
        bool done;
    } cases[] = {{20250101, "20250101", true},    {20241231, "20250101", true}, {20250102, "20250101", false},
                 {20240101, "2025-01-01", false}, {20240101, "", false},        {20240101, "first", false}};
    for (const auto& c : cases) {
        account.CreateDateNum = c.created;
        row.conditionValue2 = c.date;
        EXPECT_EQ(Achievement::GetProgress(account, row).Completed, c.done) << c.created << " " << c.date;
    }
}

TEST_F(AchievementTest, AllTargetsCompletedLooksOnlyAtTheNamedKinds)
{
    EXPECT_FALSE(Achievement::AllTargetCompleted(account, {"cardGive", "corpsJoin"}));  // no record
    account.Achievements2.emplace();
    // corpsJoin 106 (step 1), cardGive 107 (step 1) and 108 (step 2); cardCollection 101 has no entry.
    (*account.Achievements2)[106] = 1 << 8 | 1;
    (*account.Achievements2)[107] = 1 << 8 | 1;
    (*account.Achievements2)[108] = 1 << 8 | 2;  // completed but rewarded only to step 1
    // Entry 108 is 1 * 256 + 2: step 2 is completed but its reward is not yet received, and that
    // alone holds row 111 back. With 2 << 8 | 2 both halves reach step 2 and it completes.
    EXPECT_FALSE(Achievement::GetProgress(account, Row(111)).Completed);
    (*account.Achievements2)[108] = 2 << 8 | 2;
    EXPECT_TRUE(Achievement::GetProgress(account, Row(111)).Completed);
    // A kind that no achievement has leaves nothing to check, so the answer is true once the
    // account has a record.
    EXPECT_TRUE(Achievement::AllTargetCompleted(account, {"anniversaryOfNothing"}));
}

TEST_F(AchievementTest, TheAccountUnpacksTheStepsOfOneAchievement)
{
    // Returns both halves as a pair, completed step first, so that one comparison covers them.
    const auto steps = [&](int32_t id) {
        const AchievementStepInfo info = account.GetAchievementStepInfo(id);
        return std::pair{info.CompletedStep, info.RewardReceivedStep};
    };
    EXPECT_EQ(steps(106), std::pair(0, 0)) << "no map";
    account.Achievements2.emplace();
    (*account.Achievements2)[106] = 2 << 8 | 3;
    (*account.Achievements2)[107] = -1;  // the rewarded step shifts arithmetically
    // 2 << 8 | 3 gives completed 3 and rewarded 2. In -1 all bits are set, so the low byte reads
    // 255 and the rest stays -1. 108 has no entry in the existing map and reads as zeros, as with
    // no map at all.
    const struct
    {
        int32_t id;
        std::pair<int32_t, int32_t> steps;
    } cases[] = {{106, {3, 2}}, {107, {255, -1}}, {108, {0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(steps(c.id), c.steps) << c.id;
}

TEST_F(AchievementTest, ReachedLeagueByTheHighestArenaOfTheFactionParts)
{
    // officer01 is first the league of arena_13.
    EXPECT_FALSE(Achievement::ReachedArena(account, "officer01"));  // no faction part
    Part(Faction::US, ArenaType::arena_12);
    EXPECT_FALSE(Achievement::ReachedArena(account, "officer01"));
    // The US part stays at arena_12, so it is the GE part alone that lifts the highest arena to 13
    // and reaches the league.
    Part(Faction::GE, ArenaType::arena_13);
    EXPECT_TRUE(Achievement::ReachedArena(account, "officer01"));
    EXPECT_TRUE(Achievement::GetProgress(account, Row(109)).Completed);
    EXPECT_FALSE(Achievement::ReachedArena(account, "general01"));
    EXPECT_FALSE(Achievement::ReachedArena(account, "none"));
    EXPECT_FALSE(Achievement::ReachedArena(account, "colonel01"));
    EXPECT_FALSE(Achievement::ReachedArena(account, "general02"));  // no arena has it
}

TEST_F(AchievementTest, APassIsActiveInItsEndSecond)
{
    TorkaPass pass;
    // Both passes end at the current second of the test clock. IsExpired must compare strictly: at
    // EndSec the pass still runs, one second later it is over.
    pass.EndSec = Now();
    CommanderPass commander;
    commander.EndSec = Now();
    EXPECT_FALSE(pass.IsExpired());
    EXPECT_FALSE(commander.IsExpired());
    // Moves the clock that IsExpired reads, so the checks for an active pass have to come before
    // it.
    Advance(1);
    EXPECT_TRUE(pass.IsExpired());
    EXPECT_TRUE(commander.IsExpired());
}

}  // namespace
}  // namespace Torka::Test
