/*
 * Attaches the effect kinds that change HP, MP, CP and a few battle states to units on a live
 * field and checks what they leave behind. A test writes an effect row into the sheet, attaches it
 * by its id and usually reads the result at once, because these kinds apply at the moment of
 * attaching. Where a duration or the departure of a dead unit matters, the test then advances the
 * battle tick by tick. Side effects are checked too: a recording renderer collects the point
 * notices, and random draws are counted by replaying a copy of the battle's generator.
 */
#include "../ActorTestFixture.h"
#include "EffectTestFixture.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/Component/MainBaseComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/DeathInfo.h"
#include "Scripts/Battle/TileGrid.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using namespace Torka::Test;

// Records the point notices: "MP 3" for a unit, "UI MP 3" for the main base's interface notice.
class PointRenderer : public BattleRenderer
{
public:
    // In order of arrival. The actor is not recorded, so a test clears the list before the effect
    // it watches.
    std::vector<std::string> points;
    void OnPointAcquired(ActorComp* /*actor*/, CostType type, int32_t delta) override
    {
        points.push_back(fmt::format("{} {}", OstrelLib::LEnum<CostType>::ToString(type), delta));
    }
    void OnPointAcquiredFromUI(CostType type, int32_t delta) override
    {
        points.push_back(fmt::format("UI {} {}", OstrelLib::LEnum<CostType>::ToString(type), delta));
    }
};

// Leaves the field at the next tick.
void Remove(ActorComp* actor)
{
    // Writes the field itself instead of dealing damage, so no guard that holds a unit at 1 HP can
    // step in.
    ActorCompAccess::HP(*actor) = 0;
}

// Blue riflemen on the field (no weapon, so they stand still) carrying the effects under test.
class HealthKindTest : public ActorTest
{
protected:
    PointRenderer pointRenderer;
    // Number of the last tick run. The battle gets its tick numbers in sequence from here, so
    // ticking in this fixture has to go through TickUntil.
    int32_t mTick = 0;

    // The base fixture is built first, so bm already exists. It keeps the address of a member,
    // which is why the renderer lives in the fixture and not in a test's body.
    HealthKindTest() { bm->SetRenderer(&pointRenderer); }

    // A new effect row; its id.
    std::string Effect(const EffectRow& row) { return AddEffectRow(*sheet, row); }
    std::string Add(ActorComp* actor, const EffectRow& row, EffectParam param = EffectParam())
    {
        // Each call makes a row of its own, so two calls with equal values attach two different
        // ids. To apply the same effect again, keep the returned id and use Reapply.
        const std::string id = Effect(row);
        actor->EffectComp()->AddEffect(id, param);
        return id;
    }
    // Removes and attaches the effect again: a new instance, applied anew.
    static void Reapply(ActorComp* actor, const std::string& id)
    {
        // With the id still attached, AddEffect would refresh the running instance instead of
        // starting a new one.
        actor->EffectComp()->RemoveEffect(id, false);
        actor->EffectComp()->AddEffect(id, EffectParam());
    }
    // The fields are overwritten after the spawn, so the tables don't depend on the HP the sheet
    // gives this unit. PreHP follows HP because demolition measures that field against its share.
    ActorComp* Rifle(int32_t hp = 200, int32_t maxHp = 200)
    {
        ActorComp* rifle = Spawn("US_Rifle");
        ActorCompAccess::MaxHP(*rifle) = maxHp;
        ActorCompAccess::HP(*rifle) = hp;
        ActorCompAccess::PreHP(*rifle) = hp;
        return rifle;
    }
    // Takes an absolute tick number, hence the "start + n" of the callers; a number already
    // reached runs nothing.
    void TickUntil(int32_t last)
    {
        while (mTick < last)
            bm->Tick(++mTick, {});
    }
    // Draws taken from the battle random since `before` (up to 8).
    int32_t DrawsSince(OstrelLib::LRandom::Inst before)
    {
        // Steps a private copy, so counting leaves the battle's own generator alone. The
        // comparison comes before the step: 0 means that nothing was drawn.
        for (int32_t draws = 0; draws <= 8; ++draws) {
            if (before.State().s0 == bm->Random().State().s0 && before.State().s1 == bm->Random().State().s1)
                return draws;
            before.RandUInt64();
        }
        // The state was not met within 8 draws; -1 matches no expected count, so the caller's
        // check fails.
        return -1;
    }
};

TEST_F(HealthKindTest, HpAddsValueOrAShareOfMaxHpThroughTheHpGuard)
{
    // Max HP is 200, so a ratio of 0.25 is 50 HP: 100 becomes 150. At 40 HP a loss of 50 stops at
    // 1 with determination and at 0, not -10, without it. Adding 30 to 190 is capped at 200.
    // Halves round up: 0.5 gives 1 and -0.5 gives 0.
    const struct
    {
        EffectMethod method;
        float value;
        int32_t hp;
        bool determination;
        int32_t expected;
    } cases[] = {
        {EffectMethod::ratio, 0.25f, 100, false, 150}, {EffectMethod::ratio, -0.25f, 200, false, 150},
        {EffectMethod::ratio, -0.25f, 40, true, 1},    {EffectMethod::ratio, -0.25f, 40, false, 0},
        {EffectMethod::add, 30, 190, false, 200},      {EffectMethod::add, 0.5f, 100, false, 101},
        {EffectMethod::add, -0.5f, 100, false, 100},   {EffectMethod::absolute, 30, 100, false, 130},
    };
    for (const auto& c : cases) {
        ActorComp* rifle = Rifle(c.hp);
        // Has to be attached before the hp effect, which takes its HP as soon as it is added.
        if (c.determination)
            Add(rifle, {.type = EffectType::determination, .value = {5}});
        Add(rifle, {.type = EffectType::hp, .method = c.method, .value = {c.value}});
        EXPECT_EQ(rifle->HP(), c.expected) << static_cast<int>(c.method) << " " << c.value << " " << c.hp;
        EXPECT_EQ(rifle->preHP(), c.hp)
            << "a heal or an hp loss through AddHp keeps the HP before the last hit";
    }
}

TEST_F(HealthKindTest, HpDoesNothingToADeadActor)
{
    // No tick runs in this test, so the unit is still there to receive the effect; its HP of 0
    // alone must stop the heal.
    ActorComp* rifle = Rifle(0);
    Add(rifle, {.type = EffectType::hp, .value = {50}});
    EXPECT_EQ(rifle->HP(), 0);
}

TEST_F(HealthKindTest, IncreaseMaxHpRaisesBothByTheTruncatedAmount)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A quarter of 200 is 50, so 200/150 becomes 250/200. Fractions are cut toward zero, unlike
    // the rounding of the hp effect: 12.9 adds 12 and -3.7 takes 3.
    const struct
    {
        EffectMethod method;
        float value;
        int32_t maxHp, hp;
    } cases[] = {
        {EffectMethod::ratio, 0.25f, 250, 200},
        {EffectMethod::add, 12.9f, 212, 162},
        {EffectMethod::add, -3.7f, 197, 147},
        // +infinity truncates to the smallest integer; the sums wrap.
        {EffectMethod::add, inf, 200 + std::numeric_limits<int32_t>::min(),
         150 + std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        ActorComp* rifle = Rifle(150);
        Add(rifle, {.type = EffectType::increaseMaxHp, .method = c.method, .value = {c.value}});
        EXPECT_EQ(rifle->MaxHP(), c.maxHp) << c.value;
        EXPECT_EQ(rifle->HP(), c.hp) << c.value;
        Remove(rifle);
    }
}

// The blue player starts with 5 of 10 MP; each row applies its effect once per listed expectation.
TEST_F(HealthKindTest, MpGoesToThePlayersPoolAndFractionsToTheStack)
{
    ActorComp* base = Alice().PlayTeam().MainBase();
    ASSERT_NE(base, nullptr);
    // A value of 0.5 gives no point at first but waits on the stack, and the second 0.5 completes
    // one: 5, then 6. Larger values round with halves up, so 2.5 gives 3 and -1.5 gives -1. The
    // notice carries the amount before the cap: 20 is reported although the pool stops at 10. The
    // interface notice needs both the main base as carrier and "mainBuilding" in value3.
    const struct
    {
        EffectMethod method;
        float value;
        bool onBase;
        std::string value3;
        std::vector<int32_t> pointsAfterEach;
        std::vector<std::string> notices;
    } cases[] = {
        {EffectMethod::add, 3, false, "", {8}, {"MP 3"}},
        {EffectMethod::add, 0, false, "", {5}, {}},
        {EffectMethod::add, 0.5f, false, "", {5, 6}, {"MP 1"}},
        {EffectMethod::ratio, 0.2f, false, "", {7}, {"MP 2"}},
        {EffectMethod::add, 2.5f, false, "", {8}, {"MP 3"}},
        {EffectMethod::add, -1.5f, false, "", {4}, {"MP -1"}},
        {EffectMethod::add, 20, false, "", {10}, {"MP 20"}},
        {EffectMethod::add, 2, true, "mainBuilding", {7}, {"UI MP 2"}},
        {EffectMethod::add, 2, true, "", {7}, {"MP 2"}},
        {EffectMethod::add, 2, false, "mainBuilding", {7}, {"MP 2"}},
    };
    BattleCardDeck& deck = Alice().CardDeck();
    // The ratio row (0.2 x 10 = 2 points) and the capped row rest on this maximum.
    ASSERT_EQ(deck.MP().OrgMaxPoint(), 10);
    for (const auto& c : cases) {
        deck.MP().SetPoint(5);
        // Nothing resets the stack between rows; a half left over by one row would add to the
        // points of the next.
        ASSERT_EQ(deck.StackedMP(), fixfloat::Zero);
        pointRenderer.points.clear();
        ActorComp* carrier = c.onBase ? base : Rifle();
        const std::string id = Add(
            carrier, {.type = EffectType::mp, .method = c.method, .value = {c.value}, .value3 = c.value3});
        // Add has already applied the effect once, so this is the first expectation and the loop
        // starts at 1.
        std::vector<int32_t> points = {deck.MP().Point()};
        for (std::size_t i = 1; i < c.pointsAfterEach.size(); ++i) {
            // Reached by the 0.5 row alone, since the other rows list a single expectation.
            EXPECT_EQ(deck.StackedMP(), fixfloat::Half);
            Reapply(carrier, id);
            points.push_back(deck.MP().Point());
        }
        EXPECT_EQ(points, c.pointsAfterEach) << c.value;
        EXPECT_EQ(pointRenderer.points, c.notices) << c.value;
        EXPECT_EQ(deck.StackedMP(), fixfloat::Zero) << c.value;
    }
}

// The commander's pool holds 1 of 5 CP; a cp effect of value 0 still reports its 0 points.
TEST_F(HealthKindTest, CpGoesToTheCommandersPoolAndIsReportedEvenWhenZero)
{
    // From 1 point, adding 3 gives 4, and a ratio of 0.2 of the maximum 5 adds 1. Adding 9 fills
    // the pool to 5, while the notice still says 9.
    const struct
    {
        EffectMethod method;
        float value;
        int32_t points;
        const char* notice;
    } cases[] = {
        {EffectMethod::add, 3.0f, 4, "CP 3"},   {EffectMethod::add, 0.0f, 1, "CP 0"},
        {EffectMethod::add, 2.5f, 4, "CP 3"},  // halves round up
        {EffectMethod::ratio, 0.2f, 2, "CP 1"}, {EffectMethod::add, 9.0f, 5, "CP 9"},
    };
    PointCooltime* pool = Alice().Skill().CP();
    ASSERT_NE(pool, nullptr);
    // Remembered to show after the loop that cp effects leave the MP pool alone.
    const int32_t mp = Alice().CardDeck().MP().Point();
    for (const auto& c : cases) {
        *pool = PointCooltime(1, 5, fixfloat(10));
        pointRenderer.points.clear();
        Add(Rifle(), {.type = EffectType::cp, .method = c.method, .value = {c.value}});
        EXPECT_EQ(pool->Point(), c.points) << c.value;
        EXPECT_EQ(pointRenderer.points, std::vector<std::string>{c.notice}) << c.value;
    }
    EXPECT_EQ(Alice().CardDeck().MP().Point(), mp);
}

TEST_F(HealthKindTest, MakeDeathKillsWithoutAttacker)
{
    ActorComp* rifle = Rifle();
    Add(rifle, {.type = EffectType::makeDeath});
    // The death and its record are there at once, without a tick.
    EXPECT_TRUE(rifle->IsDead());
    EXPECT_EQ(rifle->DeathInfo()->Attacker, nullptr);
    EXPECT_FALSE(rifle->DeathInfo()->SelfDestruction);
}

// A coma of 5 s begins at the fatal hit: the attached assault is cancelled, value2's effects come, and
// the HP stays at 1 (with canHeal: heals raise it) until the coma ends after 51 ticks (5 s in steps of
// raw 6553).
TEST_F(HealthKindTest, ComaHoldsOneHpAndCancelsTheAssault)
{
    const struct
    {
        std::string value3;
        int32_t hpAfterHeal;
    } cases[] = {{"", 1}, {"canHeal", 51}};
    const std::string dazed = Effect({.type = EffectType::noop});
    for (const auto& c : cases) {
        ActorComp* rifle = Rifle();
        // The coma only waits at this point. It has to be attached before the hit, or the damage
        // would simply kill the unit.
        const std::string coma =
            Add(rifle, {.type = EffectType::coma, .value = {5}, .value2 = {dazed}, .value3 = c.value3});
        rifle->MoveComp()->AssaultTo(
            MovingPos::Make(DVector2(fixfloat::Zero, fixfloat(5)), MovingPos::Flags::Move), "", false);
        ASSERT_TRUE(rifle->MoveComp()->IsAssaulting());
        // 500 damage against 200 HP is fatal, which is what sets the coma off.
        rifle->AddDamageDirect(500, rifle, nullptr, rifle->Pos(), false, true);
        EXPECT_EQ(rifle->HP(), 1);
        EXPECT_TRUE(rifle->EffectComp()->IsComa());
        EXPECT_FALSE(rifle->MoveComp()->IsAssaulting());
        EXPECT_TRUE(rifle->EffectComp()->HaveEffect(dazed));

        const std::string heal = Add(rifle, {.type = EffectType::hp, .value = {50}});
        EXPECT_EQ(rifle->HP(), c.hpAfterHeal) << c.value3;
        const int32_t start = mTick;
        // 5 s is raw 327680 and 50 steps take 327650, so raw 30 is left and the coma still holds;
        // the 51st step ends it.
        TickUntil(start + 50);
        EXPECT_TRUE(rifle->EffectComp()->HaveEffect(coma)) << c.value3;
        TickUntil(start + 51);
        EXPECT_FALSE(rifle->EffectComp()->HaveEffect(coma)) << c.value3;
        // The unit outlives its coma and heals normally again: 1 becomes 51, or 51 becomes 101 in
        // the canHeal row.
        Reapply(rifle, heal);
        EXPECT_EQ(rifle->HP(), c.hpAfterHeal + 50) << c.value3;
        Remove(rifle);
    }
}

// value: the chance by level (of the attacker when one brought the effect); value2: the share of max
// HP (200 here) that the HP before the latest change must not exceed; value3: the effects of the kill.
TEST_F(HealthKindTest, DemolitionDrawsOnlyAtOrBelowItsShareWithAChance)
{
    // Half of 200 is 100, so a preHP of 100 qualifies and 101 does not; with 0.4 the limit is 80
    // and 100 is too much. A chance of 0, an empty list, a base building or too much HP ends the
    // effect before any draw. The list {0, 1} gives a level 2 attacker the chance 1, while without
    // an attacker the 0 counts.
    const struct
    {
        std::vector<float> value;
        const char* share;
        int32_t preHp;
        int32_t attackerLevel;  // 0: no attacker
        bool baseBuilding;
        int32_t draws;
        bool dead;
    } cases[] = {
        {{1}, "0.5", 100, 0, false, 1, true},   {{1}, "0.5", 101, 0, false, 0, false},
        {{0}, "1", 100, 0, false, 0, false},    {{}, "1", 100, 0, false, 0, false},
        {{1}, "1", 100, 0, true, 0, false},     {{0, 1}, "1", 100, 2, false, 1, true},
        {{0, 1}, "1", 100, 0, false, 0, false}, {{0, 1}, "0.4", 100, 2, false, 0, false},
    };
    const std::string boom = Effect({.type = EffectType::noop});
    const std::string smoke = Effect({.type = EffectType::spawnReplica});
    ActorComp* attacker = Rifle();
    for (const auto& c : cases) {
        ActorComp* rifle = Rifle(c.preHp);
        if (c.baseBuilding)
            ActorCompAccess::UnitFlag(*rifle) = UnitFlag::baseBuilding;
        ActorCompAccess::Level(*attacker) = c.attackerLevel;
        // A level of 0 in the table leaves the attacker out altogether.
        const EffectParam param(c.attackerLevel > 0 ? attacker : nullptr, DVector2(), nullptr,
                                fixfloat::Zero);
        // Copied after the spawn and just before the effect, so that only the effect's own draws
        // are counted.
        const auto before = bm->Random();
        Add(rifle,
            {.type = EffectType::demolition,
             .value = c.value,
             .value2 = {c.share},
             .value3 = boom + "," + smoke},
            param);
        const std::string what = fmt::format("{} {} {}", c.share, c.preHp, c.attackerLevel);
        EXPECT_EQ(DrawsSince(before), c.draws) << what;
        EXPECT_EQ(rifle->IsDead(), c.dead) << what;
        // Both ids of the comma list in value3 go to the killed unit itself, which no tick has
        // taken off the field yet.
        EXPECT_EQ(rifle->EffectComp()->HaveEffect(boom), c.dead) << what;
        EXPECT_EQ(rifle->EffectComp()->HaveEffect(smoke), c.dead) << what;
        ActorCompAccess::UnitFlag(*rifle) = UnitFlag::none;
        Remove(rifle);
    }
}

TEST_F(HealthKindTest, DemolitionWithAChanceDrawsOnce)
{
    ActorComp* rifle = Rifle(50);
    const auto before = bm->Random();
    // A quarter of 200 is 50, so the unit just qualifies. Whether it dies depends on the draw and
    // is left unchecked.
    Add(rifle, {.type = EffectType::demolition, .value = {0.5f}, .value2 = {"0.25"}});
    EXPECT_EQ(DrawsSince(before), 1);
}

TEST_F(HealthKindTest, ActivateBaseWakesTheLivingMainBaseOfTheActorsTeam)
{
    ActorComp* base = Alice().PlayTeam().MainBase();
    ActorComp* enemyBase = Alice().PlayTeam().OpponentPlayTeam()->MainBase();
    auto* comp = base->Get<MainBaseComp>();
    ASSERT_NE(comp, nullptr);
    ASSERT_FALSE(comp->IsActivated());

    const int32_t hp = base->HP();
    // The base is dead only for this one effect. No tick may run before its HP is restored, or the
    // base would be treated as fallen.
    ActorCompAccess::HP(*base) = 0;
    Add(Rifle(), {.type = EffectType::activateBase});
    EXPECT_FALSE(comp->IsActivated());
    ActorCompAccess::HP(*base) = hp;

    Add(Rifle(), {.type = EffectType::activateBase});
    EXPECT_TRUE(comp->IsActivated());
    EXPECT_FALSE(enemyBase->Get<MainBaseComp>()->IsActivated());
}

TEST_F(HealthKindTest, OccupyTileRegistersTheUnitUntilItDies)
{
    ActorComp* rifle = Rifle();
    // Held by reference, because the second count has to see the list as it stands after the tick.
    const auto& units = bm->TileGrid().Units();
    Add(rifle, {.type = EffectType::occupyTile});
    EXPECT_EQ(std::count(units.begin(), units.end(), rifle), 1);
    Remove(rifle);
    // The tile is given up when the tick handles the death, not when the HP reaches 0. From then
    // on the pointer serves as a value to compare and is not followed.
    TickUntil(mTick + 1);
    EXPECT_EQ(std::count(units.begin(), units.end(), rifle), 0);
}

TEST_F(HealthKindTest, KindsWithoutBehaviourLiveTheirTime)
{
    for (const EffectType type : {EffectType::spawnReplica, EffectType::noop}) {
        ActorComp* rifle = Rifle(150);
        // The value of 3 is there to be ignored: a kind that acted on it could show up in the HP
        // check below.
        const std::string id = Add(rifle, {.type = type, .value = {3}, .duration = 0.5f});
        EXPECT_TRUE(rifle->EffectComp()->HaveEffect(id));
        const int32_t start = mTick;
        // Five steps take raw 32765 of 32768, so the effect is still there by a margin of 3.
        TickUntil(start + 5);
        EXPECT_TRUE(rifle->EffectComp()->HaveEffect(id));
        TickUntil(start + 6);  // 0.5 s is raw 32768: six steps of raw 6553
        EXPECT_FALSE(rifle->EffectComp()->HaveEffect(id));
        EXPECT_EQ(rifle->HP(), 150);
        Remove(rifle);
    }
}

}  // namespace
}  // namespace Torka
