/*
 * Drives attack slots through real battle ticks and compares target, status, fire count, cooldown
 * and hit points after known numbers of ticks. A slot looks for a target on a fixed beat, mounts
 * its weapon, waits until it is aligned and in range, then spends a cooldown point on each shot.
 * The expectations are tick-exact, so they depend on when units are spawned relative to the first
 * tick and on which unit ticks first. Two fixtures share the base battle: one adds a rifleman, the
 * other a tank with a second weapon.
 */
#include "AttackTestFixture.h"

#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Cooltime.h"
#include "Tests/Battle/ActorCompAccess.h"

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using Status = AttackComp::Status;

TEST(AttackCompRules, ConstantsAndTheQueryConditionOfAWeapon)
{
    EXPECT_EQ(AttackComp::UpdateTargetTick, 3);
    EXPECT_EQ(AttackComp::AlignThredhold, 900);

    // Writes the same single attack value into four of the damage lists, so the sign of atk alone
    // sets a gun (10) apart from a healer (-5), and 0 leaves the supply case to be recognised by
    // its squad ids.
    auto weapon = [](TargetTeam team, AtkType type, int32_t atk, UnitTypeBits targets) {
        WeaponData w;
        w.targetTeam = team;
        w.atkType = type;
        w.infantry = w.light = w.heavy = w.building = {atk};
        w.targetTypes = targets;
        return w;
    };
    WeaponData suicide = weapon(TargetTeam::enemy, AtkType::normal, 10, UnitTypeBits::all);
    suicide.suicideEndAtk = true;
    WeaponData supply = weapon(TargetTeam::ally, AtkType::normal, 0, UnitTypeBits::infantry);
    supply.supplySquadIds = IdSet{"US_Squad"};
    const struct
    {
        const char* name;
        WeaponData weapon;
        // The expected bits are spelled as groups so that a difference between two rows shows
        // which weapon field caused it. The high angle row lacks the 1 that the plain gun has, the
        // suicide row has 192 where the gun has 64, and adding buildings to the healer's targets
        // raises 36 to 52.
        int32_t condition;
    } cases[] = {
        {"enemy gun", weapon(TargetTeam::enemy, AtkType::normal, 10, UnitTypeBits::all), 2 | 1 | 64},
        {"high angle", weapon(TargetTeam::enemy, AtkType::highAngle, 10, UnitTypeBits::all), 2 | 64},
        {"suicide", suicide, 2 | 1 | 192},
        {"healer", weapon(TargetTeam::ally, AtkType::normal, -5, UnitTypeBits::infantry), 36 | 1 | 64},
        {"healer of buildings", weapon(TargetTeam::ally, AtkType::normal, -5, UnitTypeBits::all),
         52 | 1 | 64},
        {"supply", supply, 768 | 1 | 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int32_t>(AttackComp::AtkQueryCondition(c.weapon)), c.condition) << c.name;
}

class AttackCompTest : public AttackTest
{
protected:
    // This initialiser runs once the base fixture has been constructed, so the battle must already
    // accept spawns by then. The rifleman is therefore on the field before the first tick of every
    // test in this fixture.
    ActorComp* rifleman = Spawn(Alice(), "T_Rifleman", fixfloat(-8), fixfloat(-3));
};

TEST_F(AttackCompTest, ASlotStartsLoadedActiveAndWithoutFacingNeedsWhenItCannotTurn)
{
    AttackComp& atk = Attack(rifleman);
    EXPECT_EQ(atk.AtkCompIndex(), 0);
    EXPECT_EQ(atk.AttackCool()->Point(), 1);
    EXPECT_EQ(atk.AtkSpeed(), fixfloat(1));
    EXPECT_TRUE(atk.IsActivated());
    EXPECT_EQ(atk.Turret(), nullptr);
    EXPECT_TRUE(atk.mShootAnyDirection);
    // Index -1 goes with the missing turret; the tank's main weapon below gets index 0 together
    // with a real one.
    EXPECT_EQ(atk.Weapon()->turretIndex, -1);
    EXPECT_EQ(atk.QueryParam().ExceptActor, rifleman);
    EXPECT_EQ(atk.QueryParam().TargetFilter, TargetFilter::red);

    ActorComp* tank = Spawn(Alice(), "T_Tank", fixfloat(8), fixfloat(-3));
    AttackComp& cannon = Attack(tank);
    ASSERT_NE(cannon.Turret(), nullptr);
    EXPECT_EQ(cannon.Weapon()->turretIndex, 0);
    EXPECT_EQ(cannon.Turret()->AngleLimit(), fixangle::degree(22));
    EXPECT_FALSE(cannon.mShootAnyDirection);
}

TEST_F(AttackCompTest, TheTargetIsQueriedAtOnceAndThenEveryThirdTick)
{
    // Tick 1 spends the first query on an empty field. The dummy arrives only afterwards, so the
    // slot has to wait for the query of tick 4 (1 + 3) although an enemy stands 5 away during
    // ticks 2 and 3.
    RunTicks(1);
    EXPECT_EQ(Attack(rifleman).Target(), nullptr);
    ActorComp* dummy = Spawn(Bob(), "T_Dummy", fixfloat(-8), fixfloat(2));
    const int32_t hp = dummy->HP();
    RunTicks(2);  // ticks 2 and 3 do not query
    EXPECT_EQ(Attack(rifleman).Target(), nullptr);
    EXPECT_EQ(dummy->HP(), hp);
    RunTicks(1);  // tick 4 queries, mounts at once and fires
    EXPECT_EQ(Attack(rifleman).Target(), dummy);
    EXPECT_EQ(Attack(rifleman).CurrentStatus(), Status::attack);
    EXPECT_LT(dummy->HP(), hp);
    EXPECT_EQ(Attack(rifleman).FireCount(), 1);
    EXPECT_EQ(Attack(rifleman).AttackCool()->Point(), 0);
}

TEST_F(AttackCompTest, TheNearestEnemyIsTaken)
{
    ActorComp* far = Spawn(Bob(), "T_Dummy", fixfloat(-8), fixfloat(3));
    // From the rifleman at (-8, -3) this one is about 3.2 away and the other enemy 6. The ally is
    // only 1 away, so a query that ignored teams would pick it first.
    ActorComp* near = Spawn(Bob(), "T_Dummy", fixfloat(-7), fixfloat(0));
    Spawn(Alice(), "T_Dummy", fixfloat(-8), fixfloat(-2));  // an ally nearer still
    RunTicks(1);
    EXPECT_EQ(Attack(rifleman).Target(), near);
    EXPECT_NE(Attack(rifleman).Target(), far);
}

TEST_F(AttackCompTest, WithoutMountTimeAChangedTargetMountsAtOnceButFiresOnlyWhenAligned)
{
    ActorComp* tank = Spawn(Alice(), "T_Tank", fixfloat(8), fixfloat(-3));
    ActorComp* dummy = Spawn(Bob(), "T_Dummy", fixfloat(10), fixfloat(3));  // about 18 degrees right
    const int32_t hp = dummy->HP();
    // Drops the events recorded while spawning, because the list is compared as a whole below.
    renderer.events.clear();
    AttackComp& cannon = Attack(tank);
    // Setting the target by hand skips the query, so mounting is seen before any tick has run.
    // After one tick about 3350 - 1638 = 1712 raw remain, above the limit of 900; after the second
    // about 74 remain and the cannon may fire.
    cannon.ChangeTarget(dummy, false);
    EXPECT_EQ(cannon.CurrentStatus(), Status::attack);
    EXPECT_EQ(renderer.events, std::vector<std::string>{"Mount " + tank->DebugName + " true false"});
    RunTicks(1);  // the turret turns 1638 raw of about 3350: still more than 900 off
    EXPECT_EQ(cannon.Turret()->LocalDir().RawValue(), 1638);
    EXPECT_EQ(dummy->HP(), hp);
    RunTicks(1);  // now within 900 raw: it fires
    EXPECT_LT(dummy->HP(), hp);
    EXPECT_EQ(cannon.Target(), dummy);
}

TEST_F(AttackCompTest, AGreedyTargetOutOfRangeStaysTheTargetButIsNotFiredAt)
{
    ActorComp* far = Spawn(Bob(), "T_Dummy", fixfloat(-8), fixfloat(15));
    const int32_t hp = far->HP();
    AttackComp& atk = Attack(rifleman);
    atk.ChangeTarget(far, true);
    // Seven ticks span more than two query periods of 3, so the target outlives repeated queries
    // while standing 18 away. Moving it to a distance of 5 is then enough for a shot on the very
    // next tick, without a new ChangeTarget.
    RunTicks(7);
    EXPECT_EQ(atk.Target(), far);
    EXPECT_EQ(far->HP(), hp);
    EXPECT_EQ(atk.FireCount(), 0);
    far->SetPos(DVector2(fixfloat(-8), fixfloat(2)), far->Dir());
    RunTicks(1);
    EXPECT_LT(far->HP(), hp);
}

TEST_F(AttackCompTest, AnUnattackableTargetIsNotTaken)
{
    ActorComp* ally = Spawn(Alice(), "T_Dummy", fixfloat(-8), fixfloat(0));
    // The refusal happens inside ChangeTarget, since no tick runs between the call and the checks.
    // The slot keeps a null target and stays in tracking instead of mounting for a unit it may not
    // shoot.
    Attack(rifleman).ChangeTarget(ally, false);
    EXPECT_EQ(Attack(rifleman).Target(), nullptr);
    EXPECT_EQ(Attack(rifleman).CurrentStatus(), Status::tracking);
}

TEST_F(AttackCompTest, AWeaponChangeResetsTheSlotAndKeepsTheCooldownUnlessAffected)
{
    AttackComp& atk = Attack(rifleman);
    // Spends the point the slot starts with, so that Remain describes a running recharge and an
    // unwanted reset by the weapon change could be noticed.
    atk.AttackCool()->Consume(1);
    const fixfloat remain = atk.AttackCool()->Remain();
    WeaponInst* old = atk.Weapon();
    atk.ChangeWeapon("W_Ramp", false, false, true, true);
    EXPECT_NE(atk.Weapon(), old);
    EXPECT_EQ(atk.AttackCool()->Remain(), remain);  // without affectCool the cooldown stays
    EXPECT_TRUE(atk.Weapon()->forceFireWeaponSound);
    EXPECT_EQ(atk.FireCount(), 0);
    atk.ChangeWeapon("W_Gun", false, true, true, false);
    EXPECT_EQ(atk.AttackCool()->Point(), 0);  // a new cooldown, not loaded
}

TEST_F(AttackCompTest, ADisabledSlotNeitherRechargesNorFires)
{
    ActorComp* dummy = Spawn(Bob(), "T_Dummy", fixfloat(-8), fixfloat(2));
    const int32_t hp = dummy->HP();
    AttackComp& atk = Attack(rifleman);
    atk.AttackCool()->Consume(1);
    AddEffect(rifleman, "Jam", EffectType::atkDisable, EffectMethod::add, 1, "weapon");
    // Read after the effect is attached and before any tick. The 20 ticks that follow are about 2
    // s, longer than the 1 s recharge, so an enabled slot would have reloaded and shot the dummy
    // in range.
    const fixfloat remain = atk.AttackCool()->Remain();
    RunTicks(20);
    EXPECT_TRUE(atk.IsDisabled());
    EXPECT_EQ(atk.AttackCool()->Remain(), remain);
    EXPECT_EQ(atk.AttackCool()->Point(), 0);
    EXPECT_EQ(dummy->HP(), hp);
}

TEST_F(AttackCompTest, AMountTimeKeepsTheActorBusyAndTheWeaponUnmountsAfterItsKeepTime)
{
    auto mortar = MakeGun("W_Mortar", 10, 8.0f, 5.0f);
    mortar->mountSec = 0.5f;
    mortar->keepAtkSec = 0.3f;
    mortar->targetTypes = mortar->damageTypes = static_cast<UnitTypeBits>(7);  // infantry, light, heavy
    // The row must be in the sheet before ChangeWeapon asks for it by id.
    sheet->WeaponData[mortar->id] = mortar;
    AttackComp& atk = Attack(rifleman);
    atk.ChangeWeapon("W_Mortar", true, true, true, false);
    ActorComp* dummy = Spawn(Bob(), "T_Dummy", fixfloat(-8), fixfloat(2));
    std::string statuses;
    std::string busy;
    for (int32_t i = 0; i < 16; ++i) {
        // The loop index is one behind the battle tick, so i == 8 kills the target just before
        // tick 9 runs.
        if (i == 8)
            dummy->MakeDeath(false);
        RunTicks(1);
        statuses += std::to_string(static_cast<int32_t>(atk.CurrentStatus()));
        busy += rifleman->IsBusy() ? 'b' : '-';
    }
    // Mounting from tick 1 takes 0.5 s: the timed step ends on its 6th tick (tick 7), when the weapon
    // mounts and fires. The target is killed before tick 9, whose query still finds it on the field (it
    // leaves at the end of that tick); the query of tick 12 finds none, and after keepAtkSec 0.3 s (three
    // more steps of raw 6553) the weapon unmounts at tick 15 through another 0.5 s step.
    EXPECT_EQ(statuses, "1111112222222233");
    // Busy covers the two timed steps only: six ticks of mounting (status 1) and the start of
    // unmounting (status 3). During the eight ticks of status 2 the actor is free, even while the
    // weapon is just being kept mounted with no target left.
    EXPECT_EQ(busy, "bbbbbb--------bb");
    EXPECT_EQ(atk.FireCount(), 1);
}

TEST_F(AttackCompTest, TwoUnitsFightUntilOneDiesAndTheDeadLeavesAtTheEndOfTheFieldTick)
{
    ActorComp* enemy = Spawn(Bob(), "T_Rifleman", fixfloat(-8), fixfloat(3));
    ActorCompAccess::HP(*enemy) = 80;  // dies to the third shot of the blue rifleman, who ticks first
    renderer.recordCombat = false;
    renderer.recordActorLife = true;
    renderer.events.clear();
    // Both callbacks write the kill count at the moment they run into the renderer's own event
    // list, which turns the order of the death steps into something comparable: the count is still
    // 0 for the death listeners and 1 once the renderer is told.
    enemy->DeathEvent.Add([&] {
        renderer.events.push_back(
            fmt::format("DeathEvent kills {}", Alice().QuestCounter().UnitKillsCounts.size()));
    });
    renderer.onDestroyed = [&](ActorComp* actor) {
        renderer.events.push_back(fmt::format("then kills {} onField {}",
                                              Alice().QuestCounter().UnitKillsCounts.size(), OnField(actor)));
    };
    int32_t deathTick = -1;
    // The limit of 40 ends the loop if nobody dies. One second is raw 65536 and a tick adds 6553:
    // eleven ticks give 72083, which is 6547 over. With that carried along, nine ticks reach
    // 65524, still 12 short, so the tenth completes the second period.
    for (int32_t i = 0; i < 40 && deathTick < 0; ++i) {
        RunTicks(1);
        if (enemy->IsDead())
            deathTick = bm->CurrentTick();
    }
    // Shots at ticks 1, 12 and 22: a cooldown of 1 s recharges on the 11th tick, and its overshoot of
    // 6547 raw carries into the next period, which then takes 10.
    EXPECT_EQ(deathTick, 22);
    EXPECT_EQ(Attack(rifleman).FireCount(), 3);
    EXPECT_EQ(Attack(enemy).FireCount(), 3);  // the dead one still fired in the tick it died
    EXPECT_TRUE(rifleman->IsAlive());
    EXPECT_FALSE(OnField(enemy));
    EXPECT_EQ(bm->Field().LastDeadActors(), BattleField::ActorList{enemy});
    // The party goes first, then the death listeners, the quest count, and last the renderer.
    std::vector<std::string> deaths;
    // Tick and appearance notices are filtered out, leaving the events tied to the death in the
    // order they arrived.
    for (const std::string& e : renderer.events)
        if (!e.starts_with("BeforeTick") && !e.starts_with("AfterTick") && !e.starts_with("AppearFinish"))
            deaths.push_back(e);
    EXPECT_EQ(deaths, (std::vector<std::string>{"PartyDestroyed T_Rifleman", "DeathEvent kills 0",
                                                "ActorDestroyed T_Rifleman", "then kills 1 onField false"}));
    EXPECT_EQ(enemy->DeathInfo()->Attacker, rifleman);
    EXPECT_EQ(enemy->DeathInfo()->AttackWeapon.get(), Attack(rifleman).Weapon());
    EXPECT_EQ(Alice().QuestCounter().UnitKillsCounts.at("T_Rifleman"), 1);
    // Fifteen ticks exceed a recharge period of 10 or 11, so the slot is loaded again and only the
    // lack of a target holds back a fourth shot.
    RunTicks(15);
    EXPECT_EQ(Attack(rifleman).FireCount(), 3);  // nothing left to shoot at
}

}  // namespace
}  // namespace Torka::Test

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

class SecondSlotTest : public AttackTest
{
protected:
    // The rows are added during construction, before a test body spawns T_Twin by id. The tank row
    // is copied first, so T_Tank itself keeps its single weapon.
    SecondSlotTest()
    {
        // A tank whose machine guns sit on the main turret, 90 degrees off its centre.
        auto tank = std::make_shared<UnitData>(*sheet->UnitData.at("T_Tank"));
        tank->id = "T_Twin";
        tank->secondWeapon = "W_SideGun";
        auto side = MakeGun("W_SideGun", 5, 6.0f, 0.5f);
        side->turretPivot = TurretPivot::main;
        // The full width of the arc: half of it, 30 degrees to each side of the centre, becomes
        // the query's angle limit.
        side->atkAngle = 60;
        side->atkAngleCenter = 90;
        side->targetTypes = side->damageTypes = static_cast<UnitTypeBits>(7);  // infantry, light, heavy
        sheet->UnitData[tank->id] = tank;
        sheet->WeaponData[side->id] = side;
    }
};

TEST_F(SecondSlotTest, ASecondWeaponOffCentreGetsAMirroredThirdSlotOnTheMainTurret)
{
    // One secondWeapon entry yields two extra slots here. Both carry W_SideGun, and the third
    // takes the centre angle with its sign turned, -90 for 90, so that the guns cover both sides
    // of the turret.
    ActorComp* twin = Spawn(Alice(), "T_Twin", fixfloat(8), fixfloat(-3));
    AttackComp* main = twin->Get<AttackComp>();
    SecondAttackComp* second = twin->Get<SecondAttackComp>();
    ThirdAttackComp* third = twin->Get<ThirdAttackComp>();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(second->AtkCompIndex(), 1);
    EXPECT_EQ(third->AtkCompIndex(), 2);
    EXPECT_EQ(second->Weapon()->type, WeaponType::sub);
    EXPECT_EQ(third->Weapon()->data->id, "W_SideGun");
    EXPECT_EQ(second->Turret()->Parent(), main->Turret());
    EXPECT_EQ(second->Weapon()->turretIndex, 1);
    EXPECT_EQ(third->Weapon()->turretIndex, 2);
    EXPECT_EQ(second->Turret()->AngleCenter(), fixangle::degree(90));
    EXPECT_EQ(third->Turret()->AngleCenter(), fixangle::degree(-90));
    // A secondary slot keeps to its arc while tracking; the main one searches all around.
    RunTicks(1);
    // Half of the 60 degree arc plus 1000 raw, roughly 5.5 degrees of slack. The main slot's zero
    // limit stands for no restriction, not for an empty arc.
    EXPECT_EQ(second->QueryParam().AngleLimit, fixangle::degree(30) + fixangle::FromValue(1000));
    EXPECT_EQ(main->QueryParam().AngleLimit, fixangle());
    // The centre is taken from where the main turret points in the world, so the side arc follows
    // the turret as it turns and not just the hull.
    EXPECT_EQ(second->QueryParam().AngleCenter, main->Turret()->WorldDir() + fixangle::degree(90));
}

}  // namespace
}  // namespace Torka::Test
