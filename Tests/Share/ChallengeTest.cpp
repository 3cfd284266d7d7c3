// Challenge runs and medals, and the weekly rotating challenge of the project's rotation row
// ("ch_deck_week,ch_defense_week,ch_totalwar_week,dozadiRid", opening on Friday for 72 hours).
#include "Scripts/Share/AccountRecords.h"
#include "Share/LobbyRulesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Torka::Test {
namespace {

using OstrelLib::DateTime;
using OstrelLib::LDateTime;
using Mode = ChallengeInfo::ModeStatus;

// BitValue is 0 outside a run and 1 right after entering, which is how a second TryEnter is
// refused. Exit clears what belongs to the run (BitValue, RewardValue, ViewAds) and keeps what the
// player chose for it (CostIndex, Options).
TEST(ChallengeModeTest, EnterOnceUntilExit)
{
    Mode mode;
    mode.CostIndex = 1;
    mode.Options = "deckA";
    EXPECT_FALSE(mode.Entered());
    EXPECT_TRUE(mode.TryEnter());
    EXPECT_EQ(mode.BitValue, 1);
    EXPECT_FALSE(mode.TryEnter());
    mode.RewardValue = "box_rare";
    mode.ViewAds = true;
    mode.Exit();
    EXPECT_EQ(mode.BitValue, 0);
    EXPECT_EQ(mode.RewardValue, "");
    EXPECT_FALSE(mode.ViewAds);
    EXPECT_EQ(mode.CostIndex, 1);
    EXPECT_EQ(mode.Options, "deckA");
    EXPECT_TRUE(mode.TryEnter());
}

TEST(ChallengeModeTest, WinsAndLossesInTheBitValue)
{
    // One number holds the whole run: entering gives 1, a win adds 100 and a loss adds 1. So 102
    // is 1 + 100 + 1, read back as one win and one loss. With the default options a single win or
    // loss already completes the run.
    const struct
    {
        bool win, loss;
        int32_t bitValue, wins, losses;
        bool result;
    } cases[] = {{false, false, 1, 0, 0, false},
                 {true, false, 101, 1, 0, true},
                 {false, true, 2, 0, 1, true},
                 {true, true, 102, 1, 1, true}};
    for (const auto& c : cases) {
        Mode mode;
        // Must come before IncreaseWinLoss, as it sets the 1 that the expected values are built
        // on.
        mode.TryEnter();
        mode.IncreaseWinLoss(c.win, c.loss);
        EXPECT_EQ(mode.BitValue, c.bitValue);
        EXPECT_EQ(mode.WinCount(), c.wins);
        EXPECT_EQ(mode.LossCount(), c.losses);
        EXPECT_EQ(mode.CheckCompleted(), c.result) << c.bitValue;
    }
    // A run not entered lacks that 1, so taking it off blindly would give -1 losses; the count has
    // to be 0.
    Mode fresh;
    EXPECT_FALSE(fresh.CheckCompleted());
    EXPECT_EQ(fresh.LossCount(), 0);
}

// A completed run goes one of two ways: with a reward still waiting it becomes 9999 and keeps the
// reward, without one it is cleared at once so that the player can enter again. A run still going
// on is left alone.
TEST(ChallengeModeTest, UpdateStatusFinishesARunAndClearsItWithoutAReward)
{
    Mode pending;
    pending.TryEnter();
    pending.IncreaseWinLoss(true, false);
    pending.RewardValue = "box_rare";
    pending.UpdateStatus();
    EXPECT_EQ(pending.BitValue, 9999);
    EXPECT_TRUE(pending.Completed());
    EXPECT_EQ(pending.RewardValue, "box_rare");

    Mode taken;
    taken.TryEnter();
    taken.IncreaseWinLoss(false, true);
    // Set so that the test can tell a full clearing from one that just resets BitValue.
    taken.ViewAds = true;
    taken.UpdateStatus();
    EXPECT_EQ(taken.BitValue, 0);
    EXPECT_FALSE(taken.ViewAds);

    Mode running;
    running.TryEnter();
    running.UpdateStatus();
    EXPECT_EQ(running.BitValue, 1);
}

TEST(ChallengeMedalTest, MedalsAreUsedOnlyWhenEnoughAreHeld)
{
    // Amounts of zero or less are ignored when adding, so the balance stays 4 and does not drop to
    // 1. A refused use takes nothing, and using the exact balance is allowed.
    ChallengeInfo info;
    info.AddChallngeMedal(4);
    info.AddChallngeMedal(0);
    info.AddChallngeMedal(-3);
    EXPECT_EQ(info.ChallengeMedal, 4);
    EXPECT_FALSE(info.UseChallngeMedal(5));
    EXPECT_EQ(info.ChallengeMedal, 4);
    EXPECT_TRUE(info.UseChallngeMedal(4));
    EXPECT_EQ(info.ChallengeMedal, 0);
}

class ChallengeRotationTest : public LobbyRulesTest
{
};

TEST_F(ChallengeRotationTest, ConsecutiveLocalWeeksTakeConsecutiveIdsAndWrap)
{
    const std::vector<std::string> ids = {"ch_deck_week", "ch_defense_week", "ch_totalwar_week", "dozadiRid"};
    ChallengeRotationInfo info;
    SetNow(DateTime(2024, 3, 6, 12, 0, 0));  // a Wednesday
    info.Rotation(0);
    // The first id is looked up, not written down, because it depends on how weeks are counted.
    // The test fixes just the steps from there.
    const auto first = std::ranges::find(ids, info.CurrChallengeId);
    ASSERT_NE(first, ids.end()) << info.CurrChallengeId;
    const std::size_t start = static_cast<std::size_t>(first - ids.begin());
    // Four weeks go once round the four ids: in week 4 the index is (start + 4) % 4, which is
    // start again, so the wrap is covered wherever the test began.
    for (int32_t week = 1; week <= 4; ++week) {
        Advance(7 * 86400);
        info.Rotation(0);
        EXPECT_EQ(info.CurrChallengeId, ids[(start + week) % ids.size()]) << week;
        EXPECT_EQ(info.OpenDay, OstrelLib::DayOfWeek::Friday);
    }
    // TestIndex is added to the week's index: four weeks in, 4 + 1 gives start + 5.
    // RefreshChallenge sets it back to 0 and so returns to the id of the current week.
    info.NextChallenge(0);
    EXPECT_EQ(info.TestIndex, 1);
    EXPECT_EQ(info.CurrChallengeId, ids[(start + 5) % ids.size()]);
    info.RefreshChallenge(0);
    EXPECT_EQ(info.TestIndex, 0);
    EXPECT_EQ(info.CurrChallengeId, ids[(start + 4) % ids.size()]);
}

TEST_F(ChallengeRotationTest, WeekIndexChangesAtMondayMidnightOfThePlayersZone)
{
    ChallengeRotationInfo info;
    SetNow(DateTime(2024, 3, 10, 14, 59, 59));  // Sunday 23:59:59 in zone +9
    // The zone is an offset in hours: 14:59:59 UTC plus 9 is 23:59:59. One second later the two
    // zones are in different weeks, so the same zone has to be passed throughout for one player.
    const std::string sunday = info.GetNextChallengeId(9);
    Advance(1);
    const std::string monday = info.GetNextChallengeId(9);
    EXPECT_NE(sunday, monday);
    EXPECT_EQ(info.GetNextChallengeId(0), sunday);  // still Sunday in UTC
}

TEST_F(ChallengeRotationTest, FridayWindowOfSeventyTwoHoursInZoneZero)
{
    ChallengeRotationInfo info;
    SetNow(DateTime(2024, 3, 7, 12, 0, 0));  // Thursday
    EXPECT_FALSE(info.IsNeedRotation(0));
    EXPECT_EQ(info.GetOpenRemainTime(0), 12 * 3600);  // to Friday 00:00

    SetNow(DateTime(2024, 3, 9, 6, 0, 0));  // Saturday
    EXPECT_TRUE(info.IsNeedRotation(0));
    EXPECT_LE(info.GetOpenRemainTime(0), 0);
    // 18 hours are left of Saturday and 24 of Sunday, 42 together.
    EXPECT_EQ(info.GetCloseRemainTime(0), 42 * 3600);  // to Monday 00:00
    info.Rotation(0);
    EXPECT_TRUE(info.IsOpen());
    // The dates are those of the window, not of the call: rotating on Saturday morning still gives
    // Friday 00:00 as the opening, and the close is 72 hours after that.
    EXPECT_EQ(info.OpenDate, LDateTime::DateTotalSec(DateTime(2024, 3, 8)));
    EXPECT_EQ(info.CloseDate, LDateTime::DateTotalSec(DateTime(2024, 3, 11)));
    EXPECT_FALSE(info.IsNeedClose(0));

    // The closing second itself already counts as closed.
    SetNow(DateTime(2024, 3, 11, 0, 0, 0));
    EXPECT_TRUE(info.IsNeedClose(0));
    info.Close();
    EXPECT_TRUE(info.IsClose());
    EXPECT_EQ(info.CurrChallengeId, "");
    // After Close the same instant no longer asks for closing, so a caller that polls IsNeedClose
    // closes once.
    EXPECT_FALSE(info.IsNeedClose(0));
}

TEST_F(ChallengeRotationTest, TimeCheckMovesFutureDatesOneWeekBack)
{
    SetNow(DateTime(2024, 3, 9, 6, 0, 0));
    const int32_t now = LDateTime::DateTotalSec(DateTime(2024, 3, 9, 6, 0, 0));
    ChallengeRotationInfo info;
    // Each date is judged on its own against now: the one in the past stays, and the one 100 s
    // ahead goes back by 7 * 86400 = 604800 s.
    info.OpenDate = now - 100;
    info.CloseDate = now + 100;
    info.TimeCheck(0);
    EXPECT_EQ(info.OpenDate, now - 100);
    EXPECT_EQ(info.CloseDate, now + 100 - 604800);
}

TEST_F(ChallengeRotationTest, AnEmptyListOffersNoChallenge)
{
    // Nothing but a separator and blanks: the list parses to no ids, so there is no count to take
    // a week index modulo of. Rotation then drops the old challenge and closes, and NextChallenge
    // leaves TestIndex at 0.
    data->ChallengeRotationData->id = " , ";
    ChallengeRotationInfo info;
    info.CurrChallengeId = "ch_deck_week";
    info.OpenDate = 5;
    info.CloseDate = 9;
    EXPECT_EQ(info.GetNextChallengeId(0), "");
    info.Rotation(0);
    EXPECT_TRUE(info.IsClose());
    EXPECT_EQ(info.CurrChallengeId, "");
    info.NextChallenge(0);
    EXPECT_EQ(info.TestIndex, 0);

    data->ChallengeRotationData = nullptr;  // without the row nothing changes
    // A missing row differs from an empty list: the empty list above cleared the current id, here
    // it must survive.
    info.CurrChallengeId = "kept";
    info.Rotation(0);
    EXPECT_EQ(info.CurrChallengeId, "kept");
    EXPECT_EQ(info.GetNextChallengeId(0), "");
}

}  // namespace
}  // namespace Torka::Test
