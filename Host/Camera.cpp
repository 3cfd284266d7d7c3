#include "Host/Camera.h"

#include <cmath>
#include <numbers>

#include "Host/SceneObject.h"

namespace Host {

void Camera::SetPixelSize(int32_t width, int32_t height)
{
    mPixelWidth = width > 0 ? width : 1;
    mPixelHeight = height > 0 ? height : 1;
}

Matrix4x4 Camera::WorldToCameraMatrix() const
{
    const Transform& t = Owner().GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    Matrix4x4 p;
    const float n = NearClipPlane;
    const float f = FarClipPlane;
    if (Orthographic) {
        p(0, 0) = 1.0f / (OrthographicSize * Aspect());
        p(1, 1) = 1.0f / OrthographicSize;
        p(2, 2) = 1.0f / (f - n);
        p(2, 3) = -n / (f - n);
        p(3, 3) = 1;
    } else {
        const float cot = 1.0f / std::tan(FieldOfView * static_cast<float>(std::numbers::pi) / 360.0f);
        p(0, 0) = cot / Aspect();
        p(1, 1) = cot;
        p(2, 2) = f / (f - n);
        p(2, 3) = -f * n / (f - n);
        p(3, 2) = 1;
    }
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix().Multiply(Vector4(view, 1));
    const float w = clip.w != 0 ? clip.w : 1;
    return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(mPixelWidth),
            (clip.y / w * 0.5f + 0.5f) * static_cast<float>(mPixelHeight), view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    const float nx = screen.x / static_cast<float>(mPixelWidth) * 2 - 1;
    const float ny = screen.y / static_cast<float>(mPixelHeight) * 2 - 1;
    const Matrix4x4 p = ProjectionMatrix();
    Vector3 view;
    if (Orthographic)
        view = {nx / p(0, 0), ny / p(1, 1), screen.z};
    else
        view = {nx / p(0, 0) * screen.z, ny / p(1, 1) * screen.z, screen.z};
    const Transform& t = Owner().GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).MultiplyPoint3x4(view);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const
{
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, NearClipPlane});
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, NearClipPlane + 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

std::optional<Vector3> Camera::ScreenPointToGround(Vector3 screen) const
{
    return RayToGround(ScreenPointToRay(screen));
}

std::optional<Vector3> RayToGround(const Ray& ray, float height)
{
    if (std::fabs(ray.direction.y) < 1e-6f)
        return std::nullopt;
    const float distance = (height - ray.origin.y) / ray.direction.y;
    if (distance < 0)
        return std::nullopt;
    return ray.GetPoint(distance);
}

}  // namespace Host
