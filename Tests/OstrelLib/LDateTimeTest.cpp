/*
 * Pins down the game clock and its calendar arithmetic, where times are int32 seconds counted from
 * 2000-01-01 00:00 UTC. The fixture swaps in a fixed time source, so a test sets or advances the
 * device clock and reads the results through the static LDateTime calls. Now is the device clock
 * plus the offset stored by SyncTo; both the source and the offset are shared static state, so
 * they are reset around each test. The later tests need no clock: they cover text formatting,
 * weekday letters and the DateTime value itself.
 */
#include "Externals/OstrelLib/LDateTime.h"

#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using OstrelLib::DateTime;
using OstrelLib::DateTimeKind;
using OstrelLib::DayOfWeek;
using OstrelLib::LDateTime;
using OstrelLib::LFixedTimeSource;

constexpr int64_t kSecond = DateTime::TicksPerSecond;

// Fixes the device clock (UTC, zone offset) and clears the sync offset for one test.
class LDateTimeTest : public ::testing::Test
{
protected:
    void SetUp() override { SetClock(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc)); }
    void TearDown() override
    {
        // The source has to be replaced first: LocalNow reads it, and syncing to that reading
        // brings the offset back to zero.
        LDateTime::SetTimeSource(nullptr);
        LDateTime::SyncTo(LDateTime::LocalNow());
    }

    void SetClock(DateTime utcNow, int64_t localOffsetSeconds = 0)
    {
        // The fixture keeps its own pointer to the source so that a test can move the clock after
        // installing it.
        clock = std::make_shared<LFixedTimeSource>(utcNow, localOffsetSeconds);
        LDateTime::SetTimeSource(clock);
        LDateTime::SyncTo(LDateTime::LocalNow());
    }
    // Moves the device clock and leaves the sync offset alone, so Now equals sec as long as the
    // offset is zero.
    void SetGameSeconds(int32_t sec) { clock->SetUtcNow(LDateTime::UtcDateTime(sec)); }

    std::shared_ptr<LFixedTimeSource> clock;
};

TEST_F(LDateTimeTest, WeeksBeginOnMondayUtc)
{
    EXPECT_EQ(LDateTime::Pivot().DayOfWeek(), DayOfWeek::Saturday);
    // The count starts on a Saturday, so the first Monday is two days in: 2 * 86400 = 172800.
    EXPECT_EQ(LDateTime::UtcDateTime(172800).DayOfWeek(), DayOfWeek::Monday);
    struct Row
    {
        int32_t sec;
        int32_t week;
    };
    // Monday 2000-01-03 00:00 to Sunday 2000-01-09 23:59:59 is week 0; before it truncates to 0 too.
    const Row rows[] = {{172799, 0}, {172800, 0}, {777599, 0},  {777600, 1},
                        {604800, 0}, {0, 0},      {-431999, 0}, {-432000, -1}};
    // The week is (sec - 172800) / 604800, truncated toward zero. 777599 gives 604799 / 604800 = 0
    // and 777600 gives 1; on the negative side -431999 gives -604799 / 604800 = 0 and -432000
    // gives -1.
    for (const auto& row : rows) {
        EXPECT_EQ(LDateTime::SecToWeek(row.sec), row.week) << row.sec;
        SetGameSeconds(row.sec);
        EXPECT_EQ(LDateTime::NowInWeeks(), row.week) << row.sec;
    }
    SetGameSeconds(777600 + 5);
    // Five seconds into week 1, whose start is 1 * 604800 + 172800 = 777600.
    EXPECT_EQ(LDateTime::WeeksStartSec(), 777600);
    EXPECT_EQ(LDateTime::WeeksToSec(0), 172800);
}

TEST_F(LDateTimeTest, ZoneWeeksBeginOnSaturdayInTheZone)
{
    // Zone weeks have no Monday shift: they are counted straight from the first Saturday, so the
    // change comes at 604800.
    EXPECT_EQ(LDateTime::TimeZoneSecInWeeks(0, 604799), 0);
    EXPECT_EQ(LDateTime::TimeZoneSecInWeeks(0, 604800), 1);
    // Saturday 00:00 nine hours ahead of UTC is Friday 15:00 UTC.
    const int32_t friday1500 = LDateTime::DateTotalSec(DateTime(2000, 1, 7, 15, 0, 0));
    EXPECT_EQ(LDateTime::UtcDateTime(friday1500).DayOfWeek(), DayOfWeek::Friday);
    // Friday 15:00 UTC is second 572400; adding 9 * 3600 gives 604800, the first second of week 1
    // in that zone.
    EXPECT_EQ(LDateTime::TimeZoneSecInWeeks(9, friday1500 - 1), 0);
    EXPECT_EQ(LDateTime::TimeZoneSecInWeeks(9, friday1500), 1);
}

TEST_F(LDateTimeTest, CountingUnitsWrapInInt32)
{
    // 30000 * 86400 = 2592000000 does not fit in int32 and wraps to 2592000000 - 4294967296.
    EXPECT_EQ(LDateTime::DayToSec(30000), -1702967296);
    EXPECT_EQ(LDateTime::HourToSec(2), 7200);
    EXPECT_EQ(LDateTime::MinToSec(3), 180);
    // This is the hour within the day, not a total: 90000 s is 25 h, which leaves 1. A negative
    // input keeps its sign.
    EXPECT_EQ(LDateTime::SecToHour(90000), 1);
    EXPECT_EQ(LDateTime::SecToHour(-3600), -1);
    // 54000 s plus the nine zone hours is 86400, the start of day 1; the next call goes the
    // opposite way.
    EXPECT_EQ(LDateTime::TimeZoneSecInDays(9, 86400 - 9 * 3600), 1);
    EXPECT_EQ(LDateTime::TimeZoneDaysToSec(9, 1), 86400 - 9 * 3600);
    // Months are numbered year * 12 + month - 1, so a month count is a plain difference: November
    // 2023 to February 2024 is 3.
    EXPECT_EQ(LDateTime::GetMonthIndex(2024, 2), 2024 * 12 + 1);
    EXPECT_EQ(LDateTime::GetMonthCount(2023, 11, 2024, 2), 3);
    // The expected value is worked out in uint32_t, where overflow wraps by definition; in signed
    // arithmetic it would be undefined.
    EXPECT_EQ(LDateTime::WeeksToSec(INT32_MAX),
              static_cast<int32_t>(uint32_t(INT32_MAX) * 604800u + 172800u));
}

TEST_F(LDateTimeTest, SyncKeepsTheClockDifference)
{
    SetGameSeconds(1000);
    // The offset becomes 5000 - 1000 = 4000 and stays in force while the device clock moves on.
    LDateTime::SyncTo(5000);
    EXPECT_EQ(LDateTime::SyncOffset(), 4000);
    EXPECT_EQ(LDateTime::Now(), 5000);
    clock->Advance(10 * kSecond);
    EXPECT_EQ(LDateTime::LocalNow(), 1010);
    EXPECT_EQ(LDateTime::Now(), 5010);
    EXPECT_EQ(LDateTime::UtcNow(), LDateTime::UtcDateTime(5010));
    EXPECT_EQ(LDateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // At 5010 a tolerance of 10 reaches 5020 but not 5021.
    EXPECT_TRUE(LDateTime::CheckTimePassed(5020, 10));
    EXPECT_FALSE(LDateTime::CheckTimePassed(5021, 10));
    // The user moving the device clock moves the game time until the next sync.
    clock->SetUtcNowTicks(clock->UtcNowTicks() + 3600 * kSecond);
    EXPECT_EQ(LDateTime::Now(), 8610);
    EXPECT_EQ(LDateTime::NowInHours(), 2);
}

TEST_F(LDateTimeTest, PreciseNowRunsOnTheStopwatch)
{
    clock->SetUtcNowTicks(LDateTime::Pivot().Ticks() + 1002500000);  // 100.25 s
    // The sync works in whole seconds, 150 - 100 = 50, so the quarter second of the device clock
    // stays visible in the precise time.
    LDateTime::SyncTo(150);
    EXPECT_DOUBLE_EQ(LDateTime::PreciseNow(), 150.25);
    // Advance moves the clock and the stopwatch together, here by 1.5 s; setting the ticks, as
    // below, moves the clock alone.
    clock->Advance(15000000);
    EXPECT_DOUBLE_EQ(LDateTime::PreciseNow(), 151.75);
    // Moving the device clock does not move the stopwatch until the timer is reset.
    clock->SetUtcNowTicks(clock->UtcNowTicks() + 100 * kSecond);
    EXPECT_DOUBLE_EQ(LDateTime::PreciseNow(), 151.75);
    LDateTime::ResetPreciseTimer();
    // The reset takes the device clock as the new start: 201.75 s plus the offset of 50.
    EXPECT_DOUBLE_EQ(LDateTime::PreciseNow(), 251.75);
}

TEST_F(LDateTimeTest, LocalNowSaturatesAfterInt32Runs)
{
    // Int32 seconds from 2000 run out in 2068, so a clock set to 2100 is held at the maximum
    // instead of wrapping to a negative time.
    SetClock(DateTime(2100, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(LDateTime::LocalNow(), INT32_MAX);
}

TEST_F(LDateTimeTest, DateNumbersAndZones)
{
    EXPECT_EQ(LDateTime::DateNumToSec(20000101, 0), 0);
    // Midnight of 2 January nine hours ahead of UTC falls at 15:00 UTC on the 1st.
    EXPECT_EQ(LDateTime::DateNumToSec(20000102, 9), 86400 - 9 * 3600);
    EXPECT_EQ(LDateTime::CalcDateNum(LDateTime::CalcDateTime(20240229)), 20240229);
    EXPECT_EQ(LDateTime::CalcMonthNum(DateTime(2024, 2, 29)), 202402);
    // Month 13, 29 February in a common year, day 0, plain zero and a negative number are each
    // rejected.
    for (int32_t bad : {20231301, 20230229, 20240100, 0, -20240101})
        EXPECT_THROW(LDateTime::CalcDateTime(bad), OstrelLib::ArgumentError) << bad;
    // The distance has no sign: both orders give the 29 days of February 2024.
    EXPECT_EQ(LDateTime::DaysBetweenDates(20240301, 20240201), 29);
    EXPECT_EQ(LDateTime::DaysBetweenDates(20240201, 20240301), 29);

    // 20:00 UTC on 31 January is 05:00 on 1 February in zone 9, so the day, the month and the
    // weekday all differ between the two views. NowInMonths stays with UTC and counts from January
    // 2000.
    SetClock(DateTime(2024, 1, 31, 20, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(LDateTime::DateNum(), 20240131);
    EXPECT_EQ(LDateTime::TimeZoneDateNum(9), 20240201);
    EXPECT_EQ(LDateTime::TimeZoneMonthNum(9), 202402);
    EXPECT_EQ(LDateTime::TimeZoneDayOfWeek(9), DayOfWeek::Thursday);
    EXPECT_EQ(LDateTime::NowInMonths(), 24 * 12);
    EXPECT_EQ(LDateTime::TimeZoneNow(9), DateTime(2024, 2, 1, 5, 0, 0));
    EXPECT_EQ(LDateTime::TimeZoneNowInDays(9), LDateTime::TimeZoneSecInDays(9, LDateTime::Now()));
    EXPECT_EQ(LDateTime::TimeZoneDateTime(9, 0), DateTime(2000, 1, 1, 9, 0, 0));
}

TEST_F(LDateTimeTest, LocalDateTimesAreConvertedThroughTheLocalZone)
{
    SetClock(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc), 9 * 3600);
    EXPECT_EQ(LDateTime::DateTimeToSec(DateTime(2000, 1, 1, 9, 0, 0, DateTimeKind::Local)), 0);
    // An unspecified kind is treated as local time, so it too loses the nine hours.
    EXPECT_EQ(LDateTime::DateTimeToSec(DateTime(2000, 1, 1, 9, 0, 0, DateTimeKind::Unspecified)), 0);
    EXPECT_EQ(LDateTime::DateTimeToSec(DateTime(2000, 1, 1, 9, 0, 0, DateTimeKind::Utc)), 32400);
    // Unlike DateTimeToSec, DateTotalSec takes the fields as they stand and ignores the kind.
    EXPECT_EQ(LDateTime::DateTotalSec(DateTime(2000, 1, 1, 9, 0, 0, DateTimeKind::Local)), 32400);
}

TEST_F(LDateTimeTest, RemainingTimes)
{
    // Exactly midnight in the zone leaves a whole day; half a second before midnight leaves one.
    SetClock(DateTime(2020, 5, 5, 15, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(LDateTime::RemainSecondsToNextDay(9), 86400);
    EXPECT_EQ(LDateTime::RemainSecondsToNextDay(0), 9 * 3600);
    clock->Advance(-kSecond / 2);
    // The remaining half second is rounded up, so a countdown does not show zero before midnight.
    EXPECT_EQ(LDateTime::RemainSecondsToNextDay(9), 1);

    SetClock(DateTime(2024, 2, 29, 23, 0, 0, DateTimeKind::Utc));
    // The month ends at 23:59:59 here, not at midnight, hence 3599 and not 3600.
    EXPECT_EQ(LDateTime::RemainingSecondsToEndOfMonth(0), 3599);
    EXPECT_FALSE(LDateTime::IsNewMonth(20240215, 0));
    // One hour ahead of UTC it is already 00:00 on 1 March.
    EXPECT_TRUE(LDateTime::IsNewMonth(20240215, 1));
    clock->Advance(3599 * kSecond);
    EXPECT_FALSE(LDateTime::IsNewMonth(20240201, 0));
    // A single tick past 23:59:59 is enough for the month to count as new.
    clock->Advance(1);
    EXPECT_TRUE(LDateTime::IsNewMonth(20240201, 0));

    SetClock(DateTime(2024, 2, 10, 12, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(LDateTime::DaysSinceMonthStart(0), 9);
    EXPECT_EQ(LDateTime::RemainingSecondsToDateAfterDays(0, 20240210, 1), 43200);
    // Midnight of 9 February lies 36 hours back, so the result is negative and is not clamped to
    // zero.
    EXPECT_EQ(LDateTime::RemainingSecondsToDateAfterDays(0, 20240209, 0), -129600);
}

TEST(LDateTimeText, TimeStr)
{
    struct Row
    {
        int32_t second;
        std::optional<std::string_view> fmt;
        const char* expected;
    };
    // 90061 s is 1 day, 1 hour, 1 minute and 1 second; TH and TM give totals (25 h, 1501 min),
    // while H, M and S give the part within the next larger unit. Negative times print as zero and
    // an unknown placeholder is left as it is. With no format the result is total minutes and
    // two-digit seconds: 3725 = 62 * 60 + 5.
    const Row rows[] = {
        {90061, "{D}d {HH}:{MM}:{SS}", "1d 01:01:01"},
        {90061, "{TH}h {TM}m {S}s {H}:{M}", "25h 1501m 1s 1:1"},
        {-100, "{D}d {HH}:{MM}:{SS}", "0d 00:00:00"},
        {45296, "{HH}{HH}|{X}", "1212|{X}"},
        {3725, std::nullopt, "62:05"},
        {-5, std::nullopt, "0:00"},
        {INT32_MAX, std::nullopt, "35791394:07"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LDateTime::TimeStr(row.second, row.fmt), row.expected) << row.second;
}

TEST(LDateTimeText, DayLettersAndMondayIndex)
{
    // Days are numbered from Sunday = 0 to Saturday = 6. An unknown letter gives -1, while a
    // number outside that range throws in the reverse direction.
    EXPECT_EQ(LDateTime::ParseKoreanDayOfWeek(U'일'), 0);
    EXPECT_EQ(LDateTime::ParseKoreanDayOfWeek(U'화'), 2);
    EXPECT_EQ(LDateTime::ParseKoreanDayOfWeek(U'x'), -1);
    EXPECT_EQ(LDateTime::GetKoreanDayOfWeek(6), "토");
    EXPECT_THROW(LDateTime::GetKoreanDayOfWeek(7), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LDateTime::GetKoreanDayOfWeek(-1), OstrelLib::OutOfRangeError);
    // The result is the number of days since Monday, which puts Sunday last with 6.
    EXPECT_EQ(LDateTime::CalcDateDeffernce(DayOfWeek::Monday), 0);
    EXPECT_EQ(LDateTime::CalcDateDeffernce(DayOfWeek::Saturday), 5);
    EXPECT_EQ(LDateTime::CalcDateDeffernce(DayOfWeek::Sunday), 6);
}

TEST(DateTimeValue, CalendarFieldsAndRange)
{
    const DateTime dt(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(dt.Year(), 2024);
    EXPECT_EQ(dt.Month(), 2);
    EXPECT_EQ(dt.Day(), 29);
    EXPECT_EQ(dt.Hour(), 13);
    EXPECT_EQ(dt.Minute(), 45);
    EXPECT_EQ(dt.Second(), 30);
    EXPECT_EQ(dt.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime().DayOfWeek(), DayOfWeek::Monday);
    // 1900 divides by 100 but not by 400, so it is not a leap year.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::FromTicks(DateTime::MaxTicks).Year(), 9999);
    // Both ends of the range are guarded: one tick past the maximum throws, and so does one second
    // before the default value, which is the lowest.
    EXPECT_THROW(DateTime::FromTicks(DateTime::MaxTicks).AddTicks(1), OstrelLib::ArgumentError);
    EXPECT_THROW(DateTime().AddSeconds(-1), OstrelLib::ArgumentError);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), OstrelLib::ArgumentError);
}

}  // namespace
