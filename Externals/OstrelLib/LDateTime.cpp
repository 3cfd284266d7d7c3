/*
 * Keeps game time as int32 seconds since the start of 2000 (UTC), taken from a replaceable time
 * source. LocalNow gives the device's own time; Now, UtcNow and PreciseNow add the offset that
 * SyncTo stores. The remaining methods convert between seconds, days, weeks, months, hour-offset
 * zones and date numbers such as 20240305. Sums and products mostly wrap at 32 bits, while tick
 * spans turned into seconds saturate. The source, offset and precise clock share one static state
 * that has no lock.
 */
#include "Externals/OstrelLib/LDateTime.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtf.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <limits>

namespace OstrelLib {

namespace {

// int32 arithmetic that wraps: the exact value reduced modulo 2^32.
constexpr int32_t Wrap(int64_t value)
{
    // Going through unsigned types avoids signed overflow: 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Whole seconds that do not fit int32 saturate (the plain conversion would be undefined).
constexpr int32_t SaturateSeconds(int64_t seconds)
{
    if (seconds > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (seconds < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(seconds);
}

// Whole seconds of a tick span, truncated toward zero.
constexpr int32_t WholeSeconds(int64_t ticks)
{
    return SaturateSeconds(ticks / DateTime::TicksPerSecond);
}

constexpr int64_t kPivotTicks = 730'119 * DateTime::TicksPerDay;  // 2000-01-01
constexpr int32_t kWeekShift = 172800;                            // Saturday pivot to Monday

// The source is never null, since SetTimeSource replaces null with the system source. The two
// precise-clock starts belong together and mean something only once preciseClockStarted is true.
struct DateTimeState
{
    std::shared_ptr<LTimeSource> source = std::make_shared<LSystemTimeSource>();
    int32_t syncOffset = 0;
    bool preciseClockStarted = false;
    double preciseClockMonotonicStart = 0;
    double preciseClockStartTime = 0;
};

DateTimeState& TheDateTimeState()
{
    static DateTimeState state;
    return state;
}

DateTime DeviceUtcNow()
{
    return DateTime::FromTicks(TheDateTimeState().source->UtcNowTicks(), DateTimeKind::Utc);
}

DateTime LastSecondOfMonth(int32_t year, int32_t month)
{
    return DateTime(year, month, DateTime::DaysInMonth(year, month), 23, 59, 59);
}

// Held as UTF-32 so that one element is one character and its index is the day number; in UTF-8 an
// index would count bytes.
const std::u32string& KoreanDays()
{
    static const std::u32string days = LUtf::ToUtf32(LDateTime::KoreanDayOfWeek);
    return days;
}

// The search resumes after the inserted text, so a replacement that contains `from` does not loop.
// `from` must not be empty, as it would match without end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

}  // namespace

int64_t LSystemTimeSource::UtcNowTicks() const
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The ratio makes units of 100 ns, the DateTime tick; the added constant moves the count from
    // the Unix epoch to DateTime's own start.
    return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(now)
               .count() +
           DateTime::UnixEpochTicks;
}

// The offset is positive east of UTC and includes daylight saving in force at that moment. A time
// that cannot be converted counts as UTC.
int64_t LocalUtcOffsetSeconds(int64_t unixSeconds)
{
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return local.tm_gmtoff;
}

int64_t LSystemTimeSource::LocalOffsetSeconds(int64_t utcTicks) const
{
    return LocalUtcOffsetSeconds((utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond);
}

// The clock's zero point is arbitrary, so only differences between two readings are meaningful.
double LSystemTimeSource::MonotonicSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LDateTime::SetTimeSource(std::shared_ptr<LTimeSource> source)
{
    DateTimeState& state = TheDateTimeState();
    state.source = source ? std::move(source) : std::make_shared<LSystemTimeSource>();
    // The stored starts came from the old source, so the next PreciseNow must take new ones. The
    // sync offset stays.
    state.preciseClockStarted = false;
}

LTimeSource& LDateTime::TimeSource()
{
    // The reference lasts only while the source stays set or has another owner.
    return *TheDateTimeState().source;
}

DateTime LDateTime::Pivot()
{
    return DateTime::FromTicks(kPivotTicks, DateTimeKind::Utc);
}

int32_t LDateTime::LocalNow()
{
    return WholeSeconds(TheDateTimeState().source->UtcNowTicks() - kPivotTicks);
}

int32_t LDateTime::Now()
{
    return Wrap(static_cast<int64_t>(LocalNow()) + TheDateTimeState().syncOffset);
}

DateTime LDateTime::UtcNow()
{
    return DeviceUtcNow().AddSeconds(TheDateTimeState().syncOffset);
}

// Elapsed time comes from the monotonic clock, so changing the device's clock does not make the
// result jump. The offset is added at each call, so a SyncTo takes effect without restarting the
// timer.
double LDateTime::PreciseNow()
{
    DateTimeState& state = TheDateTimeState();
    if (!state.preciseClockStarted)
        ResetPreciseTimer();
    const double elapsed = state.source->MonotonicSeconds() - state.preciseClockMonotonicStart;
    return state.preciseClockStartTime + elapsed + state.syncOffset;
}

void LDateTime::ResetPreciseTimer()
{
    DateTimeState& state = TheDateTimeState();
    state.preciseClockMonotonicStart = state.source->MonotonicSeconds();
    state.preciseClockStartTime = static_cast<double>(state.source->UtcNowTicks() - kPivotTicks) /
                                  static_cast<double>(DateTime::TicksPerSecond);
    state.preciseClockStarted = true;
}

// Measured against LocalNow rather than Now, so repeated syncs replace the offset instead of
// adding up. With server time 1000 and device time 940 the offset is 60, and Now gives 1000.
void LDateTime::SyncTo(int32_t serverNow)
{
    TheDateTimeState().syncOffset = Wrap(static_cast<int64_t>(serverNow) - LocalNow());
}

int32_t LDateTime::SyncOffset()
{
    return TheDateTimeState().syncOffset;
}

int32_t LDateTime::NowInHours()
{
    return Now() / SecondsInHour;
}

int32_t LDateTime::NowInDays()
{
    return Now() / SecondsInDay;
}

int32_t LDateTime::NowInWeeks()
{
    return SecToWeek(Now());
}

// Weeks begin on Monday, and week 0 starts at second 172800. Second 777600 is 172800 + 604800 and
// so gives week 1; WeeksToSec(1) leads back to 777600.
int32_t LDateTime::SecToWeek(int32_t sec)
{
    return Wrap(static_cast<int64_t>(sec) - kWeekShift) / SecondsInWeek;
}

int32_t LDateTime::WeeksStartSec()
{
    return WeeksToSec(NowInWeeks());
}

int32_t LDateTime::WeeksToSec(int32_t weeks)
{
    return Wrap(static_cast<int64_t>(weeks) * SecondsInWeek + kWeekShift);
}

// Without the Monday shift, these weeks turn over on the pivot's weekday, Saturday, so their
// numbers do not match SecToWeek.
int32_t LDateTime::TimeZoneSecInWeeks(int32_t hourOffset, int32_t sec)
{
    return Wrap(sec + static_cast<int64_t>(hourOffset) * SecondsInHour) / SecondsInWeek;
}

int32_t LDateTime::TimeZoneNowInDays(int32_t hourOffset)
{
    return TimeZoneSecInDays(hourOffset, Now());
}

// The offset moves UTC seconds to the zone's wall clock before dividing: with offset 9, second
// 54000 becomes 86400, which is day 1.
int32_t LDateTime::TimeZoneSecInDays(int32_t hourOffset, int32_t sec)
{
    return Wrap(sec + static_cast<int64_t>(hourOffset) * SecondsInHour) / SecondsInDay;
}

// Gives the UTC second at which the zone's day begins: day 1 with offset 9 is 86400 - 32400 =
// 54000.
int32_t LDateTime::TimeZoneDaysToSec(int32_t hourOffset, int32_t days)
{
    return Wrap(static_cast<int64_t>(days) * SecondsInDay - static_cast<int64_t>(hourOffset) * SecondsInHour);
}

int32_t LDateTime::DayToSec(int32_t day)
{
    return Wrap(static_cast<int64_t>(day) * SecondsInDay);
}

int32_t LDateTime::HourToSec(int32_t hour)
{
    return Wrap(static_cast<int64_t>(hour) * SecondsInHour);
}

int32_t LDateTime::MinToSec(int32_t minute)
{
    return Wrap(static_cast<int64_t>(minute) * 60);
}

// The hour within the day, not the total: 90000 gives 1, not 25.
int32_t LDateTime::SecToHour(int32_t second)
{
    return second % SecondsInDay / SecondsInHour;
}

// Counts from January 2000 as 0, so March 2024 is 24 * 12 + 3 - 1 = 290.
int32_t LDateTime::NowInMonths()
{
    const DateTime now = UtcNow();
    return (now.Year() - 2000) * 12 + now.Month() - 1;
}

// Counts from year 0, so March 2024 is 24290. Do not mix it with NowInMonths; differences between
// two such indexes are months.
int32_t LDateTime::GetMonthIndex(int32_t year, int32_t month)
{
    return Wrap(static_cast<int64_t>(year) * 12 + month - 1);
}

// Negative when the second month is earlier; November 2023 to February 2024 gives 12 + 2 - 11 = 3.
int32_t LDateTime::GetMonthCount(int32_t fromYear, int32_t fromMonth, int32_t toYear, int32_t toMonth)
{
    return Wrap((static_cast<int64_t>(toYear) - fromYear) * 12 + toMonth - fromMonth);
}

// Also true for a time at most marginSec ahead: five seconds to go with a margin of ten counts as
// passed.
bool LDateTime::CheckTimePassed(int32_t timeToCheck, int32_t marginSec)
{
    return Wrap(static_cast<int64_t>(timeToCheck) - Now()) <= marginSec;
}

// Places the day in a week that starts on Monday, so Sunday comes last with 6.
int32_t LDateTime::CalcDateDeffernce(DayOfWeek day)
{
    return day == DayOfWeek::Sunday ? 6 : static_cast<int32_t>(day) - 1;
}

DateTime LDateTime::UtcDateTime(int32_t sec)
{
    return Pivot().AddSeconds(sec);
}

// Takes the ticks as UTC whatever the date's kind; DateTimeToSec converts the other kinds first.
int32_t LDateTime::DateTotalSec(const DateTime& date)
{
    return WholeSeconds(date.Ticks() - kPivotTicks);
}

int32_t LDateTime::DateTimeToSec(const DateTime& dt)
{
    if (dt.Kind() == DateTimeKind::Utc)
        return DateTotalSec(dt);
    // Local wall-clock time to UTC: the zone's offset at the moment the wall-clock time names.
    const LTimeSource& source = TimeSource();
    // The first lookup treats the wall-clock time as UTC and can land on the wrong side of a
    // daylight-saving change. Its result is close enough to the true moment for a second lookup to
    // give the offset used. At a constant +9 hours, 12:00 gives 03:00 both times.
    const int64_t guess = dt.Ticks() - source.LocalOffsetSeconds(dt.Ticks()) * DateTime::TicksPerSecond;
    const int64_t offset = source.LocalOffsetSeconds(guess);
    return DateTotalSec(dt.AddTicks(-offset * DateTime::TicksPerSecond));
}

// 20240305 splits into 2024, 3 and 5. CalcDateNum is the inverse, and such numbers compare in date
// order.
DateTime LDateTime::CalcDateTime(int32_t dateNum)
{
    return DateTime(dateNum / 10000, dateNum / 100 % 100, dateNum % 100);
}

int32_t LDateTime::CalcDateNum(const DateTime& dt)
{
    return dt.Year() * 10000 + dt.Month() * 100 + dt.Day();
}

int32_t LDateTime::CalcMonthNum(const DateTime& dt)
{
    return dt.Year() * 100 + dt.Month();
}

int32_t LDateTime::DateNum()
{
    return CalcDateNum(UtcNow());
}

// Gives the UTC second of the zone's midnight: 20000102 with offset 9 is 86400 - 32400 = 54000.
int32_t LDateTime::DateNumToSec(int32_t dateNum, int32_t hourOffset)
{
    return Wrap(static_cast<int64_t>(DateTotalSec(CalcDateTime(dateNum))) -
                static_cast<int64_t>(hourOffset) * SecondsInHour);
}

// The result's ticks show the zone's wall clock, no longer the UTC moment, so DateTotalSec of it
// would be off by the hour offset.
DateTime LDateTime::TimeZoneNow(int32_t hourOffset)
{
    return UtcNow().AddHours(hourOffset);
}

DateTime LDateTime::TimeZoneDateTime(int32_t hourOffset, int32_t sec)
{
    return UtcDateTime(sec).AddHours(hourOffset);
}

DayOfWeek LDateTime::TimeZoneDayOfWeek(int32_t hourOffset)
{
    return TimeZoneNow(hourOffset).DayOfWeek();
}

int32_t LDateTime::TimeZoneDateNum(int32_t hourOffset)
{
    return CalcDateNum(TimeZoneNow(hourOffset));
}

int32_t LDateTime::TimeZoneMonthNum(int32_t hourOffset)
{
    return CalcMonthNum(TimeZoneNow(hourOffset));
}

int32_t LDateTime::RemainSecondsToNextDay(int32_t hourOffset)
{
    // The remaining time rounded up to whole seconds, so that exactly midnight gives a whole day.
    const int64_t secondOfDay = TimeZoneNow(hourOffset).TimeOfDayTicks() / DateTime::TicksPerSecond;
    // Dropping the fraction of the elapsed time rounds the remainder up: at 23:59:59.5 it is 86400
    // - 86399 = 1, never 0.
    return static_cast<int32_t>(SecondsInDay - secondOfDay);
}

int32_t LDateTime::RemainingSecondsToEndOfMonth(int32_t timeZone)
{
    const DateTime now = TimeZoneNow(timeZone);
    // Both times are on the zone's wall clock, so no offset is needed. Within the month's final
    // second the fraction truncates to 0.
    return WholeSeconds(LastSecondOfMonth(now.Year(), now.Month()).TicksSince(now));
}

// Counts to midnight at the start of the resulting day, and turns negative once that has passed.
int32_t LDateTime::RemainingSecondsToDateAfterDays(int32_t timeZone, int32_t date, int32_t daysAfter)
{
    const DateTime now = TimeZoneNow(timeZone);
    return WholeSeconds(CalcDateTime(date).AddDays(daysAfter).TicksSince(now));
}

// The first argument is a date number, not seconds. After 20240131 the answer is true from 1
// February on, in later years too.
bool LDateTime::IsNewMonth(int32_t lastUpdateDateTime_, int32_t timeZone)
{
    const DateTime last = CalcDateTime(lastUpdateDateTime_);
    return TimeZoneNow(timeZone) > LastSecondOfMonth(last.Year(), last.Month());
}

// The first day of the month gives 0 and the fifth gives 4.
int32_t LDateTime::DaysSinceMonthStart(int32_t timeZone)
{
    const DateTime now = TimeZoneNow(timeZone);
    const DateTime monthStart(now.Year(), now.Month(), 1);
    return static_cast<int32_t>(now.TicksSince(monthStart) / DateTime::TicksPerDay);
}

// The order of the dates does not matter: 20240228 and 20240301 are 2 days apart either way, with
// the leap day counted.
int32_t LDateTime::DaysBetweenDates(int32_t startDate, int32_t endDate)
{
    const int64_t days = CalcDateTime(endDate).TicksSince(CalcDateTime(startDate)) / DateTime::TicksPerDay;
    return static_cast<int32_t>(days < 0 ? -days : days);
}

std::string LDateTime::TimeStr(int32_t second, std::optional<std::string_view> fmt)
{
    if (second < 0)
        second = 0;
    const int32_t d = second / SecondsInDay;
    const int32_t h = second % SecondsInDay / SecondsInHour;
    const int32_t m = second % SecondsInHour / 60;
    const int32_t s = second % 60;
    const int32_t th = d * 24 + h;  // at most 596523: no overflow
    const int32_t tm = th * 60 + m;
    // Hours and days fold into the minutes here: 3725 seconds give "62:05".
    if (!fmt)
        return fmt::format("{}:{:02}", tm, s);
    // Each placeholder includes its braces, so "{H}" is not found inside "{HH}" and the order of
    // the replacements does not matter. For 90000 seconds "{D}" gives 1 and "{H}" 1, while "{TH}"
    // gives the total of 25.
    std::string text(*fmt);
    ReplaceAll(text, "{D}", std::to_string(d));
    ReplaceAll(text, "{H}", std::to_string(h));
    ReplaceAll(text, "{HH}", fmt::format("{:02}", h));
    ReplaceAll(text, "{TH}", std::to_string(th));
    ReplaceAll(text, "{M}", std::to_string(m));
    ReplaceAll(text, "{MM}", fmt::format("{:02}", m));
    ReplaceAll(text, "{TM}", std::to_string(tm));
    ReplaceAll(text, "{S}", std::to_string(s));
    ReplaceAll(text, "{SS}", fmt::format("{:02}", s));
    return text;
}

// Gives -1 for a character that is not a day; GetKoreanDayOfWeek is the inverse and throws for a
// number out of range, so -1 must not be passed on to it.
int32_t LDateTime::ParseKoreanDayOfWeek(char32_t day)
{
    const auto index = KoreanDays().find(day);
    return index == std::u32string::npos ? -1 : static_cast<int32_t>(index);
}

std::string LDateTime::GetKoreanDayOfWeek(int32_t day)
{
    if (day < 0 || day > 6)
        throw OutOfRangeError("GetKoreanDayOfWeek: day " + std::to_string(day) + " is outside 0 to 6");
    return LUtf::FromUtf32(KoreanDays().substr(static_cast<std::size_t>(day), 1));
}

}  // namespace OstrelLib
