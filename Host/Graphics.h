// Render textures as drawing destinations and the drawing state that selects them: the active target
// (none: the screen), its viewport, clears, and depth contents discarded after use. Temporary textures
// come from a free list keyed by size, depth and format.
#pragma once

#include "Host/HostMath.h"
#include "Host/Rasterizer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Host {

enum class RenderTextureFormat
{
    ARGB32,
    Default,
};

enum class FilterMode
{
    Point,
    Bilinear,
};

// A viewport in pixels from the bottom left.
struct PixelRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend constexpr bool operator==(PixelRect a, PixelRect b) = default;
};

class RenderTexture
{
public:
    // depthBits 0: no depth buffer.
    RenderTexture(int32_t width, int32_t height, int32_t depthBits, RenderTextureFormat format);

    int32_t Width() const { return mTarget.Width(); }
    int32_t Height() const { return mTarget.Height(); }
    int32_t Depth() const { return mDepthBits; }
    RenderTextureFormat Format() const { return mFormat; }
    FilterMode Filter() const { return mFilter; }
    void SetFilter(FilterMode filter) { mFilter = filter; }
    // The pixels and depth the texture holds.
    RenderTarget& Target() { return mTarget; }
    const RenderTarget& Target() const { return mTarget; }
    // Forgets the colour or depth contents (cleared to transparent black / far).
    void DiscardContents(bool color, bool depth);
    // How many times the depth contents were discarded (what a tiled GPU would not store).
    int32_t DepthDiscards() const { return mDepthDiscards; }

    // A texture of that size, depth and format from the free list, or a new one; give it back with
    // ReleaseTemporary.
    static std::shared_ptr<RenderTexture>
    GetTemporary(int32_t width, int32_t height, int32_t depthBits,
                 RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

private:
    RenderTarget mTarget;
    int32_t mDepthBits = 0;
    RenderTextureFormat mFormat = RenderTextureFormat::ARGB32;
    FilterMode mFilter = FilterMode::Bilinear;
    int32_t mDepthDiscards = 0;
};

namespace Graphics {

// The active destination (none: the screen) and its viewport, the whole texture when set.
void SetRenderTarget(RenderTexture* target);
RenderTexture* ActiveRenderTarget();
void SetViewport(PixelRect rect);
PixelRect Viewport();
// Clears the active texture (nothing on the screen, which the cameras clear).
void Clear(bool clearDepth, bool clearColor, Color color);
// The actions run just before (pre) and just after the rasteriser draws a camera; an empty action
// removes one. They are forgotten with the camera.
void SetCameraHook(const Camera& camera, bool pre, std::function<void()> action);
void RunCameraHook(const Camera& camera, bool pre);

}  // namespace Graphics

}  // namespace Host
