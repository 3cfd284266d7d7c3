#include "Scripts/UI/Shop/ShopTorkaPassPanel.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Shop/ShopUI.h"
#include "Scripts/UI/Shop/TorkaPassPopupUI.h"

namespace Torka {

ShopTorkaPassPanel::ShopTorkaPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard)
    : mShopUI(&shopUI), mShopDatayard(shopDatayard), mSelf(std::make_shared<ShopTorkaPassPanel*>(this))
{
    mDatayard = shopDatayard != nullptr ? shopDatayard->FindDatayard(NodeName) : nullptr;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        std::weak_ptr<ShopTorkaPassPanel*> self = mSelf;
        node->Set("ShowTorkaPassPopupButton", Nimbra::NimbraValue::Function([self] {
                      if (const auto panel = self.lock())
                          (*panel)->OnShowTorkaPassPopupButton();
                  }));
        const auto& data = GetGameData();
        const TorkaPassData* row = data != nullptr ? data->TorkaPassData.get() : nullptr;
        node->Set("TorkaPassDuration", row != nullptr ? row->durationDays : 0);
        node->Set("TorkaPassValueLabel", row != nullptr ? row->torkaPassValue : 0);
    }
    Refresh();
}

ShopTorkaPassPanel::~ShopTorkaPassPanel() = default;

void ShopTorkaPassPanel::Refresh()
{
    Nimbra::NimbraDatayard* shopNode = mShopDatayard.Get();
    if (shopNode == nullptr)
        return;
    const ShopUI* shop = mShopUI.Get();
    const LobbyUI* lobby = shop != nullptr ? shop->Lobby() : nullptr;
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    shopNode->Set("ShowTorkaPassPanel", faction != nullptr && !faction->HaveTorkaPass());
}

void ShopTorkaPassPanel::OnShowTorkaPassPopupButton()
{
    ShopUI* shop = mShopUI.Get();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (shop == nullptr || manager == nullptr)
        return;
    shop->PlayUISound1();
    if (auto* popup = manager->AddLayer<TorkaPassPopupUI>(TorkaPassPopupUI::TemplateName))
        popup->Init(mDatayard.Get());
}

}  // namespace Torka
