// Stand-in bodies of the pending-crate strip until RewardBoxListUI.cpp lands: the strip lists nothing and
// its motion ends at once, telling the show it may go (no other crate is listed). Delete this file when
// RewardBoxListUI.cpp defines them.
#include "Scripts/UI/Reward/RewardBoxListUI.h"

namespace Torka {

RewardBoxListUI::RewardBoxListUI() = default;
RewardBoxListUI::RewardBoxListUI(const RewardBoxListUI& other) : Cloneable(other) {}
RewardBoxListUI::~RewardBoxListUI() = default;

void RewardBoxListUI::Init(Nimbra::NimbraDatayard*, std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult)
{
    mRewardBoxTakeResult = std::move(rewardBoxTakeResult);
}

Host::Routine RewardBoxListUI::ShowMotion(std::function<void()> onComplete)
{
    if (onComplete)
        onComplete();
    co_return;
}

}  // namespace Torka
