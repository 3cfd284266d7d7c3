/*
 * Tests effects that reach past their carrier, to squads, friends, enemies or the spawn queue,
 * inside a battle. Effect registers a row, Add also attaches it, and both return the id by which
 * Has and Inst find the effect on an actor. Where a kind must be applied a second time, the test
 * changes the state and calls DoApply on the instance. Targets, status and positions are written
 * directly, so results do not wait for the battle to reach that state.
 */
#include "KindTestFixture.h"

#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectSpreadKinds.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Const.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::fixfloat;
using namespace Torka::Test;

using SpreadKindTest = KindTest;

TEST_F(SpreadKindTest, ApplyEffectReachesTheWholeSquadOnlyWithApplyParty)
{
    const std::string mark = Effect({.type = EffectType::noop});
    // Letter case in value3 makes no difference, and an empty text keeps the effect on one member.
    // A new squad per round keeps earlier marks out of the count.
    for (const auto& [value3, members] : {std::pair{"applyParty", 5}, {"APPLYPARTY", 5}, {"", 1}}) {
        ActorComp* leader = Spawn("US_Squad", 0, At(0, -10), 5);
        // The carrier is member 1 and not the leader, so a count of 5 shows that the effect
        // spreads through the party and reaches the leader too.
        Add(leader->Party()->Members()[1],
            {.type = EffectType::applyEffect, .value2 = {mark}, .value3 = value3});
        int32_t marked = 0;
        for (ActorComp* member : leader->Party()->Members())
            marked += Has(member, mark);
        EXPECT_EQ(marked, members) << value3;
        // Without applyParty the carrier itself (member 1) gets it.
        EXPECT_TRUE(Has(leader->Party()->Members()[1], mark)) << value3;
    }
}

TEST_F(SpreadKindTest, AssignEffectOnTheWholeFieldReachesEveryEnemyOfTheTypesWithThisActorAsAttacker)
{
    ActorComp* carrier = Spawn("US_Squad", 0, At(0, -10));
    ActorComp* ownRifles = Spawn("US_Rifle", 0, At(2, -10), 2);
    ActorComp* near = Spawn("US_Rifle", 1, At(0, -8), 3);
    ActorComp* far = Spawn("US_Scout", 1, At(10, 20));
    ActorComp* tank = Spawn("US_Tank", 1, At(0, 10));
    Settle();
    const std::string mark = Effect({.type = EffectType::noop, .duration = 5});
    // With value3 empty there is no range limit: far stands about 31.6 away (10 across, 30 up) and
    // is still reached.
    Add(carrier, {.type = EffectType::assignEffect,
                  .value2 = {mark},
                  .target = UnitTypeBits::infantry,
                  .targetPlayer = TargetPlayer::enemyTeam});
    for (ActorComp* enemy :
         {near->Party()->Members()[0], near->Party()->Members()[1], near->Party()->Members()[2], far}) {
        ASSERT_TRUE(Has(enemy, mark));
        EXPECT_EQ(Inst(enemy, mark)->Param().Attacker, carrier);
        EXPECT_EQ(Inst(enemy, mark)->Param().AttackPos, carrier->Pos());
    }
    // The tank is an enemy of the wrong type and the rifles are the right type on the wrong side,
    // so both filters must hold together.
    EXPECT_FALSE(Has(tank, mark));
    EXPECT_FALSE(Has(ownRifles, mark));
    EXPECT_FALSE(Has(carrier, mark));
    EXPECT_FALSE(Has(Player(1).PlayTeam().MainBase(), mark));

    // Within a range, boxes touching the circle: the far scout is left out.
    const std::string ring = Effect({.type = EffectType::noop, .duration = 5});
    Add(carrier, {.type = EffectType::assignEffect,
                  .value2 = {ring},
                  .value3 = "4",
                  .target = UnitTypeBits::infantry,
                  .targetPlayer = TargetPlayer::enemyTeam});
    EXPECT_TRUE(Has(near, ring));
    EXPECT_FALSE(Has(far, ring));
}

TEST_F(SpreadKindTest, ClearEffectRemovesTheListedEffectsWithoutTheirChains)
{
    ActorComp* rifle = Spawn("US_Rifle", 0, At(0, -10));
    const std::string chained = Effect({.type = EffectType::noop});
    const std::string burn = Effect({.type = EffectType::noop, .duration = 5});
    // With a follow-up linked to burn, a removal that ran the chain would leave chained on the
    // rifle.
    sheet->EffectData.at(burn)->chainEffect = chained;
    const std::string other = Effect({.type = EffectType::noop, .duration = 5});
    rifle->EffectComp()->AddEffect(burn, EffectParam());
    rifle->EffectComp()->AddEffect(other, EffectParam());
    // A single value2 entry holds a comma-separated list. The blank and the id that matches no
    // effect must not stop burn from being removed.
    Add(rifle, {.type = EffectType::clearEffect, .value2 = {burn + ", missing"}});
    EXPECT_FALSE(Has(rifle, burn));
    EXPECT_FALSE(Has(rifle, chained));
    EXPECT_TRUE(Has(rifle, other));
}

// The officer's friends within 5 are sent onto his target only while it is locked.
TEST_F(SpreadKindTest, AtkTogetherNeedsALockedTargetAndSkipsThoseAlreadyOnIt)
{
    ActorComp* officer = Spawn("US_Squad", 0, At(0, -10));
    ActorComp* friends = Spawn("US_Squad", 0, At(2, -10), 3);
    ActorComp* enemy = Spawn("US_Rifle", 1, At(0, 0));
    ActorComp* outside = Spawn("US_Squad", 0, At(9, -10));
    Settle();
    AttackComp* atk = officer->Get<AttackComp>();
    atk->mTarget = enemy;
    atk->mStatus = AttackComp::Status::tracking;
    const std::string order =
        Effect({.type = EffectType::atkTogether, .value = {5}, .target = UnitTypeBits::infantry});
    officer->EffectComp()->AddEffect(order, EffectParam());
    for (ActorComp* member : friends->Party()->Members())
        EXPECT_FALSE(member->MoveComp()->IsAssaulting());

    atk->mStatus = AttackComp::Status::attack;
    // The same instance is applied again with only the status changed. The friends, spawned 2 from
    // the officer, now go; outside stands 9 away, beyond the 5 in value, and stays.
    Inst(officer, order)->DoApply();
    for (ActorComp* member : friends->Party()->Members())
        EXPECT_EQ(member->MoveComp()->AssaultingPos().Actor, enemy);
    EXPECT_FALSE(outside->MoveComp()->IsAssaulting());

    // One already on the target keeps its own assault (its time is not restarted).
    ActorComp* first = friends->Party()->Members()[0];
    // The time of 5 is a marker: no tick runs before the check, so an order that replaced this
    // assault's time would show.
    first->MoveComp()->AssaultTo(MovingPos::Make(enemy, MovingPos::Flags::Move), "", fixfloat(5), "", false,
                                 false);
    Inst(officer, order)->DoApply();
    EXPECT_EQ(first->MoveComp()->AssaultTime(), fixfloat(5));
}

TEST_F(SpreadKindTest, RedirectTargetDrawsOncePerTickForARandomEnemyAndEndsAtItsMarking)
{
    ActorComp* caller = Spawn("US_Squad", 0, At(0, -10));
    caller->Party()->mSpawnData->DeployMarking = MovingPos::Make(At(3, -3), MovingPos::Flags::Move);
    ActorComp* enemy = Spawn("US_Squad", 1, At(0, 5));
    Settle();
    const std::string id = Add(caller, {.type = EffectType::redirectTarget,
                                        .target = UnitTypeBits::infantry,
                                        .targetPlayer = TargetPlayer::randomEnemy});
    for (int32_t tick = 0; tick < 3; ++tick) {
        // DrawsSince counts from this state. One draw per tick is expected even with a single
        // infantry enemy spawned, because the number of draws decides what later users of the
        // generator get.
        const auto before = bm->Random();
        Inst(caller, id)->Advance(Const::TickDeltaTime);
        EXPECT_EQ(DrawsSince(before), 1) << tick;
    }
    EXPECT_EQ(enemy->MoveComp()->AssaultingPos().Vector, At(3, -3));

    // Arriving at its own marking ends the effect.
    caller->MoveComp()->SetDeployMarking(At(1, -10));
    caller->MoveComp()->SetDeployMarkArrived();
    EXPECT_FALSE(Has(caller, id));
}

// The handler of an ended effect stays registered; raising the event later reaches no freed memory.
TEST_F(SpreadKindTest, RedirectTargetsHandlerOutlivesTheEffect)
{
    ActorComp* caller = Spawn("US_Squad", 0, At(0, -10));
    const std::string id =
        Add(caller, {.type = EffectType::redirectTarget, .target = UnitTypeBits::infantry});
    caller->EffectComp()->RemoveEffect(id, false);
    // The ticks give the component time to let go of the removed instance. An event raised at once
    // might still find it alive and would prove nothing.
    TickEffects(caller, 2);
    caller->MoveComp()->SetDeployMarking(At(1, -10));
    caller->MoveComp()->SetDeployMarkArrived();
    EXPECT_FALSE(Has(caller, id));
}

TEST_F(SpreadKindTest, ProvocationRefreshesItsEffectsOnAnEnemyAlreadyAssaultingWithoutANewAssault)
{
    ActorComp* taunter = Spawn("US_Squad", 0, At(0, -10));
    ActorComp* enemy = Spawn("US_Squad", 1, At(0, -5));
    // About 5.1 from the taunter, this actor is inside the range of 6, so only the missing attack
    // slot keeps it out. Far is 15 away and fails on range.
    ActorComp* unarmed = Spawn("US_Rifle", 1, At(1, -5));
    ActorComp* far = Spawn("US_Squad", 1, At(0, 5));
    Settle();
    const std::string mark = Effect({.type = EffectType::noop, .duration = 5});
    const std::string taunt = Effect(
        {.type = EffectType::provocation, .value = {6}, .value3 = mark, .target = UnitTypeBits::infantry});
    taunter->EffectComp()->AddEffect(taunt, EffectParam());
    EXPECT_EQ(enemy->MoveComp()->AssaultingPos().Actor, taunter);
    EXPECT_TRUE(Has(enemy, mark));
    EXPECT_FALSE(Has(unarmed, mark)) << "no attack slot: not taunted";
    EXPECT_FALSE(Has(far, mark));

    enemy->MoveComp()->AssaultTo(MovingPos::Make(taunter, MovingPos::Flags::Move), "", fixfloat(5), "", false,
                                 false);
    // These ticks take time off the mark, so finding 5 seconds again must come from the refresh
    // and not from the first attachment.
    TickEffects(enemy, 3);
    Inst(taunter, taunt)->DoApply();
    EXPECT_EQ(enemy->MoveComp()->AssaultTime(), fixfloat(5)) << "the assault is not issued again";
    EXPECT_EQ(Inst(enemy, mark)->RemainSec(), fixfloat(5)) << "the mark is refreshed";
}

// The cards play in list order at the side entrance nearest to the actor at each application, and the
// player pays no MP. Blue's side entrances are at (-8, -14) and (8, -14).
TEST_F(SpreadKindTest, SpawnCardPlaysInOrderAtTheNearestEntranceWithoutCharge)
{
    ActorComp* caller = Spawn("US_Rifle", 0, At(6, -10));
    const int32_t mp = Player(0).CardDeck().MP().Point();
    const std::string id =
        Add(caller,
            {.type = EffectType::spawnCard, .value2 = {"C_Scout, missing, C_Rifle"}, .value3 = "side, Back"});
    // Held by reference, so the size check after the second application sees the entries added by
    // then.
    const auto& queue = bm->Command().SpawnQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0]->UnitData->id, "US_Scout");
    EXPECT_EQ(queue[1]->UnitData->id, "US_Rifle");
    EXPECT_EQ(queue[1]->UnitCount, 3);
    for (const auto& spawn : queue) {
        ASSERT_NE(spawn->Entrance, nullptr);
        EXPECT_EQ(spawn->Entrance->Pos, At(8, -14));
    }
    EXPECT_EQ(Player(0).CardDeck().MP().Point(), mp);

    // From (6, -10) the entrance at (8, -14) was nearer, about 4.5 against 14.6. Mirroring the
    // position swaps the two and shows that the choice is made anew per application.
    ActorCompAccess::Pos(*caller) = At(-6, -10);
    Inst(caller, id)->DoApply();
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[3]->Entrance->Pos, At(-8, -14));
}

TEST_F(SpreadKindTest, SpawnCardSkipsACardWithoutAnUnblockedEntranceOfTheTypes)
{
    ActorComp* caller = Spawn("US_Rifle", 0, At(6, -10));
    // The entrances must be blocked before the effect is attached, because attaching already plays
    // the cards. The card is then dropped and not queued without an entrance.
    for (const auto& entrance : bm->MapDesign().Entrances())
        if (entrance->LinkTo == MapItemType::side)
            entrance->Block(fixfloat(10));
    Add(caller, {.type = EffectType::spawnCard, .value2 = {"C_Rifle"}, .value3 = "side"});
    EXPECT_TRUE(bm->Command().SpawnQueue().empty());
}

}  // namespace
}  // namespace Torka
