// The Torka-pass offer of the shop tab: its duration and value on the panel's node, its visibility on
// the shop's node (shown while the current faction does not hold the pass) and the button that opens the
// offer popup. A plain object owned by the shop tab.
#pragma once

#include "Host/Object.h"

#include <memory>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ShopUI;

class ShopTorkaPassPanel
{
public:
    static constexpr const char* NodeName = "TorkaPass";

    // Finds "TorkaPass" depth-first below the shop's node, publishes the button, the duration and the
    // value there, and refreshes.
    ShopTorkaPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard);
    ~ShopTorkaPassPanel();
    ShopTorkaPassPanel(const ShopTorkaPassPanel&) = delete;
    ShopTorkaPassPanel& operator=(const ShopTorkaPassPanel&) = delete;

    // "ShowTorkaPassPanel" on the shop's node.
    void Refresh();
    // The panel's button: the first UI sound and the offer popup under the panel's node.
    void OnShowTorkaPassPopupButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<ShopUI> mShopUI;
    Host::Ref<Nimbra::NimbraDatayard> mShopDatayard;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    // Lets the button find the panel while it lives.
    std::shared_ptr<ShopTorkaPassPanel*> mSelf;
};

}  // namespace Torka
