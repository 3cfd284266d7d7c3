// The attack line of a squad leader: shown only while a main weapon of direct projectiles prepares its
// shot, placed once at the leader toward the target and as long as twice the weapon's range, and gone
// when the preparation ends.
#include "Battle/ProjectFiles.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/LComponent.h"
#include "Host/AssetStore.h"
#include "Host/Lighting.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/UnitAttackLine.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Torka::Test {
namespace {

using LineType = UnitAttackLine::AttackLineType;

// Drives UnitAttackLine by hand against attack components set up without a running battle. The
// constructor resets global asset state, creates the scene view and places a target; Attack() then
// adds an armed component to own, next to the leader's ActorComp. Tests switch the prepare state
// and call Update, which shows or hides the line, or call the show and hide methods directly.
// Components keep plain pointers to their WeaponData, so that data has to stay alive while a line
// reads it.
class UnitAttackLineTest : public ::testing::Test
{
public:
    Host::World world;
    std::unique_ptr<BattleSceneView> view;
    OstrelLib::LComponentContainer own{nullptr, true};
    OstrelLib::LComponentContainer other{nullptr, true};
    WeaponData weapon;
    ActorComp* target = nullptr;

    UnitAttackLineTest()
    {
        // Bundles, shader globals and the asset root are static state shared by the whole process,
        // so they are reset before the view is made and nothing from an earlier test carries over.
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::ShaderGlobals::Clear();
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        view = std::make_unique<BattleSceneView>(world);
        own.Attach<ActorComp>();
        target = other.Attach<ActorComp>();
        ActorCompAccess::Pos(*target) = OstrelLib::DVector2(OstrelLib::fixfloat(3), OstrelLib::fixfloat(4));
        weapon.id = "Cannon";
        weapon.atkType = AtkType::projectile_Direct;
        weapon.atkRangeMax = 6;
        weapon.infantry = weapon.light = weapon.heavy = weapon.building = weapon.object = {1};
    }
    // Arms a component of the given type for the leader. The weapon data is referenced, not
    // copied, so a later change to it is seen by the line.
    template <class Comp> Comp& Attack(WeaponData& data)
    {
        Comp& attack = *own.Attach<Comp>();
        attack.mWeaponData = &data;
        attack.mWeapon = std::make_shared<WeaponInst>(WeaponType::main, &data, 1);
        attack.mTarget = target;
        return attack;
    }
};

TEST_F(UnitAttackLineTest, OnlyAPreparingMainWeaponOfDirectProjectilesShowsALine)
{
    // Differs from the fixture's weapon in attack type alone, so that type must be what keeps the
    // line away.
    WeaponData highAngle = weapon;
    highAngle.atkType = AtkType::projectile_HighAngle;
    struct Case
    {
        const char* name;
        AttackComp* attack;
        LineType shown;
    };
    // Both components carry the same weapon and target, which leaves main against secondary as the
    // only difference.
    const Case cases[] = {
        {"direct main", &Attack<AttackComp>(weapon), LineType::Attack},
        {"direct secondary", &Attack<SecondAttackComp>(weapon), LineType::None},
    };
    for (const Case& c : cases) {
        UnitAttackLine line(c.attack);
        // Updating before the prepare state is set shows that a suitable weapon alone brings up no
        // line.
        line.Update(0.1f);
        EXPECT_EQ(line.Type(), LineType::None) << c.name << ": not preparing";
        c.attack->SetPrepareState(true);
        line.Update(0.1f);
        EXPECT_EQ(line.Type(), c.shown) << c.name;
        EXPECT_EQ(line.AimObj() != nullptr, c.shown == LineType::Attack) << c.name;
    }
    // own already holds an AttackComp, so the high-angle weapon gets a container and actor of its
    // own.
    OstrelLib::LComponentContainer third{nullptr, true};
    third.Attach<ActorComp>();
    AttackComp& arc = *third.Attach<AttackComp>();
    arc.mWeaponData = &highAngle;
    arc.mWeapon = std::make_shared<WeaponInst>(WeaponType::main, &highAngle, 1);
    arc.SetPrepareState(true);
    UnitAttackLine arcLine(&arc);
    arcLine.Update(0.1f);
    EXPECT_EQ(arcLine.Type(), LineType::None) << "a main weapon of another kind";
}

// Follows one line from the start of the preparation to its end, with the target moving in
// between.
TEST_F(UnitAttackLineTest, TheLineIsPlacedOnceAndStaysUntilThePreparationEnds)
{
    AttackComp& attack = Attack<AttackComp>(weapon);
    UnitAttackLine line(&attack);
    attack.SetPrepareState(true);
    line.Update(0.1f);
    ASSERT_NE(line.AimObj(), nullptr);
    ASSERT_NE(line.LineTm(), nullptr);
    // rfind from position 0 makes this a starts-with check, so whatever follows the template name
    // does not matter.
    EXPECT_EQ(line.AimObj()->Name().rfind("AimLine_Red", 0), 0u) << line.AimObj()->Name();
    // The length is on z: twice the range of 6 gives 12.
    EXPECT_EQ(line.LineTm()->LocalScale(), (Host::Vector3{10, 1, 12}));
    const Host::Vector3 start = line.AimObj()->GetTransform().Position();
    const Host::Vector3 forward = line.LineTm()->Forward();
    EXPECT_NEAR(Host::Vector3::Dot(forward, Host::Vector3::Up()), 0, 1e-4) << "along the ground";

    // The target moves: the shown line does not follow.
    ActorCompAccess::Pos(*target) = OstrelLib::DVector2(OstrelLib::fixfloat(-8), OstrelLib::fixfloat(1));
    // The target has gone from (3, 4) to (-8, 1), so a line that followed it would clearly change
    // its forward direction.
    line.Update(0.1f);
    EXPECT_EQ(line.Type(), LineType::Attack);
    EXPECT_EQ(line.LineTm()->Forward(), forward);
    EXPECT_EQ(line.AimObj()->GetTransform().Position(), start);

    // Kept because AimObj() is null once the line is hidden, while the object itself lives on,
    // inactive, and can still be asked for its state.
    Host::SceneObject* obj = line.AimObj();
    attack.SetPrepareState(false);
    line.Update(0.1f);
    EXPECT_EQ(line.Type(), LineType::None);
    EXPECT_EQ(line.AimObj(), nullptr);
    EXPECT_FALSE(obj->ActiveSelf()) << "back in the pool";
}

// Calls ShowAttackLine directly, so no prepare state is needed. With range 0 the object still
// exists, but its scale is zero on all axes and its rotation stays at identity instead of turning
// toward the target.
TEST_F(UnitAttackLineTest, RangeZeroGivesAZeroScaledLineAndNoDataARangeOfOne)
{
    weapon.atkRangeMax = 0;
    AttackComp& attack = Attack<AttackComp>(weapon);
    UnitAttackLine line(&attack);
    line.ShowAttackLine();
    ASSERT_NE(line.LineTm(), nullptr);
    EXPECT_EQ(line.LineTm()->LocalScale(), (Host::Vector3{0, 0, 0}));
    EXPECT_EQ(line.LineTm()->LocalRotation(), Host::Quaternion::Identity());
    line.HideAttackLine();
    EXPECT_EQ(line.AimObj(), nullptr);

    // Only the data pointer is cleared and mWeapon stays set, so the range of 1 is the fallback
    // for missing data, not for a missing weapon.
    attack.mWeaponData = nullptr;
    EXPECT_EQ(line.GetAtkRange(), 1);
}

}  // namespace
}  // namespace Torka::Test
