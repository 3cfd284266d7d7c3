/*
 * Publishes a pass offer's button and numbers on its own node, and its visibility on the shop's
 * node. The constructor does both once; later account changes show only after another Refresh. A
 * click goes through the virtual OnButton to the derived panel, which calls BeginOpen before
 * adding its popup.
 */
#include "Scripts/UI/Shop/ShopPassPanel.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Shop/ShopUI.h"

namespace Torka {

// Only the pointer keys.Shown is kept, so that string must outlive the panel; literals do.
ShopPassPanel::ShopPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard, const Keys& keys,
                             int32_t durationDays, int32_t value, bool (*held)(const AccountFaction&))
    : mShopUI(&shopUI), mShopDatayard(shopDatayard), mShownKey(keys.Shown), mHeld(held),
      mSelf(std::make_shared<ShopPassPanel*>(this))
{
    mDatayard = shopDatayard != nullptr ? shopDatayard->FindDatayard(keys.Node) : nullptr;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        // The weak pointer expires with the panel, so a click on a node that outlives it does
        // nothing.
        std::weak_ptr<ShopPassPanel*> self = mSelf;
        node->Set(keys.Button, Nimbra::NimbraValue::Function([self] {
                      if (const auto panel = self.lock())
                          (*panel)->OnButton();
                  }));
        node->Set(keys.Duration, durationDays);
        node->Set(keys.Value, value);
    }
    Refresh();
}

ShopPassPanel::~ShopPassPanel() = default;

void ShopPassPanel::Refresh()
{
    Nimbra::NimbraDatayard* shopNode = mShopDatayard.Get();
    if (shopNode == nullptr)
        return;
    const ShopUI* shop = mShopUI.Get();
    const LobbyUI* lobby = shop != nullptr ? shop->Lobby() : nullptr;
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    // No shop, lobby or faction gives false, hiding the offer until ownership can be tested.
    shopNode->Set(mShownKey, faction != nullptr && !mHeld(*faction));
}

OstrelLib::Engine::LUILayerManager* ShopPassPanel::BeginOpen()
{
    ShopUI* shop = mShopUI.Get();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // Both are checked before the sound, so null means nothing has happened yet.
    if (shop == nullptr || manager == nullptr)
        return nullptr;
    shop->PlayUISound1();
    return manager;
}

}  // namespace Torka
