/*
 * Checks how a hit turns into lost HP, and how the repeated-hit bonus of a ramping weapon grows
 * and restarts. AddDamage is the full path: it takes an attack value, honours invincibility,
 * raises the damage event, applies ramp and effects, and rounds to whole points. AddDamageDirect
 * takes finished points, and AddHp heals. HP and shields are written straight into the actor to
 * get round numbers, while kills are counted in the quest counters after a further tick. The
 * amplifier is also tested alone, with the tick passed in by hand.
 */
#include "AttackTestFixture.h"

#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/DamageAmplifier.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <fmt/format.h>

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

// The hundredth keeps a tiny excess from costing a full point: 10.01 - 0.01 = 10 gives 10, while
// 10.02 - 0.01 = 10.01 rounds up to 11. Rounding up goes towards zero for negative values, so
// -10.01 gives -10.
TEST(ActorDamageRounding, DamageIsCeilOfAttackLessOneHundredth)
{
    const struct
    {
        fixfloat atk;
        int32_t damage;
    } cases[] = {
        {fixfloat(10), 10},
        {fixfloat::FromFloat(10.01f), 10},
        {fixfloat::FromFloat(10.02f), 11},
        {fixfloat::FromValue(327), 0},  // 0.005
        {fixfloat::FromFloat(1.005f), 1},
        {fixfloat(-10), -10},
        {fixfloat::FromValue(INT32_MAX), 32768 - 65536},  // the sum wraps as the 32-bit original does
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActorComp::DamageFromAtk(c.atk), c.damage) << c.atk.RawValue();
}

class ActorDamageTest : public AttackTest
{
protected:
    // These members are initialised in the order they are declared, after the AttackTest base and
    // before the constructor body, so both units stand on the field when the body sets the HP.
    ActorComp* victim = Spawn(Bob(), "T_Dummy", fixfloat(-8), fixfloat(3));
    ActorComp* shooter = Spawn(Alice(), "T_Rifleman", fixfloat(-8), fixfloat(-3));
    std::shared_ptr<WeaponInst> gun = Weapon("W_Gun");

    ActorDamageTest()
    {
        // The accessors return references, so one chained assignment sets all three values. The
        // events are cleared last, which keeps the spawns out of the lists the tests compare.
        ActorCompAccess::HP(*victim) = ActorCompAccess::PreHP(*victim) = ActorCompAccess::MaxHP(*victim) =
            100;  // the spawn's own adjustments aside
        renderer.events.clear();
    }

    void Hit(ActorComp* target, fixfloat atk)
    {
        // Goes through AddDamage, so the attack value is still subject to rounding, invincibility,
        // shields and effects.
        target->AddDamage(atk, shooter, gun.get(), shooter->Pos(), fixangle());
    }
};

TEST_F(ActorDamageTest, AHitLogsAndNotifiesTheHpChange)
{
    Hit(victim, fixfloat::FromFloat(10.02f));
    EXPECT_EQ(victim->HP(), 89);
    // HP has dropped by 11, yet preHP still holds the value from before the hit.
    EXPECT_EQ(victim->preHP(), 100);
    EXPECT_EQ(victim->LastDamageTick(), bm->CurrentTick());
    // Bound by reference, so text logged by the second hit below is visible through the same name.
    const std::string& log = bm->Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_NE(
        log.find("[" + victim->DebugName + "] Damage: 100 > 89 (-11) / " + shooter->DebugName + " (W_Gun)"),
        std::string::npos)
        << log;
    // An actor may be its own attacker, and a hit without a weapon is logged as (none).
    victim->AddDamageDirect(5, victim, nullptr, victim->Pos(), true, false);
    EXPECT_NE(log.find("Damage: 89 > 84 (-5) / " + victim->DebugName + " (none)"), std::string::npos) << log;
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"Hp " + victim->DebugName + " 100>89",
                                                         "Hp " + victim->DebugName + " 89>84"}));
}

// A log line is put together apart before it enters the log: on the stack when it fits, else in a
// growing buffer. Both give the line the log's own format gives.
TEST_F(ActorDamageTest, DamageLinesOfShortAndLongNamesMatchThePlainFormat)
{
    for (const std::size_t length : {std::size_t{1}, std::size_t{90}, std::size_t{400}}) {
        // At full HP a heal of any size leaves 100, so each round gives the same numbers and only
        // the name differs.
        ActorCompAccess::HP(*victim) = ActorCompAccess::MaxHP(*victim) = 100;
        victim->DebugName = std::string(length, 'v');
        const std::string& log = bm->Debug().GetMsg(BattleDebug::Type::Normal);
        // Remembers where the log ends, so that the comparison sees the new line alone, including
        // its line end.
        const std::size_t before = log.size();
        // The smallest int32_t is written as a difference because 2147483648 does not fit an int.
        // The log shows damage negated, 11 as -11, but this value has no positive counterpart and
        // appears unchanged.
        victim->AddDamageDirect(-2147483647 - 1, victim, gun.get(), victim->Pos(), true, false);
        const std::string expected =
            fmt::format("{:>4}:[{}] Damage: 100 > 100 (-2147483648) / {} (W_Gun)\r\n", bm->CurrentTick(),
                        victim->DebugName, victim->DebugName);
        EXPECT_EQ(log.substr(before), expected) << length;
    }
}

TEST_F(ActorDamageTest, AddHpRoundsHalvesUpClampsAndLeavesTheDamageRecord)
{
    Hit(victim, fixfloat(40));
    const int32_t damageTick = victim->LastDamageTick();
    victim->AddHp(fixfloat::FromValue(32767));  // 0.49999 rounds to 0: nothing
    EXPECT_EQ(victim->HP(), 60);
    victim->AddHp(fixfloat::FromValue(32768));  // 0.5 rounds to 1
    EXPECT_EQ(victim->HP(), 61);
    // The heal is cut at the maximum, 61 + 500 to 100, but the log line keeps the requested 500.
    victim->AddHp(fixfloat(500));
    EXPECT_EQ(victim->HP(), 100);
    EXPECT_EQ(victim->preHP(), 100);
    EXPECT_EQ(victim->LastDamageTick(), damageTick);
    const std::string& log = bm->Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_NE(log.find("[" + victim->DebugName + "] AddHp: 60 > 61 (1)"), std::string::npos) << log;
    EXPECT_NE(log.find("[" + victim->DebugName + "] AddHp: 61 > 100 (500)"), std::string::npos) << log;
}

TEST_F(ActorDamageTest, AShieldTakesAWholeHitAloneAndTheNextReachesHp)
{
    // The shield is far smaller than the hit to show that nothing spills over: 5 points absorb all
    // 100, and the remaining 95 are lost. HP is reached by the next hit, once the shield is 0.
    ActorCompAccess::Shield(*victim) = ActorCompAccess::MaxShield(*victim) = 5;
    int32_t destroyed = 0;
    victim->ShieldDestroyEvent.Add([&] { ++destroyed; });
    Hit(victim, fixfloat(100));
    EXPECT_EQ(victim->Shield(), 0);
    EXPECT_EQ(victim->HP(), 100);
    EXPECT_EQ(destroyed, 1);
    Hit(victim, fixfloat(30));
    EXPECT_EQ(victim->HP(), 70);
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"Shield " + victim->DebugName + " 5>0",
                                                         "Hp " + victim->DebugName + " 100>70"}));
}

TEST_F(ActorDamageTest, AHealOnAShieldAddsToItBeyondItsMaximum)
{
    ActorCompAccess::Shield(*victim) = ActorCompAccess::MaxShield(*victim) = 5;
    // Negative damage is a heal. With a shield up it goes there, 5 + 3 = 8, and is not cut at the
    // maximum of 5.
    victim->AddDamageDirect(-3, shooter, gun.get(), shooter->Pos(), false, true);
    EXPECT_EQ(victim->Shield(), 8);
    EXPECT_EQ(victim->HP(), 100);
}

TEST_F(ActorDamageTest, AnInvincibleActorIgnoresOnlyAddDamage)
{
    int32_t events = 0;
    victim->DamageEvent.Add([&](fixfloat) { ++events; });
    victim->SetInvincible(true);
    Hit(victim, fixfloat(30));
    // The event count stays 0, so the invincibility check comes before the damage event. Listeners
    // never hear of a hit refused this way.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(victim->HP(), 100);
    victim->AddDamageDirect(30, shooter, gun.get(), shooter->Pos(), false, true);
    EXPECT_EQ(victim->HP(), 70);
    victim->AddHp(fixfloat(10));
    EXPECT_EQ(victim->HP(), 80);
    victim->MakeDeath(false);
    EXPECT_TRUE(victim->IsDead());
}

TEST_F(ActorDamageTest, AZeroHitStillRaisesTheEventAndRampsButChangesNoHp)
{
    std::vector<int32_t> seen;
    victim->DamageEvent.Add([&](fixfloat atk) { seen.push_back(atk.RawValue()); });
    auto ramp = Weapon("W_Ramp");
    victim->AddDamage(fixfloat::FromValue(327), shooter, ramp.get(), shooter->Pos(), fixangle());
    // Listeners get the attack value before rounding, raw 327, although the damage comes to 0
    // points.
    EXPECT_EQ(seen, std::vector<int32_t>{327});
    EXPECT_EQ(victim->HP(), 100);
    // An entry packs two numbers: the tick of the last hit in the lower bits and the hit count
    // from bit 16 up. A hit of 0 points still counts as the first.
    EXPECT_EQ(victim->DamageAmplifier().Entry(ramp.get()), bm->CurrentTick() | (1 << 16));
    EXPECT_TRUE(renderer.events.empty());
}

TEST_F(ActorDamageTest, AnObjectTakesOnlyALethalHit)
{
    ActorComp* crate = Spawn(Bob(), "T_Crate", fixfloat(5), fixfloat(5));
    // With 50 HP, the heal of 10 and the hit of 49 are both dropped whole. Nothing adds up between
    // hits, so one hit must cover the full 50.
    ActorCompAccess::HP(*crate) = 50;
    Hit(crate, fixfloat(-10));
    Hit(crate, fixfloat(49));
    EXPECT_EQ(crate->HP(), 50);
    Hit(crate, fixfloat(50));
    EXPECT_TRUE(crate->IsDead());
}

TEST_F(ActorDamageTest, ASecondLethalHitInTheSameTickChangesNothing)
{
    ActorComp* other = Spawn(Alice(), "T_Rifleman", fixfloat(-6), fixfloat(-3));
    auto otherGun = Weapon("W_Gun");
    // Spawning the second shooter may record events of its own, and the list below must hold the
    // kill alone.
    renderer.events.clear();
    // No tick runs between the two hits, so the victim is already at 0 HP when the second one
    // lands. The death record must keep the first attacker, weapon and position.
    Hit(victim, fixfloat(100));
    victim->AddDamage(fixfloat(100), other, otherGun.get(), other->Pos(), fixangle());
    EXPECT_EQ(victim->HP(), 0);
    EXPECT_EQ(victim->DeathInfo()->Attacker, shooter);
    EXPECT_EQ(victim->DeathInfo()->AttackWeapon, gun);
    EXPECT_EQ(victim->DeathInfo()->AttackPos, shooter->Pos());
    EXPECT_EQ(renderer.events, std::vector<std::string>{"Hp " + victim->DebugName + " 100>0"});
    victim->AddHp(fixfloat(50));
    EXPECT_EQ(victim->HP(), 0);  // nothing raises a dead actor
}

TEST_F(ActorDamageTest, TheKillerOfAWholeUnitCountsItAndAMakeDeathCountsNothing)
{
    Hit(victim, fixfloat(100));
    // The kill is looked up after a tick has run, since the death is carried out by the battle and
    // not inside the hit.
    RunTicks(1);
    EXPECT_EQ(Alice().QuestCounter().UnitKillsCounts.at("T_Dummy"), 1);

    // The same unit type is used again, so a wrongly counted MakeDeath would raise this very
    // counter to 2.
    ActorComp* second = Spawn(Bob(), "T_Dummy", fixfloat(5), fixfloat(8));
    second->MakeDeath(false);
    RunTicks(1);
    EXPECT_EQ(Alice().QuestCounter().UnitKillsCounts.at("T_Dummy"), 1);
    EXPECT_EQ(second->DeathInfo()->Attacker, nullptr);
    EXPECT_EQ(second->DeathInfo()->AttackWeapon, nullptr);
}

TEST_F(ActorDamageTest, AFallenBaseBuildingCountsForEveryHumanOfTheAttackersTeam)
{
    ActorComp* bunker = Bob().PlayTeam().LeftBunker();
    ActorComp* base = Bob().PlayTeam().MainBase();
    ASSERT_NE(bunker, nullptr);
    ASSERT_NE(base, nullptr);
    for (ActorComp* building : {bunker, base}) {
        building->SetInvincible(false);
        // Damage equal to the current HP is exactly lethal, whatever HP the sheet gives the
        // building.
        building->AddDamageDirect(building->HP(), shooter, gun.get(), shooter->Pos(), false, true);
    }
    RunTicks(1);
    const auto& towers = Alice().QuestCounter().TowerDestructionCounts;
    // The bunker counts as a side tower and the main base as the main one. The owner's own counter
    // gets no entry.
    EXPECT_EQ(towers.at(TowerType::side), 1);
    EXPECT_EQ(towers.at(TowerType::main), 1);
    EXPECT_TRUE(Bob().QuestCounter().TowerDestructionCounts.empty());
}

TEST_F(ActorDamageTest, AHitReducedToAQuarterBouncesAndAnInstantKillSkipsTheDamage)
{
    // A ratio of -0.75 leaves 40 x 0.25 = 10. That equals the bounce limit, so this also checks
    // that the limit itself still bounces.
    AddEffect(victim, "Armor", EffectType::reduceDamage, EffectMethod::ratio, -0.75f, std::nullopt, "0~0");
    renderer.events.clear();
    Hit(victim, fixfloat(40));  // 10 is at most 40 x 1/2 x 1/2
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"Bounce " + victim->DebugName,
                                                         "Hp " + victim->DebugName + " 100>90"}));
    // The second hit takes HP from 90 to 80, which is where the kill below starts.
    Hit(victim, fixfloat(40));
    AddEffect(shooter, "Kill", EffectType::instantDeath, EffectMethod::add, 1,
              "");  // kills with main weapons
    renderer.events.clear();
    // An attack of 1 would normally take a single point. The shooter's effect kills instead, and
    // neither a bounce nor a separate damage event is recorded.
    Hit(victim, fixfloat(1));
    EXPECT_TRUE(victim->IsDead());
    EXPECT_EQ(victim->DeathInfo()->Attacker, nullptr);  // a kill by MakeDeath
    EXPECT_EQ(renderer.events, std::vector<std::string>{"Hp " + victim->DebugName + " 80>0"});
}

TEST_F(ActorDamageTest, MaxHpIncreaseAndSimulationFullHp)
{
    // The increase goes to both values, 100 + 20, so a unit at full HP stays at full HP.
    victim->IncreaseMaxHp(20);
    EXPECT_EQ(victim->MaxHP(), 120);
    EXPECT_EQ(victim->HP(), 120);
    victim->SetFullHP(7);  // not a simulation: nothing
    EXPECT_EQ(victim->HP(), 120);
    bm->SetSimulationMode(true);
    victim->SetFullHP(7);
    EXPECT_EQ(victim->HP(), 7);
    EXPECT_EQ(victim->MaxHP(), 7);
}

// ---- The repeated-hit ramp ----

class DamageAmplifierTest : public AttackTest
{
protected:
    // Held by a shared pointer because the amplifier refuses a ramping weapon that has no shared
    // owner.
    std::shared_ptr<WeaponInst> ramp = Weapon("W_Ramp");
    DamageAmplifier amp;
};

TEST_F(DamageAmplifierTest, HitsFiveTicksApartRampByATenthUpToHalf)
{
    // The bonus is 0.1 x (count - 1) taken in float, then truncated: 0.1f x 3 = 0.3f, raw 19660.
    const int32_t expected[] = {65536,         65536 + 6553,  65536 + 13107, 65536 + 19660,
                                65536 + 26214, 65536 + 32768, 65536 + 32768};
    int32_t tick = 100;
    for (int32_t raw : expected) {
        EXPECT_EQ(amp.AdjustAtk(fixfloat(1), ramp.get(), tick).RawValue(), raw) << tick;
        tick += 5;
    }
}

TEST_F(DamageAmplifierTest, APauseOfElevenTicksRestartsAndOfTenDoesNot)
{
    amp.AdjustAtk(fixfloat(1), ramp.get(), 100);
    EXPECT_EQ(amp.AdjustAtk(fixfloat(1), ramp.get(), 110).RawValue(), 65536 + 6553);
    // The pause runs from the latest hit, 121 - 110 = 11, and not from the first. The entry then
    // starts again with count 1 at tick 121.
    EXPECT_EQ(amp.AdjustAtk(fixfloat(1), ramp.get(), 121).RawValue(), 65536);
    EXPECT_EQ(amp.Entry(ramp.get()), 121 | (1 << 16));
}

TEST_F(DamageAmplifierTest, EachWeaponInstanceRampsAloneAndAWeaponWithoutRampPasses)
{
    auto other = Weapon("W_Ramp");
    amp.AdjustAtk(fixfloat(10), ramp.get(), 100);
    // One tick after the first instance's hit, a second instance of the same weapon data still
    // gets no bonus, so the ramp belongs to the instance and not to the weapon id.
    EXPECT_EQ(amp.AdjustAtk(fixfloat(10), other.get(), 101), fixfloat(10));
    auto gun = Weapon("W_Gun");
    EXPECT_EQ(amp.AdjustAtk(fixfloat(10), gun.get(), 102), fixfloat(10));
    EXPECT_EQ(amp.AdjustAtk(fixfloat(10), gun.get(), 103), fixfloat(10));
    // A weapon without a ramp leaves no entry behind, and asking for a missing entry gives 0.
    EXPECT_EQ(amp.Entry(gun.get()), 0);
}

TEST_F(DamageAmplifierTest, AnInstanceMadeAfterAnotherWasFreedStartsItsOwnRamp)
{
    amp.AdjustAtk(fixfloat(1), ramp.get(), 100);
    ramp.reset();
    auto next = Weapon("W_Ramp");  // the allocator may hand it the freed instance's place
    // Tick 105 is well within the pause limit, so only the instance's identity can restart the
    // ramp. Matching by address alone could carry on the freed weapon's count.
    EXPECT_EQ(amp.AdjustAtk(fixfloat(1), next.get(), 105).RawValue(), 65536);
}

TEST_F(DamageAmplifierTest, ARampingWeaponWithoutASharedOwnerIsRefusedByName)
{
    // A local object has no shared pointer behind it, so the amplifier cannot get a handle to it.
    WeaponInst unowned(WeaponType::main, sheet->WeaponData.at("W_Ramp").get(), 1);
    // Caught by hand rather than with EXPECT_THROW, since the message must be compared too; it has
    // to name the weapon.
    try {
        amp.AdjustAtk(fixfloat(1), &unowned, 100);
        ADD_FAILURE() << "no error";
    } catch (const OstrelLib::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "WeaponInst.Handle: weapon W_Ramp is not held by a shared owner");
    }
}

}  // namespace
}  // namespace Torka::Test
