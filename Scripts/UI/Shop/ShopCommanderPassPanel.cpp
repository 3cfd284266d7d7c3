#include "Scripts/UI/Shop/ShopCommanderPassPanel.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Shop/ShopUI.h"

namespace Torka {

ShopCommanderPassPanel::ShopCommanderPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard)
    : mShopUI(&shopUI), mShopDatayard(shopDatayard)
{
}

ShopCommanderPassPanel::~ShopCommanderPassPanel() = default;

void ShopCommanderPassPanel::Refresh() {}

void ShopCommanderPassPanel::OnShowCommanderPassPopupButton() {}

}  // namespace Torka
