// Particles drawn as quads facing the camera (alpha-blended or added, colour and size over life), trails
// as strips along the path their object took, the unit shader's team and overlay colours, and clip
// players with their clips read from templates.
#include "Host/AssetStore.h"
#include "Host/Camera.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/ExpectColor.h"
#include "Host/Lighting.h"
#include "Host/ParticleEmitter.h"
#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/World.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Host {
namespace {

// Shared scene for the drawing tests. The orthographic camera sees 2 units of height, which the 20
// by 20 target maps to 10 pixels per unit, and its centre falls around pixel (10, 10).
class EffectDrawTest : public ::testing::Test
{
public:
    World world;
    Scene& scene = world.GetScene();
    Camera* camera = nullptr;
    const Color background{0.2f, 0.4f, 0.6f, 1};

    EffectDrawTest()
    {
        // Shader globals are static, so values left by an earlier test would change the colours
        // here.
        ShaderGlobals::Clear();
        SceneObject& cam = scene.CreateObject("Camera");
        camera = &cam.AddComponent<Camera>();
        camera->Orthographic = true;
        camera->OrthographicSize = 1;
        camera->NearClipPlane = 0.1f;
        camera->FarClipPlane = 100;
        camera->BackgroundColor = background;
    }
    // One particle of the given size and colour at (0, 0, 5), living 10 s.
    ParticleEmitter& OneParticle(float size, Color color, bool additive)
    {
        auto& e = scene.CreateObject("fx").AddComponent<ParticleEmitter>();
        e.GetTransform().SetPosition({0, 0, 5});
        e.SetLoop(false);
        // 10 particles a second for 0.1 s make exactly one, emitted by the single 0.1 s frame
        // below. Equal start and end values keep its look independent of its age.
        e.SetDuration(0.1f);
        e.SetEmissionRate(10);
        e.SetLifetime(10, 10);
        e.startSize = e.endSize = size;
        e.startColor = e.endColor = color;
        e.additive = additive;
        e.Play();
        world.Frame(0.1f);
        return e;
    }
    RenderTarget Draw()
    {
        RenderTarget rt(20, 20);
        Rasterizer::Render(scene, *camera, rt);
        return rt;
    }
    static Color At(const RenderTarget& rt, int32_t x, int32_t y) { return rt.ColorBuffer().GetPixel(x, y); }
    // Pixels of row y that differ from the corner's background.
    static int32_t RowCoverage(const RenderTarget& rt, int32_t y)
    {
        int32_t n = 0;
        // Pixel (0, 0) stands for the background, so the count holds only while nothing drawn
        // covers that corner.
        for (int32_t x = 0; x < rt.Width(); ++x)
            n += At(rt, x, y) != At(rt, 0, 0) ? 1 : 0;
        return n;
    }
};

TEST_F(EffectDrawTest, AParticleFacesTheCameraFromAnySide)
{
    OneParticle(1, {1, 1, 1, 1}, false);
    ASSERT_EQ(scene.FindComponents<ParticleEmitter>().front()->ParticleCount(), 1);
    const RenderTarget front = Draw();
    EXPECT_EQ(RowCoverage(front, 10), 10);  // 1 of the 2 units across 20 pixels
    // From 60 degrees to the side, still looking at it: a quad that did not turn would be half as wide.
    Transform& cam = camera->Owner().GetTransform();
    // The rotation must come first, because the position is derived from the new forward
    // direction: five units back from the particle.
    cam.SetRotation(Quaternion::AngleAxis(-60, Vector3::Up()));
    cam.SetPosition(Vector3(0, 0, 5) - cam.Forward() * 5);
    const RenderTarget side = Draw();
    EXPECT_EQ(RowCoverage(side, 10), 10);
}

TEST_F(EffectDrawTest, ParticlesBlendByAlphaOrAddAndChangeColourOverLife)
{
    {
        OneParticle(1, {1, 0, 0, 0.5f}, false);
        // Alpha 0.5 mixes the particle and the background evenly: red 0.5 * 1 + 0.5 * 0.2 = 0.6,
        // green 0.5 * 0.4 = 0.2, blue 0.5 * 0.6 = 0.3.
        ExpectColor(At(Draw(), 10, 10), {0.6f, 0.2f, 0.3f, 1}, "alpha: half red over the background");
    }
    // The first particle has to be gone before the next draw, or both would blend into the same
    // pixel. It also makes the new emitter the front one in the search below.
    scene.Destroy(*scene.Find("fx"));
    world.Frame(0.01f);
    {
        OneParticle(1, {1, 0, 0, 0.5f}, true);
        // Adding leaves the background at full strength: red 0.2 + 0.5 * 1 = 0.7, with green and
        // blue unchanged.
        ExpectColor(At(Draw(), 10, 10), {0.7f, 0.4f, 0.6f, 1}, "added: half red on top");
    }
    ParticleEmitter& e = *scene.FindComponents<ParticleEmitter>().front();
    e.startColor = {1, 0, 0, 1};
    e.endColor = {0, 0, 1, 1};
    e.startSize = 0;
    e.endSize = 2;
    // A particle 5 s into a life of 10 s is halfway, so the colour is the even mix of red and blue
    // and the size is (0 + 2) / 2 = 1.
    const ParticleEmitter::Particle half{{}, {}, 5, 10};
    EXPECT_EQ(e.ColorAt(half), (Color{0.5f, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(e.SizeAt(half), 1);
}

TEST_F(EffectDrawTest, ATrailIsAStripAlongThePathOfItsObject)
{
    SceneObject& o = scene.CreateObject("shell");
    auto& trail = o.AddComponent<TrailDrawable>();
    // Longer than the 0.9 s the loop takes, so no point of the trail expires before the draw.
    trail.Time = 10;
    trail.Width = 0.2f;
    trail.StartColor = trail.EndColor = {1, 1, 0, 1};
    // Nine positions from x = -0.8 to 0.8, each followed by a frame, leave one trail point each.
    for (int i = 0; i <= 8; ++i) {
        o.GetTransform().SetPosition({-0.8f + 0.2f * static_cast<float>(i), 0, 5});
        world.Frame(0.1f);
    }
    EXPECT_EQ(trail.PointCount(), 9);
    const RenderTarget rt = Draw();
    // These columns lie at about x = -0.65, 0.05 and 0.65, inside the path's ends. The strip is
    // 0.2 units or 2 pixels wide, so row 3 is well clear of it.
    for (int32_t x : {3, 10, 16})
        ExpectColor(At(rt, x, 10), {1, 1, 0, 1}, "on the path");
    ExpectColor(At(rt, 10, 3), background, "off the path");
    trail.Clear();
    ExpectColor(At(Draw(), 10, 10), background, "cleared");
}

TEST_F(EffectDrawTest, TheUnitShaderTintsByTheTeamAndAddsTheOverlay)
{
    SceneObject& o = scene.CreateObject("unit");
    o.GetTransform().SetPosition({0, 0, 5});
    auto& d = o.AddComponent<MeshDrawable>();
    d.Mesh = "Quad";
    auto m = std::make_shared<Material>("Unit");
    d.SetSharedMaterial(m);
    // White sky light with the other light black, together with the white texture, makes the plain
    // quad come out pure white, so later changes show the property colours alone.
    ShaderGlobals::SetColor("SkyLightColor", {1, 1, 1, 1});
    ShaderGlobals::SetColor("TorkaLightColor", {0, 0, 0, 1});
    PropertyBlock block;
    block.SetTexture("_MainTex", Texture::Solid(1, 1, Color{1, 1, 1, 1}));
    d.SetPropertyBlock(block);
    ExpectColor(At(Draw(), 10, 10), {1, 1, 1, 1}, "no team colour");
    // The team colour multiplies the white surface and the overlay is added after it: (1, 0.5, 0)
    // + (0, 0, 0.25) = (1, 0.5, 0.25).
    block.SetColor("_TeamColor", {1, 0.5f, 0, 1});
    block.SetColor("_OverlayColor", {0, 0, 0.25f, 2});
    d.SetPropertyBlock(block);
    ExpectColor(At(Draw(), 10, 10), {1, 0.5f, 0.25f, 1}, "tinted, overlay added");
    // The team colour stays in the block from before. The probe light halves it to (0.5, 0.25, 0),
    // and the overlay's zero colour adds nothing.
    block.SetColor("_ProbeColor", {0.5f, 0.5f, 0.5f, 1});
    block.SetColor("_OverlayColor", {0, 0, 0, 2});
    d.SetPropertyBlock(block);
    ExpectColor(At(Draw(), 10, 10), {0.5f, 0.25f, 0, 1}, "through the probe light");
}

TEST(ClipTemplateTest, AClipPlayerReadsItsClipsFromATemplateAndMovesTheParts)
{
    OstrelTest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "CH");
    // Curve keys are written as time and value, optionally followed by two tangents. The curve's
    // path names the child that it moves.
    std::ofstream(folder.Path() / "CH/Gun.json") << R"({"name": "Gun", "components": [{"type": "ClipPlayer",
        "Clips": [{"name": "Shot", "length": 1, "wrapMode": "Once", "curves": [
            {"path": "Barrel", "property": "PositionZ", "curve": [[0, 1], [0.5, 0.5, -1, -1], [1, 1]]}]}]}],
        "children": [{"name": "Barrel", "position": [0, 0, 1]}]})";
    std::ofstream(folder.Path() / "CH/Bad.json") << R"({"components": [{"type": "ClipPlayer",
        "Clips": [{"name": "Shot", "curves": [{"path": "", "property": "Nowhere"}]}]}]})";
    // Assets are loaded relative to this root, so it must be set before the first Load.
    AssetStore::SetBuiltInRoot(folder.Path());
    World world;
    const SceneObject* tmpl = AssetStore::BuiltIn().Load<SceneObject>("CH/Gun");
    ASSERT_NE(tmpl, nullptr);
    // The clips must survive instantiation: the player checked below belongs to the new object,
    // not to the template.
    SceneObject& gun = world.GetScene().Instantiate(*tmpl, nullptr);
    auto* player = gun.GetComponent<ClipPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetState("Shot"), nullptr);
    EXPECT_FLOAT_EQ(player->GetState("Shot")->Length(), 1);
    player->Play("Shot");
    // 0.5 s lands exactly on the middle key, so the expected z is its value, 0.5, whatever the
    // tangents are. Barrel started at 1.
    world.Frame(0.5f);
    EXPECT_NEAR(gun.Find("Barrel")->GetTransform().LocalPosition().z, 0.5f, 1e-5f);
    EXPECT_EQ(AssetStore::BuiltIn().Load<SceneObject>("CH/Bad"), nullptr);  // an unknown channel name
    // The root is static, so it is pointed back at the regular assets for later tests. The path
    // depends on the working directory.
    AssetStore::SetBuiltInRoot(std::filesystem::current_path() / "Data/Assets");
}

}  // namespace
}  // namespace Host
