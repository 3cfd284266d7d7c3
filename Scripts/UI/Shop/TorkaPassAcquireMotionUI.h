// The show of a newly acquired Torka pass; its template animates by itself.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class TorkaPassAcquireMotionUI
    : public Host::Cloneable<TorkaPassAcquireMotionUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TorkaPassAcquireMotionUI)
    static constexpr const char* TemplateName = "Attendance/TorkaPassAcquireMotion";

    TorkaPassAcquireMotionUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    TorkaPassAcquireMotionUI(const TorkaPassAcquireMotionUI& other);
    ~TorkaPassAcquireMotionUI() override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
