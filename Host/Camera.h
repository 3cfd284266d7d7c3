// A camera: it looks along its object's +Z axis, +Y up. View space is the camera's own frame (x right,
// y up, z forward, in world units); the projection maps the view volume to clip space where x and y
// divided by w run from -1 to 1 and depth z / w from 0 at the near plane to 1 at the far plane. Screen
// points are pixels from the bottom left of the camera's pixel rectangle.
#pragma once

#include <cstdint>
#include <optional>

#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"

namespace Host {

struct Ray
{
    Vector3 origin;
    Vector3 direction;  // of unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Cloneable<Camera>
{
public:
    bool Orthographic = false;
    float FieldOfView = 60;      // vertical, degrees
    float OrthographicSize = 5;  // half the view height, world units
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    float Depth = 0;           // cameras draw in increasing depth
    int32_t CullingMask = -1;  // bit n: layer n is drawn
    bool ClearColor = true;    // clear to BackgroundColor (and the depth) before drawing
    Color BackgroundColor{0.19f, 0.3f, 0.47f, 1};
    OSTREL_RECORD(
        Camera,
        (Orthographic)(FieldOfView)(OrthographicSize)(NearClipPlane)(FarClipPlane)(Depth)(CullingMask)(ClearColor)(BackgroundColor))

    // The pixel size that screen points refer to (the render target's when drawing); 640 x 360 at first.
    int32_t PixelWidth() const { return mPixelWidth; }
    int32_t PixelHeight() const { return mPixelHeight; }
    void SetPixelSize(int32_t width, int32_t height);
    float Aspect() const { return static_cast<float>(mPixelWidth) / static_cast<float>(mPixelHeight); }

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    // Projection x world-to-camera.
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    bool DrawsLayer(int32_t layer) const
    {
        return layer >= 0 && layer < 32 && ((CullingMask >> layer) & 1) != 0;
    }

    // A world point to a screen point: x, y in pixels, z its distance along the camera's axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // A screen point (x, y in pixels, z the distance along the camera's axis) to the world.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(Vector3 screen) const;
    // Where the ray through a screen point meets the ground plane y = 0; none when it runs parallel to it
    // or away from it.
    std::optional<Vector3> ScreenPointToGround(Vector3 screen) const;

private:
    int32_t mPixelWidth = 640;
    int32_t mPixelHeight = 360;
};

// Where a ray meets the plane y = height, when it does ahead of its origin.
std::optional<Vector3> RayToGround(const Ray& ray, float height = 0);

}  // namespace Host
