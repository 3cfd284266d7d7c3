#include "Scripts/UI/Reward/RewardBox_PopupUI.h"

#include "Scripts/Share/GameDataEconomy.h"

namespace Torka {

RewardBox_PopupUI::RewardBox_PopupUI() = default;

RewardBox_PopupUI::RewardBox_PopupUI(const RewardBox_PopupUI& other) : Cloneable(other) {}

RewardBox_PopupUI::~RewardBox_PopupUI() = default;

void RewardBox_PopupUI::Init(RewardPanel*, Nimbra::NimbraDatayard*, Faction faction,
                             std::shared_ptr<RewardBoxInfo::Box> box, int32_t index)
{
    mFaction = faction;
    mBox = std::move(box);
    mBoxIndex = index;
}

void RewardBox_PopupUI::Close(bool immediate)
{
    LUILayerBase::Close(immediate);
}

void RewardBox_PopupUI::RewardBoxUIActive(bool) {}

int32_t RewardBox_PopupUI::GetFixCardCountInUI(const RewardBoxData&, CardRarity)
{
    return 0;
}

void RewardBox_PopupUI::OpenRewardClick() {}
void RewardBox_PopupUI::TakeImmediatelyReward() {}
void RewardBox_PopupUI::CommanderKeyButtonReward() {}
void RewardBox_PopupUI::ShowAdsButton() {}

}  // namespace Torka
