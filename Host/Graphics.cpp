#include "Host/Graphics.h"

#include <algorithm>
#include <vector>

namespace Host {

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depthBits, RenderTextureFormat format)
    : mTarget(width, height, depthBits > 0), mDepthBits(depthBits), mFormat(format)
{
}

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

struct CameraHooks
{
    Ref<Camera> camera;
    std::function<void()> pre;
    std::function<void()> post;
};

struct State
{
    RenderTexture* target = nullptr;
    PixelRect viewport;
    std::vector<CameraHooks> hooks;
};

State& S()
{
    static State state;
    return state;
}

}  // namespace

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

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
    for (Temporary& t : Temporaries())
        if (t.texture == texture)
            t.inUse = false;
}

namespace Graphics {

void SetRenderTarget(RenderTexture* target)
{
    S().target = target;
    S().viewport = target != nullptr ? PixelRect{0, 0, target->Width(), target->Height()} : PixelRect{};
}

RenderTexture* ActiveRenderTarget()
{
    return S().target;
}

void SetViewport(PixelRect rect)
{
    S().viewport = rect;
}

PixelRect Viewport()
{
    return S().viewport;
}

void Clear(bool clearDepth, bool clearColor, Color color)
{
    RenderTexture* target = S().target;
    if (target == nullptr)
        return;
    if (clearColor)
        target->Target().ClearColor(color);
    if (clearDepth && target->Target().HasDepth())
        target->Target().ClearDepth();
}

void SetCameraHook(const Camera& camera, bool pre, std::function<void()> action)
{
    auto& hooks = S().hooks;
    std::erase_if(hooks, [](const CameraHooks& h) { return h.camera.Get() == nullptr; });
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [&](const CameraHooks& h) { return h.camera.Get() == &camera; });
    if (it == hooks.end())
        it = hooks.insert(hooks.end(), CameraHooks{Ref<Camera>(const_cast<Camera*>(&camera)), {}, {}});
    (pre ? it->pre : it->post) = std::move(action);
}

void RunCameraHook(const Camera& camera, bool pre)
{
    for (const CameraHooks& h : S().hooks) {
        if (h.camera.Get() != &camera)
            continue;
        const std::function<void()> action = pre ? h.pre : h.post;
        if (action)
            action();
        return;
    }
}

}  // namespace Graphics

}  // namespace Host
