// Moves, rescales and fades one UI element or model smoothly: reparenting and moving along a curve or a
// spline, scaling, and fading the alpha of the object's panel, its first widget or its renderers. At most
// one move and one fade run at a time; a new call restarts its routine, and deactivating the object ends
// both. A call that has nothing to animate (a short duration, nothing to change, an inactive object)
// places at once and calls back in the same call.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LSpline.h"
#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/HostMath.h"
#include "Host/Material.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Host {
class Drawable;
class Panel;
class Transform;
class Widget;
}  // namespace Host

namespace Torka {

class SmoothMove : public Host::Cloneable<SmoothMove>
{
public:
    using Action = std::function<void()>;

    // Durations at or below this place at once.
    static constexpr float MinDuration = 0.01f;

    SmoothMove() = default;
    // A copy starts uninitialised: what it finds belongs to its own object.
    SmoothMove(const SmoothMove& other) : Cloneable(other) {}

    // Moves to destPos and destScale (local, under destParent when given) along curve, else the assets'
    // SpeedyScroll curve (linear without assets).
    void MoveTo(Host::Transform* destParent, Host::Vector3 destPos, Host::Vector3 destScale, float duration,
                const Host::Curve* curve, Action onFinish);
    // Moves along the spline's points from t = 0 to 1, the scale linearly in t.
    void MoveTo(Host::Transform* destParent, std::shared_ptr<const OstrelLib::LSpline::ISplineSampler> spline,
                Host::Vector3 destScale, float duration, Action onFinish);
    void ScaleTo(Host::Vector3 destScale, float duration);
    void AlphaTo(float destAlpha, float duration, Action onFinish);
    // The panel's alpha, else the widget's, else the renderer's "_Alpha", else the first extra
    // renderer's; 0 without any of them.
    float GetAlpha();
    void SetAlpha(float alpha);
    // Stops the move and the fade where they are.
    void Stop();
    // With a renderer and at least two renderers on or below the object: fades reach every one of them.
    void EnableAdditionalRenderers();
    Host::Vector3 LocalPos() const;

    void OnCreate() override { Initialize(); }

private:
    void Initialize();
    bool IsActive() const;
    void Reparent(Host::Transform* destParent, bool worldPositionStays);

    Host::Transform* mTm = nullptr;
    OstrelLib::Engine::LRoutine mMoveRoutine;
    OstrelLib::Engine::LRoutine mAlphaRoutine;
    Host::Widget* mWidget = nullptr;
    Host::Panel* mPanel = nullptr;
    Host::Drawable* mRenderer = nullptr;
    Host::PropertyBlock mPropBlock;
    std::vector<std::pair<Host::Drawable*, Host::PropertyBlock>> mMoreRenderers;
};

}  // namespace Torka
