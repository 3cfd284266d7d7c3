/*
 * Keeps an account's day count and its bingo board, and decides when each programme ends and which
 * one follows. UpdateAttendance drives this in a fixed order: renew the bingo, count the day and
 * add tokens, then renew the day programme. Both resets choose their next id through
 * GetAttendanceId, which tests the common rows with IsValidCommonData. AccountCreateDateNum steers
 * that choice and the starting tokens; it also changes as bingos end, so it is not a lasting
 * record of the creation date.
 */
#include "Scripts/Share/Attendance.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace Torka {

namespace {

using OstrelLib::LDateTime;

// The last creation date of an old account.
constexpr int32_t kLastOldAccountDate = Attendance::AttendanceRefineDateNum - 1;

// Gives null alike for an empty id, absent game data, an unknown id or a null entry, so callers
// need a single test.
std::shared_ptr<AttendanceCommonData> CommonRow(const std::string& id)
{
    const auto& data = GetGameData();
    if (id.empty() || !data)
        return nullptr;
    const auto found = data->AttendanceCommonData.find(id);
    return found == data->AttendanceCommonData.end() ? nullptr : found->second;
}

// "lo~hi" split at the first "~", both parts trimmed, unreadable numbers 0; hasHi when a part follows "~".
struct RangeCell
{
    int32_t lo = 0;
    int32_t hi = 0;
    bool hasHi = false;
};
// "3~7" gives 3, 7 and hasHi; "5" and "5~" give 5 without hasHi. "5~x" does set hasHi, with hi 0,
// because only an empty second part clears it.
RangeCell SplitRange(std::string_view cell)
{
    RangeCell range;
    const std::size_t tilde = cell.find('~');
    const std::string_view first = OstrelLib::LNumberParse::TrimBlanks(cell.substr(0, tilde));
    range.lo = OstrelLib::LExtenstion::ToIntSafe(first, 0);
    if (tilde != std::string_view::npos) {
        const std::string_view second = OstrelLib::LNumberParse::TrimBlanks(cell.substr(tilde + 1));
        range.hasHi = !second.empty();
        range.hi = OstrelLib::LExtenstion::ToIntSafe(second, 0);
    }
    return range;
}

bool IsNewAccount(int32_t accountCreateDateNum)
{
    return accountCreateDateNum > kLastOldAccountDate;
}

bool Contains(std::string_view id, std::string_view part)
{
    return id.find(part) != std::string_view::npos;
}

// `text` up to the first '*' (trimmed) and what follows it; no rest without a '*'.
std::pair<std::string_view, std::string_view> SplitStar(std::string_view text)
{
    // Without a star, find returns npos and substr(0, npos) takes the whole text as the head.
    const std::size_t star = text.find('*');
    const std::string_view head = OstrelLib::LNumberParse::TrimBlanks(text.substr(0, star));
    return {head, star == std::string_view::npos ? std::string_view() : text.substr(star + 1)};
}

int32_t StarNumber(std::string_view part)
{
    return OstrelLib::LExtenstion::ToIntSafe(OstrelLib::LNumberParse::TrimBlanks(part), 0);
}

}  // namespace

AttendanceReward AttendanceReward::Of(const AttendanceRewardData& row)
{
    AttendanceReward reward;
    if (row.gold > 0) {
        reward.Type = RewardType::Gold;
        reward.Amount = row.gold;
    } else if (row.gem > 0) {
        reward.Type = RewardType::Gem;
        reward.Amount = row.gem;
    } else if (!row.box.empty()) {
        reward.Type = RewardType::Box;
        const auto [grade, count] = SplitStar(row.box);
        reward.RealId = std::string(grade);
        reward.Amount = StarNumber(count);
    } else if (!row.card.empty()) {
        reward.Type = RewardType::Card;
        // A card reward carries only its grade; Amount stays 0.
        reward.RealId = row.card;
    } else if (!row.pass.empty()) {
        reward.Type = RewardType::Pass;
        const auto [id, rest] = SplitStar(row.pass);
        // The rest is split a second time: "p*30*100" gives the id p, 30 days and amount 100. With
        // "p*30" the amount is 0.
        const auto [days, amount] = SplitStar(rest);
        reward.RealId = std::string(id);
        reward.PassDays = StarNumber(days);
        reward.Amount = StarNumber(amount);
    }
    return reward;
}

void Attendance::Init(int32_t accountCreateDateNum, int32_t timeZone)
{
    // Must be set before the two resets, since both read it when they choose a programme and the
    // bingo reset also uses it for the starting tokens.
    AccountCreateDateNum = accountCreateDateNum == 0 ? kLastOldAccountDate : accountCreateDateNum;
    ResetAttendanceDay(timeZone, ArenaType::arena_1);
    ResetAttendanceBingo(timeZone, ArenaType::arena_1);
}

void Attendance::UpdateAttendance(Account& account, ArenaType arenaType)
{
    const int32_t z = account.TimeZone;
    // Has to run before Attend. The monthly rule compares LastUpdateDateNum with the present
    // month, and Attend would overwrite it with today and hide the change. It also makes today's
    // tokens go to the new board.
    if (NeedResetAttendanceBingo(z)) {
        // A new account's special bingo runs once; later bingos follow the monthly rule.
        if (AccountCreateDateNum > kLastOldAccountDate)
            AccountCreateDateNum = kLastOldAccountDate;
        else if (AccountCreateDateNum > 0)
            AccountCreateDateNum = 0;
        // Saved before the reset replaces IdBingo, so that GetAttendanceId already sees a
        // once-only programme as completed and does not pick it again.
        SaveIfOnceId(IdBingo);
        ResetAttendanceBingo(z, arenaType);
    }
    const int32_t d = LDateTime::TimeZoneDateNum(z);
    // Several logins on one date count once. Any differing date counts, and skipped days are not
    // made up.
    if (d != LastUpdateDateNum) {
        Attend(d, account);
        IncreaseBingoToken(z);
    }
    if (NeedResetAttendanceDay()) {
        SaveIfOnceId(IdDay);
        ResetAttendanceDay(z, arenaType);
        // The reset cleared LastUpdateDateNum; this call puts today back, so another login on the
        // same date adds neither a day nor tokens.
        Attend(d, account);  // today is day 1 of the new programme
    }
}

void Attendance::ResetAttendanceDay(int32_t timeZone, ArenaType arenaType)
{
    IdDay = GetAttendanceId(timeZone, false, arenaType);
    AttendCount = 0;
    // Zero equals no real date, so it marks that no day has been counted yet.
    LastUpdateDateNum = 0;
    RewardReceivedDays.clear();
}

void Attendance::ResetAttendanceBingo(int32_t timeZone, ArenaType arenaType)
{
    IdBingo = GetAttendanceId(timeZone, true, arenaType);
    BingoPreset = GetBingoPreset(IdBingo);
    BingoToken = 0;
    // Only dates from 1 to 20240816 start with tokens for the days already gone this month. A new
    // account's first board starts at 0. When UpdateAttendance ends it, the date drops to 20240816
    // and the next board gets these tokens; the reset after that sets the date to 0 and gives
    // none.
    if (AccountCreateDateNum > 0 && AccountCreateDateNum <= kLastOldAccountDate)
        BingoToken = LDateTime::DaysSinceMonthStart(timeZone);
    RewardReceivedBingoSlots.clear();
    RewardReceivedLineCount.clear();
    CompletedLineCount = 0;
}

bool Attendance::NeedResetAttendanceDay() const
{
    const auto row = CommonRow(IdDay);
    if (!row)
        return false;
    // With all rewards taken on day 7 the count is 7 and the programme stays. The next date makes
    // it 8, the reset follows, and that date becomes day 1. An unclaimed reward keeps the
    // programme open while the count runs on.
    return row->active && CountReceivableDayReward() <= 0 && AttendCount > 7;
}

bool Attendance::NeedResetAttendanceBingo(int32_t timeZone) const
{
    if (IdBingo.empty())
        return true;
    const auto row = CommonRow(IdBingo);
    if (!row)
        return IdBingo != DefaultBingoId;
    if (!row->active)
        return true;
    // A new account is judged by its window alone, not by the month: a difference of 30 days keeps
    // the board, 31 ends it.
    if (IsNewAccount(AccountCreateDateNum))
        return LDateTime::DaysBetweenDates(AccountCreateDateNum, LDateTime::TimeZoneDateNum(timeZone)) >
               FirstAttendanceCountDate;
    // No day has been counted yet, for example right after Init, so there is no month to compare
    // with.
    if (LastUpdateDateNum == 0)
        return false;
    return LDateTime::IsNewMonth(LastUpdateDateNum, timeZone);
}

void Attendance::SaveIfOnceId(const std::string& id)
{
    const auto row = CommonRow(id);
    if (row && row->maintainCondition == AttendanceMaintainCondition::once)
        completeAttendanceIds.push_back(id);
}

void Attendance::Attend(int32_t today, Account&)
{
    AttendCount += 1;
    LastUpdateDateNum = today;
}

void Attendance::IncreaseBingoToken(int32_t timeZone)
{
    const auto& data = GetGameData();
    if (!data)
        return;
    const auto dayName =
        OstrelLib::LEnum<OstrelLib::DayOfWeek>::NameOf(LDateTime::TimeZoneDayOfWeek(timeZone));
    // Matches on the current IdBingo and the weekday's enum name as text. Several matching rows
    // add up.
    for (const auto& row : data->AttendanceDayTokenData)
        if (row && row->attendanceId == IdBingo && dayName && row->day == *dayName)
            BingoToken += row->count;
}

void Attendance::AddRewardReceivedBingoSlot(int32_t slotNum)
{
    RewardReceivedBingoSlots.push_back(slotNum);
    // Counted afresh from the whole list; as only presence is tested, a slot listed twice does not
    // alter the result.
    CompletedLineCount = GetCompletedBingoLines(RewardReceivedBingoSlots);
}

int32_t Attendance::GetCompletedBingoLines(const std::vector<int32_t>& rewardReceivedBingoSlots)
{
    const auto has = [&](int32_t slot) {
        return std::ranges::find(rewardReceivedBingoSlots, slot) != rewardReceivedBingoSlots.end();
    };
    // Walks five slots from first in equal steps and gives 1 only if all are listed.
    const auto line = [&](int32_t first, int32_t step) {
        for (int32_t i = 0; i < 5; ++i)
            if (!has(first + i * step))
                return 0;
        return 1;
    };
    int32_t lines = 0;
    // Slots count from 1, so row r = 2 covers 11 to 15.
    for (int32_t r = 0; r < 5; ++r)
        lines += line(5 * r + 1, 1);
    // Column c = 2 covers 3, 8, 13, 18 and 23.
    for (int32_t c = 0; c < 5; ++c)
        lines += line(c + 1, 5);
    // The diagonals are 1, 7, 13, 19, 25 and 5, 9, 13, 17, 21.
    return lines + line(1, 6) + line(5, 4);
}

int32_t Attendance::CountReceivableDayReward() const
{
    const auto& data = GetGameData();
    if (!data)
        return 0;
    int32_t count = 0;
    // Taken rewards are known by day number, so rows of this programme that share a day are all
    // settled together.
    for (const auto& row : data->AttendanceDayRewardData)
        if (row && row->attendanceId == IdDay && row->day <= AttendCount &&
            std::ranges::find(RewardReceivedDays, row->day) == RewardReceivedDays.end())
            ++count;
    return count;
}

std::string Attendance::GetAttendanceId(int32_t timezone, bool isBingoId, ArenaType arena) const
{
    if (const auto& data = GetGameData())
        for (const auto& [id, row] : data->AttendanceCommonData)
            if (row && IsValidCommonData(*row, isBingoId, timezone, arena))
                return row->attendanceId;
    return isBingoId ? DefaultBingoId : DefaultDayId;
}

int32_t Attendance::GetBingoPreset(const std::string& id)
{
    const auto row = CommonRow(id);
    if (!row)
        return 0;
    const RangeCell range = SplitRange(row->presetNum);
    // Only a range with two different ends draws a number; "4" and "4~4" both give 4 without
    // touching the generator.
    if (range.hasHi && range.lo != range.hi)
        return OstrelLib::LRandom::RandInt(range.lo, range.hi);
    return range.lo;
}

bool Attendance::IsValidCommonData(const AttendanceCommonData& commonData, bool isBingoId, int32_t timeZone,
                                   ArenaType arena) const
{
    if (!commonData.active || commonData.isBingoAttendance != isBingoId)
        return false;
    if (commonData.maintainCondition == AttendanceMaintainCondition::once &&
        IsCompletedAlready(commonData.attendanceId))
        return false;
    if (commonData.maintainCondition == AttendanceMaintainCondition::battleArena &&
        !IsValidArena(commonData, arena))
        return false;
    // From here on the id text decides, by substring, so renaming a row can change who receives
    // it. Old accounts are refused "first_dayAttendance" for days and anything containing "first_"
    // for bingo.
    const std::string_view id = commonData.attendanceId;
    const bool isNew = IsNewAccount(AccountCreateDateNum);
    if (!isBingoId)
        return isNew || !Contains(id, "first_dayAttendance");
    if (!isNew)
        return !Contains(id, "first_");
    const int32_t days =
        LDateTime::DaysBetweenDates(AccountCreateDateNum, LDateTime::TimeZoneDateNum(timeZone));
    // Inside the window every bingo row that got this far is valid, so table order decides whether
    // the special board comes first.
    return days <= FirstAttendanceCountDate || !Contains(id, "first_bingoAttendance");
}

bool Attendance::IsCompletedAlready(const std::string& id) const
{
    return std::ranges::find(completeAttendanceIds, id) != completeAttendanceIds.end();
}

bool Attendance::IsValidArena(const AttendanceCommonData& commonData, ArenaType currentArena)
{
    const RangeCell range = SplitRange(commonData.conditionValue);
    if (!range.hasHi)
        return false;
    const auto arena = static_cast<int32_t>(currentArena);
    // "3~5" accepts arenas 3, 4 and 5. arena_0 passes any range, but only after the test above has
    // found an upper part.
    return currentArena == ArenaType::arena_0 || (range.lo <= arena && arena <= range.hi);
}

}  // namespace Torka
