/*
 * Plays a scale pulse on the object's transform and, when a widget is set, a colour flash that
 * settles back to the base colour. Init records the resting scale and colour, Tick rewinds the
 * clock and enables the component, and OnUpdate feeds frame time to Advance until the duration has
 * passed. The clock also serves as the state: at Idle it lies beyond the duration, so Advance
 * changes nothing.
 */
#include "Externals/OstrelLib/Engine/LTickScaler.h"

#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <algorithm>

namespace OstrelLib::Engine {

// Copies the settings only; the transform, widget, resting values and clock keep their defaults
// until Init finds them on the new object.
LTickScaler::LTickScaler(const LTickScaler& other)
    : Cloneable(other), ScaleCurve(other.ScaleCurve), Duration(other.Duration),
      AdditiveScale(other.AdditiveScale), TickColor(other.TickColor), TickColorWidget(other.TickColorWidget),
      ScaleAspect(other.ScaleAspect), SetZScale(other.SetZScale)
{
}

void LTickScaler::Init()
{
    mTm = &GetTransform();
    mBaseScale = mTm->LocalScale();
    mColorWidget = nullptr;
    if (!TickColorWidget.empty())
        if (Host::Transform* t = mTm->Find(TickColorWidget))
            mColorWidget = t->Owner().GetComponent<Host::Widget>();
    if (mColorWidget != nullptr)
        mBaseColor = mColorWidget->GetColor();
    mTime = Idle;
}

void LTickScaler::SetColorWidget(Host::Widget* widget)
{
    mColorWidget = widget;
    if (widget != nullptr)
        mBaseColor = widget->GetColor();
}

void LTickScaler::Tick()
{
    mTime = 0;
    SetEnabled(true);
}

bool LTickScaler::Advance(float dt)
{
    if (mTime < Duration) {
        mTime += dt;
        const float s = std::clamp(mTime / Duration, 0.0f, 1.0f);
        const float k = ScaleCurve.Keys().empty() ? 1.0f : ScaleCurve.Evaluate(s);
        // Runs in a straight line from ScaleAspect to 1: with ScaleAspect 0.5 and s 0.5, x gets
        // the extra factor 0.75.
        const float a = ScaleAspect + (1 - ScaleAspect) * s;
        const float kz = SetZScale ? k : 1.0f;
        if (mTm != nullptr) {
            const Host::Vector3 b = mBaseScale;
            mTm->SetLocalScale(AdditiveScale ? Host::Vector3(b.x + k * a, b.y + k, b.z + kz)
                                             : Host::Vector3(b.x * k * a, b.y * k, b.z * kz));
        }
        if (mColorWidget != nullptr) {
            // Squaring holds the flash near TickColor early on: halfway through the pulse only
            // 0.25 of the way back to the base colour is covered.
            const float s2 = s * s;
            const Host::Color t = TickColor;
            const Host::Color r = mBaseColor;
            mColorWidget->SetColor(Host::Color{t.r + (r.r - t.r) * s2, t.g + (r.g - t.g) * s2,
                                               t.b + (r.b - t.b) * s2, t.a + (r.a - t.a) * s2});
        }
        if (mTime >= Duration) {
            Reset();
            SetEnabled(false);
        }
    }
    return Enabled();
}

void LTickScaler::Reset()
{
    if (mTm != nullptr)
        mTm->SetLocalScale(mBaseScale);
}

void LTickScaler::SetBaseColor(Host::Color color)
{
    if (mColorWidget == nullptr)
        return;
    mBaseColor = color;
    mColorWidget->SetColor(color);
}

void LTickScaler::OnUpdate()
{
    Advance(GetWorld().DeltaTime());
}

void LTickScaler::OnDisable()
{
    mTime = Idle;
    Reset();
}

}  // namespace OstrelLib::Engine
