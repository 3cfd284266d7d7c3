// Queries over the game-data tables shared by the lobby and the account model.
#pragma once

#include "Scripts/Share/GameDataTables.h"

#include <memory>
#include <string_view>

namespace Torka {
struct RewardBoxData;
struct FixCardSetData;
struct SpecialDealData;
struct SpecialDealInfo;
}  // namespace Torka

namespace Torka::DataUtil {

// goldRush, gemRush and aceRush: the events that hand out goods for destroyed buildings.
constexpr bool IsRushEvent(EventModeType type)
{
    return type == EventModeType::goldRush || type == EventModeType::gemRush ||
           type == EventModeType::aceRush;
}
// torkaPass, commanderPass, winterToken and lendLeaseEpic: events of the whole account, not of a faction.
constexpr bool IsAccountEvent(EventModeType type)
{
    return type == EventModeType::torkaPass || type == EventModeType::commanderPass ||
           type == EventModeType::winterToken || type == EventModeType::lendLeaseEpic;
}
constexpr bool IsCollectTokenEvent(EventModeType type)
{
    return type == EventModeType::winterToken;
}

// The cards of `rarity` a box can still give beyond its fixed set (may be negative): common the total less
// the set's count and every fixed count; rare, elite, epic their fixed count (fixCount[0..2]) less the
// set's count; 0 for any other rarity.
int32_t GetMaxFixCardRewardCountOnRarity(const RewardBoxData& rewardBoxData, CardRarity rarity,
                                         const FixCardSetData* fixData);
// RewardBoxList[RewardBoxData::Key(arenaNum, boxId)], or none.
std::shared_ptr<RewardBoxData> GetRewardBoxDataOrNull(std::string_view boxId, ArenaType arenaNum);
// RewardBoxList[boxKey], or none (also for an empty key).
std::shared_ptr<RewardBoxData> GetRewardBoxDataByKey(std::string_view boxKey);
// Seconds since the deal began: for newAccount deals from 00:00 UTC of the date in conditionValue,
// otherwise from the slot's DisplayStartTime.
int32_t GetSpecialDealElapsedSec(const SpecialDealData& specialDealData, const SpecialDealInfo& dealInfo);

// The gems that buy the missing gold, the one rule of every gold shortage (client popups and server
// alike): ceil(missing / GemExchangeData.goldPerGem) with the quotient in single precision; 0 for
// missing <= 0, and 0 without a positive goldPerGem (no exchange rate: nothing can be bought).
int32_t NeedGem(int32_t missingGold);

// Seconds left of the deal shown in a slot: duration hours less GetSpecialDealElapsedSec, worked in 64
// bits so that no duration or start wraps; 0 or less once its time is up. The shop's panel asks for the
// next deal then, and the server never answers with such a deal.
int64_t GetSpecialDealRemainSec(const SpecialDealData& specialDealData, const SpecialDealInfo& dealInfo);

}  // namespace Torka::DataUtil
