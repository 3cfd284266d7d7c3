// The base of the tooltip layers that any press closes: while subscribed it hears every press and release
// of the UI camera; an event on anything but the last toggled target makes the facade forget that
// target, then the layer closes with its fade.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/HostMath.h"

#include <cstdint>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class TooltipBase : public Host::Cloneable<TooltipBase, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TooltipBase)

    TooltipBase() = default;
    TooltipBase(const TooltipBase& other) : Cloneable(other) {}
    TooltipBase& operator=(const TooltipBase&) = delete;
    ~TooltipBase() override { UnsubscribeCloseOnPress(); }

protected:
    void SubscribeCloseOnPress();
    void UnsubscribeCloseOnPress();
    // Moves the layer under the anchor with scale 1 at (0, y, 0), y the world point's height in the
    // anchor's space; at zero when the point is the zero vector.
    void PlaceUnder(Host::SceneObject& anchor, Host::Vector3 worldPos);
    // The arrow "Icon_Arrow" at (x, y, 0) turned to the side; scale (-1, 1, 1) when mirrored.
    void PlaceArrow(float x, float y, Host::Vector3 rotation, bool mirrored);

private:
    int32_t mPressListener = 0;
};

}  // namespace Torka
