// The commander-pass offer of the shop tab: its duration and value on the panel's node, its visibility on
// the shop's node (shown while the current faction does not hold the pass) and the button that opens the
// offer popup. A plain object owned by the shop tab.
#pragma once

#include "Scripts/UI/Shop/ShopPassPanel.h"

namespace Torka {

class ShopCommanderPassPanel : public ShopPassPanel
{
public:
    static constexpr const char* NodeName = "CommanderPass";

    // Finds "CommanderPass" depth-first below the shop's node, publishes the button, the duration and the
    // value there, and refreshes.
    ShopCommanderPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard);

    // The panel's button: the first UI sound and the offer popup under the panel's node.
    void OnShowCommanderPassPopupButton();

protected:
    void OnButton() override { OnShowCommanderPassPopupButton(); }
};

}  // namespace Torka
