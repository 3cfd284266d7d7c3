// The tick interpolation of a unit view and the turret bones: arrival on time at constant speed, the
// shorter way round, fixed mines and bases, the main-base offsets, and turrets across a model change.
#include "Scripts/BattleRender/UnitPosLerper.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/BattleRender/TurretRotator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Torka {
namespace {

using OstrelLib::fixangle;
using OstrelLib::LVector2;

// Unit views get a position and direction per battle tick, and the code checked here fills the
// frames in between. UnitPosLerper is started with Init, given a target and a duration by MoveTo,
// and advanced by FrameStep; Bind ties it to a model's transform, though it also works without
// one. TurretRotatorManager does the same for the turret bones, and UpdateModel makes it look for
// them again in a new mesh. Angles are 16-bit values in which a whole turn is 0x10000, so 0x4000
// is a quarter turn and sums wrap by themselves.
TEST(FixAngleRotationTest, AngleZeroFacesWorldForwardAndAQuarterTurnFacesRight)
{
    const Host::Vector3 f0 = OstrelLib::Engine::Quaternion(fixangle::zero) * Host::Vector3(0, 0, 1);
    EXPECT_NEAR(f0.z, 1, 1e-5);
    const Host::Vector3 f90 = OstrelLib::Engine::Quaternion(fixangle::D90) * Host::Vector3(0, 0, 1);
    EXPECT_NEAR(f90.x, 1, 1e-5);
    EXPECT_NEAR(f90.z, 0, 1e-5);
    // The raw value is signed, so the half turn is its lowest value and comes out as -180 and not
    // 180.
    EXPECT_FLOAT_EQ(OstrelLib::Engine::Degrees(fixangle(static_cast<int16_t>(-0x8000))), -180.0f);
}

TEST(UnitPosLerperTest, ReportsEveryTickAtSixtyFramesArriveAfterSixFramesAtConstantSpeed)
{
    UnitPosLerper lerper(nullptr);
    lerper.Init(LVector2(0, 0), fixangle::zero);
    const float dt = 1.0f / 60.0f;
    float previous = 0;
    for (int report = 1; report <= 3; ++report) {
        // One tick lasts six frames of 1/60 s, and each report lies one unit further on, so every
        // frame should cover 1/6 of a unit.
        lerper.MoveTo(LVector2(static_cast<float>(report), 0), fixangle::zero, UnitPosLerper::TickDuration);
        for (int frame = 0; frame < 6; ++frame) {
            lerper.FrameStep(dt);
            const float step = lerper.CurrPos().X - previous;
            EXPECT_NEAR(step, 1.0f / 6.0f, 2e-3f) << "report " << report << " frame " << frame;
            previous = lerper.CurrPos().X;
        }
        EXPECT_NEAR(lerper.CurrPos().X, static_cast<float>(report), 1e-4f);
        // The move is spent: further frames wait for the next report.
        lerper.FrameStep(dt);
        EXPECT_NEAR(lerper.CurrPos().X, static_cast<float>(report), 1e-4f);
        // Taken again after the extra frame, so that the first step of the next report is measured
        // from where the unit really stands.
        previous = lerper.CurrPos().X;
    }
}

TEST(UnitPosLerperTest, AFrameLongerThanTheTimeLeftLandsExactlyAndCallsTheArrivalOnce)
{
    UnitPosLerper lerper(nullptr);
    lerper.Init(LVector2(1, 2), fixangle::zero);
    int arrived = 0;
    lerper.MoveTo(LVector2(4.5f, -3.25f), fixangle::D90, 0.1f, [&] { ++arrived; });
    // The frame lasts 0.25 s but the move only 0.1 s. The time has to be cut off at the end of the
    // move, or the unit would overshoot to two and a half times the distance.
    lerper.FrameStep(0.25f);
    EXPECT_EQ(lerper.CurrPos(), LVector2(4.5f, -3.25f));
    EXPECT_EQ(lerper.CurrDir(), fixangle::D90);
    // With the move already finished, this frame must not call the arrival a second time.
    lerper.FrameStep(0.25f);
    EXPECT_EQ(arrived, 1);
    // A duration of 0 still completes at the next frame.
    lerper.MoveTo(LVector2(0, 0), fixangle::zero, 0);
    lerper.FrameStep(1.0f / 60.0f);
    EXPECT_EQ(lerper.CurrPos(), LVector2(0, 0));
}

TEST(UnitPosLerperTest, TurnsTheShorterWayThroughTheHalfTurn)
{
    UnitPosLerper lerper(nullptr);
    lerper.Init(LVector2(0, 0), fixangle(static_cast<int16_t>(0x7000)));
    // Plain subtraction gives -0xE000, the long way round; wrapped to 16 bits it is 0x2000, an
    // eighth of a turn.
    lerper.MoveTo(LVector2(0, 0), fixangle(static_cast<int16_t>(-0x7000)), 0.1f);
    lerper.FrameStep(0.05f);
    // Half of the 0x2000 difference: 0x8000, the half turn, not back through 0.
    EXPECT_EQ(static_cast<uint16_t>(lerper.CurrDir().RawValue()), 0x8000);
}

TEST(UnitPosLerperTest, AMineIsPlacedOnceWithARandomYawAndNeverMoves)
{
    Host::World world;
    Host::SceneObject& model = world.GetScene().CreateObject("Mine");
    UnitPosLerper lerper(nullptr);
    lerper.Init(LVector2(3, 6), fixangle::zero);
    // The true marks the unit as fixed: it is placed at once, without waiting for a FrameStep, and
    // later moves are ignored.
    lerper.Bind(&model.GetTransform(), 1.5f, true);
    const Host::Vector3 placed = model.GetTransform().LocalPosition();
    // Field units are divided by 1.5 to get world units, so (3, 6) becomes (2, 4), with the
    // field's Y on the world's z. The 1.5 given to Bind is a separate value, the model's scale,
    // which is checked below.
    EXPECT_NEAR(placed.x, 2, 1e-5);
    EXPECT_NEAR(placed.z, 4, 1e-5);
    EXPECT_FLOAT_EQ(model.GetTransform().LocalScale().x, 1.5f);
    // The yaw is random, so it cannot be compared with a fixed number, only with itself after the
    // move.
    const Host::Quaternion yaw = model.GetTransform().LocalRotation();
    lerper.MoveTo(LVector2(10, 10), fixangle::D90, 0.1f);
    lerper.FrameStep(0.2f);
    EXPECT_EQ(lerper.CurrPos(), LVector2(3, 6));
    EXPECT_EQ(model.GetTransform().LocalRotation().y, yaw.y);
}

TEST(UnitPosLerperTest, MainBaseOffsetsByTeamAndSide)
{
    std::vector<std::shared_ptr<ModelPositionData>> rows;
    auto row = [&](MapItemType type, TargetTeam target, float x, float y) {
        auto r = std::make_shared<ModelPositionData>();
        r->type = type;
        r->target = target;
        r->x = x;
        r->y = y;
        rows.push_back(r);
    };
    // A row of another map item type comes first, so a search by team alone would pick it and give
    // the wrong offset.
    row(MapItemType::side, TargetTeam::ally, 100, 100);
    row(MapItemType::base, TargetTeam::enemy, 0.5f, 2);
    row(MapItemType::base, TargetTeam::ally, -1, 3);
    row(MapItemType::base, TargetTeam::enemy, 9, 9);  // not the first enemy row
    struct Case
    {
        bool myTeam;
        bool topSide;
        LVector2 expected;
    };
    // The first base row of the team is added, and the top side turns its sign: the ally row (-1,
    // 3) takes (10, 10) to (9, 13) below and to (11, 7) on top.
    for (const Case& c : {Case{true, false, {9, 13}}, Case{true, true, {11, 7}},
                          Case{false, false, {10.5f, 12}}, Case{false, true, {9.5f, 8}}}) {
        UnitPosLerper lerper(nullptr);
        lerper.Init(LVector2(10, 10), fixangle::zero);
        lerper.CheckMapItemOffset(rows, c.myTeam, c.topSide);
        EXPECT_EQ(lerper.CurrPos(), c.expected) << c.myTeam << c.topSide;
        // The destination has to move with the position, or the base would have a stretch left to
        // travel.
        EXPECT_EQ(lerper.DestPos(), c.expected);
    }
    UnitPosLerper lerper(nullptr);
    lerper.Init(LVector2(10, 10), fixangle::zero);
    // Without a matching row the position stays as it is.
    lerper.CheckMapItemOffset({}, true, false);
    EXPECT_EQ(lerper.CurrPos(), LVector2(10, 10));
}

// A model with a turret "Bone_Top" and a gun "Bone_Top_Gun" under it (the second model may drop it).
Host::SceneObject& Tank(Host::World& world, bool withGun)
{
    Host::SceneObject& model = world.GetScene().CreateObject("Tank");
    Host::SceneObject& root = world.GetScene().CreateObject("Dummy_root", &model);
    Host::SceneObject& top = world.GetScene().CreateObject("Bone_Top", &root);
    if (withGun) {
        Host::SceneObject& gun = world.GetScene().CreateObject("Bone_Top_Gun", &top);
        gun.SetActive(false);  // inactive bones are found too
        // Placed below the gun, so finding it through slot 1 shows that the search covers the
        // children of that slot's bone.
        world.GetScene().CreateObject("Point_Muzzle", &gun);
    }
    return model;
}

TEST(TurretRotatorTest, TurretsTurnOverATickAndKeepTheirAngleAcrossAModelChange)
{
    Host::World world;
    TurretRotatorManager turrets;
    turrets.UpdateModel(Tank(world, true));
    ASSERT_NE(turrets.Get(0), nullptr);
    ASSERT_NE(turrets.Get(1), nullptr);
    EXPECT_EQ(turrets.Get(2), nullptr);
    EXPECT_NE(turrets.FindBone(1, "Point_Muzzle"), nullptr);
    EXPECT_EQ(turrets.FindBone(2, "Point_Muzzle"), nullptr);

    turrets.RotateTo(0, fixangle::D90);
    turrets.RotateTo(2, fixangle::D45);  // no "Bone_Top_Gun2": nothing changes
    // Half a tick of a quarter turn: 0x4000 becomes 0x2000, which is 45 degrees, and the bone
    // turns about its own z axis.
    turrets.FrameStep(0.05f);
    EXPECT_EQ(turrets.Get(0)->CurrDir().RawValue(), 0x2000);
    const Host::Vector3 euler = turrets.Get(0)->Tm()->LocalEulerAngles();
    EXPECT_NEAR(euler.z, 45, 1e-3);

    // The dead mesh has the turret but no gun: the turret goes on from 45 degrees, the gun slot empties.
    Host::SceneObject& dead = Tank(world, false);
    turrets.UpdateModel(dead);
    EXPECT_EQ(turrets.Get(1), nullptr);
    ASSERT_NE(turrets.Get(0), nullptr);
    // Two steps up from Bone_Top is the model itself, so this proves that the rotator now holds
    // the bone of the new mesh and not the old one.
    EXPECT_EQ(turrets.Get(0)->Tm()->Owner().Parent()->Parent(), &dead);
    EXPECT_EQ(turrets.Get(0)->CurrDir().RawValue(), 0x2000);
    // The angle is already on the new bone before any frame has run; otherwise the turret would
    // jump to the front for one frame.
    EXPECT_NEAR(turrets.Get(0)->Tm()->LocalEulerAngles().z, 45, 1e-3);
    // The rest of the tick carries over as well: another 0.05 s completes the turn that was begun
    // on the old mesh.
    turrets.FrameStep(0.05f);
    EXPECT_EQ(turrets.Get(0)->CurrDir(), fixangle::D90);
}

}  // namespace
}  // namespace Torka
