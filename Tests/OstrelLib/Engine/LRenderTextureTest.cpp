// The render-texture utilities: the pool hands released textures out again, atlas regions and their UV
// transforms, the mesh ring's order, the start and finish protocol, and the camera actions.
#include "Externals/OstrelLib/Engine/LRenderTexture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace OstrelLib::Engine {
namespace {

// Get hands out a texture and Release makes it available again. Two textures that are out at the
// same time must differ, or two users would draw over each other.
TEST(LRenderTexturePoolTest, AReleasedTextureComesBackAndASecondReleaseIsAnError)
{
    const auto a = LRenderTexturePool::Get(256, 128);
    const auto b = LRenderTexturePool::Get(256, 128);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Width(), 256);
    EXPECT_EQ(a->Depth(), 24);
    // Paints the texture red so that contents surviving the trip through the pool would show in
    // the pixel read below.
    a->Target().ClearColor(Host::Color{1, 0, 0, 1});
    LRenderTexturePool::Release(a);
    const auto again = LRenderTexturePool::Get(256, 128);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Target().ColorBuffer().GetPixel(0, 0), (Host::Color{0, 0, 0, 0}));  // contents discarded
    LRenderTexturePool::Release(again);
    try {
        LRenderTexturePool::Release(again);
        FAIL() << "a second release";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Not active texture returned");
    }
    LRenderTexturePool::Release(b);
    // A texture made outside the pool can be released into it too: unlike the second release
    // above, this does not throw.
    LRenderTexturePool::Release(
        std::make_shared<Host::RenderTexture>(256, 128, 24, Host::RenderTextureFormat::ARGB32));
    // The width sits above the low 16 bits and the height in them: 256 * 65536 + 128 = 16777344. A
    // height of 65536 or more would run into the width.
    EXPECT_EQ(LRenderTexturePool::Hash(256, 128), (256 << 16) | 128);
}

TEST(LRenderTextureAtlasTest, ARegionWithAMarginAndItsUVTransform)
{
    LRenderTextureAtlas atlas(512, 256, false, Host::RenderTextureFormat::ARGB32);
    // The margin of 2 is taken off on every side: 128 - 2 * 2 = 124 pixels remain, starting at (2,
    // 2). The transform holds the scale in its first two values and the offset in the last two,
    // both as fractions of the atlas size.
    atlas.SetRegion(7, 0, 0, 128, 128, 2);
    const auto uv = atlas.GetRegionUVTransform(7);
    EXPECT_FLOAT_EQ(uv[0], 124.0f / 512);
    EXPECT_FLOAT_EQ(uv[1], 124.0f / 256);
    EXPECT_FLOAT_EQ(uv[2], 2.0f / 512);
    EXPECT_FLOAT_EQ(uv[3], 2.0f / 256);
    EXPECT_THROW(atlas.SetActiveRegion(7), InvalidOperationError);  // not rendering
    atlas.StartRendering(Host::Color{0, 0, 0, 1});
    EXPECT_EQ(Host::Graphics::ActiveRenderTarget(), atlas.GetAtlasTexture().get());
    atlas.SetActiveRegion(7);
    EXPECT_EQ(Host::Graphics::Viewport(), (Host::PixelRect{2, 2, 124, 124}));
    EXPECT_THROW(atlas.SetActiveRegion(8), InvalidOperationError);
    // Starting twice without finishing is an error, and so is finishing twice; the failed calls
    // leave the running pass usable.
    EXPECT_THROW(atlas.StartRendering(Host::Color{}), InvalidOperationError);
    atlas.FinishRendering();
    EXPECT_EQ(Host::Graphics::ActiveRenderTarget(), nullptr);
    EXPECT_THROW(atlas.FinishRendering(), InvalidOperationError);
    // An unknown region raises a different error type here than it does in SetActiveRegion above,
    // so callers have to catch the two separately.
    EXPECT_THROW(atlas.GetRegionUVTransform(8), std::bad_cast);
    EXPECT_THROW(atlas.Clear(), NotImplementedError);
}

TEST(LRRMeshTest, ARingOfThreeGivesItsMeshesInTurn)
{
    LRRMesh ring(3, 4);
    EXPECT_EQ(ring.Peek(), nullptr);
    std::vector<Host::Vector3>* vertices = nullptr;
    const auto m0 = ring.Get(vertices);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->size(), 4u);
    const auto m1 = ring.Get();
    const auto m2 = ring.Get();
    EXPECT_EQ(ring.Peek(), m2);
    // The fourth Get comes round to the first mesh again. A caller may thus keep a mesh for two
    // further calls, after which its contents are up for reuse.
    EXPECT_EQ(ring.Get(), m0);
    EXPECT_NE(m0, m1);
    EXPECT_NE(m1, m2);
}

TEST(LRenderTextureTest, StartAndFinishProtocol)
{
    const auto rt =
        LRenderTexture::Create(64, 32, true, Host::RenderTextureFormat::ARGB32, Host::Color{0, 0, 1, 1});
    EXPECT_THROW(rt->FinishRender(), InvalidOperationError);
    // Makes the texture the render target and clears it to the colour given to Create, as the blue
    // pixel shows.
    rt->StartRender();
    EXPECT_EQ(Host::Graphics::ActiveRenderTarget(), rt->Texture().get());
    EXPECT_EQ(rt->Texture()->Target().ColorBuffer().GetPixel(3, 3), (Host::Color{0, 0, 1, 1}));
    EXPECT_THROW(rt->StartRender(), InvalidOperationError);
    // Ends the pass: the depth contents are discarded once and no render target stays set.
    rt->FinishRender();
    EXPECT_EQ(rt->Texture()->DepthDiscards(), 1);
    EXPECT_EQ(Host::Graphics::ActiveRenderTarget(), nullptr);
    EXPECT_FALSE(rt->UseParentSubregion());
    // This texture was created without a parent, so there is no region to hand out and the answer
    // is null instead of an error.
    EXPECT_EQ(rt->SubRegion(0, 0, 8, 8), nullptr);
    try {
        // The texture was finished above, so a child may not begin rendering into it until
        // StartRender is called again.
        rt->IncrementChildRendering();
        FAIL();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Parent are not in active. Call StartRender on parent first");
    }
}

TEST(LCameraEventBridgeTest, ActionsRunAroundTheCamerasDrawingAndASecondCallerReplacesTheFirst)
{
    Host::World world;
    Host::SceneObject& obj = world.GetScene().CreateObject("Main Camera");
    obj.AddComponent<Host::Camera>();
    LCameraEventBridge* bridge = LCameraEventBridge::GetInstance(nullptr);
    ASSERT_NE(bridge, nullptr);
    std::vector<std::string> seen;
    bridge->SetPreRender([&] { seen.push_back("first"); }, nullptr);
    // Replaces the action set just before instead of joining it, so "first" must not appear in the
    // list.
    bridge->SetPreRender([&] { seen.push_back("pre"); }, nullptr);
    bridge->SetPostRender([&] { seen.push_back("post"); }, nullptr);
    Host::RenderTarget target(8, 8);
    Host::Rasterizer::RenderAll(world.GetScene(), target);
    EXPECT_EQ(seen, (std::vector<std::string>{"pre", "post"}));
}

TEST(LFPSDisplayTest, TheFrameTimeIsSmoothedByATenth)
{
    LFPSDisplay fps;
    EXPECT_EQ(fps.Fps(), 0);
    // Every step moves the smoothed time a tenth of the way to the new value. After 200 steps
    // 0.9^200 of the starting difference is left, less than a billionth, so the rate reads 30.
    for (int i = 0; i < 200; ++i)
        fps.Step(1.0f / 30.0f);
    EXPECT_EQ(fps.Fps(), 30);
    // One slow frame of 1 s lifts the smoothed time from 0.0333 to 0.0333 + 0.9667 * 0.1 = 0.13 s,
    // not to 1 s.
    fps.Step(1.0f);
    EXPECT_FLOAT_EQ(fps.SmoothedDeltaTime(), 1.0f / 30.0f + (1.0f - 1.0f / 30.0f) * 0.1f);
}

}  // namespace
}  // namespace OstrelLib::Engine
