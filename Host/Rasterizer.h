// The CPU rasteriser: draws the drawables that a camera sees into a render target, single-threaded and
// deterministic (the same scene gives the same bytes). Per camera:
//   1. the target is cleared (colour and depth when the camera clears colour, else depth only);
//   2. the opaque queue (materials below 2500, 2000 by default) is drawn in queue order, then scene
//      order, with depth test and depth writes;
//   3. the transparent queue (2500 and up) is drawn in queue order, back to front by the distance of each
//      drawable's box centre from the camera, with depth test and no depth writes.
// Particles and trails give their parts as they face the drawing camera.
// Triangles are clipped at the near plane, drawn from both sides, and their attributes (two texture
// coordinate sets, vertex colour, world position) interpolated perspective-correctly; pixel centres sit
// at half-integers, and a pixel on an edge belongs to one triangle only. Colour is blended with the
// factors in "_SrcBlend" and "_DstBlend" (block, then material; 1 and 0 when unset) in the engine's
// numbering: 0 zero, 1 one, 2 destination colour, 3 source colour, 4 one minus destination colour,
// 5 source alpha, 6 one minus source colour, 7 destination alpha, 8 one minus destination alpha,
// 10 one minus source alpha. Shaders are C++ functions chosen by the material's shader name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Host/AssetTypes.h"
#include "Host/Camera.h"
#include "Host/Drawable.h"
#include "Host/HostMath.h"
#include "Host/Material.h"

namespace Host {

class Scene;

// A colour image (RGBA8, rows from the top) with an optional float depth buffer (0 near .. 1 far).
class RenderTarget
{
public:
    RenderTarget(int32_t width, int32_t height, bool withDepth = true);

    int32_t Width() const { return mColor.width; }
    int32_t Height() const { return mColor.height; }
    bool HasDepth() const { return !mDepth.empty(); }
    const Texture& ColorBuffer() const { return mColor; }
    Texture& ColorBuffer() { return mColor; }
    std::vector<float>& DepthBuffer() { return mDepth; }
    const std::vector<float>& DepthBuffer() const { return mDepth; }

    void ClearColor(Color color);
    void ClearDepth();
    // A copy of the colour as a texture, for sampling.
    std::shared_ptr<const Texture> ToTexture() const { return std::make_shared<Texture>(mColor); }

private:
    Texture mColor;
    std::vector<float> mDepth;
};

// What a shader sees of one draw: resolved textures and values, and the light.
struct DrawState
{
    const Texture* mainTex = nullptr;
    const Texture* lightMap = nullptr;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    Color color;                          // "_Color" x the piece's tint
    float alpha = 1;                      // "_Alpha" (1 when unset) x "_AlphaMod" (1 when unset)
    Vector3 normal;                       // the triangle's world normal, turned towards the camera
    Vector3 lightDir{0, 1, 0};            // "TorkaLightDir": towards the light
    Color lightColor;                     // "TorkaLightColor"
    Color skyColor{0.5f, 0.5f, 0.5f, 1};  // "SkyLightColor"
    Color teamTint;                       // "_TeamColor" mixed in by its alpha
    Color overlay{0, 0, 0, 0};            // "_OverlayColor", added
    Color probe;                          // "_ProbeColor": the probe light
    Color ground{0, 0, 0, 0};             // "_GroundColor": light from below
    Color dark{0, 0, 0, 0};               // "_DarkColor": the least a lit colour falls to
    const Material* material = nullptr;
    const PropertyBlock* block = nullptr;
};

// The interpolated values at one pixel.
struct Fragment
{
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color color;
    Vector3 worldPos;
};

using ShaderFunction = Color (*)(const DrawState&, const Fragment&);

class Shaders
{
public:
    Shaders() = delete;
    // Built in: "Unlit" (texture x colour x vertex colour), "Ground" (texture x colour, lit by the light
    // map when the drawable has one, else by the sky and the light), "Unit" (texture x colour tinted by
    // "_TeamColor", diffuse from "TorkaLightDir" and "TorkaLightColor" over the sky colour through
    // "_ProbeColor", "_GroundColor" from below, at least "_DarkColor", plus "_OverlayColor"'s colour;
    // alpha x "_Alpha"), "UI" (point-sampled texture x
    // colour) and "UIGray" (the same in grey). A name not registered draws as
    // "Unlit".
    // A shader that reads Fragment::worldPos says so; the others get it unset.
    static void Register(std::string name, ShaderFunction shader, bool readsWorldPosition = false);
    static ShaderFunction Find(std::string_view name);
};

class Rasterizer
{
public:
    struct Stats
    {
        int64_t triangles = 0;  // after clipping
        int64_t pixels = 0;     // shaded
    };

    // Draws what the camera sees into the target (see above); the camera's pixel size becomes the
    // target's.
    static Stats Render(const Scene& scene, Camera& camera, RenderTarget& target);
    // Every active camera of the scene in increasing depth, then the UI panels.
    static Stats RenderAll(const Scene& scene, RenderTarget& target);
    // The active panels in increasing depth, each through the camera of the highest depth that draws its
    // layer, its widgets in increasing widget depth, alpha-blended over what is drawn, without depth. With
    // RenderAll, the drawables inside a panel on the panel's own layer (a 3D model in the UI) are drawn
    // with their panel, over its widgets, and not by the cameras.
    static void DrawPanels(const Scene& scene, RenderTarget& target, Stats& stats);
    // Draws one list of parts with one material, as a drawable does (for overlays).
    static void DrawParts(const std::vector<Drawable::Part>& parts, const Material& material,
                          const PropertyBlock& block, const Camera& camera, RenderTarget& target,
                          bool transparent, Stats& stats, int32_t lightmapIndex = -1,
                          Vector4 lightmapScaleOffset = {1, 1, 0, 0});
};

}  // namespace Host
