// The small popup that offers the daily card shop's refresh for a rewarded ad. Template
// "Shop/ShopCardResetPopup"; its node sits under the shop tab's node.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <functional>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ShopCardResetPopupUI : public Host::Cloneable<ShopCardResetPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ShopCardResetPopupUI)

    ShopCardResetPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    ShopCardResetPopupUI(const ShopCardResetPopupUI& other);
    ~ShopCardResetPopupUI() override;

    // Installs the node under parentData: "PopupClose" (the back button) and "OnClickAdButton" (UI sound,
    // the ad action, then close with the fade).
    void Init(Nimbra::NimbraDatayard* parentData, std::function<void()> onAdClicked);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
