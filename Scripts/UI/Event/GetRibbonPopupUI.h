// The small layer that announces a ribbon award: the ribbon's name and a close action. Showing it marks
// the ribbon as announced on the device, so that it is not announced again.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/GameDataEnums.h"

namespace Nimbra {
class NimbraDatayard;
}  // namespace Nimbra

namespace Torka {

class GetRibbonPopupUI : public Host::Cloneable<GetRibbonPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(GetRibbonPopupUI)

    GetRibbonPopupUI();
    GetRibbonPopupUI(const GetRibbonPopupUI& other);
    ~GetRibbonPopupUI() override;

    // Installs the node under parent (the binding root without one), publishes "RibbonName" and
    // "PopupClose", and adds the ribbon to the device's announced ribbons, saved at once.
    void Init(Nimbra::NimbraDatayard* parent, Ribbon ribbon);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
