#include "AttackTestFixture.h"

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

}  // namespace
}  // namespace Torka::Test
