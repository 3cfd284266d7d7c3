// Death flights, parachute landings and the vehicle suspension: the launch figures of a flight, its
// direction, tumbles, the parachute's clip rate, touchdown and dust, the suspension's mean tilt and its
// return to rest, and death parts fading after their longest flight.
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/Scene.h"
#include "Scripts/BattleRender/DeathFlyingComp.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/Parachute.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/VehicleSuspension.h"

#include <cmath>
#include <filesystem>

namespace Torka::Test {
namespace {

class DeathFlyingTest : public UnitViewFixture
{
public:
    DeathFlyingData& Flying(const std::string& id, float power, float angle, float gravity, int32_t rotations)
    {
        auto row = std::make_shared<DeathFlyingData>();
        row->id = id;
        row->powerMin = row->powerMax = power;
        row->angleMin = row->angleMax = angle;
        row->gravity = gravity;
        row->heightScale = 2;
        row->rotateCountMin = row->rotateCountMax = rotations;
        gameData->DeathFlyingData[id] = row;
        return *row;
    }
    // A part at world (x, 0, z).
    DeathFlyingComp& Part(float x, float z, bool prevent = false)
    {
        Host::SceneObject& go = world.GetScene().CreateObject("Part");
        go.GetTransform().SetPosition({x, 0, z});
        auto& comp = go.AddComponent<DeathFlyingComp>();
        comp.PreventFlying = prevent;
        return comp;
    }
    static float Angle(Host::Quaternion a, Host::Quaternion b)
    {
        const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return 2 * std::acos(std::min(dot, 1.0f)) * 57.29578f;
    }
};

TEST_F(DeathFlyingTest, AFlightAt45DegreesPower3AndGravity1)
{
    const DeathFlyingData& row = Flying("Blast", 3, 45, 1, 0);
    DeathFlyingComp& part = Part(4, 0);
    // The blast at the field's origin: the part flies away along +x, lands after 0.4714 s.
    const float duration = part.Boom(&row, {0, 0}, {0, 0});
    EXPECT_NEAR(duration, 0.4714f, 1e-4f);
    EXPECT_NEAR(part.MaxHeight(), 0.3333f * 2, 1e-4f);
    EXPECT_NEAR(part.FlyingDir().x, 2 * std::cos(0.7853982f), 1e-4f);
    EXPECT_NEAR(part.FlyingDir().z, 0, 1e-5f);
    // Without tumbles it faces back along its flight.
    const Host::Vector3 forward = part.Owner().GetTransform().Forward();
    EXPECT_NEAR(forward.x, -1, 1e-4f);
    Frames(2, 0.1f);
    const Host::Vector3 mid = part.Owner().GetTransform().Position();
    const float t = 0.2f / duration;
    EXPECT_NEAR(mid.y, 0.6667f * (1 - (2 * t - 1) * (2 * t - 1)), 1e-3f);
    Frames(10, 0.1f);
    const Host::Vector3 landed = part.Owner().GetTransform().Position();
    EXPECT_NEAR(landed.y, 0, 1e-5f);
    EXPECT_NEAR(landed.x, 4 + 2 * std::cos(0.7853982f) * 0.4f, 1e-3f);  // four frames before t reached 1
    part.Stop();
    EXPECT_EQ(part.Owner().GetTransform().LocalPosition().x, 4.0f);
    EXPECT_FALSE(part.Enabled());
}

TEST_F(DeathFlyingTest, APreventedPartStaysAndAPartAboveTheBlastFliesSideways)
{
    const DeathFlyingData& row = Flying("Blast", 3, 45, 1, 0);
    DeathFlyingComp& still = Part(4, 0, true);
    EXPECT_EQ(still.Boom(&row, {0, 0}, {0, 0}), 0.0f);
    EXPECT_FALSE(still.Enabled());
    DeathFlyingComp& above = Part(0, 0);
    Torka::RenderServices::Random().Seed(11, 13);
    const Host::Vector3 dir = above.GetFlyingDir({0, 0, 0});
    // The angle is the presentation generator's next draw in [-3.1415925, 3.1415925).
    Torka::RenderServices::Random().Seed(11, 13);
    const float a = Torka::RenderServices::Random().RandFloat(-3.1415925f, 3.1415925f);
    EXPECT_EQ(dir.x, std::cos(a));
    EXPECT_EQ(dir.y, 0.0f);
    EXPECT_EQ(dir.z, std::sin(a));
}

TEST_F(DeathFlyingTest, TwoTumblesTurnThePartTwiceAroundItsAxis)
{
    const DeathFlyingData& row = Flying("Spin", 3, 45, 1, 2);
    DeathFlyingComp& part = Part(4, 0);
    const float duration = part.Boom(&row, {0, 0}, {0, 0});
    EXPECT_EQ(part.RotateCount(), 2);
    // A quarter of the flight is half a turn from the start; the end is two whole turns.
    Frames(1, duration / 4);
    EXPECT_NEAR(Angle(part.Owner().GetTransform().LocalRotation(), part.RotateBase()), 180, 0.1f);
    Frames(1, duration / 4);
    EXPECT_NEAR(Angle(part.Owner().GetTransform().LocalRotation(), part.RotateBase()), 0, 0.1f);
}

TEST_F(DeathFlyingTest, DeathPartsFadeOnlyAfterTheirLongestFlight)
{
    Flying("Slow", 3, 45, 0.1f, 0);  // 4.714 s in the air, longer than the body's 2 s
    Write("FX/Parts.json", R"({"components": [{"type": "FXComp"}], "children": [
        {"name": "Piece", "position": [1, 0, 0], "components": [{"type": "DeathFlyingComp"},
            {"type": "MeshDrawable", "Mesh": "Box", "Material": "CH/Unit"}]}]})");
    auto death = std::make_shared<DeathFXData>();
    death->id = "Death_Tank";
    death->deathParts = "Parts";
    death->partsScale = 1;
    death->partsFlyingId = "Slow";
    gameData->DeathFXData["Death_Tank"] = death;
    auto fx = std::make_shared<UnitFXData>();
    fx->id = "Tank";
    fx->deathFxId = "Death_Tank";
    gameData->UnitFXData["Tank"] = fx;
    ActorComp& actor = Actor("Tank", UnitType::heavy);
    units.back()->fxId = "Tank";
    UnitInstance& tank = Show(actor);
    tank.Effect()->PlayDeathEffect(nullptr, 2);
    Host::SceneObject* piece = world.GetScene().FindByName("Piece");
    ASSERT_NE(piece, nullptr);
    Host::Drawable* mesh = piece->GetComponent<Host::Drawable>();
    const auto alpha = [mesh] {
        const float* a = mesh->GetPropertyBlock().FindFloat("_Alpha");
        return a != nullptr ? *a : 1.0f;
    };
    Frames(45);  // 4.5 s: past the body time, still flying
    EXPECT_EQ(alpha(), 1.0f);
    Frames(10);  // 5.5 s: fading over the 1 s of the death data
    EXPECT_LT(alpha(), 1.0f);
}

class ParachuteTest : public DeathFlyingTest
{
public:
    ParachuteTest()
    {
        Write("CH/Chute.json", R"({"name": "Chute", "position": [0, 2, 0], "components": [
            {"type": "ClipPlayer", "Clips": [{"name": "Chute_Landing", "length": 3, "curves": []}]},
            {"type": "MeshDrawable", "Mesh": "Box", "Material": "CH/Unit"}]})");
        Write("CH/Para.json", R"({"name": "Para", "components": [
            {"type": "MeshDrawable", "Mesh": "Box", "Material": "CH/Unit"},
            {"type": "Parachute", "ParachuteObj": "CH/Chute"}]})");
        Row("Para", "Para");
        auto fx = std::make_shared<UnitFXData>();
        fx->id = "Para";
        fx->landing = "Dust";
        gameData->UnitFXData["Para"] = fx;
        WriteFX("Dust", false);
    }
    UnitInstance& Drop(BattleTeam team, bool cloaked)
    {
        ActorComp& actor = Actor("Para", UnitType::infantry, UnitFlag::none, team);
        units.back()->fxId = "Para";
        renderer.OnActorCreated(&actor);
        renderer.OnActorAppearStart(&actor, OstrelLib::fixfloat::One + OstrelLib::fixfloat::Half,
                                    AppearMode::Parachute);
        UnitInstance& inst = *static_cast<UnitInstance*>(actor.RenderData());
        if (cloaked)
            inst.Effect()->UpdateCloak(true, true);
        return inst;
    }
    int Dusts()
    {
        int n = 0;
        for (FXComp* fx : world.GetScene().FindComponents<FXComp>())
            n += fx->IsActive() && fx->AssetPath() == "Dust";
        return n;
    }
};

TEST_F(ParachuteTest, TheDropPlaysAtTheAppearTimeAndDetachesAfterOneSecond)
{
    UnitInstance& para = Drop(BattleTeam::blue, false);
    ParachuteAction* action = para.Effect()->GetParachute()->Action();
    ASSERT_NE(action, nullptr);
    ASSERT_NE(action->LandingState(), nullptr);
    EXPECT_EQ(action->LandingState()->speed, 2.0f);  // 3 s of clip over 1.5 s
    // Already below 0.1 above the ground (the unit stands at 0): no touchdown before 1 s.
    action->Owner().GetTransform().SetPosition({0, 0.05f, 0});
    Frames(9);
    EXPECT_FALSE(action->Detached());
    Frames(2);
    EXPECT_TRUE(action->Detached());
    EXPECT_EQ(action->Owner().GetTransform().Parent(), renderer.Container());
    EXPECT_EQ(Dusts(), 1);
}

TEST_F(ParachuteTest, ACloakedEnemyLandsWithoutDust)
{
    UnitInstance& para = Drop(BattleTeam::red, true);
    ParachuteAction* action = para.Effect()->GetParachute()->Action();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->IsCloaked());
    action->Owner().GetTransform().SetPosition({0, 0.05f, 0});
    Frames(11);
    EXPECT_TRUE(action->Detached());
    EXPECT_EQ(Dusts(), 0);
    EXPECT_EQ(action->FinalAlpha(), 0.0f);
}

TEST_F(ParachuteTest, TheProjectsInfantryModelDropsByItsParachute)
{
    OstrelLib::Engine::LAssetBundle::AddBundleFile(
        (std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets").string());
    Row("Para", "Infantry");
    UnitInstance& para = Drop(BattleTeam::blue, false);
    ASSERT_NE(para.Effect()->GetParachute(), nullptr);
    ParachuteAction* action = para.Effect()->GetParachute()->Action();
    ASSERT_NE(action, nullptr);
    ASSERT_NE(action->LandingState(), nullptr);
    EXPECT_EQ(action->LandingState()->speed, 2.0f);
    Frames(40);  // the 1.5 s drop reaches the ground
    EXPECT_TRUE(action->Detached());
}

TEST_F(DeathFlyingTest, TwoHitsTiltByTheirMeanAndTheBoneRestsOneSecondAfterTheLast)
{
    // A curve that is 0 half-way, so the bone is upright when the second hit comes, and whose two halves
    // mirror each other, so two hits 0.5 s apart sum to 1.
    const Host::Curve dip({{0, 1, 0, 0}, {0.5f, 0, 0, 0}, {1, 1, 0, 0}});
    VehicleSuspension::SetImpulseCurves({dip, dip});
    Host::SceneObject& body = world.GetScene().CreateObject("Body");
    auto& suspension = body.AddComponent<VehicleSuspension>();
    suspension.Init();
    EXPECT_FALSE(suspension.Enabled());
    suspension.HitImpulse({-5, 0, 0});  // from the left: tilts along +x
    Frames(4, 0.125f);
    EXPECT_EQ(body.GetTransform().LocalRotation().w, 1.0f);
    suspension.HitImpulse({-5, 0, 0});
    Frames(1, 0.125f);
    // The mean of both: (tan 10° x (c(0.625) + c(0.125)), 0) over a depth of 2.
    const Host::Vector3 f = body.GetTransform().LocalRotation() * Host::Vector3::Forward();
    EXPECT_NEAR(f.x / f.z, std::tan(10 * 0.017453292f) / 2, 1e-4f);
    EXPECT_NEAR(f.y, 0, 1e-6f);
    Frames(3, 0.125f);  // the first has ended; the second is half-way, at 0
    const Host::Vector3 g = body.GetTransform().LocalRotation() * Host::Vector3::Forward();
    EXPECT_NEAR(g.x, 0, 1e-5f);
    EXPECT_EQ(suspension.Shakes().size(), 1u);
    Frames(4, 0.125f);  // one second after the second
    EXPECT_TRUE(suspension.Shakes().empty());
    EXPECT_FALSE(suspension.Enabled());
    const Host::Quaternion q = body.GetTransform().LocalRotation();
    EXPECT_EQ(q.w, 1.0f);
    VehicleSuspension::SetImpulseCurves({});
}

}  // namespace
}  // namespace Torka::Test
