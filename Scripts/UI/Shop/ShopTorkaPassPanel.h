// The Torka-pass offer of the shop tab: its duration and value on the panel's node, its visibility on
// the shop's node (shown while the current faction does not hold the pass) and the button that opens the
// offer popup. A plain object owned by the shop tab.
#pragma once

#include "Scripts/UI/Shop/ShopPassPanel.h"

namespace Torka {

class ShopTorkaPassPanel : public ShopPassPanel
{
public:
    static constexpr const char* NodeName = "TorkaPass";

    // Finds "TorkaPass" depth-first below the shop's node, publishes the button, the duration and the
    // value there, and refreshes.
    ShopTorkaPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard);

    // The panel's button: the first UI sound and the offer popup under the panel's node.
    void OnShowTorkaPassPopupButton();

protected:
    void OnButton() override { OnShowTorkaPassPopupButton(); }
};

}  // namespace Torka
