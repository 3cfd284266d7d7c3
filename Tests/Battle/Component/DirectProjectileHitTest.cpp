#include "AttackTestFixture.h"

#include "Tests/Battle/ActorCompAccess.h"

#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/Component/DirectProjectileHit.h"

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

class DirectProjectileHitTest : public AttackTest
{
protected:
    ActorComp* shooter = Spawn(Alice(), "T_Rifleman", fixfloat(-8), fixfloat(-3));
    ActorComp* dummy = Spawn(Bob(), "T_Dummy", fixfloat(-8), fixfloat(10));       // light, out of range
    ActorComp* infantry = Spawn(Bob(), "T_Rifleman", fixfloat(8), fixfloat(10));  // never a projectile hit
    std::shared_ptr<WeaponData> shell = MakeGun("W_Shell", 40, 8.0f, 1.0f);

    DirectProjectileHitTest()
    {
        shell->atkType = AtkType::projectile_Direct;
        shell->splashRange = {1.0f};
        shell->splashAtkRate = {1.0f};
        sheet->WeaponData[shell->id] = shell;
        sheet->ProcessDerivedFields();
        RunTicks(1);  // the grid sees the new actors from the next field tick on
    }
    static DVector2 At(int32_t x, int32_t y) { return DVector2(fixfloat(x), fixfloat(y)); }
};

TEST_F(DirectProjectileHitTest, AProjectileHitsTheNearestOpposingVehicleWithinOneAndAHalf)
{
    EXPECT_TRUE(DirectProjectileHit::TestHit(shooter, At(-8, 9)));
    EXPECT_FALSE(DirectProjectileHit::TestHit(shooter, At(-8, 8)));       // 2 away
    EXPECT_FALSE(DirectProjectileHit::TestHit(shooter, At(8, 10)));       // on an infantryman
    EXPECT_FALSE(DirectProjectileHit::TestHit(shooter, shooter->Pos()));  // on its own team
    EXPECT_FALSE(DirectProjectileHit::TestHit(nullptr, At(-8, 9)));
}

TEST_F(DirectProjectileHitTest, AHitDoesTheSplashAtOnceAndAMissNothing)
{
    WeaponInst weapon(WeaponType::main, shell.get(), 1);
    const int32_t hp = dummy->HP();
    EXPECT_FALSE(DirectProjectileHit::Check(shooter, At(-8, 7), &weapon));
    EXPECT_EQ(dummy->HP(), hp);
    EXPECT_TRUE(DirectProjectileHit::Check(shooter, At(-8, 9), &weapon));
    EXPECT_EQ(dummy->HP(), hp - 40);
}

TEST_F(DirectProjectileHitTest, TheCentralBuildingStopsAProjectile)
{
    EXPECT_FALSE(DirectProjectileHit::TestHit(shooter, At(0, 2)));  // no central building on this map
    bm->PathFinder().SetCenterBuilding(fixfloat(4), fixfloat(4));
    EXPECT_TRUE(DirectProjectileHit::TestHit(shooter, At(0, 2)));
    EXPECT_FALSE(DirectProjectileHit::TestHit(shooter, At(0, 5)));
}

// A shot of the shooter at (-8, -3) flying toward +y (angle 0) with the shell, stepped tick by tick.
class DirectShotTest : public DirectProjectileHitTest
{
protected:
    std::shared_ptr<WeaponInst> weapon = std::make_shared<WeaponInst>(WeaponType::main, shell.get(), 1);

    // A splash as wide as the reach, so a hit at its edge still damages.
    DirectShotTest() { shell->splashRange = {1.5f}; }

    DirectProjectileHit::Shot Fire() const
    {
        return {shooter, weapon, shooter->Pos(), OstrelLib::fixangle(), fixfloat::One};
    }
    // Places an actor and lets the field's grid see it.
    void Move(ActorComp* actor, const DVector2& pos)
    {
        actor->SetPos(pos, actor->Dir());
        RunTicks(1);
    }
    // Steps until the shot ends; the number of steps taken.
    static int32_t Fly(DirectProjectileHit::Shot& shot)
    {
        int32_t steps = 0;
        while (!shot.Finished() && steps < 100) {
            shot.Step();
            ++steps;
        }
        return steps;
    }
};

TEST_F(DirectShotTest, AShotThatMeetsNothingFlies150FieldUnitsInElevenTicks)
{
    // Ten steps of 0.1 s in fixed point (raw 6553 each) leave the one-second flight 6 raw short.
    Move(dummy, At(8, 12));  // off the line
    DirectProjectileHit::Shot shot = Fire();
    for (int32_t step = 1; step <= 10; ++step) {
        shot.Step();
        ASSERT_FALSE(shot.Finished()) << step;
    }
    EXPECT_EQ(shot.Elapsed().RawValue(), 65530);
    EXPECT_EQ(shot.Travelled(), DirectProjectileHit::FlightRange * fixfloat::FromValue(65530));
    shot.Step();
    EXPECT_TRUE(shot.Finished());
    EXPECT_EQ(shot.Travelled(), fixfloat(150));
    EXPECT_EQ(shot.Pos(), shot.End());
    EXPECT_EQ(shot.End(), shooter->Pos() + OstrelLib::fixangle().Vector() * fixfloat(150));
    EXPECT_FALSE(shot.HitPos());
    EXPECT_EQ(dummy->HP(), dummy->MaxHP());
}

TEST_F(DirectShotTest, TheFirstHitAlongThePathDoesTheSplashOnceAndEndsTheShot)
{
    // 13 ahead lies between the points of two ticks (0 and 15): the sub-steps of at most 1.5 meet it.
    // 17 ahead is met in the second tick, 1 ahead at the firing point itself.
    struct Case
    {
        int32_t dummyY;
        int32_t steps;
    };
    for (const Case c : {Case{10, 1}, Case{14, 2}, Case{-2, 1}}) {
        Move(dummy, At(-8, c.dummyY));
        ActorCompAccess::HP(*dummy) = dummy->MaxHP();
        const int32_t hp = dummy->HP();
        DirectProjectileHit::Shot shot = Fire();
        EXPECT_EQ(Fly(shot), c.steps) << c.dummyY;
        ASSERT_TRUE(shot.HitPos()) << c.dummyY;
        EXPECT_LT((*shot.HitPos() - dummy->Pos()).Length(), DirectProjectileHit::HitRange) << c.dummyY;
        EXPECT_EQ(shot.Pos(), *shot.HitPos());
        EXPECT_EQ(dummy->HP(), hp - 40) << c.dummyY;
        if (c.dummyY == -2) {
            EXPECT_EQ(*shot.HitPos(), shooter->Pos());
        }
    }
}

TEST_F(DirectShotTest, TheListStepsShotsInFiringOrderAndForgetsFinishedOnes)
{
    DirectProjectileHit::ShotList list;
    const int32_t hp = dummy->HP();
    const auto first = list.Add(shooter, weapon, shooter->Pos(), OstrelLib::fixangle(), fixfloat::One);
    const auto second = list.Add(shooter, weapon, shooter->Pos(), OstrelLib::fixangle(), fixfloat::One);
    list.Tick();
    EXPECT_TRUE(first->HitPos());
    EXPECT_TRUE(second->HitPos());
    EXPECT_EQ(dummy->HP(), hp - 80);
    EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace Torka::Test
