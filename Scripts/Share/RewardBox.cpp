/*
 * Works out the state of reward crates from stored times and counters and the current game second;
 * no timer runs here. A victory crate keeps its state in the sign of TimeToOpen, the free crate is
 * measured from a pivot time, and the medal crate from a pivot day with its stacks and medals. The
 * tables are looked up in the loaded game data on each call, and the helpers give null or 0 while
 * they are missing. Time and counter sums are made in 64 bits and clamped back to int32.
 */
#include "Scripts/Share/RewardBox.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace Torka {

namespace {

using OstrelLib::LDateTime;

// a mod b in 0..b-1 for b > 0.
int64_t PositiveMod(int64_t a, int64_t b)
{
    // In C++ % takes the sign of a, so -5 % 24 is -5; adding b and reducing again gives 19.
    return ((a % b) + b) % b;
}

std::string ReplaceBars(const std::string& text)
{
    std::string out = text;
    std::replace(out.begin(), out.end(), '|', ':');
    return out;
}

const GemExchangeData* GemExchange()
{
    const auto& data = GetGameData();
    return data ? data->GemExchangeData.get() : nullptr;
}

const BasicRewardData* BasicReward()
{
    const auto& data = GetGameData();
    return data ? data->BasicRewardData.get() : nullptr;
}

const MedalRewardData* MedalReward()
{
    const auto& data = GetGameData();
    return data ? data->MedalRewardData.get() : nullptr;
}

int32_t NeedMedalCount()
{
    const MedalRewardData* row = MedalReward();
    return row ? row->needMedalCount : 0;
}

}  // namespace

// ---- RewardBoxTakeResult

RewardBoxTakeResult::RewardBoxTakeResult() : UniqueId(OstrelLib::LRandom::RandUInt()) {}

bool RewardBoxTakeResult::IsSame(const RewardBoxTakeResult& arg) const
{
    return UniqueId == arg.UniqueId && Key == arg.Key;
}

std::string RewardBoxTakeResult::ToLogString() const
{
    std::string text;
    // Each field adds a bar, its name, a bar and its value, so an empty list still leaves an empty
    // value and the pairs stay aligned.
    OstrelLib::LRecord<RewardBoxTakeResult>::ForEachMember([&](auto member) {
        using M = typename decltype(member)::Type;
        const M& value = member.Get(*this);
        text += '|';
        text += member.name;
        if constexpr (std::is_same_v<M, std::vector<std::string>>) {
            text += '|';
            for (std::size_t i = 0; i < value.size(); ++i)
                text += (i ? "," : "") + value[i];
        } else if constexpr (std::is_same_v<M, tsl::ordered_map<std::string, int32_t>>) {
            // The map is flattened: keys a and b with counts 3 and 1 give a,3,b,1.
            text += '|';
            bool first = true;
            for (const auto& [key, count] : value) {
                if (!first)
                    text += ',';
                text += ReplaceBars(key);
                text += ',';
                text += std::to_string(count);
                first = false;
            }
        } else if constexpr (std::is_same_v<M, std::string>) {
            text += '|' + ReplaceBars(value);
        } else if constexpr (std::is_same_v<M, bool>) {
            // bool needs its own branch, since std::to_string in the last one would print 1 or 0.
            text += value ? "|True" : "|False";
        } else if constexpr (std::is_enum_v<M>) {
            text += '|' + OstrelLib::LEnum<M>::ToString(value);
        } else {
            text += '|' + std::to_string(value);
        }
    });
    // Drops the bar written before the first name.
    return text.substr(1);
}

// ---- RewardBoxInfo::Box

RewardBoxInfo::Box::Box(std::string key, int32_t unlockTime)
    : BoxKey(std::move(key)), TimeToOpen(ClampToInt32(-static_cast<int64_t>(unlockTime)))
{
}

bool RewardBoxInfo::Box::IsOpening() const
{
    // At the exact second TimeToOpen the crate counts as completed and no longer as opening.
    return TimeToOpen > 0 && LDateTime::Now() < TimeToOpen;
}

bool RewardBoxInfo::Box::IsOpenCompleted() const
{
    return TimeToOpen > 0 && LDateTime::Now() >= TimeToOpen;
}

int32_t RewardBoxInfo::Box::GetRemainTimeForOpen() const
{
    // A crate locked for 3600 s holds -3600 and gives 3600 without reading the clock. Widening
    // before the minus keeps the lowest int32 from overflowing.
    if (IsLocked())
        return ClampToInt32(-static_cast<int64_t>(TimeToOpen));
    return ClampToInt32(static_cast<int64_t>(TimeToOpen) - LDateTime::Now());
}

std::string RewardBoxInfo::Box::Status() const
{
    if (IsOpenCompleted())
        return "Opened";
    if (IsOpening())
        return "Opening";
    return "Locked";
}

void RewardBoxInfo::Box::ReduceTimeByEvent(float reduceTimeRatio)
{
    if (reduceTimeRatio <= 0 || reduceTimeByEvent)
        return;
    if (IsLocked()) {
        // The value stays zero or negative, so the crate stays locked: -3600 at ratio 0.5 becomes
        // -1800.
        TimeToOpen = OstrelLib::LMath::Truncate(static_cast<float>(TimeToOpen) * reduceTimeRatio);
    } else if (IsOpening()) {
        // Only the remaining time goes through float, whose 24-bit precision may be too small for
        // an absolute game second. With 1000 s left and ratio 0.75 the cut is 250 s; a ratio above
        // 1 cuts nothing.
        const float remain = static_cast<float>(GetRemainTimeForOpen());
        const float cut = (1.0f - std::clamp(reduceTimeRatio, 0.0f, 1.0f)) * remain;
        TimeToOpen = ClampToInt32(static_cast<int64_t>(TimeToOpen) - OstrelLib::LMath::Truncate(cut));
    }
    // A completed crate gets the flag too, though its time is left alone.
    reduceTimeByEvent = true;
}

// ---- RewardBoxInfo

int32_t RewardBoxInfo::FindEmptyIndex() const
{
    // A list without slots gives -1, so IsFull is then true; slots past the fourth are not
    // offered.
    const std::size_t slots = std::min<std::size_t>(BoxList.size(), MaxBoxCount);
    for (std::size_t i = 0; i < slots; ++i)
        if (!BoxList[i])
            return static_cast<int32_t>(i);
    return -1;
}

std::shared_ptr<RewardBoxInfo::Box> RewardBoxInfo::GetOpeningBox() const
{
    for (const auto& box : BoxList)
        if (box && box->IsOpening())
            return box;
    return nullptr;
}

int32_t RewardBoxInfo::GetNeededGemForImmediateOpen(int32_t remainSec)
{
    const GemExchangeData* row = GemExchange();
    if (remainSec <= 0 || !row || row->minutePerGem <= 0)
        return 0;
    // A started unit is paid in full: with minutePerGem 10, 3600 s cost 6 gems and 3601 s cost 7.
    return OstrelLib::LMath::Ceiling(static_cast<float>(remainSec) / 60.0f /
                                     static_cast<float>(row->minutePerGem));
}

void RewardBoxInfo::ClearBoxes()
{
    BoxList.assign(MaxBoxCount, nullptr);
}

int32_t RewardBoxInfo::CountOpenCompletedBoxes() const
{
    return static_cast<int32_t>(std::count_if(BoxList.begin(), BoxList.end(),
                                              [](const auto& box) { return box && box->IsOpenCompleted(); }));
}

int32_t RewardBoxInfo::CountLockedBoxes() const
{
    return static_cast<int32_t>(std::count_if(BoxList.begin(), BoxList.end(),
                                              [](const auto& box) { return box && box->IsLocked(); }));
}

void RewardBoxInfo::UpdateBoxIdleTime()
{
    const auto opening = GetOpeningBox();
    // A completed crate does not count here. An opening crate with an hour left gives now + 3600,
    // one with ten minutes left now + 1800.
    const int32_t t = opening ? opening->TimeToOpen : 0;
    BoxIdleTime = std::max(t, ClampToInt32(static_cast<int64_t>(LDateTime::Now()) + 1800));
}

std::shared_ptr<RewardBoxInfo::Box> RewardBoxInfo::GetShortestLockedBox() const
{
    std::shared_ptr<Box> best;
    for (const auto& box : BoxList)
        if (box && box->IsLocked() && (!best || box->GetRemainTimeForOpen() < best->GetRemainTimeForOpen()))
            best = box;
    return best;
}

// ---- FreeBoxInfo

FreeBoxInfo::FreeBoxInfo() : FreeBoxPivotTime(LDateTime::Now()) {}

int32_t FreeBoxInfo::GetElapsedTime() const
{
    const BasicRewardData* row = BasicReward();
    // With cooltimeMin 240 and keepCount 2 the limit is 28800 s, and time beyond it is not
    // counted. A pivot in the future gives 0.
    const int64_t limit = row ? std::max<int64_t>(0, int64_t{row->cooltimeMin} * row->keepCount * 60) : 0;
    return ClampToInt32(
        std::clamp<int64_t>(static_cast<int64_t>(LDateTime::Now()) - FreeBoxPivotTime, 0, limit));
}

int32_t FreeBoxInfo::GetBoxCount() const
{
    const BasicRewardData* row = BasicReward();
    const int64_t cool = row ? int64_t{row->cooltimeMin} * 60 : 0;
    // The test on cool prevents a division by zero.
    return cool <= 0 ? 0 : static_cast<int32_t>(GetElapsedTime() / cool);
}

std::optional<std::string> FreeBoxInfo::TakeBox()
{
    const BasicRewardData* row = BasicReward();
    if (!row)
        return std::nullopt;
    const int64_t e = GetElapsedTime();
    const int64_t c = int64_t{row->cooltimeMin} * 60;
    if (e + 10 < c)
        return std::nullopt;
    // With 20000 s elapsed and a cool time of 14400 s, 5600 s carry over, plus one second. Within
    // the 10 s tolerance e - c is negative and nothing carries over. Since e is capped, time
    // beyond the cap is lost here.
    FreeBoxPivotTime = ClampToInt32(static_cast<int64_t>(LDateTime::Now()) - std::max<int64_t>(0, e - c) - 1);
    return row->boxGrade;
}

// ---- MedalBoxInfo

MedalBoxInfo::MedalBoxInfo(int32_t timeZone)
    : ResetHourUtc(static_cast<int32_t>(PositiveMod(int64_t{DefaultResetHour} - timeZone, 24))), StackCount(1)
{
    // ResetHourUtc must be set before this, because AdjustedNowInDays reads it. A timeZone of 9
    // gives 4 - 9 = -5, which becomes hour 19.
    MedalPivotDays = AdjustedNowInDays();
}

void MedalBoxInfo::SetResetHour(int32_t resetHour)
{
    ResetHourUtc = static_cast<int32_t>(PositiveMod(resetHour, 24));
}

int32_t MedalBoxInfo::AdjustedNowInDays() const
{
    return ClampToInt32((static_cast<int64_t>(LDateTime::Now()) - int64_t{ResetHourUtc} * 3600) / 86400);
}

int32_t MedalBoxInfo::RemainSecToNextOpen() const
{
    // At the reset second itself since is 0, so the answer is a full 86400.
    const int64_t since = (static_cast<int64_t>(LDateTime::Now()) - int64_t{ResetHourUtc} * 3600) % 86400;
    return static_cast<int32_t>(std::max<int64_t>(0, 86400 - since));
}

bool MedalBoxInfo::StackCountAvailable() const
{
    return StackCount > 0 || AdjustedNowInDays() > MedalPivotDays;
}

void MedalBoxInfo::UpdateStackCount(bool torkaPass)
{
    const int32_t today = AdjustedNowInDays();
    const int64_t days = int64_t{today} - MedalPivotDays;
    // On the same day, or with the clock behind the pivot, nothing changes, so further calls in a
    // day grant no more.
    if (days <= 0)
        return;
    MedalPivotDays = today;
    int64_t perDay = 1;
    int64_t keep = 0;
    const auto& data = GetGameData();
    if (torkaPass) {
        const TorkaPassData* pass = data ? data->TorkaPassData.get() : nullptr;
        perDay = pass ? pass->medalBoxStack : 0;
        keep = pass ? pass->medalBoxKeepCount : 0;
    } else {
        const MedalRewardData* row = MedalReward();
        keep = row ? row->keepCount : 0;
    }
    const int64_t need = NeedMedalCount();
    // Rounds up so that a partly filled crate counts: 25 medals at 10 per crate are 3 begun
    // crates, and the cap cannot fall below them. With StackCount 1, three days at 1 a day and
    // keep 2, stacks is 4 and is cut to 3.
    const int64_t begun = need <= 0 ? 0 : (int64_t{CollectedMedal} + need - 1) / need;
    const int64_t stacks = int64_t{StackCount} + days * perDay;
    StackCount = ClampToInt32(std::clamp<int64_t>(stacks, 0, std::max<int64_t>(0, std::max(keep, begun))));
}

int32_t MedalBoxInfo::AddMedal(int32_t medal, bool torkaPass)
{
    // Stacks come first because they decide the room: 2 stacks of 10 with 15 medals collected take
    // 5 more, so a medal of 8 returns 5. A negative medal counts as 0.
    UpdateStackCount(torkaPass);
    const int32_t m = std::clamp(medal, 0, std::max(0, GetAvailableMedalCount()));
    CollectedMedal = ClampToInt32(int64_t{CollectedMedal} + m);
    return m;
}

std::optional<std::string> MedalBoxInfo::TakeBox(bool torkaPass)
{
    UpdateStackCount(torkaPass);
    const MedalRewardData* row = MedalReward();
    if (!row || CollectedMedal < row->needMedalCount)
        return std::nullopt;
    // Stacks and medals go down together, which leaves the room for new medals unchanged: 3 stacks
    // with 25 medals at 10 each take 5 more, and so do 2 stacks with 15.
    StackCount = std::max(0, StackCount - 1);
    CollectedMedal = ClampToInt32(int64_t{CollectedMedal} - row->needMedalCount);
    return row->boxGrade;
}

int32_t MedalBoxInfo::GetAvailableMedalCount() const
{
    return ClampToInt32(std::max<int64_t>(0, int64_t{StackCount} * NeedMedalCount() - CollectedMedal));
}

int32_t MedalBoxInfo::GetBoxCount() const
{
    const int32_t need = NeedMedalCount();
    return need <= 0 ? 0 : CollectedMedal / need;
}

// ---- CycleList

std::optional<std::string> CycleList::Advance()
{
    if (empty())
        return std::nullopt;
    auto& first = front();
    // A pair of count 3 gives null twice and its crate on the third call; a count of 0 or less
    // pays out at once.
    if (first.Item1 <= 1) {
        // The text is moved out before erase, after which first must not be used.
        std::string box = std::move(first.Item2);
        erase(begin());
        return box;
    }
    --first.Item1;
    return std::nullopt;
}

}  // namespace Torka
