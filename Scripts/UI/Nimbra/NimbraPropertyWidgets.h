// The widgets that bind one property of their own object each: visibility, position, scale, rotation,
// and the value-change trigger.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

namespace Host {
class Widget;
}

#include <optional>
#include <string>

namespace Nimbra {

// Activates its own object while its value is true; none deactivates it. A pass refreshes it even on a
// hidden node's object, so that a hidden node can show itself again.
class NimbraVisible : public Host::Cloneable<NimbraVisible, NimbraWidget>
{
public:
    std::string VisibleExpr;
    OSTREL_RECORD(NimbraVisible, (VisibleExpr))

    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mVisibleExpr;
};

// Moves its own object: each axis with a number (rounded, halves to even) replaces that local
// coordinate; bad values and none leave the axis alone; z stays.
class NimbraPosition : public Host::Cloneable<NimbraPosition, NimbraWidget>
{
public:
    std::string XExpr;
    std::string YExpr;
    OSTREL_RECORD(NimbraPosition, (XExpr)(YExpr))

    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mXExpr;
    NimbraExpr mYExpr;
};

// Scales the widget on its object as the position widget moves it, without rounding (z stays), then
// updates the widget's anchors. Nothing without a widget.
class NimbraScale : public Host::Cloneable<NimbraScale, NimbraWidget>
{
public:
    std::string XScaleExpr;
    std::string YScaleExpr;
    OSTREL_RECORD(NimbraScale, (XScaleExpr)(YScaleExpr))

    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mXExpr;
    NimbraExpr mYExpr;
    Host::Ref<Host::Widget> mWidget;
};

// Turns its own object about its local z axis to the value in degrees: at once, or with a Duration
// above 0 animated from the current angle (0 to 360) straight to the value, a new animation replacing
// a running one. The animated form does nothing while the widget is disabled or its object inactive.
class NimbraRotation : public Host::Cloneable<NimbraRotation, NimbraWidget>
{
public:
    std::string RotationExpr;
    float Duration = 0;
    OSTREL_RECORD(NimbraRotation, (RotationExpr)(Duration))

    NimbraRotation() = default;
    NimbraRotation(const NimbraRotation& other)
        : Cloneable(other), RotationExpr(other.RotationExpr), Duration(other.Duration)
    {
    }
    void Refresh() override;

protected:
    void Init() override;

private:
    NimbraExpr mRotExpr;
    OstrelLib::Engine::LRoutine mRotateRoutine;
};

// Runs its action when the text form of its value changes (and on the first refresh), with the local
// names "Old" (absent the first time) and "New". A none value does nothing.
class NimbraValueChanged : public Host::Cloneable<NimbraValueChanged, NimbraWidget>
{
public:
    std::string ValueExpr;
    std::string ActionExpr;
    OSTREL_RECORD(NimbraValueChanged, (ValueExpr)(ActionExpr))

    NimbraValueChanged() = default;
    NimbraValueChanged(const NimbraValueChanged& other)
        : Cloneable(other), ValueExpr(other.ValueExpr), ActionExpr(other.ActionExpr)
    {
    }
    void Refresh() override;
    // Forgets the last value of every value-changed widget at and below the object, inactive ones
    // included, so that their next refresh runs the action again.
    static void ResetLastValue(Host::SceneObject& object);
    const std::optional<std::string>& LastValue() const { return mLastValue; }

protected:
    void Init() override;

private:
    std::optional<std::string> mLastValue;
    NimbraExpr mValueExpr;
    NimbraExpr mActionExpr;
};

}  // namespace Nimbra
