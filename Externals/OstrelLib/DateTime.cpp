/*
 * Converts between calendar fields and a single tick count, leaning on std::chrono for the
 * Gregorian rules. The calendar constructor and FromTicks check their input, so mTicks stays
 * within 0 to MaxTicks, and the getters and Add methods rely on that range. Adding seconds, hours
 * or days ends in AddTicks, which makes the exact range check and keeps the kind.
 */
#include "Externals/OstrelLib/DateTime.h"

#include "Externals/OstrelLib/LErrors.h"

#include <chrono>
#include <string>

namespace OstrelLib {

namespace {

constexpr int64_t kDaysBeforeUnixEpoch = DateTime::UnixEpochTicks / DateTime::TicksPerDay;

// chrono counts days from 1970 and the ticks count from 0001, so the offset of 719162 days is
// subtracted. Ticks 0 become day -719162, which is 0001-01-01; the division drops the time of day.
std::chrono::year_month_day Civil(int64_t ticks)
{
    const auto days =
        std::chrono::sys_days(std::chrono::days(ticks / DateTime::TicksPerDay - kDaysBeforeUnixEpoch));
    return std::chrono::year_month_day(days);
}

void CheckYearMonth(int32_t year, int32_t month)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw ArgumentError("DateTime: year " + std::to_string(year) + " and month " + std::to_string(month) +
                            " describe an un-representable date");
}

}  // namespace

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : mKind(kind)
{
    CheckYearMonth(year, month);
    // The month's real length is the limit, so 2023-02-29 fails here while 2024-02-29 passes.
    if (day < 1 || day > DaysInMonth(year, month))
        throw ArgumentError("DateTime: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                            std::to_string(day) + " is an un-representable date");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentError("DateTime: " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                            std::to_string(second) + " is an un-representable time");
    const std::chrono::year_month_day ymd{std::chrono::year(year),
                                          std::chrono::month(static_cast<unsigned>(month)),
                                          std::chrono::day(static_cast<unsigned>(day))};
    // 1970-01-02 is day 1 for chrono and day 719163 here.
    const int64_t days = std::chrono::sys_days(ymd).time_since_epoch().count() + kDaysBeforeUnixEpoch;
    mTicks = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond;
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind)
{
    if (ticks < 0 || ticks > MaxTicks)
        throw ArgumentError("DateTime: ticks " + std::to_string(ticks) + " are outside 0001 to 9999");
    // The private constructor checks nothing, so the range test has to come first.
    return DateTime(ticks, kind);
}

bool DateTime::IsLeapYear(int32_t year)
{
    return std::chrono::year(year).is_leap();
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month)
{
    CheckYearMonth(year, month);
    // month_day_last stands for the last day whatever its number, so chrono works out leap years:
    // 2024 and 2 give 29.
    const auto last = std::chrono::year_month_day_last(
        std::chrono::year(year),
        std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(month))));
    return static_cast<int32_t>(static_cast<unsigned>(last.day()));
}

int32_t DateTime::Year() const
{
    return static_cast<int32_t>(Civil(mTicks).year());
}

int32_t DateTime::Month() const
{
    return static_cast<int32_t>(static_cast<unsigned>(Civil(mTicks).month()));
}

int32_t DateTime::Day() const
{
    return static_cast<int32_t>(static_cast<unsigned>(Civil(mTicks).day()));
}

DateTime DateTime::AddTicks(int64_t ticks) const
{
    // Both sides are within 0 to MaxTicks only when the sum is; checked before adding.
    if (ticks > MaxTicks - mTicks || ticks < -mTicks)
        throw ArgumentError("DateTime: adding " + std::to_string(ticks) + " ticks leaves 0001 to 9999");
    return DateTime(mTicks + ticks, mKind);
}

DateTime DateTime::AddSeconds(int64_t seconds) const
{
    // Bounding the seconds first keeps the multiplication below within int64_t. The test is
    // coarse, and AddTicks still decides whether the sum fits.
    if (seconds > MaxTicks / TicksPerSecond || seconds < -MaxTicks / TicksPerSecond)
        throw ArgumentError("DateTime: adding " + std::to_string(seconds) + " seconds leaves 0001 to 9999");
    return AddTicks(seconds * TicksPerSecond);
}

DateTime DateTime::AddHours(int64_t hours) const
{
    if (hours > MaxTicks / TicksPerHour || hours < -MaxTicks / TicksPerHour)
        throw ArgumentError("DateTime: adding " + std::to_string(hours) + " hours leaves 0001 to 9999");
    return AddTicks(hours * TicksPerHour);
}

DateTime DateTime::AddDays(int64_t days) const
{
    // MaxTicks / TicksPerDay truncates to 3652058, exactly the step from 0001-01-01 to 9999-12-31.
    // From a later date the same count passes here and AddTicks rejects it.
    if (days > MaxTicks / TicksPerDay || days < -MaxTicks / TicksPerDay)
        throw ArgumentError("DateTime: adding " + std::to_string(days) + " days leaves 0001 to 9999");
    return AddTicks(days * TicksPerDay);
}

}  // namespace OstrelLib
