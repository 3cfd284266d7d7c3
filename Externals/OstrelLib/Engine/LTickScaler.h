// A short scale pulse, with an optional colour flash, played each time the owner calls Tick: numbers,
// gauges and counters pulse with it when their value changes. Idle between pulses (disabled).
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"

#include <limits>
#include <optional>
#include <string>

namespace Host {
class Widget;
}

namespace OstrelLib::Engine {

class LTickScaler : public Host::Cloneable<LTickScaler>
{
public:
    static constexpr float Idle = std::numeric_limits<float>::max();

    // From 1.5 down to 1 over the pulse.
    Host::Curve ScaleCurve{{{0, 1.5f, -1.5f, -1.5f}, {1, 1, 0, 0}}};
    float Duration = 0.3f;
    bool AdditiveScale = false;
    Host::Color TickColor{1, 1, 1, 1};
    std::string TickColorWidget;  // path below this object of the widget that flashes; empty: none
    float ScaleAspect = 1;        // factor on x at the start of the pulse, 1 at its end
    bool SetZScale = false;
    OSTREL_RECORD(LTickScaler,
                  (ScaleCurve)(Duration)(AdditiveScale)(TickColor)(TickColorWidget)(ScaleAspect)(SetZScale))

    LTickScaler() = default;
    LTickScaler(const LTickScaler& other);

    void Init();
    // Restarts the pulse.
    void Tick();
    // One step of the pulse; whether the component is still enabled.
    bool Advance(float dt);
    void Reset();
    void SetBaseScale(Host::Vector3 scale) { mBaseScale = scale; }
    void SetBaseScale(float s) { mBaseScale = {s, s, s}; }
    void SetBaseColor(Host::Color color);
    // A widget set in code instead of the path.
    void SetColorWidget(Host::Widget* widget);

    float ElapsedTime() const { return mTime; }
    Host::Vector3 BaseScale() const { return mBaseScale; }

protected:
    void OnCreate() override { Init(); }
    void OnUpdate() override;
    void OnDisable() override;

private:
    Host::Transform* mTm = nullptr;
    Host::Widget* mColorWidget = nullptr;
    Host::Vector3 mBaseScale{1, 1, 1};
    Host::Color mBaseColor{1, 1, 1, 1};
    float mTime = Idle;
};

}  // namespace OstrelLib::Engine
