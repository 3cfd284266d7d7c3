// Rendering utilities over the host's render textures, meshes and cameras: a render-target wrapper with
// start and finish bookkeeping, an atlas of regions rendered into one texture, a pool of render textures
// by size, a ring of meshes written in turn, per-camera actions around its drawing, and a frame-rate
// display.
#pragma once

#include "Host/AssetTypes.h"
#include "Host/Camera.h"
#include "Host/Component.h"
#include "Host/Graphics.h"
#include "Host/Material.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OstrelLib::Engine {

class LRenderTexture
{
public:
    static std::shared_ptr<LRenderTexture> Create(int32_t width, int32_t height, bool depth,
                                                  Host::RenderTextureFormat format, Host::Color clearColor);
    static std::shared_ptr<LRenderTexture> From(std::shared_ptr<Host::RenderTexture> rtt,
                                                Host::Color clearColor);

    // Sub-regions are not built: none.
    std::shared_ptr<LRenderTexture> SubRegion(int32_t x, int32_t y, int32_t width, int32_t height);
    // InvalidOperationError when started already; the texture becomes the target, cleared.
    void StartRender();
    // InvalidOperationError when not started, or with sub-regions still rendering; the depth contents
    // are discarded and drawing returns to the screen.
    void FinishRender();
    void IncrementChildRendering();
    void DecrementChildRendering();
    bool UseParentSubregion() const { return mParent != nullptr; }

    const std::shared_ptr<Host::RenderTexture>& Texture() const { return mTexture; }
    Host::PixelRect Viewport() const { return mViewport; }
    bool RenderingStarted() const { return mRenderingStarted; }

private:
    std::shared_ptr<Host::RenderTexture> mTexture;
    LRenderTexture* mParent = nullptr;
    Host::PixelRect mViewport;
    bool mRenderingStarted = false;
    int32_t mActiveChildren = 0;
    Host::Color mClearColor;
    bool mDepth = false;
};

class LRenderTextureAtlas
{
public:
    struct Region
    {
        Host::PixelRect ViewportRect;
        std::array<float, 4> UVTransform{};  // scale x, scale y, offset x, offset y
    };

    LRenderTextureAtlas(int32_t width, int32_t height, bool depth, Host::RenderTextureFormat format);
    explicit LRenderTextureAtlas(std::shared_ptr<Host::RenderTexture> existingTexture);

    // NotImplementedError.
    void Clear();
    void SetRegion(int32_t regionId, int32_t posX, int32_t posY, int32_t sizeX, int32_t sizeY,
                   int32_t margin);
    void ResetRegions() { mRegions.clear(); }
    void StartRendering(Host::Color clearColor);
    void FinishRendering();
    const std::shared_ptr<Host::RenderTexture>& GetAtlasTexture() const { return mTexture; }
    void SetActiveRegion(int32_t regionId);
    // std::bad_cast for an id without a region.
    std::array<float, 4> GetRegionUVTransform(int32_t regionId) const;
    // The atlas texture (as it stands) and the region's UV transform into a property block: a shader maps
    // uv to uv x scale + offset.
    void SetRegionTextureToMaterial(int32_t regionId, Host::PropertyBlock& material,
                                    const std::string& textureName, const std::string& textureUVName) const;

private:
    std::shared_ptr<Host::RenderTexture> mTexture;
    std::map<int32_t, Region> mRegions;
    bool mRenderingStarted = false;
};

// Render textures by size, never destroyed: a released texture is handed out again.
class LRenderTexturePool
{
public:
    LRenderTexturePool() = delete;
    static std::shared_ptr<Host::RenderTexture> Get(int32_t width, int32_t height);
    // InvalidOperationError "Not active texture returned" for a pooled texture that is not handed out;
    // a texture from elsewhere is ignored.
    static void Release(const std::shared_ptr<Host::RenderTexture>& rtt);
    static int32_t Hash(const Host::RenderTexture& rtt) { return Hash(rtt.Width(), rtt.Height()); }
    static int32_t Hash(int32_t width, int32_t height) { return (width << 16) | height; }
};

// Meshes handed out in turn, so that a mesh is not rewritten while the previous frame may draw it.
class LRRMesh
{
public:
    LRRMesh(int32_t count, int32_t vertices);
    std::shared_ptr<Host::Mesh> Get();
    std::shared_ptr<Host::Mesh> Get(std::vector<Host::Vector3>*& vertices);
    // The mesh last handed out, none before the first.
    std::shared_ptr<Host::Mesh> Peek() const;
    int32_t Current() const { return mCurrent; }

private:
    std::vector<std::shared_ptr<Host::Mesh>> mMeshes;
    std::vector<std::vector<Host::Vector3>> mVertices;
    int32_t mCurrent = -1;
};

// Actions run just before and just after a camera draws; one of each per camera.
class LCameraEventBridge : public Host::Cloneable<LCameraEventBridge>
{
public:
    // The bridge on the camera's object (the scene's "Main Camera" without a camera); none without one.
    static LCameraEventBridge* GetInstance(Host::Camera* camera);
    void SetPreRender(std::function<void()> action, Host::Camera* camera);
    void SetPostRender(std::function<void()> action, Host::Camera* camera);
};

// The frame rate, smoothed: each frame the smoothed frame time moves a tenth of the way to the frame's.
class LFPSDisplay : public Host::Cloneable<LFPSDisplay>
{
public:
    int32_t FontSize = 25;
    Host::Color Color{1, 1, 1, 1};

    // The number shown: 1 / the smoothed frame time, rounded half to even; 0 before the first frame.
    int32_t Fps() const;
    float SmoothedDeltaTime() const { return mDeltaTime; }
    void Step(float deltaTime) { mDeltaTime += (deltaTime - mDeltaTime) * 0.1f; }

protected:
    void OnUpdate() override;

private:
    float mDeltaTime = 0;
};

}  // namespace OstrelLib::Engine
