#include "Scripts/UI/Challenge/ChallengeUtil.h"

#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"

namespace Torka {

std::shared_ptr<const RewardBoxData> ChallengeUtil::GetBoxData(ArenaType arenaType, const std::string& boxId)
{
    if (boxId.empty())
        return nullptr;
    return DataUtil::GetRewardBoxDataOrNull(boxId, arenaType);
}

}  // namespace Torka
