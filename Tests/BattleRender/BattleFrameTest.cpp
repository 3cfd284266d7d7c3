// The recorded pictures of the first battlefield from both sides. The camera and the background both
// turn for the red side, so its picture is the blue side's; a half turn of only one of them would show
// the props at the other end.
#include "Battle/ProjectFiles.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/ImageCompare.h"
#include "Host/Lighting.h"
#include "Host/Rasterizer.h"
#include "Host/World.h"
#include "Scripts/BattleRender/BattleSceneView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Torka::Test {
namespace {

TEST(BattleFrameTest, Battlefield01FromBothSidesMatchesTheRecordedFrames)
{
    OstrelLib::Engine::LAssetBundle::ClearBundles();
    Host::ShaderGlobals::Clear();
    Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
    const std::filesystem::path out = std::filesystem::path(::testing::TempDir()) / "torka-frames";
    for (const char* side : {"blue", "red"}) {
        Host::World world;
        BattleSceneView view(world);
        ASSERT_NE(view.Show(1, 0, std::string(side) == "red"), nullptr);
        Host::RenderTarget target(160, 90);
        view.Draw(target);
        const std::string name = std::string("Battlefield01_") + side;
        const Host::Texture recorded = Host::ReadPng((kTraceDir / "Frames" / (name + ".png")).string());
        const auto result = Host::ImageCompare::CompareAndReport(recorded, target.ColorBuffer(), out, name);
        EXPECT_TRUE(result.match) << name << ": " << result.message;
    }
}

}  // namespace
}  // namespace Torka::Test
