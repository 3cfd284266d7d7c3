// Stand-in bodies of the show's skin step until the skin layer lands: the step shows nothing. Delete this
// file when RewardBox_SkinUI.cpp defines them.
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"

namespace Torka {

Host::Routine RewardBoxEnvironment::ShowSkinMotion()
{
    co_return;
}

Host::Routine RewardBoxEnvironment::SkinPreviewDown()
{
    ResetSkip();
    co_return;
}

}  // namespace Torka
