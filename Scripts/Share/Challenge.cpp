// The challenge records' rules: medals, the state of one run, and the weekly rotating challenge whose
// window opens on a fixed weekday of the player's zone for a fixed number of hours.
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

using OstrelLib::DateTime;
using OstrelLib::LDateTime;

// Null both without game data and without a rotation row, so callers have one case to test.
const ChallengeRotationData* RotationRow()
{
    const auto& data = GetGameData();
    return data ? data->ChallengeRotationData.get() : nullptr;
}

// Whole seconds from `from` to `to`, truncated.
int32_t SecondsBetween(const DateTime& from, const DateTime& to)
{
    return ClampToInt32(to.TicksSince(from) / DateTime::TicksPerSecond);
}

// (k + testIndex) mod count, never negative.
std::size_t WrapIndex(int64_t k, int64_t testIndex, std::size_t count)
{
    const auto n = static_cast<int64_t>(count);
    // The % operator keeps the sign of its left side, hence the second round: -1 with count 3
    // gives -1, then 2. The count must not be 0.
    return static_cast<std::size_t>(((k + testIndex) % n + n) % n);
}

}  // namespace

// ---- ChallengeInfo

void ChallengeInfo::AddChallngeMedal(int32_t addMedalCount)
{
    if (addMedalCount > 0)
        ChallengeMedal = ClampToInt32(int64_t{ChallengeMedal} + addMedalCount);
}

bool ChallengeInfo::UseChallngeMedal(int32_t useMedalCount)
{
    // Worked out before anything is stored, so a refusal leaves the balance alone: 5 medals less 7
    // is refused, 5 less 5 leaves 0.
    const int64_t left = int64_t{ChallengeMedal} - useMedalCount;
    if (left < 0)
        return false;
    ChallengeMedal = ClampToInt32(left);
    return true;
}

int32_t ChallengeInfo::ModeStatus::LossCount() const
{
    // BitValue packs a run as wins * DelimUnit + losses + 1, where the 1 is set by TryEnter and 0
    // means no run. A remainder of 3 is therefore 2 losses.
    return std::max(0, BitValue % DelimUnit - 1);
}

bool ChallengeInfo::ModeStatus::TryEnter()
{
    // A run that is under way or marked complete blocks a new one until Exit puts BitValue back to
    // 0.
    if (BitValue != 0)
        return false;
    BitValue = 1;
    return true;
}

void ChallengeInfo::ModeStatus::Exit()
{
    RewardValue.clear();
    BitValue = 0;
    ViewAds = false;
}

void ChallengeInfo::ModeStatus::IncreaseWinLoss(bool win, bool loss)
{
    // Needs TryEnter first: from 0 a single loss would give 1, which reads as a fresh run without
    // losses. Losses must stay below DelimUnit - 1, or they carry into the wins.
    int64_t value = BitValue;
    if (win)
        value += DelimUnit;
    if (loss)
        value += 1;
    BitValue = ClampToInt32(value);
}

bool ChallengeInfo::ModeStatus::CheckCompleted() const
{
    return BitValue != 0 && (BitValue >= DelimUnit || LossCount() >= 1);
}

void ChallengeInfo::ModeStatus::UpdateStatus()
{
    // The mark overwrites the win and loss counts, so read those before calling this. RewardValue
    // must also be filled by then: a finished run with no rewards is reset at once by the next
    // test, while one with rewards keeps the mark until a later call finds them gone.
    if (CheckCompleted())
        BitValue = CompleteMark;
    if (BitValue == CompleteMark && RewardValue.empty())
        Exit();
}

// ---- ChallengeRotationInfo

std::pair<DateTime, DateTime> ChallengeRotationInfo::CalcOpenAndCloseDate(int32_t timezone) const
{
    // Without the rotation row the record's own weekday and a window of no length.
    const ChallengeRotationData* row = RotationRow();
    const OstrelLib::DayOfWeek day = row ? row->refreshDay : OpenDay;
    const double hours = row && std::isfinite(row->openDuration) ? row->openDuration : 0;
    const DateTime w = LDateTime::UtcDateTime(LDateTime::WeeksStartSec());
    DateTime open = w.AddDays(LDateTime::CalcDateDeffernce(day));
    // An opening still ahead, or exactly now, moves back a week. If it is computed as Friday and
    // now is the Wednesday before, the window of the previous Friday is returned.
    if (LDateTime::TimeZoneNow(timezone) <= open)
        open = open.AddDays(-7);
    // Whole milliseconds of the duration, as a calendar adds fractional hours.
    const double ms = std::clamp(std::round(hours * 3600000.0), -1e15, 1e15);
    // For 1.5 hours this adds 5400000 ms, converted to ticks in whole numbers.
    const DateTime close = open.AddTicks(static_cast<int64_t>(ms) * (DateTime::TicksPerSecond / 1000));
    return {open, close};
}

int32_t ChallengeRotationInfo::GetOpenRemainTime(int32_t timeZone) const
{
    auto [open, close] = CalcOpenAndCloseDate(timeZone);
    const DateTime now = LDateTime::TimeZoneNow(timeZone);
    // Only a window that has ended moves on to next week's opening. While it is still open the
    // result counts from the past opening and is negative: two hours in, -7200.
    if (close < now)
        open = open.AddDays(7);
    return SecondsBetween(now, open);
}

int32_t ChallengeRotationInfo::GetCloseRemainTime(int32_t timeZone) const
{
    const auto [open, close] = CalcOpenAndCloseDate(timeZone);
    // Negative once the window has ended, until the next opening has passed.
    return SecondsBetween(LDateTime::TimeZoneNow(timeZone), close);
}

bool ChallengeRotationInfo::IsNeedRotation(int32_t timeZone) const
{
    const auto [open, close] = CalcOpenAndCloseDate(timeZone);
    const DateTime now = LDateTime::TimeZoneNow(timeZone);
    // Both ends count as inside. The record's own id and dates are not consulted, so this stays
    // true all through the window, even after Rotation has run.
    return open <= now && now <= close;
}

bool ChallengeRotationInfo::IsNeedClose(int32_t timeZone) const
{
    // Close stores 0, so a closed record does not ask to be closed again.
    if (CloseDate <= 0)
        return false;
    return LDateTime::DateTotalSec(LDateTime::TimeZoneNow(timeZone)) >= CloseDate;
}

std::string ChallengeRotationInfo::GetNextChallengeId(int32_t timeZone) const
{
    const ChallengeRotationData* row = RotationRow();
    if (!row)
        return "";
    const std::vector<std::string> ids = OstrelLib::LExtenstion::ParseCSV(row->id);
    if (ids.empty())
        return "";
    // Weeks of the player's zone beginning on Monday 00:00 (the pivot is a Saturday).
    const int32_t k = LDateTime::TimeZoneSecInWeeks(timeZone, LDateTime::Now() - 172800);
    // For k = 7, TestIndex 1 and three ids, 8 mod 3 picks the id at index 2. The choice holds for
    // the whole week, and nothing is stored.
    return ids[WrapIndex(k, TestIndex, ids.size())];
}

void ChallengeRotationInfo::Rotation(int32_t timeZone)
{
    const ChallengeRotationData* row = RotationRow();
    if (!row)
        return;
    OpenDay = row->refreshDay;
    CurrChallengeId = GetNextChallengeId(timeZone);
    // An empty id list closes the record instead of leaving old dates beside an empty id.
    if (CurrChallengeId.empty()) {
        Close();
        return;
    }
    // Between windows these are the dates of the window that has just ended, so IsNeedClose is
    // true right after.
    const auto [open, close] = CalcOpenAndCloseDate(timeZone);
    OpenDate = LDateTime::DateTotalSec(open);
    CloseDate = LDateTime::DateTotalSec(close);
}

void ChallengeRotationInfo::NextChallenge(int32_t timeZone)
{
    const ChallengeRotationData* row = RotationRow();
    if (!row)
        return;
    const std::size_t count = OstrelLib::LExtenstion::ParseCSV(row->id).size();
    // WrapIndex divides by the count, hence the guard. With three ids TestIndex runs 0, 1, 2, 0.
    if (count > 0)
        TestIndex = static_cast<int32_t>(WrapIndex(TestIndex, 1, count));
    Rotation(timeZone);
}

void ChallengeRotationInfo::RefreshChallenge(int32_t timeZone)
{
    // Tested here as well as in Rotation, so that TestIndex is not reset when there is no row to
    // rotate with.
    if (!RotationRow())
        return;
    TestIndex = 0;
    Rotation(timeZone);
}

void ChallengeRotationInfo::TimeCheck(int32_t timezone)
{
    const int32_t n = LDateTime::DateTotalSec(LDateTime::TimeZoneNow(timezone));
    // Each date is judged alone and moves by at most one week per call. Inside a running window
    // OpenDate stays and only CloseDate goes back.
    if (OpenDate >= n)
        OpenDate = ClampToInt32(int64_t{OpenDate} - LDateTime::SecondsInWeek);
    if (CloseDate >= n)
        CloseDate = ClampToInt32(int64_t{CloseDate} - LDateTime::SecondsInWeek);
}

void ChallengeRotationInfo::Close()
{
    // OpenDay and TestIndex survive, so a later Rotation keeps the chosen offset.
    CurrChallengeId.clear();
    OpenDate = 0;
    CloseDate = 0;
}

}  // namespace Torka
