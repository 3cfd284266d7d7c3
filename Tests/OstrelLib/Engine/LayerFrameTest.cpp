// The recorded picture of a layer over a cleared scene: a sprite, a label with its shadow and a bar
// filled to 60 %, drawn through the UI camera at 160 x 90. TORKA_RECORD_FRAMES=1 writes the picture
// anew instead of comparing.
#include "OstrelLib/Engine/UIFixture.h"

#include "Host/ImageCompare.h"
#include "Host/Rasterizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace OstrelLib::Engine {
namespace {

class SampleUI : public Host::Cloneable<SampleUI, LUILayerBase>
{
public:
    L_UI_LAYER(SampleUI)
    bool SmoothAppear() const override { return false; }
};

class LayerFrameTest : public OstrelTest::UIFixture
{
};

TEST_F(LayerFrameTest, ALayerWithASpriteALabelAndAFilledBarMatchesTheRecordedFrame)
{
    const std::filesystem::path source = TORKA_SOURCE_DIR;
    Host::AssetStore::SetBuiltInRoot(source / "Tests/Data/UI");
    Init();
    // The scene's camera only clears.
    Host::SceneObject& main = scene.CreateObject("Main");
    auto& camera = main.AddComponent<Host::Camera>();
    camera.CullingMask = 1;
    camera.BackgroundColor = {0.25f, 0.35f, 0.45f, 1};
    SampleUI* layer = manager->AddLayer<SampleUI>();
    ASSERT_EQ(layer->Owner().Find("Score")->GetComponent<Host::Label>()->Text, "SCORE 120");
    Host::RenderTarget target(160, 90);
    Host::Rasterizer::RenderAll(scene, target);
    const auto recorded = source / "Tests/Data/Frames/Layer.png";
    if (std::getenv("TORKA_RECORD_FRAMES") != nullptr) {
        Host::WritePng(recorded.string(), target.ColorBuffer());
        GTEST_SKIP() << "recorded " << recorded;
    }
    const auto result = Host::ImageCompare::CompareAndReport(
        Host::ReadPng(recorded.string()), target.ColorBuffer(),
        std::filesystem::path(::testing::TempDir()) / "torka-frames", "Layer");
    EXPECT_TRUE(result.match) << result.message;
}

}  // namespace
}  // namespace OstrelLib::Engine
