/*
 * Applies the results of parsed expressions to the widget's own object. Init parses the expression
 * texts into members once; Refresh evaluates them on each pass and writes only when it got a
 * usable result, so an axis or angle without a number leaves the transform as it is. The
 * value-change widget writes no property: it remembers the last text it saw and evaluates an
 * action when that text differs.
 */
#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"

#include "Externals/OstrelLib/LMath.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"

namespace Nimbra {

void NimbraVisible::Init()
{
    mVisibleExpr = ParseField("VisibleExpr", VisibleExpr);
}

void NimbraVisible::Refresh()
{
    // An empty expression leaves the object's active state alone, whereas one that yields none
    // hides it.
    if (!mVisibleExpr)
        return;
    Owner().SetActive(NimbraExpr::ToBool(Evaluate(mVisibleExpr)));
}

namespace {

// The number of an axis expression, or none (no expression, none, or not a number).
std::optional<float> Axis(const NimbraExpr& expr, NimbraValue value)
{
    if (!expr)
        return std::nullopt;
    return NimbraExpr::ToNumberOrNull(value);
}

}  // namespace

void NimbraPosition::Init()
{
    mXExpr = ParseField("XExpr", XExpr);
    mYExpr = ParseField("YExpr", YExpr);
}

void NimbraPosition::Refresh()
{
    std::optional<float> x = Axis(mXExpr, Evaluate(mXExpr));
    std::optional<float> y = Axis(mYExpr, Evaluate(mYExpr));
    if (!x && !y)
        return;
    Host::Transform& tm = GetTransform();
    Host::Vector3 p = tm.LocalPosition();
    // With x 10.6 and no y, a position of (3, 7, 1) becomes (11, 7, 1).
    if (x)
        p.x = static_cast<float>(OstrelLib::LMath::Round(*x));
    if (y)
        p.y = static_cast<float>(OstrelLib::LMath::Round(*y));
    tm.SetLocalPosition(p);
}

void NimbraScale::Init()
{
    mWidget = GetComponent<Host::Widget>();
    // Without a widget both expressions stay empty, so Refresh finds no axis and returns early.
    if (mWidget.Get() == nullptr)
        return;
    mXExpr = ParseField("XScaleExpr", XScaleExpr);
    mYExpr = ParseField("YScaleExpr", YScaleExpr);
}

void NimbraScale::Refresh()
{
    std::optional<float> x = Axis(mXExpr, Evaluate(mXExpr));
    std::optional<float> y = Axis(mYExpr, Evaluate(mYExpr));
    if (!x && !y)
        return;
    Host::Transform& tm = GetTransform();
    Host::Vector3 s = tm.LocalScale();
    if (x)
        s.x = *x;
    if (y)
        s.y = *y;
    tm.SetLocalScale(s);
    if (Host::Widget* widget = mWidget.Get())
        widget->UpdateAnchors();
}

void NimbraRotation::Init()
{
    mRotExpr = ParseField("RotationExpr", RotationExpr);
}

void NimbraRotation::Refresh()
{
    const std::optional<float> angle = Axis(mRotExpr, Evaluate(mRotExpr));
    if (!angle)
        return;
    Host::Transform& tm = GetTransform();
    // The start angle is read as 0 to 360, so going from 350 to 10 turns back through 340 degrees,
    // not on through 20.
    if (Duration > 0) {
        const Host::Ref<NimbraRotation> self(this);
        mRotateRoutine.FloatLerp(this, tm.LocalEulerAngles().z, *angle, Duration, [self](float a) {
            if (NimbraRotation* widget = self.Get())
                widget->GetTransform().SetLocalRotation(Host::Quaternion::Euler(0, 0, a));
        });
        return;
    }
    tm.SetLocalRotation(Host::Quaternion::Euler(0, 0, *angle));
}

void NimbraValueChanged::Init()
{
    mValueExpr = ParseField("ValueExpr", ValueExpr);
    mActionExpr = ParseField("ActionExpr", ActionExpr);
}

void NimbraValueChanged::Refresh()
{
    const NimbraValue value = Evaluate(mValueExpr);
    if (value.IsNone())
        return;
    // Comparison is by text, so an integer 5 after the text "5" is no change.
    std::string text = NimbraExpr::ToString(value);
    if (mLastValue == text)
        return;
    if (mActionExpr && Context() != nullptr) {
        if (mLastValue)
            Context()->AddLocalLookup("Old", *mLastValue);
        Context()->AddLocalLookup("New", text);
        Evaluate(mActionExpr);
    }
    // Stored after the action, so an action that throws leaves the old text in place and the next
    // refresh runs it again.
    mLastValue = std::move(text);
}

void NimbraValueChanged::ResetLastValue(Host::SceneObject& object)
{
    for (NimbraValueChanged* widget : object.GetComponentsInChildren<NimbraValueChanged>(true))
        widget->mLastValue.reset();
}

}  // namespace Nimbra
