/*
 * Binds a popup layer to a node with a close action and an ad action. Init must run once the layer
 * is open, since it installs the node on the layer's owner; both actions then reach the popup
 * through a reference checked at click time.
 */
#include "Scripts/UI/Shop/ShopCardResetPopupUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <utility>

namespace Torka {

ShopCardResetPopupUI::ShopCardResetPopupUI() = default;

ShopCardResetPopupUI::ShopCardResetPopupUI(const ShopCardResetPopupUI& other) : Cloneable(other) {}

ShopCardResetPopupUI::~ShopCardResetPopupUI() = default;

void ShopCardResetPopupUI::Init(Nimbra::NimbraDatayard* parentData, std::function<void()> onAdClicked)
{
    // Without a parent nothing is published, so no button could close the popup; it closes itself
    // instead.
    if (parentData == nullptr) {
        OstrelLib::LDebug::Warn("ShopCardResetPopupUI: no node to install under; the popup closes");
        Close(true);
        return;
    }
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parentData);
    mDatayard = &node;
    Host::Ref<ShopCardResetPopupUI> self = this;
    node.Set("PopupClose", Nimbra::NimbraValue::Function([self] {
                 if (ShopCardResetPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    // The popup is looked up again after onAdClicked, because that action may itself have closed
    // or destroyed it; a second Close is then skipped.
    node.Set("OnClickAdButton", Nimbra::NimbraValue::Function([self, onAdClicked = std::move(onAdClicked)] {
                 ShopCardResetPopupUI* popup = self.Get();
                 if (popup == nullptr || popup->IsClosing())
                     return;
                 popup->PlayUISound1();
                 if (onAdClicked)
                     onAdClicked();
                 if (ShopCardResetPopupUI* still = self.Get(); still != nullptr && !still->IsClosing())
                     still->Close(false);
             }));
}

}  // namespace Torka
