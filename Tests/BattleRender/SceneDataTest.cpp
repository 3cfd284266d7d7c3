// The battle scene: background paths and their fallbacks, the developer override, the half turn of the
// red side, probe sampling, the light's shader globals and the camera's zoom.
#include "BattleRender/RenderFixture.h"

#include "Host/AssetTypes.h"
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/Background.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/SceneData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Torka::Test {
namespace {

using Host::Vector3;

void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tol = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

using SceneDataTest = RenderFixture;

TEST_F(SceneDataTest, MapPathsWriteTheIndexWithTwoDigitsAndTheVariationAfterAnUnderscore)
{
    SceneData& scene = View().Scene();
    struct Case
    {
        int32_t index, variation;
        const char* path;
    };
    const Case cases[] = {{5, 0, "BG/Battlefield05"},
                          {5, 2, "BG/Battlefield05_2"},
                          {3, 1, "BG/Battlefield03_1"},
                          {12, 0, "BG/Battlefield12"}};
    for (const Case& c : cases)
        EXPECT_EQ(scene.GetMapTemplatePath(c.index, c.variation), c.path);
    scene.OverrideMapIndex(7, 1);
    for (const Case& c : cases)
        EXPECT_EQ(scene.GetMapTemplatePath(c.index, c.variation), "BG/Battlefield07_1");
}

TEST_F(SceneDataTest, AMissingBackgroundFallsBackToVariationZeroAndThenToArenaZerosMap)
{
    WriteBackground("BG/Battlefield05", "Map05");
    WriteBackground("BG/Battlefield05_2", "Map05_2");
    WriteBackground("BG/Battlefield01", "Map01");  // arena 0's map without game data
    SceneData& scene = View().Scene();
    struct Case
    {
        int32_t index, variation;
        const char* shown;
    };
    const Case cases[] = {
        {5, 0, "Map05"}, {5, 2, "Map05_2"}, {5, 3, "Map05"}, {6, 0, "Map01"}, {6, 4, "Map01"}};
    for (const Case& c : cases) {
        Background* bg = scene.LoadBackground(c.index, c.variation);
        ASSERT_NE(bg, nullptr) << c.index << "_" << c.variation;
        EXPECT_EQ(bg->Owner().Name().substr(0, std::string(c.shown).size()), c.shown);
        EXPECT_EQ(scene.GetBackground(), bg);
    }
    // The background shown before goes back to the pool: one shown, the others parked inactive.
    int32_t active = 0;
    for (Background* bg : world.GetScene().FindComponents<Background>())
        active += bg->Owner().ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(active, 1);
}

TEST_F(SceneDataTest, TheOverrideIsUsedForEveryPathFallbacksIncluded)
{
    WriteBackground("BG/Battlefield05", "Map05");
    WriteBackground("BG/Battlefield01", "Map01");
    WriteBackground("BG/Battlefield07", "Map07");
    SceneData& scene = View().Scene();
    scene.OverrideMapIndex(7, 1);
    // BG/Battlefield07_1 is missing: neither map 5, map 7 nor arena 0's map stands in.
    EXPECT_EQ(scene.LoadBackground(5, 0), nullptr);
    EXPECT_EQ(Host::AssetStore::BuiltIn().Missing(), std::vector<std::string>{"BG/Battlefield07_1"});
    WriteBackground("BG/Battlefield07_1", "Map07_1");
    scene.OverrideMapIndex(7, 1);
    ASSERT_NE(scene.LoadBackground(5, 0), nullptr);
    EXPECT_EQ(scene.GetBackground()->Owner().Name().substr(0, 7), "Map07_1");
}

TEST_F(SceneDataTest, TheRedSideTurnsCameraAndBackgroundAndSamplesTheMirroredTexel)
{
    // A 2 x 2 probe map: each texel is one quarter of the 20 x 36 ground.
    Host::Texture probe;
    probe.width = 2;
    probe.height = 2;
    probe.pixels = {255, 0, 0,   255, 0,   255, 0,   255,   // top row (far end, +z): red at -x, green at +x
                    0,   0, 255, 255, 255, 255, 255, 255};  // bottom row (-z): blue at -x, white at +x
    std::filesystem::create_directories(folder.Path() / "BG");
    Host::WritePng((folder.Path() / "BG/Probe.png").string(), probe);
    WriteBackground("BG/Battlefield01", "Map01", "", "BG/Probe");
    SceneData& scene = View().Scene();
    struct Case
    {
        bool topSide;
        Vector3 pos;
        Host::Color light;
    };
    const Case cases[] = {
        {false, {-5, 0, -9}, {0, 0, 1, 1}},  // blue quarter
        {false, {5, 0, 9}, {0, 1, 0, 1}},    // green quarter
        {true, {-5, 0, -9}, {0, 1, 0, 1}},   // read at (5, 9)
        {true, {5, 0, 9}, {0, 0, 1, 1}},     // read at (-5, -9)
        {true, {-5, 0, 9}, {1, 1, 1, 1}},    // read at (5, -9)
    };
    for (const Case& c : cases) {
        ASSERT_NE(scene.SetupBackground(1, 0, c.topSide), nullptr);
        const auto sample = scene.ProbeMap().Sample(c.pos);
        EXPECT_NEAR(sample.Light.r, c.light.r, 0.01f) << c.topSide << " " << c.pos.x << "," << c.pos.z;
        EXPECT_NEAR(sample.Light.g, c.light.g, 0.01f) << c.topSide << " " << c.pos.x << "," << c.pos.z;
        EXPECT_NEAR(sample.Light.b, c.light.b, 0.01f) << c.topSide << " " << c.pos.x << "," << c.pos.z;
        EXPECT_EQ(sample.Ground.a, 0.0f) << "no ground map: zero";
        // The camera looks at the field from the other end on the top side.
        const Vector3 cam = scene.MainCamera()->GetTransform().Position();
        ExpectNear(cam, c.topSide ? Vector3{0, 20, 30} : Vector3{0, 20, -30}, "camera");
        ExpectNear(scene.CameraPos(), cam, "CameraPos");
        EXPECT_NEAR(scene.GetBackground()->GetTransform().EulerAngles().y, c.topSide ? 180.0f : 0.0f, 1e-3f);
    }
    scene.ClearBattle();
    EXPECT_EQ(scene.GetBackground(), nullptr);
    EXPECT_FALSE(scene.TopSideView());
    ExpectNear(scene.MainCamera()->GetTransform().Position(), {0, 20, -30}, "camera at rest");
}

TEST_F(SceneDataTest, TheLightSetsTheShaderGlobalsAndTheSideOfTheBounce)
{
    // The light shines towards +x (yaw 90 after a pitch of 45), so the direction towards it has x < 0.
    WriteBackground("BG/Battlefield01", "Map01", "[45, 90, 0]");
    WriteBackground("BG/Battlefield02", "Map02");
    SceneData& scene = View().Scene();
    for (bool topSide : {false, true}) {
        scene.SetupBackground(1, 0, topSide);
        // On the top side the light turned with the background, so it comes from +x.
        const float sx = topSide ? -1.0f : 1.0f;
        ExpectNear(scene.LightDir(), {-0.7071f * sx, 0.7071f, 0}, "LightDir");
        const Host::Vector4 bounce = Host::ShaderGlobals::GetVector(SceneData::PropertyId::GroundBounceDir);
        EXPECT_EQ(bounce.x, topSide ? 0.5f : -0.5f);
        EXPECT_EQ(bounce.y, -0.25f);
        EXPECT_EQ(bounce.z, topSide ? 0.25f : -0.25f);
        EXPECT_TRUE(scene.IsLeftLight()) << "the light is on the viewer's left on both sides";
        const Host::Color c = Host::ShaderGlobals::GetColor(SceneData::PropertyId::TorkaLightColor);
        EXPECT_EQ(c, (Host::Color{2, 1, 0.5f, 2}));
        ExpectNear(scene.AdjustLightDir(true, 1, 2, 3), {topSide ? 1.0f : -1.0f, 2, topSide ? -3.0f : 3.0f},
                   "adjust");
        // The light object was read and then switched off.
        EXPECT_FALSE(scene.GetBackground()->Owner().Find("Light")->ActiveSelf());
    }
    // Without a light: straight down, white.
    scene.SetupBackground(2, 0, false);
    ExpectNear(scene.LightDir(), {0, 1, 0}, "no light");
    EXPECT_EQ(Host::ShaderGlobals::GetColor(SceneData::PropertyId::TorkaLightColor),
              (Host::Color{1, 1, 1, 1}));
    EXPECT_FALSE(scene.IsLeftLight());
}

TEST_F(SceneDataTest, ZoomMovesTheCameraOverThreeSecondsOnTheHalfCosineEase)
{
    WriteBackground("BG/Battlefield01", "Map01");
    SceneData& scene = View().Scene();
    struct Case
    {
        bool topSide, zoomIn, replay;
        Vector3 end;  // from the camera's place before the zoom
    };
    const Case cases[] = {
        {false, true, true, {0, 0, 3.5f}},
        {true, true, true, {0, 0, -3.5f}},
        {false, true, false, {0, 0, 0}},
        {false, false, true, {0, 0, 0}},  // zooming out: the near point is where the camera is
    };
    for (const Case& c : cases) {
        scene.SetupBackground(1, 0, c.topSide);
        Host::Transform& cam = scene.MainCamera()->GetTransform();
        const Vector3 p = cam.Position();
        const Vector3 nearPoint = p + c.end;
        const Vector3 farPoint = nearPoint - cam.Forward() * 20.0f;
        const Vector3 from = c.zoomIn ? farPoint : nearPoint;
        const Vector3 to = c.zoomIn ? nearPoint : farPoint;
        // The first step already counts the delta of the frame in which the zoom starts.
        double elapsed = world.DeltaTime();
        auto eased = [&] {
            const double t = std::min(1.0, elapsed / 3.0);
            return static_cast<float>(0.5 * (1 + std::cos((1 - t) * std::numbers::pi)));
        };
        scene.ZoomCamera(c.zoomIn, c.replay);
        ExpectNear(cam.Position(), from + (to - from) * eased(), "first step", 1e-2f);
        for (int i = 0; i < 14; ++i, elapsed += 0.1)
            world.Frame(0.1f);
        ASSERT_NEAR(elapsed, 1.5, 0.11);
        ExpectNear(cam.Position(), from + (to - from) * eased(), "half way", 1e-2f);
        for (int i = 0; i < 16; ++i)
            world.Frame(0.1f);
        ExpectNear(cam.Position(), to, "end", 1e-4f);
        scene.ClearBattle();
    }
}

TEST_F(SceneDataTest, ThePoolPrefixesWidgetPathsAndIgnoresForeignObjects)
{
    Write("Widgets/DamageText.json", R"({"name": "DamageText"})");
    ObjectPool& pool = View().Pool();
    const int64_t notices = Host::UIToolkit::ParentChangedCount();
    Host::SceneObject* text = pool.AcquireUI("DamageText", nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Host::UIToolkit::ParentChangedCount(), notices + 1) << "a widget came: its panels hear of it";
    EXPECT_EQ(pool.AcquireUI("Widgets/DamageText", nullptr), nullptr) << "the prefix is added once";
    pool.ReleaseUI(text);
    EXPECT_EQ(Host::UIToolkit::ParentChangedCount(), notices + 2);
    EXPECT_EQ(&text->GetTransform().Parent()->Owner(), world.GetScene().Find("Widgets/UIPool"));
    Host::SceneObject& foreign = world.GetScene().CreateObject("Foreign");
    pool.ReleaseObject(&foreign);
    pool.ReleaseObject(nullptr);
    EXPECT_TRUE(foreign.ActiveSelf());
    EXPECT_EQ(foreign.Parent(), nullptr);
}

}  // namespace
}  // namespace Torka::Test
