#include "Scripts/UI/Shop/PurchaseCardShopPopupUI.h"

#include "Host/UIWidgets.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

PurchaseCardShopPopupUI::PurchaseCardShopPopupUI() = default;

PurchaseCardShopPopupUI::PurchaseCardShopPopupUI(const PurchaseCardShopPopupUI& other) : Cloneable(other) {}

PurchaseCardShopPopupUI::~PurchaseCardShopPopupUI() = default;

void PurchaseCardShopPopupUI::Init(Nimbra::NimbraDatayard* /*parent*/) {}
void PurchaseCardShopPopupUI::RefreshCardData(int32_t /*index*/, const CardShopInfo::Slot& /*slot*/,
                                              Host::Vector3 /*cardMotionPos*/)
{
}
void PurchaseCardShopPopupUI::RefreshBoxData(int32_t /*index*/, const CardShopInfo::Slot& /*slot*/) {}
void PurchaseCardShopPopupUI::Close(bool immediate)
{
    LUILayerBase::Close(immediate);
}
void PurchaseCardShopPopupUI::RewardBoxUIActive(bool /*b*/) {}
void PurchaseCardShopPopupUI::OnPurchaseButton() {}
void PurchaseCardShopPopupUI::ExecutePurchaseCard(bool /*useGem*/) {}
void PurchaseCardShopPopupUI::SendBuyCardShopPacket(bool /*useGem*/) {}
void PurchaseCardShopPopupUI::CalcOverGold(const CardInvenInfo& /*entry*/, const CardData& /*card*/,
                                           int32_t /*amount*/, int32_t& overCardCount, int32_t& overGold)
{
    overCardCount = 0;
    overGold = 0;
}
void PurchaseCardShopPopupUI::OnPurchaseCardSuccess(const S_BuyCardShop& /*reply*/,
                                                    const Purchase& /*purchase*/)
{
}
void PurchaseCardShopPopupUI::OnPurchaseCardError(int32_t /*code*/) {}
void PurchaseCardShopPopupUI::CreateCardObj() {}

}  // namespace Torka
