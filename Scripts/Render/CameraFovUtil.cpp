/*
 * Derives a field of view and a length scale from the camera's pixel size and shares them through
 * one static state. OnCreate writes that state, so until a camera has been measured the getters,
 * AdjustFov and AdjustScale work with the 9:16 defaults.
 */
#include "Scripts/Render/CameraFovUtil.h"

#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Torka {

namespace {

struct FovState
{
    float vertFov = CameraFovUtil::DefaultVertFov;
    float aspectRatio = CameraFovUtil::DefaultAspectRatio;
    float lengthScale = 1;
};

FovState& TheFovState()
{
    static FovState state;
    return state;
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

float CameraFovUtil::VertFov()
{
    return TheFovState().vertFov;
}

float CameraFovUtil::AspectRatio()
{
    return TheFovState().aspectRatio;
}

float CameraFovUtil::LengthScale()
{
    return TheFovState().lengthScale;
}

float CameraFovUtil::AdjustFov(float fov)
{
    // Width grows with aspect times tan(fov / 2), so the tangent is scaled by the ratio of the
    // aspects. At aspect 0.5 the factor is 1.125, and 5 degrees become about 5.62.
    return 2.0f * std::atan(DefaultAspectRatio / AspectRatio() * std::tan(fov * kDegToRad / 2.0f)) /
           kDegToRad;
}

void CameraFovUtil::AdjustScale(Host::Transform& target)
{
    const float s = std::clamp(LengthScale(), 0.0f, 1.0f);
    const Host::Vector3 scale(s, s, s);
    target.SetLocalScale(scale);
    for (int32_t i = 0; i < target.ChildCount(); ++i)
        target.GetChild(i).SetLocalScale(scale);
}

void CameraFovUtil::OnCreate()
{
    Host::Camera* camera = Owner().GetComponent<Host::Camera>();
    if (camera == nullptr)
        return;
    FovState& s = TheFovState();
    // Must be set before AdjustFov, which reads it. At aspect 0.75 AdjustFov gives about 3.75
    // degrees, and the max keeps 5.
    s.aspectRatio = static_cast<float>(camera->PixelWidth()) / static_cast<float>(camera->PixelHeight());
    s.vertFov = std::max(AdjustFov(DefaultVertFov), DefaultVertFov);
    camera->FieldOfView = s.vertFov;
    s.lengthScale = s.aspectRatio / DefaultAspectRatio;
}

}  // namespace Torka
