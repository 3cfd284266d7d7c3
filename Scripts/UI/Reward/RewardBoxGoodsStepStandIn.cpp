// Stand-in bodies of the show's goods step until the goods layer lands: the step shows nothing. Delete
// this file when RewardBox_GoodsUI.cpp defines them.
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"

namespace Torka {

Host::Routine RewardBoxEnvironment::ShowGoodsMotion(EGoodsType, int32_t, int32_t)
{
    ResetSkip();
    co_return;
}

Host::Routine RewardBoxEnvironment::RefreshGoods(RewardBox_GoodsUI*, std::function<void()> onFinished,
                                                 EGoodsType, int32_t, int32_t)
{
    if (onFinished)
        onFinished();
    co_return;
}

}  // namespace Torka
