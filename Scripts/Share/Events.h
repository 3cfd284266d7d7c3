// Time-limited events joined by the whole account (the token-collect and lend-lease epic events) and the
// box events of a faction part, which collect points from crates and pay rewards by steps. Rules shared
// by client and server; the per-faction event list (EventInfo) is in AccountModel.h.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardBox.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

struct Account;

// The token-collect event of the account: tokens held up to a cap, tokens ever collected, rewards claimed
// in order, purchases per token-shop row.
struct WinterTokenEvent
{
    int32_t Token = 0;
    int32_t CollectedToken = 0;
    std::vector<bool> ClaimedCollectRewards;  // one per WinterTokenRewardData row
    std::vector<int32_t> ShopBuyCount;        // one per WinterTokenShopData row

    // No tokens, a flag per reward row and a counter per shop row.
    static std::shared_ptr<WinterTokenEvent> New();
    // Refused at the cap; else Token and CollectedToken grow by the value and Token is capped.
    bool AddToken(int32_t value);
    bool UseToken(int32_t value);
    // Rewards 0 .. index - 1 are all claimed (true below 1).
    bool IsPrevRewardsClaimed(int32_t index) const;
    // The last 1-based reward row whose takeTokenCount the collected tokens reach, 0 for none.
    int32_t GetCurrentStep() const;

    OSTREL_RECORD(WinterTokenEvent, (Token)(CollectedToken)(ClaimedCollectRewards)(ShopBuyCount))
};

struct CollectEvent
{
    std::shared_ptr<Torka::WinterTokenEvent> WinterTokenEvent;

    static std::shared_ptr<CollectEvent> New() { return std::make_shared<CollectEvent>(); }
    bool IsEventOn() const { return WinterTokenEvent != nullptr; }
    void Reset() { WinterTokenEvent = nullptr; }
    bool AddToken(int32_t value, CollectTokenType type);
    int32_t GetToken(CollectTokenType type) const;
    // WinterToken while one of the account's events is a winterToken event, else None.
    static CollectTokenType GetTokenTypeInProgress(const Account& account);

    OSTREL_RECORD(CollectEvent, (WinterTokenEvent))
};

struct LendLeaseEpicEvent
{
    int32_t LastUpdatedTime = 0;

    static std::shared_ptr<LendLeaseEpicEvent> New() { return std::make_shared<LendLeaseEpicEvent>(); }
    // LastUpdatedTime = the game time now.
    void Update();

    OSTREL_RECORD(LendLeaseEpicEvent, (LastUpdatedTime))
};

// One box event of a faction: points collected and the highest reward step claimed (steps go 1, 2, ...).
struct BoxEventItem
{
    std::string Id;  // BoxEventCommonData.eventId
    int32_t EventPoints = 0;
    int32_t ClaimedRewardStep = 0;

    BoxEventItem() = default;
    explicit BoxEventItem(std::string id) : Id(std::move(id)) {}

    // 00:00 UTC of startDate <= now <= 00:00 UTC of endDate (rewardEndDate when extended); false without
    // the event's row.
    static bool IsEventOnProgress(const std::string& eventId, bool extendToRewardEnd);
    bool IsOnProgress(bool extendToRewardEnd) const { return IsEventOnProgress(Id, extendToRewardEnd); }
    int32_t GetEventMaxRewardStep() const;
    int32_t GetMaxRewardStepForCurrentPoint() const;
    bool HasClaimableRewards() const { return ClaimedRewardStep < GetMaxRewardStepForCurrentPoint(); }
    // The next step only, with a reward row for the arena whose points are reached.
    bool CanClaimReward(int32_t step, ArenaType arena) const;

    OSTREL_RECORD(BoxEventItem, (Id)(EventPoints)(ClaimedRewardStep))
};

struct BoxEventInfo
{
    tsl::ordered_map<std::string, BoxEventItem> BoxEvents;

    bool IsEventOn() const { return GetValidItemOrNull() != nullptr; }
    // The first item, in map order, not fully claimed and in progress, or in its reward extension with a
    // reached step unclaimed; else null.
    const BoxEventItem* GetValidItemOrNull() const;
    bool CanClaimReward(const std::string& eventId, int32_t step, ArenaType arena) const;
    // The server's clean-up: an item past its event whose rewards are all claimed or whose reward time
    // has ended.
    static bool IsRemoveTargetItem(const BoxEventItem& item);

    OSTREL_RECORD(BoxEventInfo, (BoxEvents))
};

// The rewards of one claimed box-event step.
struct BoxEventRewardResult
{
    int32_t Key = 0;
    int32_t Gem = 0;
    int32_t Gold = 0;
    std::shared_ptr<RewardBoxTakeResult> Box;
    OSTREL_RECORD(BoxEventRewardResult, (Key)(Gem)(Gold)(Box))
};

}  // namespace Torka
