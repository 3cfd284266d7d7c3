/*
 * Checks how a gun turret turns and which targets lie in its arc. Turrets share one WeaponData,
 * whose angles are set before the turret that needs them is built; each RotateToPos call then
 * stands for one tick of turning. Directions are compared as raw angle units, and the fixture's
 * recording renderer shows whether a call moved anything.
 */
#include "AttackTestFixture.h"

#include "Scripts/Battle/Component/Turret.h"

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

class TurretTest : public AttackTest
{
protected:
    // Blue faces +Y.
    ActorComp* actor = Spawn(Alice(), "T_Dummy", fixfloat(0), fixfloat(-5));
    WeaponData data;

    TurretTest()
    {
        data.rotateSpeed = 90.0f;
        renderer.events.clear();
    }
    // Offsets are relative to the actor, which faces +Y, so At(5, 0) lies 90 degrees to its right.
    DVector2 At(int32_t dx, int32_t dy) const { return actor->Pos() + DVector2(fixfloat(dx), fixfloat(dy)); }
};

TEST_F(TurretTest, TheArcIsHalfTheAttackAngleWithZeroAndFullTurnsUnlimited)
{
    const struct
    {
        int32_t atkAngle;
        fixangle limit;
    } cases[] = {{45, fixangle::degree(22)},
                 {359, fixangle::degree(179)},
                 {0, fixangle()},
                 {360, fixangle()},
                 {1, fixangle()},
                 {-10, fixangle()}};
    // Halving works in whole degrees: 45 gives 22, and 1 gives 0, the same value that means no
    // limit.
    for (const auto& c : cases) {
        data.atkAngle = c.atkAngle;
        EXPECT_EQ(Turret(actor, nullptr, &data, 0, false).AngleLimit(), c.limit) << c.atkAngle;
    }
}

TEST_F(TurretTest, AMirroredTurretNegatesItsCentreAndAChildFollowsItsParent)
{
    data.atkAngleCenter = 90;
    Turret right(actor, nullptr, &data, 0, false);
    Turret left(actor, nullptr, &data, 1, true);
    EXPECT_EQ(right.ParentDir(), fixangle::degree(90));
    EXPECT_EQ(left.ParentDir(), fixangle::degree(-90));
    data.atkAngleCenter = 0;
    Turret child(actor, &right, &data, 1, false);
    // The offset (10, -10) is 135 degrees right, past the centre at 90, so the parent moves. The
    // child must follow its current direction, not the one it had when the child was built.
    right.RotateToPos(At(10, 0) + DVector2(fixfloat(0), fixfloat(-10)));  // behind-right: turns the parent
    EXPECT_EQ(child.ParentDir(), right.WorldDir());
    EXPECT_EQ(child.ToLocalDir(child.WorldDir()), fixangle());
}

TEST_F(TurretTest, TurningStepsAtTheRotateSpeedAndStopsOnTheAim)
{
    Turret turret(actor, nullptr, &data, 0, false);
    // 90 degrees/s x 0.1 s (raw 6553) = raw 589770 degrees, / 360 = raw 1638 per tick.
    turret.RotateToPos(At(5, 0));
    EXPECT_EQ(turret.LocalDir().RawValue(), 1638);
    for (int32_t i = 0; i < 20; ++i)
        turret.RotateToPos(At(5, 0));
    // Ten steps reach raw 16380, within one degree (182 raw) of the aim: no more turning, no notice.
    EXPECT_EQ(turret.LocalDir().RawValue(), 16380);
    // Of the 21 calls ten move the turret, 10 x 1638 = 16380, which is 4 short of a quarter turn
    // (16384); the other eleven report nothing.
    EXPECT_EQ(renderer.events.size(), 10u);
    EXPECT_EQ(renderer.events.back(), "Turret 16380");

    renderer.events.clear();
    turret.RotateToPos(actor->Pos());  // on the actor itself: no turn, no notice
    EXPECT_TRUE(renderer.events.empty());
    for (int32_t i = 0; i < 20; ++i)
        turret.RotateToPos(std::nullopt);  // back to the centre
    EXPECT_EQ(turret.LocalDir(), fixangle());
}

TEST_F(TurretTest, ALimitedTurretStopsAtItsArcAndJudgesTargetsInclusively)
{
    data.atkAngle = 90;
    Turret turret(actor, nullptr, &data, 0, false);
    for (int32_t i = 0; i < 20; ++i)
        turret.RotateToPos(At(5, 0));
    // The aim at 90 degrees is outside the arc, which allows half of 90 to each side, so the
    // turret halts at the edge.
    EXPECT_EQ(turret.LocalDir(), fixangle::D45);

    ActorComp* ahead = Spawn(Bob(), "T_Dummy", fixfloat(3), fixfloat(0));   // about 31 degrees right
    ActorComp* aside = Spawn(Bob(), "T_Dummy", fixfloat(5), fixfloat(-5));  // 90 degrees right
    EXPECT_TRUE(turret.CheckAngleLimit(ahead));
    EXPECT_FALSE(turret.CheckAngleLimit(aside));
    data.atkAngle = 0;
    EXPECT_TRUE(Turret(actor, nullptr, &data, 0, false).CheckAngleLimit(aside));
}

}  // namespace
}  // namespace Torka::Test
