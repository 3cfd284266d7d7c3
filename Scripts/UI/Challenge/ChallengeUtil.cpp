#include "Scripts/UI/Challenge/ChallengeUtil.h"

#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"

#include <cstdint>

namespace Torka {

std::shared_ptr<const RewardBoxData> ChallengeUtil::GetBoxData(ArenaType arenaType, const std::string& boxId)
{
    if (boxId.empty())
        return nullptr;
    return DataUtil::GetRewardBoxDataOrNull(boxId, arenaType);
}

void ChallengeUtil::PlayAniQueue(Host::ClipPlayer* /*ani*/, const std::string& /*aniName*/,
                                 std::function<void()> /*onFinished*/)
{
}

std::string ChallengeUtil::GetChallengeModeTitle(ChallengeMode /*mode*/)
{
    return {};
}

int32_t ChallengeUtil::MinEnterCost()
{
    return INT32_MAX;
}

}  // namespace Torka
