// The commander-pass offer of the shop tab: its duration and value on the panel's node, its visibility on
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

class ShopCommanderPassPanel
{
public:
    static constexpr const char* NodeName = "CommanderPass";

    // Finds "CommanderPass" depth-first below the shop's node, publishes the button, the duration and the
    // value there, and refreshes.
    ShopCommanderPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard);
    ~ShopCommanderPassPanel();
    ShopCommanderPassPanel(const ShopCommanderPassPanel&) = delete;
    ShopCommanderPassPanel& operator=(const ShopCommanderPassPanel&) = delete;

    // "ShowCommanderPassPanel" on the shop's node.
    void Refresh();
    // The panel's button: the first UI sound and the offer popup under the panel's node.
    void OnShowCommanderPassPopupButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<ShopUI> mShopUI;
    Host::Ref<Nimbra::NimbraDatayard> mShopDatayard;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    // Lets the button find the panel while it lives.
    std::shared_ptr<ShopCommanderPassPanel*> mSelf;
};

}  // namespace Torka
