/*
 * Calls the attack operations directly and then advances by hand whichever clock carries the rest
 * of the attack, so each test shows where the pending work is kept. Remaining burst shots run on
 * the shooter's timer, projectiles in flight on the player's timer, preparation on the shooter's
 * time action, and direct shots in the machine's own list. Area damage finds its victims through
 * the field's grid, so the grid is refreshed after units are spawned or killed and before a splash
 * is expected. Results are read from hit points, death info, the recording renderer and the state
 * of the random generator.
 */
#include "AttackExecTestFixture.h"

#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/DeathInfo.h"

namespace Torka::Test {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

class AttackMethodTest : public AttackExecTest
{
protected:
    // Runs before the sheet's derived fields are processed and the battle starts. Tests that need
    // a variant edit a row later, in their own body, and do so before they build the weapon
    // instance.
    void Configure() override
    {
        auto burst = AttackWeapon("W_Burst", 10);
        burst->projectileCount = 3;
        burst->projectileFireRate = 0.2f;
        burst->projectileSpreadGuarantee = 3;
        sheet->WeaponData[burst->id] = burst;

        auto splash = AttackWeapon("W_Splash", 10);
        // Ranges and rates are parallel lists ordered from the inside out: up to 1.0 the full 10
        // damage, up to 3.0 half of it, 5. Both need the same length.
        splash->splashRange = {1.0f, 3.0f};
        splash->splashAtkRate = {1.0f, 0.5f};
        sheet->WeaponData[splash->id] = splash;

        auto shell = AttackWeapon("W_Shell", 10);
        shell->splashRange = {1.0f};
        shell->splashAtkRate = {1.0f};
        shell->projectileCount = 1;
        // Flight time is distance divided by this speed, so a target 4 away is hit after 2 s, or
        // 20 ticks.
        shell->projectileSpeed = 2.0f;
        sheet->WeaponData[shell->id] = shell;

        auto direct = AttackWeapon("W_Direct", 10);
        direct->atkType = AtkType::projectile_Direct;
        direct->projectileCount = 1;
        direct->splashRange = {1.0f};
        direct->splashAtkRate = {1.0f};
        sheet->WeaponData[direct->id] = direct;

        auto drag = AttackWeapon("W_Drag", 10);
        drag->projectileCount = 5;
        drag->splashRange = {1.0f};
        drag->splashAtkRate = {1.0f};
        sheet->WeaponData[drag->id] = drag;

        // With neither a splash range nor a projectile count this weapon hurts its target at the
        // moment of firing, which suits the tests about timing and side effects.
        sheet->WeaponData["W_Shot"] = AttackWeapon("W_Shot", 7);

        auto rampShell = AttackWeapon("W_RampShell", 100);
        rampShell->splashRange = {1.0f};
        rampShell->splashAtkRate = {1.0f};
        rampShell->projectileCount = 1;
        rampShell->projectileSpeed = 2.0f;
        rampShell->amplifySec = 1.0f;
        rampShell->amplifyRate = 0.1f;
        // The cap allows up to 1.5 times the damage. The longest ramp tested ends at 1.3, so it
        // never comes into play.
        rampShell->amplifyMax = 0.5f;
        sheet->WeaponData[rampShell->id] = rampShell;
        // Enough hit points to survive a whole case, whose hits add up to 460 at most; a dead
        // target would cut the damage list short.
        sheet->UnitData["GE_Bulk"] = MakeUnit("GE_Bulk", UnitType::infantry, 999);

        auto wide = MakeUnit("GE_Wide", UnitType::heavy, 500);
        wide->moveWidth = 6.0f;
        wide->moveHeight = 6.0f;
        sheet->UnitData[wide->id] = wide;
    }

    std::vector<int32_t> ShotTicks() const
    {
        std::vector<int32_t> ticks;
        for (const auto& shot : renderer.projectiles)
            ticks.push_back(shot.tick);
        return ticks;
    }
};

TEST_F(AttackMethodTest, BurstOfThreeAtPointTwoSecondsFiresAtZeroOneAndThreeTicks)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    auto weapon = Weapon("W_Burst");
    bm->SetTick(10);
    AttackMethod::ShootProjectiles(gunner, weapon.get(), At(0, 5));
    EXPECT_EQ(ShotTicks(), std::vector<int32_t>{10});  // the first shot goes off in the calling tick
    // Starts at 11 because the call itself already fired the shot of tick 10. Running on to 20
    // also shows that no fourth shot follows.
    RunTimer(gunner->Timer(), 11, 20);
    EXPECT_EQ(ShotTicks(), (std::vector<int32_t>{10, 11, 13}));
}

TEST_F(AttackMethodTest, CancelDropsTheBurstShotsNotYetFired)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    auto weapon = Weapon("W_Burst");
    bm->SetTick(10);
    AttackMethod::ShootProjectiles(gunner, weapon.get(), At(0, 5));
    // The two later shots wait on the gunner's timer. Running that timer past ticks 11 and 13,
    // when they would have gone off, proves them gone, while the shot already fired stays.
    AttackMethod::CancelPendingAttack(gunner);
    RunTimer(gunner->Timer(), 11, 20);
    EXPECT_EQ(ShotTicks(), std::vector<int32_t>{10});
}

TEST_F(AttackMethodTest, SplashHitsEachCandidateOnceWithItsInnermostRing)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, -8));
    ActorComp* inner = Spawn("GE_Rifle", 1, At(0, 0));
    ActorComp* outer = Spawn("GE_Rifle", 1, At(2, 0));
    ActorComp* beyond = Spawn("GE_Rifle", 1, At(0, 3.5f));
    // Stands inside the inner ring, so its untouched hit points come from the team filter and not
    // from distance.
    ActorComp* ally = Spawn("US_Gunner", 0, At(-0.5f, 0));
    RefreshGrid();
    const int32_t full = inner->HP();
    auto weapon = Weapon("W_Splash");
    AttackMethod::DoSplashAttack(gunner, At(0, 0), weapon.get());
    EXPECT_EQ(inner->HP(), full - 10);  // inner ring only, not inner and outer
    EXPECT_EQ(outer->HP(), full - 5);
    EXPECT_EQ(beyond->HP(), full);
    EXPECT_EQ(ally->HP(), ally->MaxHP());
    EXPECT_EQ(renderer.notices, std::vector<std::string>{"Splash"});
}

TEST_F(AttackMethodTest, SplashReachesAWideUnitWhoseBoxTouchesTheOuterRing)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, -8));
    ActorComp* wide = Spawn("GE_Wide", 1, At(5.5f, 0));  // centre beyond the ring, box edge at 2.5
    RefreshGrid();
    auto weapon = Weapon("W_Splash");
    AttackMethod::DoSplashAttack(gunner, At(0, 0), weapon.get());
    // The box edge at 2.5 lies outside the inner ring of 1.0 and inside the outer one of 3.0,
    // hence the outer damage of 5.
    EXPECT_EQ(wide->HP(), wide->MaxHP() - 5);
}

TEST_F(AttackMethodTest, ConeOfNinetyDegreesHurtsOnlyWithinFortyFiveOfTheAim)
{
    auto& cone = *sheet->WeaponData.at("W_Splash");
    cone.splashAngle = 90.0f;
    // The cone starts at the shooter, and the position passed to the attack only gives the aim.
    // That is why it may lie 10 away although the ring reaches just 4.
    cone.splashCenter = SplashCenter::me;
    cone.splashRange = {4.0f};
    cone.splashAtkRate = {1.0f};
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    ActorComp* ahead = Spawn("GE_Rifle", 1, At(0, 3));
    // This unit and the next have swapped coordinates and so the same distance, about 3, well
    // inside the range of 4. Only the angle, just under or just over 45 degrees, separates the hit
    // from the miss.
    ActorComp* at40 = Spawn("GE_Rifle", 1, At(1.9f, 2.3f));  // about 40 degrees off the aim
    ActorComp* at50 = Spawn("GE_Rifle", 1, At(2.3f, 1.9f));  // about 50 degrees off
    ActorComp* behind = Spawn("GE_Rifle", 1, At(0, -3));
    RefreshGrid();
    auto weapon = Weapon("W_Splash");
    AttackMethod::DoSplashAttack(gunner, At(0, 10), weapon.get());
    EXPECT_LT(ahead->HP(), ahead->MaxHP());
    EXPECT_LT(at40->HP(), at40->MaxHP());
    EXPECT_EQ(at50->HP(), at50->MaxHP());
    EXPECT_EQ(behind->HP(), behind->MaxHP());
}

TEST_F(AttackMethodTest, AllyDamageSelectsTheTeamsHit)
{
    struct Case
    {
        WeaponAllyDamage allyDamage;
        bool enemyHit, allyHit, ownBaseHit;
    };
    for (const Case& c :
         {Case{WeaponAllyDamage::none, true, false, false}, Case{WeaponAllyDamage::all, true, true, true},
          Case{WeaponAllyDamage::notBaseSide, true, true, false}}) {
        SCOPED_TRACE(OstrelLib::LEnum<WeaponAllyDamage>::ToString(c.allyDamage));
        sheet->WeaponData.at("W_Splash")->allyDamage = c.allyDamage;
        // Placed 8 away from the impact, outside the outer ring, so the gunner survives even the
        // case that hurts its own side.
        ActorComp* gunner = Spawn("US_Gunner", 0, At(0, -8));
        ActorComp* enemy = Spawn("GE_Rifle", 1, At(0, 0));
        ActorComp* ally = Spawn("US_Gunner", 0, At(0.5f, 0));
        ActorComp* ownBase = Spawn("US_Gunner", 0, At(-0.5f, 0));
        ownBase->SetFlag(UnitFlag::baseBuilding);
        RefreshGrid();
        auto weapon = Weapon("W_Splash");
        AttackMethod::DoSplashAttack(gunner, At(0, 0), weapon.get());
        EXPECT_EQ(enemy->HP() < enemy->MaxHP(), c.enemyHit);
        EXPECT_EQ(ally->HP() < ally->MaxHP(), c.allyHit);
        EXPECT_EQ(ownBase->HP() < ownBase->MaxHP(), c.ownBaseHit);
        // The cases share one battle. Without this clearing, the next splash would also hit the
        // units left over from the previous round, at the same positions as the new ones.
        for (ActorComp* a : {gunner, enemy, ally, ownBase})
            a->MakeDeath(false);
        RefreshGrid();
    }
}

TEST_F(AttackMethodTest, ProjectileOfADeadShooterStillLandsCreditedToIt)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    ActorComp* target = Spawn("GE_Rifle", 1, At(0, 4));
    RefreshGrid();
    auto weapon = Weapon("W_Shell");
    // Changes this instance only, not the sheet row, and exceeds the target's 100 hit points so
    // that the single splash kills.
    weapon->atkValues.fill(1000);
    bm->SetTick(50);
    AttackMethod::FireWeapon(gunner, At(0, 4), weapon.get());  // 4 / 2 = 2 s of flight
    // The shooter dies and leaves the field while the shell is in the air. The impact still comes,
    // because it waits on the player's timer, which outlives the unit. Fired at tick 50, it lands
    // at 50 + 20 = 70, so the target must be alive after 69.
    gunner->MakeDeath(false);
    RefreshGrid();
    RunTimer(Player(0).Timer(), 51, 69);
    EXPECT_TRUE(target->IsAlive());
    RunTimer(Player(0).Timer(), 70, 70);
    EXPECT_TRUE(target->IsDead());
    EXPECT_EQ(target->DeathInfo()->Attacker, gunner);
    ASSERT_NE(target->DeathInfo()->AttackWeapon, nullptr);
    EXPECT_EQ(target->DeathInfo()->AttackWeapon->data->id, "W_Shell");
}

// The damage ramp follows the weapon instance a shot was fired with: not the shooter, not the value.
TEST_F(AttackMethodTest, ProjectileHitsRampPerWeaponInstance)
{
    const struct
    {
        const char* name;
        // Both arrays are indexed by the shot number: shooterOf picks the gunner and weaponOf the
        // instance, so {0, 1, 0, 1} alternates between the two.
        int32_t shooterOf[4];
        int32_t weaponOf[4];
        std::vector<int32_t> damages;  // 1.0, 1.1, 1.2 ... times 100 along one ramp
    } cases[] = {
        {"one instance fired by two shooters keeps one ramp",
         {0, 1, 0, 1},
         {0, 0, 0, 0},
         {100, 110, 120, 130}},
        {"two equal instances of one shooter keep a ramp each",
         {0, 0, 0, 0},
         {0, 1, 0, 1},
         {100, 100, 110, 110}},
    };
    // Moves on by 100 per case so that the battle clock never runs backwards; the first case ends
    // at tick 140 and the second begins at 200.
    int32_t start = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both gunners stand equally far from the target, about 4.1, so the shots land in the
        // order they were fired. The last leaves at start + 6, before the first can land at about
        // start + 21, which allows firing all four before the timer runs.
        ActorComp* gunners[] = {Spawn("US_Gunner", 0, At(-1, 0)), Spawn("US_Gunner", 0, At(1, 0))};
        ActorComp* target = Spawn("GE_Bulk", 1, At(0, 4));
        RefreshGrid();
        std::vector<std::shared_ptr<WeaponInst>> weapons = {Weapon("W_RampShell"), Weapon("W_RampShell")};
        for (int32_t shot = 0; shot < 4; ++shot) {  // two ticks apart, each flying about 2 s
            bm->SetTick(start + 2 * shot);
            AttackMethod::FireWeapon(gunners[c.shooterOf[shot]], target->Pos(),
                                     weapons[static_cast<std::size_t>(c.weaponOf[shot])].get());
        }
        weapons.clear();  // the shots in flight hold their instances
        std::vector<int32_t> damages;
        for (int32_t tick = start + 1; tick <= start + 40; ++tick) {
            // Compares hit points tick by tick. Hits in the same tick would merge into one entry,
            // which the gap of two ticks between shots prevents.
            const int32_t hp = target->HP();
            RunTimer(Player(0).Timer(), tick, tick);
            if (target->HP() != hp)
                damages.push_back(hp - target->HP());
        }
        EXPECT_EQ(damages, c.damages);
        for (ActorComp* actor : {gunners[0], gunners[1], target})
            actor->MakeDeath(false);
        RefreshGrid();
        start += 100;
    }
}

// The machine flies the shot, whatever renderer is installed: the renderer gets its notice, and the
// target takes the splash when the shot list steps, at the start of the next tick.
TEST_F(AttackMethodTest, DirectFireHurtsThroughTheMachinesShotList)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    ActorComp* target = Spawn("GE_Wide", 1, At(0, 4));
    RefreshGrid();
    auto weapon = Weapon("W_Direct");
    AttackMethod::FireWeapon(gunner, target, target->Pos(), weapon.get());
    // Runs both timers for 40 ticks to show that the damage waits on neither of them; the shot
    // stays in the machine's list until that list itself is stepped.
    RunTimer(gunner->Timer(), 1, 40);
    RunTimer(Player(0).Timer(), 1, 40);
    ASSERT_EQ(renderer.directShots.size(), 1u);
    ASSERT_EQ(bm->DirectShots().Count(), 1u);
    EXPECT_EQ(target->HP(), target->MaxHP());  // in flight
    bm->DirectShots().Tick();
    EXPECT_EQ(target->HP(), target->MaxHP() - 10);
    EXPECT_EQ(bm->DirectShots().Count(), 0u);
}

TEST_F(AttackMethodTest, CentredDragLaysImpactsAtZeroMinusOnePlusOne)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    auto weapon = Weapon("W_Drag");
    const uint32_t before = PeekRandom();
    // The raw value 20 serves as a length here, not as a direction. The impacts alternate around
    // the centre, and as the destinations are compared in firing order, a plain sweep from one end
    // to the other would fail.
    AttackMethod::DoDragAttackCenterSplash(gunner, At(1, 0), fixangle::FromValue(20), weapon.get());
    std::vector<DVector2> dests;
    for (const auto& shot : renderer.projectiles)
        dests.push_back(shot.dest);
    // Step 20 / 10 = 2 along blue's facing.
    const DVector2 step = BattleUtil::GetTeamDir(BattleTeam::blue).Vector() * fixfloat(2);
    std::vector<DVector2> expected;
    for (int32_t k : {0, -1, 1, -2, 2})
        expected.push_back(At(1, 0) + step * k);
    EXPECT_EQ(dests, expected);
    EXPECT_NE(PeekRandom(), before);  // the spread draws even with radius 0
}

TEST_F(AttackMethodTest, DragLaysImpactsAlongTheDirectionWithoutDrawing)
{
    // Without a centre, this radius sets the length of the drag, shared out over the five
    // projectiles: 10 / 5 = 2 per step. The first impact lies on the start point, so the offsets
    // are 0, 2, 4, 6 and 8.
    sheet->WeaponData.at("W_Drag")->projectileSpreadRadius = 10.0f;
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    auto weapon = Weapon("W_Drag");
    const uint32_t before = PeekRandom();
    AttackMethod::DoDragAttack(gunner, At(0, 0), fixangle::degree(90), weapon.get());
    ASSERT_EQ(renderer.projectiles.size(), 5u);
    // Steps of 10 / 5 = 2 along 90 degrees: the fifth lies 8 out.
    EXPECT_EQ(renderer.projectiles[4].dest, fixangle::degree(90).Vector() * (fixfloat(2) * 4));
    // The generator gives the same next number as before the call. A draw added here would shift
    // every later random result of the battle.
    EXPECT_EQ(PeekRandom(), before);
}

TEST_F(AttackMethodTest, ZeroPrepareFiresInTheSameTickWithoutNotice)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    ActorComp* target = Spawn("GE_Rifle", 1, At(0, 2));
    auto weapon = Weapon("W_Shot");
    // No timer or time action is advanced before the checks, so both the damage and the notice
    // come from within this call.
    AttackMethod::ExecuteAttack(gunner, target, weapon.get(), false);
    EXPECT_EQ(target->HP(), target->MaxHP() - 7);
    EXPECT_EQ(renderer.notices, std::vector<std::string>{"Fire"});
}

TEST_F(AttackMethodTest, PreparedSingleShotFiresAfterThePreparationEvenAtADeadTarget)
{
    sheet->WeaponData.at("W_Shot")->prepareSec = 0.3f;
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    ActorComp* target = Spawn("GE_Rifle", 1, At(0, 2));
    // A second enemy on the same spot, there to show that the prepared shot does not switch to a
    // living unit when its own target dies.
    ActorComp* other = Spawn("GE_Rifle", 1, At(0, 2));
    auto weapon = Weapon("W_Shot");
    // A new unit is busy appearing. That step has to finish first, or the busy check below would
    // prove nothing about the preparation.
    while (gunner->IsBusy())  // the appearance step
        gunner->TimeAction().Tick();
    AttackMethod::ExecuteAttack(gunner, target, weapon.get(), false);
    EXPECT_EQ(renderer.notices, std::vector<std::string>{"Prepare"});
    EXPECT_TRUE(gunner->IsBusy());
    // ExecuteAttack only queues the routine and sends the notice; the preparing state is looked at
    // after its first step.
    gunner->TimeAction().Tick();  // the routine's first step
    EXPECT_TRUE(AttackMethod::MainAttackComp(gunner)->IsPreparing());
    target->MakeDeath(false);
    int32_t ticks = 0;
    // Stops at the second notice or after 20 ticks, so a shot that never comes ends in a failed
    // check and not in an endless loop.
    while (renderer.notices.size() < 2 && ticks < 20) {
        gunner->TimeAction().Tick();
        ++ticks;
    }
    EXPECT_EQ(renderer.notices.back(), "Fire");
    EXPECT_FALSE(AttackMethod::MainAttackComp(gunner)->IsPreparing());
    EXPECT_EQ(other->HP(), other->MaxHP());
}

TEST_F(AttackMethodTest, OnHitEffectDrawsNothingAtZeroAndOnceAtOne)
{
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    ActorComp* target = Spawn("GE_Rifle", 1, At(0, 2));
    auto& data = *sheet->WeaponData.at("W_Shot");
    data.effectId = {"E_None"};
    data.effectTarget = {UnitTypeBits::none};  // rolled but never attached
    for (auto [prob, draws] : {std::pair{0.0f, 0}, std::pair{1.0f, 1}}) {
        data.effectProb = {prob};
        auto weapon = Weapon("W_Shot");
        // A copy of the generator is moved on by the expected number of draws. If both then give
        // the same next number, the call drew exactly that often: not at all for probability 0,
        // once for probability 1.
        OstrelLib::LRandom::Inst expected = bm->Random();
        for (int32_t i = 0; i < draws; ++i)
            expected.RandUInt();
        AttackMethod::AddWeaponEffect(gunner, target, target->Pos(), weapon.get());
        EXPECT_EQ(PeekRandom(), expected.RandUInt()) << prob;
    }
}

TEST_F(AttackMethodTest, SuicideWeaponKillsItsUserAfterTheShot)
{
    sheet->WeaponData.at("W_Shot")->suicideEndAtk = true;
    ActorComp* gunner = Spawn("US_Gunner", 0, At(0, 0));
    ActorComp* target = Spawn("GE_Rifle", 1, At(0, 2));
    auto weapon = Weapon("W_Shot");
    // The shot comes first and the death second: the target loses its 7 hit points, and the
    // gunner's death is marked as self-destruction, not as a kill by somebody else.
    AttackMethod::FireWeapon(gunner, target, target->Pos(), weapon.get());
    EXPECT_EQ(target->HP(), target->MaxHP() - 7);
    EXPECT_TRUE(gunner->IsDead());
    EXPECT_TRUE(gunner->DeathInfo()->SelfDestruction);
}

}  // namespace Torka::Test
