#include "Scripts/UI/Shop/ShopCardPanel.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

ShopCardPanel::ShopCardPanel() : mSelf(std::make_shared<ShopCardPanel*>(this)) {}

ShopCardPanel::~ShopCardPanel() = default;

void ShopCardPanel::Init(ShopUI* /*shopUI*/, Nimbra::NimbraDatayard* /*datayard*/) {}
void ShopCardPanel::OnAccountUpdated() {}
void ShopCardPanel::OnTabEnter() {}
void ShopCardPanel::OnHeartBeat() {}
void ShopCardPanel::SetSlotOpenArena() {}
void ShopCardPanel::RefreshCardList(ReasonRefresh /*reason*/) {}
void ShopCardPanel::CheckRefreshMotion(ReasonRefresh /*reason*/) {}
void ShopCardPanel::CheckCardRefresh() {}
void ShopCardPanel::UpdateRefreshTime() {}
void ShopCardPanel::UpdateRefreshAd() {}
void ShopCardPanel::OnCardSelected(const std::string& /*arg*/) {}
void ShopCardPanel::OnViewAdsPopupButton() {}
void ShopCardPanel::PurchaseCardShop(int32_t /*index*/, const CardShopInfo::Slot& /*slot*/) {}
void ShopCardPanel::SendBuyCardShopPacket(int32_t /*index*/, const CardShopInfo::Slot& /*slot*/) {}
void ShopCardPanel::SendRefreshPacketByDaily() {}
void ShopCardPanel::SendRefreshPacketByButton() {}
void ShopCardPanel::SendViewAdsPacket() {}
Host::Routine ShopCardPanel::FreeSundayCardMotion(CardShopInfo::Slot /*slot*/, Host::Vector3 /*pos*/,
                                                  Host::Ref<Nimbra::NimbraDatayard> /*slotDatayard*/)
{
    co_return;
}
void ShopCardPanel::ResetMotionDateNum()
{
    mMotionDateNum = {};
}
Nimbra::NimbraDatayard* ShopCardPanel::SlotDatayard(int32_t index) const
{
    return index >= 0 && index < MaxSlotCount ? mSlotDatayard[static_cast<size_t>(index)].Get() : nullptr;
}

}  // namespace Torka
