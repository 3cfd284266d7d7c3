// The show of a newly acquired commander pass; its template animates by itself.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CommanderPassAcquireMotionUI
    : public Host::Cloneable<CommanderPassAcquireMotionUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CommanderPassAcquireMotionUI)
    static constexpr const char* TemplateName = "Attendance/CommanderPassAcquireMotion";

    CommanderPassAcquireMotionUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    CommanderPassAcquireMotionUI(const CommanderPassAcquireMotionUI& other);
    ~CommanderPassAcquireMotionUI() override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
