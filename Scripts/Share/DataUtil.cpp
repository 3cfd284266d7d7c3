/*
 * Answers questions about crates, special deals and gold shortages from the rows passed in or from
 * the current game data. The crate lookups and the gem price ask GetGameData() on each call and
 * yield null or 0 when no data is loaded. The deal times depend on the clock, so two calls for the
 * same slot can differ.
 */
#include "Scripts/Share/DataUtil.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/TorkaGameData.h"

#include <cmath>

namespace Torka::DataUtil {

int32_t GetMaxFixCardRewardCountOnRarity(const RewardBoxData& rewardBoxData, CardRarity rarity,
                                         const FixCardSetData* fixData)
{
    const int32_t held = fixData ? fixData->count.GetCount(rarity) : 0;
    // A row whose fixCount is too short reads as 0 for the absent rarities, which leaves minus the
    // held count.
    const auto fixAt = [&](std::size_t i) {
        return i < rewardBoxData.fixCount.size() ? rewardBoxData.fixCount[i] : 0;
    };
    switch (rarity) {
    case CardRarity::common: {
        // With 20 cards in total, fixCount {4, 2, 1} and 3 commons held: 20 - 3 - 4 - 2 - 1 = 10.
        int32_t count = rewardBoxData.totalCardCount - held;
        for (const int32_t fixed : rewardBoxData.fixCount)
            count -= fixed;
        return count;
    }
    case CardRarity::rare:
        return fixAt(0) - held;
    case CardRarity::elite:
        return fixAt(1) - held;
    case CardRarity::epic:
        return fixAt(2) - held;
    default:
        return 0;
    }
}

std::shared_ptr<RewardBoxData> GetRewardBoxDataOrNull(std::string_view boxId, ArenaType arenaNum)
{
    return GetRewardBoxDataByKey(RewardBoxData::Key(arenaNum, boxId));
}

std::shared_ptr<RewardBoxData> GetRewardBoxDataByKey(std::string_view boxKey)
{
    const auto& data = GetGameData();
    if (!data || boxKey.empty())
        return nullptr;
    const auto found = data->RewardBoxList.find(std::string(boxKey));
    return found == data->RewardBoxList.end() ? nullptr : found->second;
}

int32_t GetSpecialDealElapsedSec(const SpecialDealData& specialDealData, const SpecialDealInfo& dealInfo)
{
    const int32_t now = OstrelLib::LDateTime::Now();
    if (specialDealData.condition == SpecialDealCondition::newAccount)
        return now - OstrelLib::LDateTime::DateNumToSec(
                         OstrelLib::LExtenstion::ToIntSafe(specialDealData.conditionValue), 0);
    return now - dealInfo.DisplayStartTime;
}

int32_t NeedGem(int32_t missingGold)
{
    if (missingGold <= 0)
        return 0;
    const auto& data = GetGameData();
    const int32_t goldPerGem = data && data->GemExchangeData ? data->GemExchangeData->goldPerGem : 0;
    if (goldPerGem <= 0)
        return 0;
    // 250 missing gold at 100 per gem is 2.5, so 3 gems. Above 16,777,216 a float no longer holds
    // every integer, so integer arithmetic could give another price there.
    return static_cast<int32_t>(std::ceil(static_cast<float>(missingGold) / static_cast<float>(goldPerGem)));
}

int64_t GetSpecialDealRemainSec(const SpecialDealData& specialDealData, const SpecialDealInfo& dealInfo)
{
    // Widened before the multiplication: 600,000 hours are 2,160,000,000 seconds, more than 32
    // bits hold.
    return int64_t{specialDealData.duration} * OstrelLib::LDateTime::SecondsInHour -
           GetSpecialDealElapsedSec(specialDealData, dealInfo);
}

}  // namespace Torka::DataUtil
