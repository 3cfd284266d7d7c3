// A component that republishes its enable, disable and per-frame notifications as events. A copy has no
// subscribers.
#pragma once

#include <memory>

#include "Externals/OstrelLib/LEvent.h"
#include "Host/Component.h"

namespace OstrelLib::Engine {

class LEventComponent : public Host::Component
{
public:
    LEventComponent() = default;
    LEventComponent(const LEventComponent& other) : Host::Component(other) {}

    LEvent<> EnabledEvent;    // each time it becomes enabled
    LEvent<> DisabledEvent;   // each time it becomes disabled
    LEvent<> FrameEvent;      // once per frame
    LEvent<> LateFrameEvent;  // once per frame, after every per-frame update

    std::unique_ptr<Host::Component> Clone() const override
    {
        return std::make_unique<LEventComponent>(*this);
    }

protected:
    void OnEnable() override { EnabledEvent.Raise(); }
    void OnDisable() override { DisabledEvent.Raise(); }
    void OnUpdate() override { FrameEvent.Raise(); }
    void OnLateUpdate() override { LateFrameEvent.Raise(); }
};

}  // namespace OstrelLib::Engine
