/*
 * Draws in software into render textures: full-screen copies and immediate-mode triangle strips
 * write straight into a target's colour buffer. The state sits in function-local statics: the list
 * of temporary textures, two shader tables keyed by name, and one GraphicsState with the active
 * target, its viewport and the camera hooks. A strip goes to the target set last, while Blit takes
 * its destination as an argument and ignores that state. Shaders are plain functions run pixel by
 * pixel, and a material whose shader name is not registered gets a default. There is no locking,
 * so calls must come from one thread.
 */
#include "Host/Graphics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Host {

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depthBits, RenderTextureFormat format)
    : mTarget(width, height, depthBits > 0), mDepthBits(depthBits), mFormat(format)
{
}

// The colour and depth parts are independent. The discard count rises only when a depth buffer
// exists, so a texture made with depthBits 0 stays at 0 however often this is called.
void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (color)
        mTarget.ClearColor(Color{0, 0, 0, 0});
    if (depth && mTarget.HasDepth()) {
        mTarget.ClearDepth();
        ++mDepthDiscards;
    }
}

namespace {

// One entry of the temporary list. The list shares ownership, so a released texture stays alive
// for the next request.
struct Temporary
{
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
};

std::vector<Temporary>& Temporaries()
{
    static std::vector<Temporary> list;
    return list;
}

// The actions of one camera, any of which may be empty. HooksOf keeps at most one entry per
// camera.
struct CameraHooks
{
    Ref<Camera> camera;
    std::function<void()> pre;
    std::function<void()> post;
    std::function<void(RenderTarget&)> picture;
};

std::vector<std::pair<std::string, Graphics::BlitShader>>& BlitShaders()
{
    static std::vector<std::pair<std::string, Graphics::BlitShader>> shaders;
    return shaders;
}

std::vector<std::pair<std::string, Graphics::ImmediateShader>>& ImmediateShaders()
{
    static std::vector<std::pair<std::string, Graphics::ImmediateShader>> shaders;
    return shaders;
}

struct GraphicsState
{
    // Not owned: whoever sets a target must keep it alive until another target, or none, is set.
    RenderTexture* target = nullptr;
    PixelRect viewport;
    std::vector<CameraHooks> hooks;
};

GraphicsState& TheGraphicsState()
{
    static GraphicsState state;
    return state;
}

}  // namespace

// Reuse needs an exact match of all four values: a free 256 x 128 texture does not serve a request
// for 128 x 128. The filter is not part of the match, and a reused texture comes back with the
// pixels and filter of its last use.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBits,
                                                           RenderTextureFormat format)
{
    for (Temporary& t : Temporaries()) {
        if (!t.inUse && t.texture->Width() == width && t.texture->Height() == height &&
            t.texture->Depth() == depthBits && t.texture->Format() == format) {
            t.inUse = true;
            return t.texture;
        }
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits, format);
    Temporaries().push_back({texture, true});
    return texture;
}

// Matches by identity, so a texture that did not come from GetTemporary, or a null pointer,
// changes nothing. After release the next matching request may receive the same texture, so the
// caller must stop using it.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
    for (Temporary& t : Temporaries())
        if (t.texture == texture)
            t.inUse = false;
}

namespace Graphics {

void SetRenderTarget(RenderTexture* target)
{
    TheGraphicsState().target = target;
    // Setting a target replaces the viewport too, so SetViewport has to come after this call. With
    // no target the viewport becomes empty.
    TheGraphicsState().viewport =
        target != nullptr ? PixelRect{0, 0, target->Width(), target->Height()} : PixelRect{};
}

RenderTexture* ActiveRenderTarget()
{
    return TheGraphicsState().target;
}

void SetViewport(PixelRect rect)
{
    TheGraphicsState().viewport = rect;
}

PixelRect Viewport()
{
    return TheGraphicsState().viewport;
}

void Clear(bool clearDepth, bool clearColor, Color color)
{
    RenderTexture* target = TheGraphicsState().target;
    if (target == nullptr)
        return;
    if (clearColor)
        target->Target().ClearColor(color);
    if (clearDepth && target->Target().HasDepth())
        target->Target().ClearDepth();
}

namespace {

// Finds the camera's entry or adds an empty one. The reference points into the vector and holds
// only until the next call that adds or erases an entry.
CameraHooks& HooksOf(const Camera& camera)
{
    auto& hooks = TheGraphicsState().hooks;
    // Entries whose camera is gone are dropped first, so the list does not grow with every camera
    // ever hooked.
    std::erase_if(hooks, [](const CameraHooks& h) { return h.camera.Get() == nullptr; });
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [&](const CameraHooks& h) { return h.camera.Get() == &camera; });
    if (it == hooks.end())
        it = hooks.insert(hooks.end(), CameraHooks{Ref<Camera>(const_cast<Camera*>(&camera)), {}, {}, {}});
    return *it;
}

// Pixels are four bytes, r g b a, with row 0 at the top. At width 10, pixel (3, 2) starts at byte
// (2 * 10 + 3) * 4 = 92. There is no range check, so x and y must lie inside the texture.
void WritePixel(Texture& out, int32_t x, int32_t y, Color c)
{
    uint8_t* p = &out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                              static_cast<std::size_t>(x)) *
                             4];
    p[0] = ChannelToByte(c.r);
    p[1] = ChannelToByte(c.g);
    p[2] = ChannelToByte(c.b);
    p[3] = ChannelToByte(c.a);
}

}  // namespace

void SetCameraHook(const Camera& camera, bool pre, std::function<void()> action)
{
    CameraHooks& hooks = HooksOf(camera);
    (pre ? hooks.pre : hooks.post) = std::move(action);
}

void SetPictureHook(const Camera& camera, std::function<void(RenderTarget& picture)> hook)
{
    HooksOf(camera).picture = std::move(hook);
}

void RunPictureHook(const Camera& camera, RenderTarget& picture)
{
    for (const CameraHooks& h : TheGraphicsState().hooks) {
        if (h.camera.Get() != &camera)
            continue;
        // Runs a copy, because the hook may itself set or remove hooks and so move or replace the
        // stored function. For the same reason the loop returns right after the call instead of
        // going on with the iteration.
        const auto hook = h.picture;
        if (hook)
            hook(picture);
        return;
    }
}

// Registering a name again replaces its shader, so a name occurs once in the table and the lookup
// in Blit finds at most one match.
void RegisterBlitShader(std::string name, BlitShader shader)
{
    for (auto& [n, s] : BlitShaders())
        if (n == name) {
            s = shader;
            return;
        }
    BlitShaders().emplace_back(std::move(name), shader);
}

void Blit(const Texture& source, RenderTarget& dest, const Material& material, int32_t pass,
          const PropertyBlock& properties)
{
    BlitShader shader = nullptr;
    for (const auto& [n, s] : BlitShaders())
        if (n == material.Shader())
            shader = s;
    if (shader == nullptr) {
        Blit(source, dest);
        return;
    }
    // Holds references to the arguments, so a shader must not keep the context beyond its call.
    const BlitContext ctx{source, material, properties, pass, dest.Width(), dest.Height()};
    // Rows from the top; v from the bottom; pixel centres.
    for (int32_t y = 0; y < dest.Height(); ++y) {
        // In a destination 4 rows high, the top row y = 0 gets v = 3.5 / 4 = 0.875 and the bottom
        // row y = 3 gets 0.125.
        const float v =
            (static_cast<float>(dest.Height() - 1 - y) + 0.5f) / static_cast<float>(dest.Height());
        for (int32_t x = 0; x < dest.Width(); ++x)
            WritePixel(dest.ColorBuffer(), x, y,
                       shader(ctx, (static_cast<float>(x) + 0.5f) / static_cast<float>(dest.Width()), v));
    }
}

void Blit(const Texture& source, RenderTarget& dest)
{
    for (int32_t y = 0; y < dest.Height(); ++y) {
        const float v =
            (static_cast<float>(dest.Height() - 1 - y) + 0.5f) / static_cast<float>(dest.Height());
        for (int32_t x = 0; x < dest.Width(); ++x)
            WritePixel(
                dest.ColorBuffer(), x, y,
                source.SampleBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(dest.Width()), v));
    }
}

void RunCameraHook(const Camera& camera, bool pre)
{
    for (const CameraHooks& h : TheGraphicsState().hooks) {
        if (h.camera.Get() != &camera)
            continue;
        // Copied before the call for the same reason as in RunPictureHook: the action may change
        // the hook list.
        const std::function<void()> action = pre ? h.pre : h.post;
        if (action)
            action();
        return;
    }
}

void RegisterImmediateShader(std::string name, ImmediateShader shader)
{
    for (auto& [n, s] : ImmediateShaders())
        if (n == name) {
            s = shader;
            return;
        }
    ImmediateShaders().emplace_back(std::move(name), shader);
}

namespace {

// Weighted sum of every vertex attribute. The weights are those of DrawTriangle and add up to 1,
// so three equal vertices give that vertex back, up to rounding.
Graphics::ImmediateVertex Mix(const Graphics::ImmediateVertex& a, const Graphics::ImmediateVertex& b,
                              const Graphics::ImmediateVertex& c, float wa, float wb, float wc)
{
    const auto v3 = [&](Vector3 x, Vector3 y, Vector3 z) { return x * wa + y * wb + z * wc; };
    Graphics::ImmediateVertex out;
    out.pos = v3(a.pos, b.pos, c.pos);
    out.color = {
        a.color.r * wa + b.color.r * wb + c.color.r * wc, a.color.g * wa + b.color.g * wb + c.color.g * wc,
        a.color.b * wa + b.color.b * wb + c.color.b * wc, a.color.a * wa + b.color.a * wb + c.color.a * wc};
    out.uv0 = v3(a.uv0, b.uv0, c.uv0);
    out.uv1 = v3(a.uv1, b.uv1, c.uv1);
    out.uv2 = v3(a.uv2, b.uv2, c.uv2);
    return out;
}

// Used when the material's shader name is not registered. Without a main texture the texel counts
// as white, which leaves the plain vertex colour.
Color DefaultImmediate(const Graphics::ImmediateContext& ctx, const Graphics::ImmediateVertex& at)
{
    const Color t =
        ctx.mainTex != nullptr ? ctx.mainTex->SampleBilinear(at.uv0.x, at.uv0.y) : Color{1, 1, 1, 1};
    return t * at.color;
}

void DrawTriangle(RenderTexture& target, PixelRect vp, const Graphics::ImmediateContext& ctx,
                  Graphics::ImmediateShader shader, const Graphics::ImmediateVertex& a,
                  const Graphics::ImmediateVertex& b, const Graphics::ImmediateVertex& c, bool blend)
{
    // Clip space to pixels (y up, rows from the top).
    const auto px = [&](const Vector3& p) {
        // Maps -1..1 onto the viewport: with x = 0 and width 200, clip -1 lands at 0, 0 at 100 and
        // 1 at 200.
        return vp.x + (p.x * 0.5f + 0.5f) * static_cast<float>(vp.width);
    };
    const auto py = [&](const Vector3& p) {
        return vp.y + (p.y * 0.5f + 0.5f) * static_cast<float>(vp.height);
    };
    const float ax = px(a.pos), ay = py(a.pos), bx = px(b.pos), by = py(b.pos), cx = px(c.pos),
                cy = py(c.pos);
    // Twice the signed area; its sign depends on the winding. Zero means the corners lie on one
    // line, and the weights below would divide by it.
    const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0)
        return;
    // The loop covers the triangle's bounding box cut to the viewport. A triangle wholly outside
    // gives an empty range and draws nothing.
    const int32_t x0 = std::max(vp.x, static_cast<int32_t>(std::floor(std::min({ax, bx, cx}))));
    const int32_t x1 = std::min(vp.x + vp.width - 1, static_cast<int32_t>(std::ceil(std::max({ax, bx, cx}))));
    const int32_t y0 = std::max(vp.y, static_cast<int32_t>(std::floor(std::min({ay, by, cy}))));
    const int32_t y1 =
        std::min(vp.y + vp.height - 1, static_cast<int32_t>(std::ceil(std::max({ay, by, cy}))));
    Texture& out = target.Target().ColorBuffer();
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            const float sx = static_cast<float>(x) + 0.5f;
            const float sy = static_cast<float>(y) + 0.5f;
            // Barycentric weights at the pixel centre: each is the signed area opposite a corner
            // divided by the whole. With reversed winding both signs flip and the ratio stays the
            // same, so triangles are drawn from either side.
            const float wa = ((bx - sx) * (cy - sy) - (by - sy) * (cx - sx)) / area;
            const float wb = ((cx - sx) * (ay - sy) - (cy - sy) * (ax - sx)) / area;
            const float wc = 1 - wa - wb;
            if (wa < 0 || wb < 0 || wc < 0)
                continue;
            const Color src = shader(ctx, Mix(a, b, c, wa, wb, wc));
            // The y here counts from the bottom while texture rows count from the top: at height
            // 100, y = 0 is row 99. The check that follows is needed because the viewport may
            // reach past the texture.
            const int32_t row = out.height - 1 - y;
            if (row < 0 || row >= out.height || x < 0 || x >= out.width)
                continue;
            const Color dst = out.GetPixel(x, row);
            // Source-over blending, with alpha mixed by the same factor: a source alpha of 0.5
            // over 1 gives 0.25 + 0.5 = 0.75. Without blending k is 1 and the source replaces the
            // pixel, alpha included.
            const float k = blend ? std::clamp(src.a, 0.0f, 1.0f) : 1.0f;
            WritePixel(out, x, row,
                       Color{src.r * k + dst.r * (1 - k), src.g * k + dst.g * (1 - k),
                             src.b * k + dst.b * (1 - k), blend ? src.a * k + dst.a * (1 - k) : src.a});
        }
    }
}

}  // namespace

void DrawTriangleStrip(const Material& material, const PropertyBlock& properties,
                       const std::vector<ImmediateVertex>& vertices)
{
    RenderTexture* target = TheGraphicsState().target;
    if (target == nullptr || vertices.size() < 3)
        return;
    ImmediateShader shader = &DefaultImmediate;
    for (const auto& [n, s] : ImmediateShaders())
        if (n == material.Shader())
            shader = s;
    // The shared pointer is held here for the whole strip, because the context carries only a raw
    // pointer.
    std::shared_ptr<const Texture> mainTex = properties.FindTexture("_MainTex");
    const ImmediateContext ctx{material, properties, mainTex.get()};
    // The render queue alone decides blending: a material at 2499 overwrites, one at 2500 blends.
    const bool blend = material.RenderQueue() >= 2500;
    for (std::size_t i = 2; i < vertices.size(); ++i) {
        // Odd triangles swap their first two vertices so that the whole strip keeps one winding.
        // Five vertices give three triangles: 0 1 2, 2 1 3 and 2 3 4.
        if (i % 2 == 0)
            DrawTriangle(*target, TheGraphicsState().viewport, ctx, shader, vertices[i - 2], vertices[i - 1],
                         vertices[i], blend);
        else
            DrawTriangle(*target, TheGraphicsState().viewport, ctx, shader, vertices[i - 1], vertices[i - 2],
                         vertices[i], blend);
    }
}

}  // namespace Graphics

}  // namespace Host
