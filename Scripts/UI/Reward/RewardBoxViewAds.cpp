#include "Scripts/UI/Reward/RewardBoxViewAds.h"

namespace Torka {

void RewardBoxViewAds::SetPending(Faction, int32_t) {}

bool RewardBoxViewAds::HavePendingAds()
{
    return false;
}

void RewardBoxViewAds::ProcessPendingAds(std::function<void(bool)>) {}

Faction RewardBoxViewAds::PendingFaction()
{
    return Faction::none;
}

int32_t RewardBoxViewAds::PendingBoxIndex()
{
    return -1;
}

const std::string& RewardBoxViewAds::PendingAccountId()
{
    static const std::string none;
    return none;
}

void RewardBoxViewAds::Clear() {}

}  // namespace Torka
