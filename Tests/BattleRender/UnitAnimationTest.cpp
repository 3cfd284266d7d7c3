// The unit animation over a soldier model whose clips name every motion kind the rules pick: moving
// shots by the target's side, attack clips by weapon type and set, the rate that fits shot and reload
// into the attack interval, shots that wait for a prepare time, deaths by kill type and the dog's walk.
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/ClipPlayer.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/DogComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/DeathInfo.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/UnitAnimation.h"

#include <cmath>

namespace Torka::Test {
namespace {

using AnimType = UnitAnimation::AnimType;

// Runs UnitAnimation over a model written to disk and checks which clips the ClipPlayer has
// enabled, on which layer and at what speed. The constructor writes the model and fills two
// weapons; Soldier() puts an actor with its attack and effect components into own, and Show turns
// it into an instance whose Anim() the tests drive. Movement clips are looked for on layer 1 and
// attack clips on layer 2. Attack() reads the component that Soldier() attached, so Soldier() has
// to run first. The expected clips and rates rest on the clip names and lengths in the
// constructor, so editing them affects several tests.
class UnitAnimationTest : public UnitViewFixture
{
public:
    OstrelLib::LComponentContainer own{nullptr, true};
    WeaponData mainData;
    WeaponData squadData;

    UnitAnimationTest()
    {
        std::string clips;
        // The gaps in this list matter too: without Helpless_Death_Fire and Death_Bomb, the death
        // test reaches the fallback clips. Shot and reload of either attack set last 0.8 + 1.2 = 2
        // s, the sum behind the expected playing rates.
        for (const auto& [name, length] :
             std::vector<std::pair<std::string, float>>{{"Idle01", 1},
                                                        {"Attack_Idle01", 1},
                                                        {"Attack_Idle02", 1},
                                                        {"Move", 1},
                                                        {"MoveAttack_Back", 1},
                                                        {"MoveAttack_Left", 1},
                                                        {"MoveAttack_Front", 1},
                                                        {"MoveAttack_Right", 1},
                                                        {"Attack_Shot01", 0.8f},
                                                        {"Attack_Reload01", 1.2f},
                                                        {"Attack_Shot02", 0.8f},
                                                        {"Attack_Reload02", 1.2f},
                                                        {"Sq_Attack_Start", 0.5f},
                                                        {"Sq_Attack_Shot", 0.5f},
                                                        {"Sq_Attack_Reload", 0.5f},
                                                        {"Death", 1},
                                                        {"Death_Fire_Stand", 1},
                                                        {"Helpless_Idle", 1},
                                                        {"Walk", 1}}) {
            if (!clips.empty())
                clips += ",";
            clips += R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) + "}";
        }
        // Dummy_root is the child whose rotation the moving shot test reads, found by this name.
        Write("CH/Soldier.json", R"({"name": "Soldier", "components": [{"type": "ClipPlayer", "Clips": [)" +
                                     clips + R"(]}], "children": [{"name": "Dummy_root"}]})");
        Row("Soldier", "Soldier");
        mainData.id = "Rifle";
        squadData.id = "Grenade";
        for (WeaponData* w : {&mainData, &squadData})
            w->infantry = w->light = w->heavy = w->building = w->object = {1};
    }

    // Builds an infantry actor with full HP inside own. The actor holds a plain pointer to its
    // UnitData, so the data is owned by units, where each entry is a separate allocation that
    // keeps its address when the list grows.
    ActorComp& Soldier()
    {
        auto& unit = *units.emplace_back(std::make_unique<UnitData>());
        unit.id = "Soldier";
        unit.type = UnitType::infantry;
        ActorComp& actor = *own.Attach<ActorComp>();
        ActorCompAccess::UnitData(actor) = &unit;
        ActorCompAccess::HP(actor) = ActorCompAccess::MaxHP(actor) = 100;
        own.Attach<AttackComp>();
        ActorCompAccess::EffectComp(actor) = own.Attach<EffectComp>();
        return actor;
    }
    AttackComp& Attack() { return *own.Get<AttackComp>(); }
    // Joins the names of the states on one layer that are enabled and have weight, with a space
    // between them, and gives "" when there are none. During a blend both clips would be named, so
    // comparing with a single name also proves that the previous clip is gone.
    static std::string Playing(const Host::ClipPlayer& player, int32_t layer)
    {
        std::string out;
        for (const Host::ClipState* s : player.States())
            if (s->enabled && s->weight > 0 && s->layer == layer)
                out += (out.empty() ? "" : " ") + s->Name();
        return out;
    }
};

// Puts the target on each of the four sides in turn and checks the move kind, the look angle and
// the rotation of Dummy_root. Angles grow clockwise from the facing: a target at (10, 0) is to the
// right at 90, one at (-10, 0) to the left at -90, and one straight behind counts as -180, not
// 180.
TEST_F(UnitAnimationTest, AMovingShotTurnsTheUpperBodyTowardTheTargetsSide)
{
    ActorComp& actor = Soldier();
    ActorComp& target = Actor("Rifle", UnitType::infantry);
    UnitInstance& inst = Show(actor);
    UnitAnimation& anim = *inst.Anim();
    Attack().mTarget = &target;
    Attack().mMovingShot = true;
    struct Case
    {
        int32_t tx, ty;
        AnimType kind;
        float degree;
    };
    // The soldier faces north (+y) from the origin.
    for (const Case& c :
         {Case{10, 0, AnimType::MoveAttack_Right, 90}, Case{0, -10, AnimType::MoveAttack_Back, -180},
          Case{-10, 0, AnimType::MoveAttack_Left, -90}, Case{0, 10, AnimType::MoveAttack_Front, 0}}) {
        ActorCompAccess::Pos(target) =
            OstrelLib::DVector2(OstrelLib::fixfloat(c.tx), OstrelLib::fixfloat(c.ty));
        anim.SetMoving(true);
        Frames(1);
        EXPECT_EQ(anim.CurrMoveType(), c.kind) << c.tx << "," << c.ty;
        EXPECT_NEAR(anim.LookDegree(), c.degree, 0.01f);
        const Host::Vector3 e = inst.Go()->Find("Dummy_root")->GetTransform().LocalRotation().EulerAngles();
        // The bone keeps a fixed -90 pitch and takes the look angle as its yaw.
        const Host::Quaternion want = Host::Quaternion::Euler(-90, c.degree, 0);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1 instead of comparing components or Euler angles.
        EXPECT_NEAR(std::fabs(Host::Quaternion::Dot(
                        inst.Go()->Find("Dummy_root")->GetTransform().LocalRotation(), want)),
                    1, 1e-4f)
            << e.x << " " << e.y << " " << e.z;
        // Ends the move so that the next case starts moving afresh with its new target position.
        anim.SetMoving(false);
    }
}

// While the soldier moves, a main weapon's shot must leave the attack layer empty, whereas a squad
// weapon's shot plays there over the movement. Main is fired first, so the empty layer cannot be
// the result of a squad clip having ended.
TEST_F(UnitAnimationTest, MovingInfantryShowsMainShotsByItsLegsAndSquadShotsByTheSquadKinds)
{
    ActorComp& actor = Soldier();
    UnitInstance& inst = Show(actor);
    UnitAnimation& anim = *inst.Anim();
    const Host::ClipPlayer& player = *anim.AnimObj();
    auto main = std::make_shared<WeaponInst>(WeaponType::main, &mainData, 1);
    auto squad = std::make_shared<WeaponInst>(WeaponType::squad, &squadData, 1);
    anim.SetMoving(true);
    Frames(1);
    anim.ExecuteAttack(nullptr, main.get());
    EXPECT_EQ(Playing(player, 2), "");
    anim.ExecuteAttack(nullptr, squad.get());
    EXPECT_EQ(Playing(player, 2), "Sq_Attack_Shot");
    Frames(6);  // shot 0.5 s, then the queued reload
    EXPECT_EQ(Playing(player, 2), "Sq_Attack_Reload");
}

// Checks the rate at which shot and reload play once the prepare time is taken off the attack
// interval.
TEST_F(UnitAnimationTest, AMountWithoutTimeStoresTheSetAndShotAndReloadFitTheInterval)
{
    ActorComp& actor = Soldier();
    UnitInstance& inst = Show(actor);
    UnitAnimation& anim = *inst.Anim();
    const Host::ClipPlayer& player = *anim.AnimObj();
    auto main = std::make_shared<WeaponInst>(WeaponType::main, &mainData, 1);
    mainData.prepareSec = 0.5f;
    anim.SetMountWeapon(main.get(), true, false);
    const int32_t set = anim.AttackSetNumber();
    // The set may be either number, so the test reads it once and builds the clip names from it.
    // An assertion stops the test here because a wrong number would make GetState look for a clip
    // the model lacks.
    ASSERT_TRUE(set == 1 || set == 2);
    EXPECT_TRUE(player.IsPlaying("Attack_Idle0" + std::to_string(set)));
    struct Case
    {
        float atkSpeed;
        float rate;
    };
    // The 2 s of shot and reload have to fit into the interval less the 0.5 s of preparing: 1.5 -
    // 0.5 leaves 1 s, hence rate 2, and 2.5 - 0.5 leaves 2 s, hence rate 1.
    for (const Case& c : {Case{1.5f, 2}, Case{2.5f, 1}}) {
        Attack().mAttackCool =
            std::make_unique<PointCooltime>(1, 1, OstrelLib::fixfloat::FromFloat(c.atkSpeed));
        mainData.prepareSec = 0.5f;
        anim.ExecuteAttack(nullptr, main.get());
        // The prepare time is the weapon's own (no effects): the shot waits, then plays at the rate.
        EXPECT_TRUE(anim.ShotPending());
        // The check must fall after the prepare time but before the shot ends. At rate 2 the shot
        // takes only 0.8 / 2 = 0.4 s, so running many more frames here would find it already over.
        Frames(6);
        const Host::ClipState* shot = player.GetState("Attack_Shot0" + std::to_string(set));
        EXPECT_TRUE(shot->enabled) << c.atkSpeed;
        EXPECT_FLOAT_EQ(shot->speed, c.rate) << c.atkSpeed;
        // Lets shot and reload run out, so the next case does not see this one's clip.
        Frames(30);
    }
}

// Establishes first that a waiting shot does play, then cancels one by unmounting and one by HP 0.
// Without the first part, the later checks that nothing plays would prove little.
TEST_F(UnitAnimationTest, AWaitingShotIsDroppedInComaOrDeathOrByAnImmediateUnmount)
{
    ActorComp& actor = Soldier();
    UnitInstance& inst = Show(actor);
    UnitAnimation& anim = *inst.Anim();
    const Host::ClipPlayer& player = *anim.AnimObj();
    auto main = std::make_shared<WeaponInst>(WeaponType::main, &mainData, 1);
    mainData.prepareSec = 1;
    anim.SetMountWeapon(main.get(), true, false);
    const std::string shot = "Attack_Shot0" + std::to_string(anim.AttackSetNumber());
    anim.ExecuteAttack(nullptr, main.get());
    // Nine frames stay short of the 1 s prepare time and two more pass it, which brackets the
    // moment the shot starts.
    Frames(9);
    EXPECT_FALSE(player.IsPlaying(shot));
    Frames(2);
    EXPECT_TRUE(player.IsPlaying(shot));
    Frames(30);

    anim.ExecuteAttack(nullptr, main.get());
    // The pending flag must clear within this call, before another frame runs; the 12 frames that
    // follow outlast the prepare time and show that no late shot comes.
    anim.SetMountWeapon(main.get(), false, true);
    EXPECT_FALSE(anim.ShotPending());
    Frames(12);
    EXPECT_FALSE(player.IsPlaying(shot));

    anim.SetMountWeapon(main.get(), true, false);
    anim.ExecuteAttack(nullptr, main.get());
    ActorCompAccess::HP(actor) = 0;
    Frames(12);
    // Mounting again may have picked the other set, so both shot clips are ruled out.
    EXPECT_FALSE(player.IsPlaying("Attack_Shot01") || player.IsPlaying("Attack_Shot02"));
}

// The kill type is reached from the DeathInfo's weapon through its fxId to the WeaponFXData row,
// and a missing clip leads to a more general one.
TEST_F(UnitAnimationTest, DeathClipsFollowTheKillTypeAndSuppression)
{
    WeaponFXData fire;
    fire.id = "Flame";
    fire.killType = KillType::fire;
    gameData->WeaponFXData["Flame"] = std::make_shared<WeaponFXData>(fire);
    mainData.fxId = "Flame";
    DeathInfo info;
    info.AttackWeapon = std::make_shared<WeaponInst>(WeaponType::main, &mainData, 1);
    {
        ActorComp& actor = Soldier();
        UnitInstance& inst = Show(actor);
        inst.Anim()->SetSuppressed(true);  // no Helpless_Death_Fire clip: the fire kind's
        EXPECT_FLOAT_EQ(inst.Anim()->Death(&info), 0);
        const Host::ClipState* s = inst.Anim()->AnimObj()->GetState("Death_Fire_Stand");
        EXPECT_TRUE(s->enabled);
        // ClampForever holds the last pose, so the body stays down after the clip ends.
        EXPECT_EQ(s->wrapMode, Host::WrapMode::ClampForever);
        EXPECT_FLOAT_EQ(s->speed, 1);
    }
    // The table holds its own copy of the row, so the change is made there; editing the local fire
    // would have no effect.
    gameData->WeaponFXData["Flame"]->killType = KillType::bomb;  // no Death_Bomb clip
    UnitInstance& other = Show(Soldier());
    other.Anim()->Death(&info);
    EXPECT_TRUE(other.Anim()->AnimObj()->GetState("Death")->enabled);
}

// An override plays a clip by name outside the move kinds, so the current kind reads None until
// nullopt hands the choice back.
TEST_F(UnitAnimationTest, AnOverrideClipReplacesTheMoveKindsUntilCleared)
{
    UnitInstance& inst = Show(Soldier());
    UnitAnimation& anim = *inst.Anim();
    const Host::ClipPlayer& player = *anim.AnimObj();
    anim.SetMoving(true);
    Frames(2);
    EXPECT_EQ(Playing(player, 1), "Move");
    anim.OverrideMoveAnim("Walk");
    Frames(2);
    EXPECT_EQ(Playing(player, 1), "Walk");
    EXPECT_EQ(anim.CurrMoveType(), AnimType::None);
    anim.OverrideMoveAnim(std::nullopt);
    Frames(2);
    EXPECT_EQ(Playing(player, 1), "Move");
}

// The walk depends on the speed override alone: setting one switches Move to Walk, and an override
// of zero counts as none.
TEST_F(UnitAnimationTest, ADogWalksWhileItsMaximumSpeedIsOverridden)
{
    ActorComp& dog = Soldier();
    own.Attach<DogComp>();
    MoveSteer steer(nullptr, SteerWeight::none);
    ActorCompAccess::MoveSteer(dog) = &steer;
    UnitInstance& inst = Show(dog);
    UnitAnimation& anim = *inst.Anim();
    const Host::ClipPlayer& player = *anim.AnimObj();
    anim.SetMoving(true);
    Frames(2);
    EXPECT_EQ(Playing(player, 1), "Move");
    steer.SetOverrideMaxSpeed(OstrelLib::fixfloat(1));
    Frames(2);
    EXPECT_EQ(Playing(player, 1), "Walk");
    steer.SetOverrideMaxSpeed(OstrelLib::fixfloat::Zero);
    Frames(2);
    EXPECT_EQ(Playing(player, 1), "Move");
    // steer is a local and dies before the fixture's members, so the actor must not keep pointing
    // to it.
    ActorCompAccess::MoveSteer(dog) = nullptr;
}

}  // namespace
}  // namespace Torka::Test
