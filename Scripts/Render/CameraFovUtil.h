// Keeps a camera's vertical field of view such that a portrait screen narrower than 9:16 shows the same
// width as 9:16, and gives a length scale for content that must shrink on such screens. The values are
// static and set when a component is created (the last one created wins).
#pragma once

#include "Host/Component.h"

namespace Host {
class Transform;
}

namespace Torka {

class CameraFovUtil : public Host::Cloneable<CameraFovUtil>
{
public:
    static constexpr float DefaultVertFov = 5.0f;         // degrees
    static constexpr float DefaultAspectRatio = 0.5625f;  // 9:16, width over height

    static float VertFov();
    static float AspectRatio();
    static float LengthScale();

    // The vertical angle (degrees) that shows, at the current aspect ratio, the width that fov shows at
    // 9:16.
    static float AdjustFov(float fov);
    // The uniform local scale clamp(LengthScale, 0, 1) on target and each of its direct children.
    static void AdjustScale(Host::Transform& target);

    // Takes the camera's pixel aspect, sets VertFov (never below 5 degrees) on the camera and the length
    // scale.
    void OnCreate() override;
};

}  // namespace Torka
