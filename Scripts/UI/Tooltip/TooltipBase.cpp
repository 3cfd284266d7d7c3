/*
 * Keeps a tooltip layer's press listener and places the layer and its arrow inside the touched
 * widget. Derived layers place themselves before they subscribe, and their Close overrides
 * unsubscribe before closing.
 */
#include "Scripts/UI/Tooltip/TooltipBase.h"

#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

namespace Torka {

void TooltipBase::SubscribeCloseOnPress()
{
    // A second subscription would otherwise overwrite the id and leave the first listener
    // registered.
    UnsubscribeCloseOnPress();
    // A press on the target itself leaves it remembered, so the toggle check that follows can
    // still recognise it.
    mPressListener = Host::TouchInput::AddPressListener([this](Host::SceneObject* pressed, bool) {
        if (!Tooltip::IsPrevTooltipTarget(pressed))
            Tooltip::ForgetPrevTooltip();
        Close(false);
    });
}

void TooltipBase::UnsubscribeCloseOnPress()
{
    if (mPressListener != 0)
        Host::TouchInput::RemoveListener(mPressListener);
    // Zero stands for no listener, so the destructor can run this after Close without removing
    // anything twice.
    mPressListener = 0;
}

void TooltipBase::PlaceUnder(Host::SceneObject& anchor, Host::Vector3 worldPos)
{
    Host::SceneObject& self = Owner();
    self.SetParent(&anchor, false);
    Host::Transform& tm = self.GetTransform();
    tm.SetLocalScale(Host::Vector3(1, 1, 1));
    // The zero vector within the engine's vector tolerance (1e-5).
    if (worldPos.x * worldPos.x + worldPos.y * worldPos.y + worldPos.z * worldPos.z < 1e-10f)
        tm.SetLocalPosition(Host::Vector3());
    else
        tm.SetLocalPosition(Host::Vector3(0, anchor.GetTransform().InverseTransformPoint(worldPos).y, 0));
}

void TooltipBase::PlaceArrow(float x, float y, Host::Vector3 rotation, bool mirrored)
{
    Host::SceneObject* arrow = Owner().Find("Icon_Arrow");
    if (arrow == nullptr)
        return;
    Host::Transform& tm = arrow->GetTransform();
    tm.SetLocalPosition(Host::Vector3(x, y, 0));
    tm.SetLocalEulerAngles(rotation);
    tm.SetLocalScale(Host::Vector3(mirrored ? -1.0f : 1.0f, 1, 1));
}

}  // namespace Torka
