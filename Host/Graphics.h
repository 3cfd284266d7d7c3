// Render textures as drawing destinations and the drawing state that selects them: the active target
// (none: the screen), its viewport, clears, and depth contents discarded after use. Temporary textures
// come from a free list keyed by size, depth and format.
#pragma once

#include "Host/HostMath.h"
#include "Host/Material.h"
#include "Host/Rasterizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
// The camera's post-processing of its finished picture (the target it drew into), run after its post
// action; an empty one removes it.
void SetPictureHook(const Camera& camera, std::function<void(RenderTarget& picture)> hook);
void RunPictureHook(const Camera& camera, RenderTarget& picture);

// One pass of a full-screen copy: the colour of destination texture coordinates (u, v) from the source.
struct BlitContext
{
    const Texture& source;
    const Material& material;
    const PropertyBlock& properties;
    int32_t pass;
    int32_t width;  // destination
    int32_t height;
};
using BlitShader = Color (*)(const BlitContext&, float u, float v);
void RegisterBlitShader(std::string name, BlitShader shader);
// Draws source into dest through the material's shader pass (a plain bilinear copy without a registered
// shader of the material's name).
void Blit(const Texture& source, RenderTarget& dest, const Material& material, int32_t pass,
          const PropertyBlock& properties);
// A plain copy, scaled bilinearly.
void Blit(const Texture& source, RenderTarget& dest);

// Immediate-mode drawing into the active render texture: vertices in its clip space (x, y from -1 to 1,
// y up), a colour and three texture-coordinate sets each.
struct ImmediateVertex
{
    Vector3 pos;
    Color color{1, 1, 1, 1};
    Vector3 uv0;
    Vector3 uv1;
    Vector3 uv2;
};
// The colour of one pixel of an immediate-mode triangle, before blending.
struct ImmediateContext
{
    const Material& material;
    const PropertyBlock& properties;
    const Texture* mainTex;
};
using ImmediateShader = Color (*)(const ImmediateContext&, const ImmediateVertex& at);
void RegisterImmediateShader(std::string name, ImmediateShader shader);
// A strip v0 v1 v2, v2 v1 v3, ... drawn inside the viewport, alpha-blended (opaque without alpha),
// through the shader of the material's name (else "_MainTex" x colour). Nothing without a target.
void DrawTriangleStrip(const Material& material, const PropertyBlock& properties,
                       const std::vector<ImmediateVertex>& vertices);

}  // namespace Graphics

}  // namespace Host
