// Attendance and bingo on the project's tables: old and new accounts' programmes, the new account's
// 30-day bingo, the day programme's restart, one count per local date, bingo lines, arena ranges and
// board presets.
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/AccountModel.h"
#include "Share/LobbyRulesFixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace Torka::Test {
namespace {

using OstrelLib::DateTime;

// SetNow and the tables in data come with the LobbyRulesTest fixture. GoogleTest builds a new
// fixture object for each test, so a time zone set on the account does not reach the next test.
class AttendanceTest : public LobbyRulesTest
{
protected:
    // Updates the record as a login on the given UTC day at noon (zone 0).
    void LoginOn(Attendance& record, int32_t year, int32_t month, int32_t day,
                 ArenaType arena = ArenaType::arena_1)
    {
        // The clock has to be set before the update, which takes no date of its own. Noon is far
        // from both ends of the day.
        SetNow(DateTime(year, month, day, 12, 0, 0));
        record.UpdateAttendance(account, arena);
    }
    Account account;
};

// A creation date of 0 is replaced by 20240816, and the account gets the programmes of old
// accounts. Dates are kept as numbers of the form year, month, day, so 20240816 is 16 August 2024.
TEST_F(AttendanceTest, CreationDateZeroIsAnOldAccountWithTheMonthsDaysAsTokens)
{
    SetNow(DateTime(2024, 3, 15, 12, 0, 0));
    Attendance record;
    record.Init(0, 0);
    EXPECT_EQ(record.AccountCreateDateNum, 20240816);
    EXPECT_EQ(record.IdDay, "dayAttendance_2");
    EXPECT_EQ(record.IdBingo, "bingoAttendance_2");
    EXPECT_EQ(record.BingoToken, 14);  // the 1st to the 14th are gone
    // The preset may be a random draw, so the test checks its range and not a value.
    EXPECT_GE(record.BingoPreset, 1);
    EXPECT_LE(record.BingoPreset, 3);
}

// Follows one record through three states: the first bingo, the monthly bingo that replaces it,
// and the reset at the next month. The stored creation date moves along, from 20240901 to 20240816
// and then to 0.
TEST_F(AttendanceTest, NewAccountKeepsItsFirstBingoThirtyDaysThenRunsByMonths)
{
    SetNow(DateTime(2024, 9, 1, 12, 0, 0));
    Attendance record;
    record.Init(20240901, 0);
    EXPECT_EQ(record.IdDay, "first_dayAttendance_1");
    EXPECT_EQ(record.IdBingo, "first_bingoAttendance_1");
    EXPECT_EQ(record.BingoToken, 0);

    // The last day of the first programme: 1 September plus 30 days is 1 October, and the change
    // comes one day later.
    LoginOn(record, 2024, 10, 1);  // 30 days after creation
    EXPECT_EQ(record.IdBingo, "first_bingoAttendance_1");
    EXPECT_EQ(record.AccountCreateDateNum, 20240901);

    LoginOn(record, 2024, 10, 2);  // a Wednesday: 1 token
    EXPECT_EQ(record.IdBingo, "bingoAttendance_2");
    EXPECT_EQ(record.AccountCreateDateNum, 20240816);
    // The finished programme is remembered by id, which keeps it from being handed out again.
    EXPECT_EQ(record.completeAttendanceIds, std::vector<std::string>{"first_bingoAttendance_1"});
    EXPECT_EQ(record.BingoToken, 1 + 1);  // the 1st of the month gone, and today's

    // The slot serves as a mark for the board: it must survive 31 October, in the same month, and
    // be gone on 1 November.
    record.AddRewardReceivedBingoSlot(3);
    LoginOn(record, 2024, 10, 31);
    EXPECT_EQ(record.RewardReceivedBingoSlots, std::vector<int32_t>{3});
    LoginOn(record, 2024, 11, 1);  // a Friday of a later month
    EXPECT_EQ(record.IdBingo, "bingoAttendance_2");
    EXPECT_TRUE(record.RewardReceivedBingoSlots.empty());
    EXPECT_EQ(record.AccountCreateDateNum, 0);
    // No day of November is gone yet, so just the token of this Friday counts. Tokens of October
    // are not carried over.
    EXPECT_EQ(record.BingoToken, 1);
}

// Past day 7 the programme changes only if its seven rewards were taken. Two records with the same
// logins differ in one claim, that of day 7.
TEST_F(AttendanceTest, DayProgrammeRestartsPastSevenDaysWithNoRewardLeft)
{
    SetNow(DateTime(2024, 9, 1, 12, 0, 0));
    Attendance taken;
    taken.Init(20240901, 0);
    // Copied after Init, so both records start from the same state.
    Attendance untaken = taken;
    for (int32_t day = 1; day <= 8; ++day) {
        LoginOn(taken, 2024, 9, day);
        LoginOn(untaken, 2024, 9, day);
        // Day 8 is a login without a claim; it is the login that decides about the restart.
        if (day <= 7) {
            EXPECT_EQ(taken.AttendCount, day);
            taken.AddRewardReceivedDay(day);
            if (day < 7)
                untaken.AddRewardReceivedDay(day);
        }
    }
    EXPECT_EQ(taken.IdDay, "dayAttendance_2");
    // The login that restarts the programme also counts as day 1 of the new one.
    EXPECT_EQ(taken.AttendCount, 1);
    EXPECT_EQ(taken.LastUpdateDateNum, 20240908);
    EXPECT_TRUE(taken.RewardReceivedDays.empty());
    EXPECT_EQ(taken.completeAttendanceIds, std::vector<std::string>{"first_dayAttendance_1"});

    EXPECT_EQ(untaken.IdDay, "first_dayAttendance_1");
    // The count runs on past 7 while a reward is open, but day 8 adds no reward: what can still be
    // received is day 7 alone.
    EXPECT_EQ(untaken.AttendCount, 8);
    EXPECT_EQ(untaken.CountReceivableDayReward(), 1);
}

// The date that counts is the account's local one, UTC plus its TimeZone. The three logins share
// one UTC date, yet fall on two local dates.
TEST_F(AttendanceTest, TwoLoginsOnOneLocalDateCountOnce)
{
    SetNow(DateTime(2024, 3, 15, 12, 0, 0));
    Attendance record;
    record.Init(20230101, 0);
    account.TimeZone = 9;
    SetNow(DateTime(2024, 3, 16, 14, 59, 0));  // 23:59 on Saturday the 16th in zone +9: 2 tokens
    record.UpdateAttendance(account, ArenaType::arena_1);
    const int32_t tokens = record.BingoToken;
    // The clock goes back on purpose: an earlier hour of the same local date must change neither
    // the count nor the tokens.
    SetNow(DateTime(2024, 3, 16, 1, 0, 0));  // 10:00 the same local day
    record.UpdateAttendance(account, ArenaType::arena_1);
    EXPECT_EQ(record.AttendCount, 1);
    EXPECT_EQ(record.LastUpdateDateNum, 20240316);
    EXPECT_EQ(record.BingoToken, tokens);
    // 14 days of March were gone at Init on the 15th, and the Saturday gives 2.
    EXPECT_EQ(tokens, 14 + 2);
    // 15:00 UTC plus 9 hours is midnight, the start of the 17th. A comparison of UTC dates would
    // miss this login.
    SetNow(DateTime(2024, 3, 16, 15, 0, 0));  // Sunday 00:00 local: 2 more
    record.UpdateAttendance(account, ArenaType::arena_1);
    EXPECT_EQ(record.AttendCount, 2);
    EXPECT_EQ(record.BingoToken, tokens + 2);
}

// Slots are numbered 1 to 25 row by row, five to a row. So 3, 8, 13, 18, 23 is a column and 5, 9,
// 13, 17, 21 a diagonal. The nine slot case holds the top row and the other diagonal, which share
// slot 1, and makes 2 lines. A full board has 5 rows, 5 columns and 2 diagonals, which is 12.
TEST(AttendanceBingoTest, CompletedLinesOfTheBoard)
{
    std::vector<int32_t> all(25);
    std::iota(all.begin(), all.end(), 1);
    const struct
    {
        std::vector<int32_t> slots;
        int32_t lines;
    } cases[] = {
        {{}, 0},
        {{1, 2, 3, 4}, 0},
        {{1, 2, 3, 4, 5}, 1},
        {{1, 2, 3, 4, 5, 7, 13, 19, 25}, 2},
        {{5, 9, 13, 17, 21}, 1},
        {{3, 8, 13, 18, 23}, 1},
        {all, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Attendance::GetCompletedBingoLines(c.slots), c.lines) << ::testing::PrintToString(c.slots);

    Attendance record;
    // Slot 13 comes last and out of order. Adding a slot brings CompletedLineCount up to date,
    // whatever the order.
    for (int32_t slot : {1, 7, 19, 25, 13})
        record.AddRewardReceivedBingoSlot(slot);
    EXPECT_EQ(record.CompletedLineCount, 1);
}

// Both ends of the range belong to it, and spaces around the numbers are ignored. A lone number or
// an empty value admits none of the arenas tried. arena_0 passes "3~8" although it lies below 3,
// while arena_2 does not.
TEST(AttendanceBingoTest, ArenaRangeOfAProgramme)
{
    const struct
    {
        const char* value;
        ArenaType arena;
        bool valid;
    } cases[] = {
        {"3~8", ArenaType::arena_5, true},     {"3~8", ArenaType::arena_0, true},
        {"3~8", ArenaType::arena_3, true},     {"3~8", ArenaType::arena_8, true},
        {"3~8", ArenaType::arena_9, false},    {"3~8", ArenaType::arena_2, false},
        {" 3 ~ 8 ", ArenaType::arena_4, true}, {"5", ArenaType::arena_5, false},
        {"5", ArenaType::arena_0, false},      {"", ArenaType::arena_0, false},
        {"3~", ArenaType::arena_3, false},     {"x~8", ArenaType::arena_1, true},
    };
    for (const auto& c : cases) {
        AttendanceCommonData row;
        row.conditionValue = c.value;
        EXPECT_EQ(Attendance::IsValidArena(row, c.arena), c.valid)
            << c.value << " " << static_cast<int>(c.arena);
    }
}

TEST_F(AttendanceTest, BoardPresetIsTheNumberOrADrawFromTheRange)
{
    // Adds a programme under its id to the tables that GetBingoPreset searches.
    const auto add = [&](const char* id, const char* preset) {
        auto row = std::make_shared<AttendanceCommonData>();
        row->attendanceId = id;
        row->presetNum = preset;
        data->AttendanceCommonData[id] = row;
    };
    // A range with equal ends is a fixed preset, like the plain number in the next row.
    add("fixed", "2~2");
    add("single", " 4 ");
    add("range", "1~3");
    // With a known seed the draw can be repeated below and compared.
    OstrelLib::LRandom::Seed(5, 9);
    EXPECT_EQ(Attendance::GetBingoPreset("fixed"), 2);
    EXPECT_EQ(Attendance::GetBingoPreset("single"), 4);
    // An empty or unknown id gives preset 0, which is no board, instead of an error.
    EXPECT_EQ(Attendance::GetBingoPreset(""), 0);
    EXPECT_EQ(Attendance::GetBingoPreset("no such row"), 0);
    const int32_t drawn = Attendance::GetBingoPreset("range");
    // The fixed presets drew nothing: the range takes the generator's first draw.
    OstrelLib::LRandom::Seed(5, 9);
    EXPECT_EQ(drawn, OstrelLib::LRandom::RandInt(1, 3));
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3);
}

// With no programme to change to, the record has to keep its state across everything that
// otherwise resets it: more than seven days and a new month.
TEST_F(AttendanceTest, WithoutAnyProgrammeTheDefaultIdsResetNothing)
{
    data->AttendanceCommonData.clear();
    SetNow(DateTime(2024, 3, 15, 12, 0, 0));
    Attendance record;
    record.Init(0, 0);
    EXPECT_EQ(record.IdBingo, "bingoAttendance_1");
    EXPECT_EQ(record.IdDay, "dayAttendance");
    EXPECT_EQ(record.BingoPreset, 0);
    record.AddRewardReceivedBingoSlot(13);
    EXPECT_FALSE(record.NeedResetAttendanceBingo(0));
    for (int32_t day = 16; day <= 31; ++day)
        LoginOn(record, 2024, 3, day);
    // The 17th login after those of 16 to 31 March, and the first in a new month.
    LoginOn(record, 2024, 4, 1);
    EXPECT_EQ(record.IdBingo, "bingoAttendance_1");
    EXPECT_EQ(record.RewardReceivedBingoSlots, std::vector<int32_t>{13});
    // Unlike the November login of the new account, this month change leaves the date alone,
    // because no reset took place.
    EXPECT_EQ(record.AccountCreateDateNum, 20240816);
    EXPECT_EQ(record.AttendCount, 17);
}

TEST_F(AttendanceTest, HighArenasGetTheirOwnBingoAndOnceProgrammesAreSkippedWhenDone)
{
    SetNow(DateTime(2024, 3, 15, 12, 0, 0));
    Attendance record;
    record.Init(20240101, 0);
    // The second argument asks for the bingo programme. The arena decides between the two ids: 9
    // gets the veteran one, 8 does not.
    EXPECT_EQ(record.GetAttendanceId(0, true, ArenaType::arena_9), "bingoAttendance_veteran");
    EXPECT_EQ(record.GetAttendanceId(0, true, ArenaType::arena_8), "bingoAttendance_2");
    SetNow(DateTime(2024, 9, 1, 12, 0, 0));
    record.Init(20240901, 0);
    // An account created on this day would get the first bingo, as the thirty day test shows.
    // Listed as complete, it is passed over for the monthly one.
    record.completeAttendanceIds = {"first_bingoAttendance_1"};
    EXPECT_EQ(record.GetAttendanceId(0, true, ArenaType::arena_1), "bingoAttendance_2");
}

TEST_F(AttendanceTest, NormalizeInitialisesAMissingRecordFromTheAccount)
{
    SetNow(DateTime(2024, 9, 1, 12, 0, 0));
    Account fresh;
    fresh.CreateDateNum = 20240901;
    fresh.Normalize();
    // Stops the test on null, since the lines below go through the pointer.
    ASSERT_NE(fresh.Attendance, nullptr);
    EXPECT_EQ(fresh.Attendance->AccountCreateDateNum, 20240901);
    EXPECT_EQ(fresh.Attendance->IdBingo, "first_bingoAttendance_1");
    EXPECT_EQ(fresh.Attendance->IdDay, "first_dayAttendance_1");
}

}  // namespace
}  // namespace Torka::Test
