#include "Scripts/UI/Shop/ShopTorkaPassPanel.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Shop/ShopUI.h"

namespace Torka {

ShopTorkaPassPanel::ShopTorkaPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard)
    : mShopUI(&shopUI), mShopDatayard(shopDatayard)
{
}

ShopTorkaPassPanel::~ShopTorkaPassPanel() = default;

void ShopTorkaPassPanel::Refresh() {}

void ShopTorkaPassPanel::OnShowTorkaPassPopupButton() {}

}  // namespace Torka
