#include "Scripts/UI/Shop/ShopCommanderPassPanel.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Shop/CommanderPassPopupUI.h"
#include "Scripts/UI/Shop/ShopUI.h"

namespace Torka {

ShopCommanderPassPanel::ShopCommanderPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard)
    : mShopUI(&shopUI), mShopDatayard(shopDatayard), mSelf(std::make_shared<ShopCommanderPassPanel*>(this))
{
    mDatayard = shopDatayard != nullptr ? shopDatayard->FindDatayard(NodeName) : nullptr;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        std::weak_ptr<ShopCommanderPassPanel*> self = mSelf;
        node->Set("ShowCommanderPassPopupButton", Nimbra::NimbraValue::Function([self] {
                      if (const auto panel = self.lock())
                          (*panel)->OnShowCommanderPassPopupButton();
                  }));
        const auto& data = GetGameData();
        const CommanderPassData* row = data != nullptr ? data->CommanderPassData.get() : nullptr;
        node->Set("CommanderPassDuration", row != nullptr ? row->durationDays : 0);
        node->Set("CommanderPassValueLabel", row != nullptr ? row->commanderPassValue : 0);
    }
    Refresh();
}

ShopCommanderPassPanel::~ShopCommanderPassPanel() = default;

void ShopCommanderPassPanel::Refresh()
{
    Nimbra::NimbraDatayard* shopNode = mShopDatayard.Get();
    if (shopNode == nullptr)
        return;
    const ShopUI* shop = mShopUI.Get();
    const LobbyUI* lobby = shop != nullptr ? shop->Lobby() : nullptr;
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    shopNode->Set("ShowCommanderPassPanel", faction != nullptr && !faction->HasCommanderPass());
}

void ShopCommanderPassPanel::OnShowCommanderPassPopupButton()
{
    ShopUI* shop = mShopUI.Get();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (shop == nullptr || manager == nullptr)
        return;
    shop->PlayUISound1();
    if (auto* popup = manager->AddLayer<CommanderPassPopupUI>(CommanderPassPopupUI::TemplateName))
        popup->Init(mDatayard.Get());
}

}  // namespace Torka
