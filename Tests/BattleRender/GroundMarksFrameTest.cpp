// The authored ground marks, shadows and bloom: every unit model carries a shadow marker of one of the four
// shapes, the vehicles their track sources, the explosions their crater images, the main camera its
// bloom; and the recorded 160 x 90 frames of a tank's tracks with a shell's crater, and of the four
// shadow shapes under the bloom. TORKA_RECORD_FRAMES=1 writes the pictures instead of comparing them.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Tests/Battle/ActorCompAccess.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/LComponent.h"
#include "Host/AssetStore.h"
#include "Host/Camera.h"
#include "Host/ImageCompare.h"
#include "Host/Lighting.h"
#include "Host/Rasterizer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/GroundRTT.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/BattleRender/TorkaPostProcess.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaGameDataProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Torka::Test {
namespace {

const Host::SceneObject* Load(const std::string& name)
{
    return OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(name);
}

class GroundMarksFrameTest : public ::testing::Test
{
public:
    Host::World world;
    std::shared_ptr<TorkaGameData> data;
    OstrelLib::LComponentContainer parts{nullptr, true};
    ClientBattleRenderer renderer;

    GroundMarksFrameTest()
    {
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::ShaderGlobals::Clear();
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        RegisterRenderComponents();
        data = DatasheetCook::ReadTables(kDataDir);
        TorkaGameDataProcess::Process(*data);
    }
    ~GroundMarksFrameTest() override { SetGameData(nullptr); }

    ActorComp& Place(const char* id, float x, float y, int32_t dir, BattleTeam team)
    {
        ActorComp& actor = *parts.Attach<ActorComp>();
        ActorCompAccess::UnitData(actor) = data->BattleDatasheet->UnitData.at(id).get();
        ActorCompAccess::HP(actor) = ActorCompAccess::MaxHP(actor) = 100;
        ActorCompAccess::Team(actor) = team;
        ActorCompAccess::Pos(actor) =
            OstrelLib::DVector2(OstrelLib::fixfloat::FromFloat(x), OstrelLib::fixfloat::FromFloat(y));
        ActorCompAccess::Dir(actor) = OstrelLib::fixangle::degree(dir);
        renderer.OnActorCreated(&actor);
        renderer.OnActorAppearStart(&actor, OstrelLib::fixfloat::Zero, AppearMode::None);
        return actor;
    }
    // The main camera brought down to 7 units above the ground, looking at (x, 0, z) at its usual angle,
    // so that a 160 x 90 frame shows the marks.
    static void CloseUp(BattleSceneView& view, float x, float z)
    {
        Host::Transform& t = view.Scene().MainCamera()->GetTransform();
        const Host::Vector3 forward = t.Forward();
        t.SetPosition(Host::Vector3(x, 0, z) - forward * (7 / -forward.y));
    }
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            world.Frame(0.05f);
    }
    static void Compare(const Host::RenderTarget& frame, const std::string& name)
    {
        ExpectRecordedFrame(frame.ColorBuffer(), name);
    }
};

TEST_F(GroundMarksFrameTest, ModelsCarryShadowsAndTracksExplosionsCratersAndTheMainCameraBloom)
{
    for (const auto& entry : std::filesystem::directory_iterator(kDataDir / "Assets" / "CH")) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".json") || file.ends_with(".mat.json") || file.ends_with(".mesh.json"))
            continue;
        const std::string name = file.substr(0, file.size() - 5);
        // The stand-in for a missing model, and the parachute a unit model carries while landing.
        if (name == "NotFound" || name == "Parachute")
            continue;
        const Host::SceneObject* model = Load("CH/" + name);
        ASSERT_NE(model, nullptr) << name;
        const auto markers = model->GetComponentsInChildren<ShadowMesh>(true);
        ASSERT_FALSE(markers.empty()) << name;
        for (const ShadowMesh* m : markers) {
            EXPECT_GE(static_cast<int32_t>(m->ShadowType), 0) << name;
            EXPECT_LE(static_cast<int32_t>(m->ShadowType), 3) << name;
            EXPECT_GE(m->ShadowImageIndex, 0) << name;
            EXPECT_LT(m->ShadowImageIndex, 256) << name;
        }
        const auto tracks = model->GetComponentsInChildren<TrackTrailSource>(true);
        const bool vehicle = name == "Tank" || name == "LightVehicle" || name == "Artillery";
        EXPECT_EQ(tracks.size(), vehicle ? 2u : 0u) << name;
        if (vehicle) {
            EXPECT_EQ(tracks[0]->Owner().GetTransform().Parent(), tracks[1]->Owner().GetTransform().Parent())
                << name << ": the sources sway together as siblings";
        }
    }
    for (const char* fx : {"FX/Hit/FX_Hit_Heavy", "FX/Splash/FX_Splash_Shell", "FX/Death/FX_Death_Blast",
                           "FX/Death/FX_Death_Vehicle"}) {
        const Host::SceneObject* effect = Load(fx);
        ASSERT_NE(effect, nullptr) << fx;
        const auto* crater = effect->GetComponent<CraterSource>();
        ASSERT_NE(crater, nullptr) << fx;
        EXPECT_NE(OstrelLib::Engine::LAssetBundle::Load<Host::Texture>(crater->Texture), nullptr) << fx;
    }
    const auto atlas = OstrelLib::Engine::LAssetBundle::Load<Host::Texture>("Misc/ShadowAtlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width % ShadowMeshMerger::ShadowImageSlice, 0);
    EXPECT_EQ(atlas->height % ShadowMeshMerger::ShadowImageSlice, 0);

    BattleSceneView view(world);
    const TorkaPostProcess* bloom = view.Scene().PostProcess();
    ASSERT_NE(bloom, nullptr);
    EXPECT_NE(bloom->MatInst(), nullptr);
    EXPECT_EQ(&bloom->Owner(), &view.Scene().MainCamera()->Owner());
    ASSERT_TRUE(view.Scene().ShadowMerger());
    EXPECT_NE(view.Scene().ShadowMerger()->Mesh(), nullptr);
}

TEST_F(GroundMarksFrameTest, ATanksTracksAndAShellsCraterOnTheGroundMatchTheRecordedFrame)
{
    SetGameData(data);
    Torka::RenderServices::Random().Seed(4, 11);
    BattleSceneView view(world);
    ASSERT_NE(view.Show(1, 0, false), nullptr);
    renderer.SetFixedDeltaTime(0.05f);
    ActorComp& tank = Place("US_Bulwark", -5, -6, 0, BattleTeam::blue);
    Frames(4);
    // Forward, then a wide turn to the right: a point a tick along an arc.
    float x = -5, y = -6;
    for (int32_t tick = 1; tick <= 40; ++tick) {
        const float heading = tick < 12 ? 0.0f : std::min(90.0f, static_cast<float>(tick - 12) * 4.0f);
        const float rad = heading * 3.1415927f / 180.0f;
        x += 0.22f * std::sin(rad);
        y += 0.22f * std::cos(rad);
        renderer.OnActorMove(
            &tank, OstrelLib::DVector2(OstrelLib::fixfloat::FromFloat(x), OstrelLib::fixfloat::FromFloat(y)),
            OstrelLib::fixangle::degree(static_cast<int32_t>(heading)));
        Frames(2);
    }
    auto* view0 = static_cast<UnitInstance*>(tank.RenderData());
    ASSERT_NE(view0, nullptr);
    ASSERT_NE(view0->Effect()->PlayFX("Splash/FX_Splash_Shell", Host::Vector3(-0.5f, 0, -3.5f),
                                      OstrelLib::fixangle::degree(0)),
              nullptr);
    Frames(60);  // the splash's smoke has gone; the crater stays on the ground
    CloseUp(view, -2, -2);
    Host::RenderTarget frame(160, 90);
    view.Draw(frame);
    SetGameData(nullptr);
    Compare(frame, "GroundMarks");
}

// Drives a vehicle straight ahead along +y, 0.6 field units (0.4 world units: a trail point) a tick, two
// frames a tick; after each tick the renderer is told the tick, as the battle does.
void Drive(GroundMarksFrameTest& t, ActorComp& actor, float x, float y, int32_t ticks, int32_t firstTick = 1)
{
    for (int32_t tick = 0; tick < ticks; ++tick) {
        y += 0.6f;
        t.renderer.OnActorMove(
            &actor, OstrelLib::DVector2(OstrelLib::fixfloat::FromFloat(x), OstrelLib::fixfloat::FromFloat(y)),
            OstrelLib::fixangle::degree(0));
        t.Frames(2);
        t.renderer.OnAfterTick(nullptr, firstTick + tick);
    }
}

// The full width in world units of a queued trail quad (V2 and V4 are the new point's two edges).
float TrailWidth(const GroundRTT& ground, const GroundRTT::RenderItem& item)
{
    const Host::Vector3 unit =
        ground.GetClipPos(Host::Vector3(1, 0, 1)) - ground.GetClipPos(Host::Vector3(0, 0, 0));
    const float dx = (item.V2.Pos.x - item.V4.Pos.x) / unit.x;
    const float dz = (item.V2.Pos.y - item.V4.Pos.y) / unit.y;
    return std::sqrt(dx * dx + dz * dz);
}

TEST_F(GroundMarksFrameTest, AHeavyTanksTrailIsTheWideOneAndALightVehiclesTheNarrowOne)
{
    SetGameData(data);
    Torka::RenderServices::Random().Seed(4, 11);
    BattleSceneView view(world);
    ASSERT_NE(view.Show(1, 0, false), nullptr);
    renderer.SetFixedDeltaTime(0.05f);
    const GroundRTT& ground = *view.Scene().GetGroundRTT();
    struct Case
    {
        const char* id;
        float x;
        float minWidth, maxWidth;  // the model's TrackWidth: 0.22 on the tank, 0.12 on the jeep
    };
    // A heavy trail is twice the track width before its jitter of [0.65, 1); a light one the track width.
    for (const Case& c :
         {Case{"US_Bulwark", -5, 2 * 0.22f * 0.65f, 2 * 0.22f}, Case{"US_Jeep", 5, 0.12f, 0.12f}}) {
        ActorComp& vehicle = Place(c.id, c.x, -6, 0, BattleTeam::blue);
        Frames(10);  // faded in
        const std::size_t before = ground.RenderQueue().size();
        Drive(*this, vehicle, c.x, -6, 10);
        ASSERT_GT(ground.RenderQueue().size(), before) << c.id;
        for (std::size_t i = before; i < ground.RenderQueue().size(); ++i) {
            const GroundRTT::RenderItem& item = ground.RenderQueue()[i];
            EXPECT_GE(TrailWidth(ground, item), c.minWidth - 1e-3f) << c.id;
            EXPECT_LE(TrailWidth(ground, item), c.maxWidth + 1e-3f) << c.id;
            // The heavy trail's texture columns are u 0 and 0.5, the light one's 0.5 and 1.
            EXPECT_FLOAT_EQ(item.V4.UV1.x - item.V2.UV1.x, 0.5f) << c.id;
            EXPECT_FLOAT_EQ(item.V2.UV1.x, c.minWidth < c.maxWidth ? 0.0f : 0.5f) << c.id;
        }
    }
    SetGameData(nullptr);
}

TEST_F(GroundMarksFrameTest, ACloakedEnemyVehicleLeavesTheGroundTextureUnchanged)
{
    SetGameData(data);
    Torka::RenderServices::Random().Seed(4, 11);
    BattleSceneView view(world);
    ASSERT_NE(view.Show(1, 0, false), nullptr);
    renderer.SetFixedDeltaTime(0.05f);
    parts.Attach<CloakComp>();
    ActorComp& tank = Place("US_Bulwark", -5, -6, 0, BattleTeam::red);
    renderer.OnActorCloakChanged(&tank, true);
    Frames(30);  // the cloak fades the enemy out over 1 s
    Host::RenderTarget frame(16, 9);
    view.Draw(frame);  // the ground painted
    const GroundRTT& ground = *view.Scene().GetGroundRTT();
    const std::vector<uint8_t> painted = ground.Texture()->Target().ColorBuffer().pixels;
    Drive(*this, tank, -5, -6, 20);
    EXPECT_TRUE(ground.RenderQueue().empty());
    view.Draw(frame);
    EXPECT_TRUE(ground.Texture()->Target().ColorBuffer().pixels == painted);
    // Seen again, it leaves its trail from the next point on.
    renderer.OnActorCloakChanged(&tank, false);
    Frames(10);
    Drive(*this, tank, -5, 6, 5);
    EXPECT_FALSE(ground.RenderQueue().empty());
    SetGameData(nullptr);
}

// Marks wait for a drawn frame at most 100 battle ticks, drawn or not: a battle shown without drawing
// keeps only the last 100 ticks' marks.
TEST_F(GroundMarksFrameTest, UndrawnMarksOlderThanAHundredTicksAreDropped)
{
    SetGameData(data);
    Torka::RenderServices::Random().Seed(4, 11);
    BattleSceneView view(world);
    ASSERT_NE(view.Show(1, 0, false), nullptr);
    renderer.SetFixedDeltaTime(0.05f);
    ActorComp& tank = Place("US_Bulwark", -5, -20, 0, BattleTeam::blue);
    Frames(10);
    const GroundRTT& ground = *view.Scene().GetGroundRTT();
    Drive(*this, tank, -5, -20, 100);
    const std::size_t full = ground.RenderQueue().size();
    ASSERT_GT(full, 100u);  // a quad a tick from each of two tracks
    EXPECT_EQ(ground.RenderQueue().front().Tick, 0);
    Drive(*this, tank, -5, 40, 20, 101);
    EXPECT_EQ(ground.RenderQueue().front().Tick, 20);
    EXPECT_LE(ground.RenderQueue().size(), full + 2);
    for (const GroundRTT::RenderItem& item : ground.RenderQueue())
        EXPECT_GE(item.Tick, 120 - GroundRTT::MaxWaitTicks);
    SetGameData(nullptr);
}

TEST_F(GroundMarksFrameTest, TheFourShadowShapesUnderTheBloomMatchTheRecordedFrame)
{
    SetGameData(data);
    Torka::RenderServices::Random().Seed(5, 13);
    BattleSceneView view(world);
    ASSERT_NE(view.Show(1, 0, false), nullptr);
    renderer.SetFixedDeltaTime(0.05f);
    Place("US_Bulwark", -3, -2, 30, BattleTeam::blue);    // the nine-part patch
    Place("US_Jeep", 1, -3, 0, BattleTeam::blue);         // the stretched vehicle square
    Place("US_Rifleman", 3.5f, -1, 0, BattleTeam::blue);  // the standing figure
    Place("SU_Lager", 0, 3, 180, BattleTeam::red);        // the square cast from its height
    Frames(30);                                           // the shadows fade in over a second
    CloseUp(view, 0, -1);
    const ShadowMeshMerger& merger = *view.Scene().ShadowMerger();
    EXPECT_EQ(merger.Mesh()->positions.size(), 16u + 4u + 4u + 4u);
    Host::RenderTarget frame(160, 90);
    view.Draw(frame);
    SetGameData(nullptr);
    Compare(frame, "ShadowsBloom");
}

}  // namespace
}  // namespace Torka::Test
