// A calendar date-time value: 100-nanosecond ticks since 0001-01-01 00:00:00 in the proleptic
// Gregorian calendar, marked UTC, local or unspecified. Arithmetic and comparisons look at the ticks
// only, never at the kind.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <compare>
#include <cstdint>

namespace OstrelLib {

#define OSTREL_DATE_TIME_KIND_LIST(X) X(Unspecified, 0) X(Utc, 1) X(Local, 2)
OSTREL_ENUM(DateTimeKind, int32_t, OSTREL_DATE_TIME_KIND_LIST)

#define OSTREL_DAY_OF_WEEK_LIST(X)                                                                           \
    X(Sunday, 0) X(Monday, 1) X(Tuesday, 2) X(Wednesday, 3) X(Thursday, 4) X(Friday, 5) X(Saturday, 6)
OSTREL_ENUM(DayOfWeek, int32_t, OSTREL_DAY_OF_WEEK_LIST)

class DateTime
{
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    // 9999-12-31 23:59:59.9999999, the last representable moment.
    static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;
    // 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 719'162 * TicksPerDay;

    constexpr DateTime() = default;
    // The given calendar moment; a year outside 1 to 9999, a month outside 1 to 12, a day outside
    // the month or a time outside the day is an ArgumentError.
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
             int32_t second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    // Ticks outside 0 to MaxTicks are an ArgumentError.
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsLeapYear(int32_t year);
    // Days of the month (ArgumentError outside 1 to 9999 and 1 to 12).
    static int32_t DaysInMonth(int32_t year, int32_t month);

    constexpr int64_t Ticks() const { return mTicks; }
    constexpr DateTimeKind Kind() const { return mKind; }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>(mTicks / TicksPerHour % 24); }
    int32_t Minute() const { return static_cast<int32_t>(mTicks / TicksPerMinute % 60); }
    int32_t Second() const { return static_cast<int32_t>(mTicks / TicksPerSecond % 60); }
    // 0001-01-01 was a Monday.
    OstrelLib::DayOfWeek DayOfWeek() const
    {
        return static_cast<OstrelLib::DayOfWeek>((mTicks / TicksPerDay + 1) % 7);
    }
    // Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(mTicks - TimeOfDayTicks(), mKind); }
    int64_t TimeOfDayTicks() const { return mTicks % TicksPerDay; }

    // The moment moved by the given amount, same kind; leaving 0001 to 9999 is an ArgumentError.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddHours(int64_t hours) const;
    DateTime AddDays(int64_t days) const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(mTicks, kind); }

    // this - other in ticks.
    int64_t TicksSince(const DateTime& other) const { return mTicks - other.mTicks; }

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.mTicks == b.mTicks; }
    friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b)
    {
        return a.mTicks <=> b.mTicks;
    }

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : mTicks(ticks), mKind(kind) {}

    int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Unspecified;
};

}  // namespace OstrelLib
