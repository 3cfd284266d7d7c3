#include "KindTestFixture.h"

#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectWeaponKinds.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Const.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Torka {
namespace {

using OstrelLib::fixfloat;
using namespace Torka::Test;

class WeaponKindTest : public KindTest
{
protected:
    int32_t mTick = 0;
    void TickUntil(int32_t last)
    {
        while (mTick < last)
            bm->Tick(++mTick, {});
    }
    // The ticks of the splash shots of a weapon, from the renderer's record.
    std::vector<int32_t> ShotTicks(const std::string& weapon) const
    {
        std::vector<int32_t> ticks;
        for (const std::string& e : renderer.events) {
            const auto space = e.find(" Splash ");
            if (space != std::string::npos && e.substr(space + 8) == weapon)
                ticks.push_back(std::stoi(e.substr(0, space)));
        }
        return ticks;
    }
};

// t = 0, 0.3, 0.6, 0.90000004 in single precision, each truncated to fixed point: floor(t x 10) ticks.
TEST_F(WeaponKindTest, UseWeaponFiresAtOnceAndThenEveryIntervalOfItsDuration)
{
    const struct
    {
        float duration;
        std::vector<int32_t> after;
    } cases[] = {{1.0f, {0, 2, 5, 8}}, {0.0f, {0}}, {0.6f, {0, 2, 5}}};
    for (const auto& c : cases) {
        ActorComp* gunner = Spawn("US_Tank", 0, At(0, -10));
        renderer.events.clear();
        const int32_t start = mTick;
        Add(gunner, {.type = EffectType::useWeapon, .value2 = {"W_Salvo"}, .duration = c.duration});
        TickUntil(start + 12);
        std::vector<int32_t> after;
        for (int32_t t : ShotTicks("W_Salvo"))
            after.push_back(t - start);
        EXPECT_EQ(after, c.after) << c.duration;
    }
}

TEST_F(WeaponKindTest, UseWeaponOfAnUnknownIdDoesNothing)
{
    ActorComp* gunner = Spawn("US_Tank", 0, At(0, -10));
    Add(gunner, {.type = EffectType::useWeapon, .value2 = {"W_Missing"}, .duration = 1});
    TickUntil(12);
    EXPECT_TRUE(ShotTicks("W_Missing").empty());
}

// value 2: no query in the first 2 s even with an enemy beside it; then a shot on every tick an enemy
// is near, and a shot on the last tick (the 31st of 3 s) when none came.
TEST_F(WeaponKindTest, DeathBlowWaitsItsValueAndFiresOnItsLastTick)
{
    ActorComp* charge = Spawn("US_Tank", 0, At(0, -10));
    const std::string alone =
        Effect({.type = EffectType::deathBlow, .value = {2}, .value2 = {"W_Salvo"}, .duration = 3});
    charge->EffectComp()->AddEffect(alone, EffectParam());
    for (int32_t tick = 1; tick <= 30; ++tick) {
        TickEffects(charge);
        ASSERT_TRUE(Has(charge, alone)) << tick;
    }
    EXPECT_TRUE(ShotTicks("W_Salvo").empty());
    TickEffects(charge);
    EXPECT_EQ(ShotTicks("W_Salvo").size(), 1u);
    EXPECT_FALSE(Has(charge, alone));

    renderer.events.clear();
    ActorComp* near = Spawn("US_Tank", 0, At(5, -10));
    Spawn("US_Rifle", 1, At(5, -9));
    Settle();
    renderer.events.clear();
    const std::string beside =
        Effect({.type = EffectType::deathBlow, .value = {2}, .value2 = {"W_Salvo"}, .duration = 3});
    near->EffectComp()->AddEffect(beside, EffectParam());
    int32_t first = 0;
    for (int32_t tick = 1; tick <= 31 && first == 0; ++tick) {
        TickEffects(near);
        if (!ShotTicks("W_Salvo").empty())
            first = tick;
    }
    // Elapsed is 3 - the time left before the tick's countdown: 1.99997 after 20 countdowns, 2.09996 after
    // 21, so the 22nd tick fires first.
    EXPECT_EQ(first, 22);
}

TEST_F(WeaponKindTest, ChangePrimaryWeaponRestoresTheUnitsWeaponAfterItsLimitAndSwapsOnce)
{
    ActorComp* squad = Spawn("US_Squad", 0, At(0, -10));
    AttackComp* atk = squad->Get<AttackComp>();
    const std::string id =
        Add(squad, {.type = EffectType::changePrimaryWeapon, .value = {3}, .value2 = {"W_Special"}});
    EXPECT_EQ(atk->WeaponData()->id, "W_Special");
    atk->mFireCount = 1;
    Inst(squad, id)->DoApply();
    EXPECT_EQ(atk->FireCount(), 1) << "no second swap while in force";
    atk->mFireCount = 2;
    TickEffects(squad);
    EXPECT_TRUE(Has(squad, id));
    atk->mFireCount = 3;
    TickEffects(squad);
    EXPECT_FALSE(Has(squad, id));
    EXPECT_EQ(atk->WeaponData()->id, "W_Rifle");
}

TEST_F(WeaponKindTest, WeaponSwapsWithoutASlotOrWithAnUnknownWeaponDoNothing)
{
    ActorComp* squad = Spawn("US_Squad", 0, At(0, -10));
    ActorComp* unarmed = Spawn("US_Tank", 0, At(3, -10));
    for (const EffectType type : {EffectType::changeWeapon, EffectType::changePrimaryWeapon}) {
        Add(squad, {.type = type, .value2 = {"W_Missing"}});
        EXPECT_EQ(squad->Get<AttackComp>()->WeaponData()->id, "W_Rifle");
        Add(unarmed, {.type = type, .value2 = {"W_Special"}});
        TickEffects(unarmed);
    }
    Add(squad, {.type = EffectType::changeWeapon, .value2 = {"W_Special"}});
    EXPECT_EQ(squad->Get<AttackComp>()->WeaponData()->id, "W_Special");
}

// Limit 5, value2 empty: the main slot is counted and all three slots are disabled at 5 shots.
TEST_F(WeaponKindTest, WeaponUsageLimitDisablesEverySlotOfItsBitsAtTheLimit)
{
    ActorComp* squad = Spawn("US_Squad", 0, At(0, -10));
    AttackComp* atk = squad->Get<AttackComp>();
    Add(squad, {.type = EffectType::weaponUsageLimit, .value = {5}});
    for (const auto& [fired, disabled] : {std::pair{4, false}, {5, true}, {7, true}}) {
        atk->mFireCount = fired;
        TickEffects(squad);
        for (const WeaponType slot : {WeaponType::main, WeaponType::sub, WeaponType::squad})
            EXPECT_EQ(squad->EffectComp()->GetAtkDisable(slot), disabled) << fired;
    }
    // A counted slot the actor lacks: never limited.
    Add(squad, {.type = EffectType::weaponUsageLimit, .value = {0}, .value2 = {"squadWeapon"}});
    atk->mFireCount = 0;
    TickEffects(squad);
    EXPECT_FALSE(squad->EffectComp()->GetAtkDisable(WeaponType::squad));
}

TEST_F(WeaponKindTest, OverHeatOverheatsOnTheThirdApplicationAndAddsNothingWhileOverheated)
{
    ActorComp* gunner = Spawn("US_Squad", 0, At(0, -10));
    const std::string jam = Effect({.type = EffectType::atkDisable, .duration = 3});
    const std::string id =
        Add(gunner, {.type = EffectType::overHeat, .value = {4}, .value2 = {"10, 0.5, 2, 4"}, .value3 = jam});
    auto* heat = static_cast<Effect_overHeat*>(Inst(gunner, id));
    EXPECT_EQ(heat->mMaxHeat, fixfloat(10));
    EXPECT_EQ(heat->mRecoveryDelay, fixfloat::Half);
    EXPECT_EQ(heat->mHeatAmount, fixfloat(4));
    heat->DoApply();
    EXPECT_FALSE(heat->mIsOverHeating);
    EXPECT_FALSE(Has(gunner, jam));
    heat->DoApply();
    EXPECT_EQ(heat->mHeatAmount, fixfloat(12));
    EXPECT_TRUE(heat->mIsOverHeating);
    EXPECT_TRUE(Has(gunner, jam));
    heat->DoApply();
    EXPECT_EQ(heat->mHeatAmount, fixfloat(12));

    // Overheated, cooling starts at once at 10 / 4 per second, (2.5 x (1 - tick)) x tick a tick with
    // rounded products: raw 163840 x 58983 gives 147458, x 6553 gives 14744 off raw 786432 each tick.
    std::vector<int32_t> heats;
    for (int32_t tick = 0; tick < 2; ++tick) {
        TickEffects(gunner);
        heats.push_back(heat->mHeatAmount.RawValue());
    }
    EXPECT_EQ(heats, (std::vector<int32_t>{771688, 756944}));
}

// Delay 1 with two hits 5 ticks apart: each timer lands on its 11th tick (ten steps of raw 6553 leave
// raw 6), half of the attack each (10 x 0.5); the effect expires on the tick after the second.
TEST_F(WeaponKindTest, DelayedDamageLandsEachHitOnItsTimersEleventhTickAndThenExpires)
{
    ActorComp* mortar = Spawn("US_Squad", 0, At(0, -10));
    ActorComp* target = Spawn("US_Rifle", 1, At(0, 0));
    const std::string fx = Effect({.type = EffectType::noop});
    const std::string id =
        Effect({.type = EffectType::delayedDamage, .value = {1}, .value2 = {"0.5"}, .value3 = fx});
    const EffectParam hit(mortar, mortar->Pos(), mortar->Get<AttackComp>()->Weapon(), fixfloat::Zero);
    const int32_t hp = target->HP();
    std::vector<std::pair<int32_t, int32_t>> landed;  // step, HP after it
    target->EffectComp()->AddEffect(id, hit);
    for (int32_t step = 1; step <= 20; ++step) {
        if (step == 6)
            target->EffectComp()->AddEffect(id, hit);
        const int32_t before = target->HP();
        TickEffects(target);
        if (target->HP() != before)
            landed.emplace_back(step, target->HP());
        if (!Has(target, id)) {
            EXPECT_EQ(step, 17);
            break;
        }
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {{11, hp - 5}, {16, hp - 10}};
    EXPECT_EQ(landed, expected);
    EXPECT_TRUE(Has(target, fx));
}

TEST_F(WeaponKindTest, DelayedDamageWithoutAWeaponRunsItsTimersAndDealsNothing)
{
    ActorComp* target = Spawn("US_Rifle", 1, At(0, 0));
    const std::string id = Add(target, {.type = EffectType::delayedDamage, .value = {1}, .value2 = {"0.5"}});
    const int32_t hp = target->HP();
    TickEffects(target, 12);
    EXPECT_EQ(target->HP(), hp);
    EXPECT_FALSE(Has(target, id));
}

TEST_F(WeaponKindTest, CoolTimeWeaponMountsItsRoundAtOnceAndAgainAfterItsCoolTime)
{
    ActorComp* tank = Spawn("US_Squad", 0, At(0, -10));
    AttackComp* atk = tank->Get<AttackComp>();
    Add(tank,
        {.type = EffectType::coolTimeWeapon, .value = {0.5f}, .value2 = {"W_Special"}, .value3 = "weapon"});
    TickEffects(tank);
    EXPECT_EQ(atk->WeaponData()->id, "W_Special");
    atk->mFireCount = 1;
    TickEffects(tank);
    EXPECT_EQ(atk->WeaponData()->id, "W_Rifle");
    // 0.5 s: five steps of raw 6553 leave raw 3; the sixth ends the wait, the seventh mounts.
    TickEffects(tank, 6);
    EXPECT_EQ(atk->WeaponData()->id, "W_Rifle");
    TickEffects(tank);
    EXPECT_EQ(atk->WeaponData()->id, "W_Special");
}

// A crew wiped out while the main slot targets it: every scavenger of the squad takes its weapon in 2 s
// (a step of tag 123, steering as heavy meanwhile) and carries value3's effect; the effects end.
TEST_F(WeaponKindTest, CaptureWeaponTakesTheWeaponOfAWipedOutCrew)
{
    sheet->WeaponData.at("W_Special")->weaponKind = WeaponKind::Rifle;
    auto crewUnit = MakeUnit("US_Crew", UnitType::infantry, 50);
    crewUnit->weapon = "W_Special";
    sheet->UnitData[crewUnit->id] = crewUnit;
    ActorComp* scavengers = Spawn("US_Squad", 0, At(0, -10), 2);
    ActorComp* crew = Spawn("US_Crew", 1, At(0, -8));
    const std::string busy = Effect({.type = EffectType::noop, .duration = 5});
    const std::string capture = Effect({.type = EffectType::captureWeapon, .value3 = busy});
    for (ActorComp* member : scavengers->Party()->Members())
        member->EffectComp()->AddEffect(capture, EffectParam());
    scavengers->Get<AttackComp>()->mTarget = crew;
    TickEffects(scavengers);
    EXPECT_TRUE(Has(scavengers, capture)) << "the crew still stands";

    ActorCompAccess::HP(*crew) = 0;
    Settle();  // the field removes the dead crew
    scavengers->Get<AttackComp>()->mTarget = crew;
    TickEffects(scavengers);
    for (ActorComp* member : scavengers->Party()->Members()) {
        EXPECT_TRUE(Has(member, busy));
        ASSERT_EQ(member->TimeAction().Count(), 1);
        EXPECT_EQ(member->TimeAction().At(0).Tag(), 123);
        EXPECT_EQ(member->Weight(), SteerWeight::heavy);
    }
    TickEffects(scavengers);
    EXPECT_FALSE(Has(scavengers, capture)) << "stopped: it expires at its next countdown";
    for (int32_t step = 0; step < 21; ++step)
        scavengers->TimeAction().Tick();
    EXPECT_EQ(scavengers->Get<AttackComp>()->WeaponData()->id, "W_Special");
}

TEST_F(WeaponKindTest, CoolResetRefillsTheMainSlot)
{
    ActorComp* squad = Spawn("US_Squad", 0, At(0, -10));
    AttackComp* atk = squad->Get<AttackComp>();
    atk->AttackCool()->SetPoint(0);
    Add(squad, {.type = EffectType::coolReset});
    EXPECT_TRUE(atk->AttackCool()->Check(1));
}

}  // namespace
}  // namespace Torka
