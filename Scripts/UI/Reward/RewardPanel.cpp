#include "Scripts/UI/Reward/RewardPanel.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

FreeBoxPanel::FreeBoxPanel(RewardPanel& panel, Nimbra::NimbraDatayard* datayard)
    : mRewardPanel(&panel), mDatayard(datayard)
{
}

void FreeBoxPanel::Refresh() {}
void FreeBoxPanel::OnClickFreeReward() {}
void FreeBoxPanel::SendPacket(Faction /*faction*/) {}

MedalBoxPanel::MedalBoxPanel(RewardPanel& panel, Nimbra::NimbraDatayard* datayard)
    : mRewardPanel(&panel), mDatayard(datayard)
{
}

void MedalBoxPanel::SetMedalValue(int32_t /*medalValue*/) {}
void MedalBoxPanel::RefreshRemainTime() {}
void MedalBoxPanel::OnClickMedalReward() {}
void MedalBoxPanel::SendPacket(Faction /*faction*/) {}

RewardPanel::~RewardPanel() = default;

void RewardPanel::Init(LobbyUI* lobby)
{
    mLobby = lobby;
}

void RewardPanel::OnAccountUpdated() {}
void RewardPanel::RefreshBoxList(bool /*isCheckEvent*/) {}
void RewardPanel::OverrideRewardInfo(std::shared_ptr<Account> /*account*/) {}
void RewardPanel::OnHeartBeat(int32_t /*beat*/) {}
void RewardPanel::OnClickVictoryRewardButton(int32_t /*index*/) {}
void RewardPanel::TakeVictoryReward(int32_t /*index*/, bool /*useGem*/, ResultCallback /*onResult*/,
                                    ResultCallback /*closeAction*/)
{
}
void RewardPanel::TakeVictoryRewardUseKey(int32_t /*index*/, ResultCallback /*onResult*/) {}
void RewardPanel::ShowRewardBoxTooltip(const std::string& /*boxKey*/) {}
void RewardPanel::ShowDecreaseBoxUnlockTime(int32_t /*boxIndex*/) {}
void RewardPanel::OnTakeRewardSuccess(const S_TakeReward& /*response*/, const std::any& /*userData*/) {}
void RewardPanel::OnTakeRewardError(int32_t /*code*/, const std::any& /*userData*/) {}
void RewardPanel::ConfirmRewardBox(std::shared_ptr<RewardBoxTakeResult> /*takeResult*/) {}
void RewardPanel::CheckLastRewardBox() {}

Nimbra::NimbraDatayard* RewardPanel::ItemDatayard(int32_t index) const
{
    return index >= 0 && index < kSlotCount ? mItemDatayard[static_cast<std::size_t>(index)].Get() : nullptr;
}

void RewardPanel::OnDestroy() {}
void RewardPanel::ReduceTimeByEvent() {}
void RewardPanel::UpdateRewardBoxData(const AccountFaction& /*factionData*/, int32_t /*index*/) {}
void RewardPanel::Unsubscribe() {}

}  // namespace Torka
