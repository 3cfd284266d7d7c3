// The rules of the attendance programme: a static text layer with a close action.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class AttendanceInfoPopupUI : public Host::Cloneable<AttendanceInfoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AttendanceInfoPopupUI)
    static constexpr const char* TemplateName = "Attendance/AttendanceInfoPopup";

    AttendanceInfoPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    AttendanceInfoPopupUI(const AttendanceInfoPopupUI& other);
    ~AttendanceInfoPopupUI() override;

    // Installs the node under dataParent (the root without one) and publishes "Close".
    void Init(Nimbra::NimbraDatayard* dataParent);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
