// Reward crates of a faction part: the four victory-crate slots, the free crate on its timer, the medal
// crate with its daily stacks, the result of opening a crate, and the crate cycles the server advances.
// Rules shared by client and server; every time is a game second (LDateTime::Now).
#pragma once

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LTuple.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

// One crate opened or granted. A new result takes a random UniqueId from the calling thread's shared
// generator (never a battle's).
struct RewardBoxTakeResult
{
    uint32_t UniqueId = 0;
    Torka::Faction Faction = Torka::Faction::none;
    bool IsDraft = false;
    bool IsChoice = false;
    int32_t ChoiceCount = 0;
    bool Reopen = false;
    int32_t Gold = 0;
    int32_t Gem = 0;
    int32_t CorpsMedal = 0;
    int32_t TotalCorpsMedal = 0;
    int32_t ChallengeMedal = 0;
    int32_t BoxEventPoint = 0;
    int32_t SkinId = 0;
    int32_t SkinGem = 0;
    std::string Key;
    tsl::ordered_map<std::string, int32_t> Cards;
    tsl::ordered_map<std::string, int32_t> OverGolds;
    int32_t TotalOverGold = 0;
    std::vector<std::string> ForeseenCards;
    std::string PickUpCardIds;

    RewardBoxTakeResult();
    // The same crate: equal UniqueId and Key.
    bool IsSame(const RewardBoxTakeResult& arg) const;
    // "Name|value|Name|value..." over the fields in order, "|" inside texts and keys made ":".
    std::string ToLogString() const;

    OSTREL_RECORD(
        RewardBoxTakeResult,
        (UniqueId)(Faction)(IsDraft)(IsChoice)(ChoiceCount)(Reopen)(Gold)(Gem)(CorpsMedal)(TotalCorpsMedal)(ChallengeMedal)(BoxEventPoint)(SkinId)(SkinGem)(Key)(Cards)(OverGolds)(TotalOverGold)(ForeseenCards)(PickUpCardIds))
};

// The victory-crate slots of a faction; a null slot is empty.
struct RewardBoxInfo
{
    static constexpr int32_t MaxBoxCount = 4;
    struct Box
    {
        bool reduceTimeByEvent = false;
        std::string BoxKey;
        int32_t TimeToOpen = 0;  // <= 0: locked for -TimeToOpen s; > 0: the second the opening completes

        Box() = default;
        // A locked crate of `unlockTime` seconds.
        Box(std::string key, int32_t unlockTime);

        bool IsLocked() const { return TimeToOpen <= 0; }
        bool IsOpening() const;
        bool IsOpenCompleted() const;
        // The unlock duration of a locked crate; else TimeToOpen - now (<= 0 once opened). Saturating.
        int32_t GetRemainTimeForOpen() const;
        // "Opened", "Opening" or "Locked": the texts the lobby binds and compares.
        std::string Status() const;
        // Shortens the crate once by a box-opening-time event: a locked crate to duration x ratio, an
        // opening one to about ratio x what remains; ratio <= 0 or a second call does nothing.
        void ReduceTimeByEvent(float reduceTimeRatio);

        OSTREL_RECORD(Box, (reduceTimeByEvent)(BoxKey)(TimeToOpen))
    };
    // Slots 0..3. A list of another length from the server is read as it is: the queries look only at
    // the slots it has.
    std::vector<std::shared_ptr<Box>> BoxList = std::vector<std::shared_ptr<Box>>(MaxBoxCount);
    int32_t BoxIdleTime = 0;

    bool IsFull() const { return FindEmptyIndex() == -1; }
    // The first empty slot among 0..3 that the list holds, else -1.
    int32_t FindEmptyIndex() const;
    // The first crate in slot order that is opening, or null.
    std::shared_ptr<Box> GetOpeningBox() const;
    bool HaveOpeningBox() const { return GetOpeningBox() != nullptr; }
    // Gems to finish `remainSec` now: ceiling(remainSec / 60 / minutePerGem) in single precision; 0 for
    // remainSec <= 0 or without a positive GemExchangeData.minutePerGem.
    static int32_t GetNeededGemForImmediateOpen(int32_t remainSec);
    // Four empty slots.
    void ClearBoxes();
    int32_t CountOpenCompletedBoxes() const;
    int32_t CountLockedBoxes() const;
    // BoxIdleTime = max(TimeToOpen of the first opening crate or 0, now + 1800).
    void UpdateBoxIdleTime();
    // The locked crate of the shortest duration (the earlier slot on a tie), or null.
    std::shared_ptr<Box> GetShortestLockedBox() const;

    OSTREL_RECORD(RewardBoxInfo, (BoxList)(BoxIdleTime))
};

// The free crate's timer: time accrues from FreeBoxPivotTime, one crate per BasicRewardData cool time,
// at most keepCount of them.
struct FreeBoxInfo
{
    int32_t FreeBoxPivotTime = 0;

    // Time accrues from now.
    FreeBoxInfo();
    // now - FreeBoxPivotTime, clamped to 0 .. cooltimeMin x keepCount x 60.
    int32_t GetElapsedTime() const;
    // Whole cool times elapsed; 0 without a cool time.
    int32_t GetBoxCount() const;
    // The free crate's grade when one is ready (10 s of tolerance), carrying the time beyond one cool
    // time over to the next crate; else null.
    std::optional<std::string> TakeBox();

    OSTREL_RECORD(FreeBoxInfo, (FreeBoxPivotTime))
};

// The medal crate: medals collected and crates that may still be filled, granted day by day at a reset
// hour.
struct MedalBoxInfo
{
    static constexpr int32_t DefaultResetHour = 4;
    int32_t MedalPivotDays = 0;
    int32_t CollectedMedal = 0;
    int32_t ResetHourUtc = 0;
    int32_t StackCount = 0;

    MedalBoxInfo() = default;
    // The reset at 04:00 in the player's zone, stacks granted today, one crate to fill.
    explicit MedalBoxInfo(int32_t timeZone);
    // ResetHourUtc = resetHour mod 24 in 0..23.
    void SetResetHour(int32_t resetHour);
    // (now - ResetHourUtc h) / 86400: days that begin at the reset hour.
    int32_t AdjustedNowInDays() const;
    // Seconds to the next reset, 1..86400.
    int32_t RemainSecToNextOpen() const;
    // Stacks left, or a new day that would grant some.
    bool StackCountAvailable() const;
    // Grants the stacks of the days since MedalPivotDays (more per day with the pass), capped at the
    // keep count or at the crates already begun when that is larger.
    void UpdateStackCount(bool torkaPass);
    // Collects up to the medals the stacks still take and returns them; the rest is lost.
    int32_t AddMedal(int32_t medal, bool torkaPass);
    // The medal crate's grade when a crate is full (one stack and its medals used), else null.
    std::optional<std::string> TakeBox(bool torkaPass);
    // max(0, StackCount x needMedalCount - CollectedMedal).
    int32_t GetAvailableMedalCount() const;
    // Full crates; 0 without needMedalCount.
    int32_t GetBoxCount() const;

    OSTREL_RECORD(MedalBoxInfo, (MedalPivotDays)(CollectedMedal)(ResetHourUtc)(StackCount))
};

// A bonus cycle: (count, crate) pairs; each pair yields its crate on its count-th Advance. On the wire a
// pair is {"Item1": count, "Item2": crate}.
class CycleList : public OstrelLib::LTupleList<int32_t, std::string>
{
public:
    using LTupleList::LTupleList;

    bool IsEmpty() const { return empty(); }
    // Null on an empty list; else counts the first pair down, removing it and returning its crate on its
    // last count.
    std::optional<std::string> Advance();
};

// The position in the victory-crate cycle (TorkaGameData.RewardBoxCycle) and the bonus cycles, kept by
// the server.
struct BoxCycle
{
    int32_t BattleCycle = 0;
    tsl::ordered_map<std::string, CycleList> BonusCycles;
    OSTREL_RECORD(BoxCycle, (BattleCycle)(BonusCycles))
};

}  // namespace Torka

namespace OstrelLib {

// A bonus cycle travels as an array of {"Item1", "Item2"} pairs.
template <> struct LJsonTraits<Torka::CycleList>
{
    struct Pair
    {
        int32_t Item1 = 0;
        std::string Item2;
        OSTREL_RECORD(Pair, (Item1)(Item2))
    };
    static bool IsDefault(const Torka::CycleList& v) { return v.empty(); }
    static void Write(LJsonWriter& w, const Torka::CycleList& v)
    {
        std::vector<Pair> pairs;
        for (const auto& item : v)
            pairs.push_back(Pair{item.Item1, item.Item2});
        LJsonTraits<std::vector<Pair>>::Write(w, pairs);
    }
    static void Read(const boost::json::value& v, Torka::CycleList& out, LJsonReader& r)
    {
        std::vector<Pair> pairs;
        LJsonTraits<std::vector<Pair>>::Read(v, pairs, r);
        out.clear();
        for (auto& pair : pairs)
            out.Add(pair.Item1, std::move(pair.Item2));
    }
};

}  // namespace OstrelLib
