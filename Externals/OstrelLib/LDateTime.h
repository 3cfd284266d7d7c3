// Game time: whole seconds since 2000-01-01 00:00:00 UTC (game seconds), corrected by the offset
// between the device clock and the server clock. Next to it: day, week and month numbers, date
// numbers (yyyymmdd) and month numbers (yyyymm), zones as whole hours ahead of UTC, and duration
// texts. The device clock, the local time zone and the stopwatch come from one replaceable source.
//
// Arithmetic on game seconds is int32 and wraps on overflow; divisions truncate toward zero.
// Main thread only.
#pragma once

#include "Externals/OstrelLib/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace OstrelLib {

// The device's clocks.
class LTimeSource
{
public:
    virtual ~LTimeSource() = default;
    // The device clock: ticks since 0001-01-01 00:00:00 UTC.
    virtual int64_t UtcNowTicks() const = 0;
    // Seconds the local time zone is ahead of UTC at the given UTC moment.
    virtual int64_t LocalOffsetSeconds(int64_t utcTicks) const = 0;
    // A monotonic clock in seconds (the stopwatch).
    virtual double MonotonicSeconds() const = 0;
};

// Seconds the process's local time zone is ahead of UTC at `unixSeconds` (seconds since 1970-01-01
// 00:00:00 UTC); 0 when the zone cannot be read.
int64_t LocalUtcOffsetSeconds(int64_t unixSeconds);

// The device's own clocks: the system clock, the process's local zone, the steady clock.
class LSystemTimeSource : public LTimeSource
{
public:
    int64_t UtcNowTicks() const override;
    int64_t LocalOffsetSeconds(int64_t utcTicks) const override;
    double MonotonicSeconds() const override;
};

// Clocks set by hand, for tests and tools. The stopwatch moves only with Advance.
class LFixedTimeSource : public LTimeSource
{
public:
    explicit LFixedTimeSource(DateTime utcNow, int64_t localOffsetSeconds = 0)
        : mUtcTicks(utcNow.Ticks()), mLocalOffsetSeconds(localOffsetSeconds)
    {
    }

    void SetUtcNow(DateTime utcNow) { mUtcTicks = utcNow.Ticks(); }
    // Moves the device clock without moving the stopwatch (the user changing the clock).
    void SetUtcNowTicks(int64_t ticks) { mUtcTicks = ticks; }
    void SetLocalOffsetSeconds(int64_t seconds) { mLocalOffsetSeconds = seconds; }
    // Time passing: the device clock and the stopwatch move together.
    void Advance(int64_t ticks)
    {
        mUtcTicks += ticks;
        mMonotonicTicks += ticks;
    }

    int64_t UtcNowTicks() const override { return mUtcTicks; }
    int64_t LocalOffsetSeconds(int64_t) const override { return mLocalOffsetSeconds; }
    double MonotonicSeconds() const override
    {
        return static_cast<double>(mMonotonicTicks) / static_cast<double>(DateTime::TicksPerSecond);
    }

private:
    int64_t mUtcTicks;
    int64_t mLocalOffsetSeconds;
    int64_t mMonotonicTicks = 0;
};

class LDateTime
{
public:
    LDateTime() = delete;

    static constexpr int32_t SecondsInHour = 3600;
    static constexpr int32_t SecondsInDay = 86400;
    static constexpr int32_t SecondsInWeek = 604800;
    // The day letters from Sunday to Saturday.
    static constexpr std::string_view KoreanDayOfWeek = "일월화수목금토";

    // Replaces the clocks that every time read goes through (null: back to LSystemTimeSource, the
    // device's own). Restarts the precise clock on next use.
    static void SetTimeSource(std::shared_ptr<LTimeSource> source);
    static LTimeSource& TimeSource();

    // 2000-01-01 00:00:00 UTC.
    static DateTime Pivot();

    // Clocks.
    static int32_t LocalNow();   // device clock in game seconds (saturated to int32)
    static int32_t Now();        // LocalNow + sync offset: the game time
    static DateTime UtcNow();    // device UTC date-time plus the sync offset
    static double PreciseNow();  // fractional game seconds from the stopwatch; starts it on first use
    static void ResetPreciseTimer();
    static void SyncTo(int32_t serverNow);  // sync offset = serverNow - LocalNow
    static int32_t SyncOffset();

    // Counting units. Weeks of NowInWeeks, SecToWeek, WeeksStartSec and WeeksToSec begin on Monday
    // 00:00 UTC (the 172800 s shift from the Saturday pivot); TimeZoneSecInWeeks has no shift.
    static int32_t NowInHours();
    static int32_t NowInDays();
    static int32_t NowInWeeks();
    static int32_t SecToWeek(int32_t sec);
    static int32_t WeeksStartSec();
    static int32_t WeeksToSec(int32_t weeks);
    static int32_t TimeZoneSecInWeeks(int32_t hourOffset, int32_t sec);
    static int32_t TimeZoneNowInDays(int32_t hourOffset);
    static int32_t TimeZoneSecInDays(int32_t hourOffset, int32_t sec);
    static int32_t TimeZoneDaysToSec(int32_t hourOffset, int32_t days);
    static int32_t DayToSec(int32_t day);
    static int32_t HourToSec(int32_t hour);
    static int32_t MinToSec(int32_t minute);
    static int32_t SecToHour(int32_t second);  // hour of the day
    static int32_t NowInMonths();
    static int32_t GetMonthIndex(int32_t year, int32_t month);
    static int32_t GetMonthCount(int32_t fromYear, int32_t fromMonth, int32_t toYear, int32_t toMonth);
    static bool CheckTimePassed(int32_t timeToCheck, int32_t marginSec);  // timeToCheck - Now <= marginSec
    static int32_t CalcDateDeffernce(DayOfWeek day);                      // Monday 0 ... Sunday 6

    // Dates and zones. A date number that is no valid date is an ArgumentError.
    static DateTime UtcDateTime(int32_t sec);
    static int32_t DateTotalSec(const DateTime& date);  // seconds from the pivot, kind not looked at
    static int32_t DateTimeToSec(const DateTime& dt);   // a non-UTC date-time counts as local time
    static DateTime CalcDateTime(int32_t dateNum);
    static int32_t CalcDateNum(const DateTime& dt);
    static int32_t CalcMonthNum(const DateTime& dt);
    static int32_t DateNum();
    static int32_t DateNumToSec(int32_t dateNum, int32_t hourOffset);
    static DateTime TimeZoneNow(int32_t hourOffset);
    static DateTime TimeZoneDateTime(int32_t hourOffset, int32_t sec);
    static DayOfWeek TimeZoneDayOfWeek(int32_t hourOffset);
    static int32_t TimeZoneDateNum(int32_t hourOffset);
    static int32_t TimeZoneMonthNum(int32_t hourOffset);
    static int32_t RemainSecondsToNextDay(int32_t hourOffset);  // 1 to 86400
    static int32_t RemainingSecondsToEndOfMonth(int32_t timeZone);
    static int32_t RemainingSecondsToDateAfterDays(int32_t timeZone, int32_t date, int32_t daysAfter);
    static bool IsNewMonth(int32_t lastUpdateDateTime_, int32_t timeZone);
    static int32_t DaysSinceMonthStart(int32_t timeZone);
    static int32_t DaysBetweenDates(int32_t startDate, int32_t endDate);

    // Texts. TimeStr replaces {D} {H} {HH} {TH} {M} {MM} {TM} {S} {SS} in `fmt` (days, hour of the
    // day, total hours, minute of the hour, total minutes, second of the minute; doubled letters
    // with two digits at least); without `fmt` it gives total minutes and two-digit seconds
    // ("62:05"). A negative duration counts as 0.
    static std::string TimeStr(int32_t second, std::optional<std::string_view> fmt = std::nullopt);
    // The day number of a day letter, -1 for any other character.
    static int32_t ParseKoreanDayOfWeek(char32_t day);
    // The day letter of a day number (OutOfRangeError outside 0 to 6).
    static std::string GetKoreanDayOfWeek(int32_t day);
};

}  // namespace OstrelLib
