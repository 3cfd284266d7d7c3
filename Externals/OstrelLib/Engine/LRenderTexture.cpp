/*
 * Wraps render textures so that drawing into them is bracketed by a start and a finish, and keeps
 * textures and meshes for reuse. A single target or an atlas is bound and cleared at the start; at
 * the finish its depth contents are dropped and the target goes back to the screen. Atlas regions
 * are viewports inside one texture, defined before they are drawn and later located by a shader
 * through their UV transform. The texture pool is one table shared by the whole program, while
 * each mesh ring keeps its own position.
 */
#include "Externals/OstrelLib/Engine/LRenderTexture.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

#include <typeinfo>

namespace OstrelLib::Engine {

// ---- LRenderTexture ----

std::shared_ptr<LRenderTexture> LRenderTexture::Create(int32_t width, int32_t height, bool depth,
                                                       Host::RenderTextureFormat format,
                                                       Host::Color clearColor)
{
    return From(std::make_shared<Host::RenderTexture>(width, height, depth ? 24 : 0, format), clearColor);
}

// The texture must not be null, as its size and depth are read at once. These reads have to come
// before the move below, which leaves rtt empty.
std::shared_ptr<LRenderTexture> LRenderTexture::From(std::shared_ptr<Host::RenderTexture> rtt,
                                                     Host::Color clearColor)
{
    auto t = std::make_shared<LRenderTexture>();
    t->mViewport = {0, 0, rtt->Width(), rtt->Height()};
    t->mDepth = rtt->Depth() > 0;
    t->mClearColor = clearColor;
    t->mTexture = std::move(rtt);
    return t;
}

std::shared_ptr<LRenderTexture> LRenderTexture::SubRegion(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/,
                                                          int32_t /*height*/)
{
    return nullptr;
}

void LRenderTexture::StartRender()
{
    if (mRenderingStarted)
        throw InvalidOperationError("LRenderTexture: rendering has started already");
    mRenderingStarted = true;
    // With a parent, the render target is left alone and the call only adds to the parent's count.
    // The parent therefore has to be started first, or its IncrementChildRendering throws.
    if (mParent != nullptr) {
        mParent->IncrementChildRendering();
        return;
    }
    Host::Graphics::SetRenderTarget(mTexture.get());
    Host::Graphics::Clear(true, true, mClearColor);
    Host::Graphics::SetViewport(mViewport);
    mActiveChildren = 0;
}

void LRenderTexture::IncrementChildRendering()
{
    if (!mRenderingStarted)
        throw InvalidOperationError("Parent are not in active. Call StartRender on parent first");
    ++mActiveChildren;
}

void LRenderTexture::FinishRender()
{
    if (!mRenderingStarted)
        throw InvalidOperationError("LRenderTexture: rendering has not started");
    mRenderingStarted = false;
    if (mParent != nullptr) {
        mParent->DecrementChildRendering();
        return;
    }
    if (mActiveChildren > 0)
        throw InvalidOperationError("There are active children in rendering. Finish them first.");
    // Only depth is dropped, so the colour result can still be sampled once drawing has returned
    // to the screen.
    mTexture->DiscardContents(false, true);
    Host::Graphics::SetRenderTarget(nullptr);
}

void LRenderTexture::DecrementChildRendering()
{
    // Each decrement must match a child counted earlier, which keeps the count from going below
    // zero.
    if (!mRenderingStarted || mActiveChildren <= 0)
        throw InvalidOperationError("");
    --mActiveChildren;
}

// ---- LRenderTextureAtlas ----

LRenderTextureAtlas::LRenderTextureAtlas(int32_t width, int32_t height, bool depth,
                                         Host::RenderTextureFormat format)
    : mTexture(std::make_shared<Host::RenderTexture>(width, height, depth ? 24 : 0, format))
{
}

LRenderTextureAtlas::LRenderTextureAtlas(std::shared_ptr<Host::RenderTexture> existingTexture)
    : mTexture(std::move(existingTexture))
{
}

void LRenderTextureAtlas::Clear()
{
    throw NotImplementedError("LRenderTextureAtlas.Clear");
}

// The margin is taken off all four sides, and the UV transform describes the reduced rectangle. In
// a 1024 x 1024 atlas, a 256 x 256 region at (256, 0) with margin 2 gets the viewport (258, 2,
// 252, 252), hence scale 252/1024 and offsets 258/1024 and 2/1024. Setting an id again replaces
// its region.
void LRenderTextureAtlas::SetRegion(int32_t regionId, int32_t posX, int32_t posY, int32_t sizeX,
                                    int32_t sizeY, int32_t margin)
{
    Region region;
    region.ViewportRect = {posX + margin, posY + margin, sizeX - 2 * margin, sizeY - 2 * margin};
    const auto w = static_cast<float>(mTexture->Width());
    const auto h = static_cast<float>(mTexture->Height());
    region.UVTransform = {
        static_cast<float>(region.ViewportRect.width) / w, static_cast<float>(region.ViewportRect.height) / h,
        static_cast<float>(region.ViewportRect.x) / w, static_cast<float>(region.ViewportRect.y) / h};
    mRegions[regionId] = region;
}

void LRenderTextureAtlas::StartRendering(Host::Color clearColor)
{
    if (mRenderingStarted)
        throw InvalidOperationError("LRenderTextureAtlas: rendering has started already");
    mRenderingStarted = true;
    Host::Graphics::SetRenderTarget(mTexture.get());
    // The whole texture is cleared once here, so the regions drawn afterwards do not wipe one
    // another. Each region's viewport is chosen later by SetActiveRegion.
    Host::Graphics::Clear(true, true, clearColor);
}

void LRenderTextureAtlas::FinishRendering()
{
    if (!mRenderingStarted)
        throw InvalidOperationError("LRenderTextureAtlas: rendering has not started");
    mRenderingStarted = false;
    mTexture->DiscardContents(false, true);
    Host::Graphics::SetRenderTarget(nullptr);
}

// Valid only between StartRendering and FinishRendering, and only for an id given to SetRegion
// beforehand. It moves the viewport and clears nothing.
void LRenderTextureAtlas::SetActiveRegion(int32_t regionId)
{
    const auto it = mRegions.find(regionId);
    if (!mRenderingStarted || it == mRegions.end())
        throw InvalidOperationError("LRenderTextureAtlas: no region " + std::to_string(regionId) +
                                    " while rendering");
    Host::Graphics::SetViewport(it->second.ViewportRect);
}

std::array<float, 4> LRenderTextureAtlas::GetRegionUVTransform(int32_t regionId) const
{
    const auto it = mRegions.find(regionId);
    if (it == mRegions.end())
        throw std::bad_cast();
    return it->second.UVTransform;
}

void LRenderTextureAtlas::SetRegionTextureToMaterial(int32_t regionId, Host::PropertyBlock& material,
                                                     const std::string& textureName,
                                                     const std::string& textureUVName) const
{
    // Looked up first, so that an unknown id throws before the property block has been changed.
    const std::array<float, 4> uv = GetRegionUVTransform(regionId);
    material.SetTexture(textureName, mTexture->Target().ToTexture());
    material.SetVector(textureUVName, Host::Vector4(uv[0], uv[1], uv[2], uv[3]));
}

// ---- LRenderTexturePool ----

namespace {

// The pool holds its own reference to the texture, so a user who drops theirs without calling
// Release leaves the item marked as handed out and it is not offered again.
struct PoolItem
{
    bool InActive = false;  // handed out
    std::shared_ptr<Host::RenderTexture> Texture;
};

// Equal keys keep their insertion order.
std::multimap<int32_t, PoolItem>& Items()
{
    static std::multimap<int32_t, PoolItem> items;
    return items;
}

}  // namespace

// Takes the first free texture stored under the size's key and makes a new one only when all of
// them are in use. The table thus grows to the largest number of textures of a size in use at
// once.
std::shared_ptr<Host::RenderTexture> LRenderTexturePool::Get(int32_t width, int32_t height)
{
    // The width goes in the upper half of the key and the height in the lower: 256 x 128 gives
    // 16777344, while 128 x 256 gives 8388864.
    const int32_t key = Hash(width, height);
    auto [first, last] = Items().equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second.InActive)
            continue;
        it->second.InActive = true;
        // The previous user's colour and depth are both discarded, so the new user must not rely
        // on any earlier content.
        it->second.Texture->DiscardContents(true, true);
        return it->second.Texture;
    }
    PoolItem item{
        true, std::make_shared<Host::RenderTexture>(width, height, 24, Host::RenderTextureFormat::ARGB32)};
    // The table stores a copy of the item, but both copies point to the same texture, which lets
    // Release find it by pointer.
    Items().emplace(key, item);
    return item.Texture;
}

void LRenderTexturePool::Release(const std::shared_ptr<Host::RenderTexture>& rtt)
{
    if (!rtt)
        return;
    // The key is rebuilt from the texture's own size, so only textures stored under that key are
    // compared.
    auto [first, last] = Items().equal_range(Hash(*rtt));
    for (auto it = first; it != last; ++it) {
        if (it->second.Texture != rtt)
            continue;
        if (!it->second.InActive)
            throw InvalidOperationError("Not active texture returned");
        it->second.InActive = false;
        return;
    }
}

// ---- LRRMesh ----

LRRMesh::LRRMesh(int32_t count, int32_t vertices)
{
    for (int32_t i = 0; i < count; ++i)
        mMeshes.push_back(std::make_shared<Host::Mesh>());
    // Each mesh gets a vertex array of its own at the same index. With vertices at 0 there are no
    // arrays, and the Get overload below reports a null pointer.
    if (vertices > 0)
        mVertices.assign(static_cast<std::size_t>(count),
                         std::vector<Host::Vector3>(static_cast<std::size_t>(vertices)));
}

std::shared_ptr<Host::Mesh> LRRMesh::Get()
{
    if (mMeshes.empty())
        return nullptr;
    // The index starts at -1, so the first call gives mesh 0; with three meshes the order is 0, 1,
    // 2, 0.
    mCurrent = (mCurrent + 1) % static_cast<int32_t>(mMeshes.size());
    return mMeshes[static_cast<std::size_t>(mCurrent)];
}

std::shared_ptr<Host::Mesh> LRRMesh::Get(std::vector<Host::Vector3>*& vertices)
{
    auto mesh = Get();
    // The pointer refers to storage owned by this ring, so it must not outlive the ring, and the
    // same array comes round again after a full turn.
    vertices = mesh && !mVertices.empty() ? &mVertices[static_cast<std::size_t>(mCurrent)] : nullptr;
    return mesh;
}

std::shared_ptr<Host::Mesh> LRRMesh::Peek() const
{
    return mCurrent < 0 ? nullptr : mMeshes[static_cast<std::size_t>(mCurrent)];
}

// ---- LCameraEventBridge ----

LCameraEventBridge* LCameraEventBridge::GetInstance(Host::Camera* camera)
{
    if (camera == nullptr)
        if (Host::SceneObject* main = Host::World::Current().GetScene().Find("Main Camera"))
            camera = main->GetComponent<Host::Camera>();
    if (camera == nullptr)
        return nullptr;
    // An existing bridge on the object is reused, so repeated calls for one camera do not stack up
    // components.
    return &LExtenstionScene::GetOrAddComponent<LCameraEventBridge>(camera->Owner());
}

void LCameraEventBridge::SetPreRender(std::function<void()> action, Host::Camera* camera)
{
    // Without an explicit camera, the hook goes to the one on the bridge's own object; if there is
    // none, the action is dropped.
    if (camera == nullptr)
        camera = Owner().GetComponent<Host::Camera>();
    if (camera != nullptr)
        Host::Graphics::SetCameraHook(*camera, true, std::move(action));
}

void LCameraEventBridge::SetPostRender(std::function<void()> action, Host::Camera* camera)
{
    if (camera == nullptr)
        camera = Owner().GetComponent<Host::Camera>();
    if (camera != nullptr)
        Host::Graphics::SetCameraHook(*camera, false, std::move(action));
}

// ---- LFPSDisplay ----

int32_t LFPSDisplay::Fps() const
{
    // The test avoids dividing by zero before the first step. A smoothed time of 0.02 s shows 50.
    return mDeltaTime > 0 ? LMath::Round(1.0f / mDeltaTime) : 0;
}

void LFPSDisplay::OnUpdate()
{
    // Unscaled time keeps the reading independent of slow motion or pause. From a smoothed 0.02 s,
    // a 0.03 s frame gives 0.021 s, shown as 48.
    Step(Host::World::Current().UnscaledDeltaTime());
}

}  // namespace OstrelLib::Engine
