#include "SupportTestFixture.h"

#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/AssembleComp.h"
#include "Scripts/Battle/Component/EffectMoveKinds.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"

#include <gtest/gtest.h>

#include <string>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using namespace Torka::Test;

// Draws from `from` to reach `to` (up to 200), or -1.
int32_t DrawsBetween(OstrelLib::LRandom::Inst from, const OstrelLib::LRandom::Inst& to)
{
    for (int32_t draws = 0; draws <= 200; ++draws, from.RandUInt64())
        if (SameState(from, to))
            return draws;
    return -1;
}

using MoveKindTest = SupportTest;

// value 2 counts down by the tick in single precision: 2 - 20 x 0.09999084 is still above 0, the 21st
// step goes below.
TEST_F(MoveKindTest, PatrolWithValue2StandsStill20TicksAndHeadsOutOnThe21st)
{
    ActorComp* unit = SpawnAt("US_Gunner", 0, At(0, -6));
    const OstrelLib::LRandom::Inst battleBefore = bm->Random();
    const OstrelLib::LRandom::Inst patrolBefore = bm->PatrolRandom();
    const std::string id = Add(unit, {.type = EffectType::patrol, .value = {2}, .value2 = {"2"}});
    auto* patrol = dynamic_cast<Effect_patrol*>(unit->EffectComp()->EffectDic().at(id).get());
    ASSERT_NE(patrol, nullptr);
    EXPECT_TRUE(unit->EffectComp()->GetPatrol());
    MoveComp* move = unit->MoveComp();
    for (int32_t tick = 1; tick <= 20; ++tick) {
        TickBattle();
        EXPECT_EQ(move->PatrolPos().Vector, unit->Pos()) << tick;
    }
    // The far end was drawn on the first tick, from the machine's patrol generator only.
    EXPECT_TRUE(SameState(battleBefore, bm->Random()));
    EXPECT_GE(DrawsBetween(patrolBefore, bm->PatrolRandom()), 2);
    EXPECT_EQ(patrol->mOriginPos, At(0, -6));
    EXPECT_GE((patrol->mPatrolPos - patrol->mOriginPos).Length(), fixfloat(6) - fixfloat::FromValue(2));
    TickBattle();
    EXPECT_EQ(move->PatrolPos().Vector, patrol->mPatrolPos);
}

// A patrol radius that no point of the field satisfies gives up after 64 tries (two draws each) and keeps
// the actor's own position; with a radius of 0 the first point, the actor's own, passes at once.
TEST_F(MoveKindTest, PatrolsRandomPointIsFoundOrGivenUpAfter64Tries)
{
    const struct
    {
        const char* value2;
        int32_t draws;
    } cases[] = {{"100", 128}, {"0", 2}};
    for (const auto& c : cases) {
        ActorComp* unit = SpawnAt("US_Gunner", 0, At(1, -6));
        const std::string id = Add(unit, {.type = EffectType::patrol, .value = {2}, .value2 = {c.value2}});
        auto* patrol = dynamic_cast<Effect_patrol*>(unit->EffectComp()->EffectDic().at(id).get());
        const OstrelLib::LRandom::Inst before = bm->PatrolRandom();
        EXPECT_EQ(patrol->GetRandomPos(), unit->Pos()) << c.value2;
        EXPECT_EQ(DrawsBetween(before, bm->PatrolRandom()), c.draws) << c.value2;
        Kill(unit);
    }
}

TEST_F(MoveKindTest, PatrolGeneratorIsSeededFromTheBattleSeedApartFromTheBattlesOwn)
{
    BattleMachine other(sheet);
    other.SetRandSeed(7);
    BattleMachine again(sheet);
    again.SetRandSeed(7);
    EXPECT_TRUE(SameState(other.PatrolRandom(), again.PatrolRandom()));
    EXPECT_FALSE(SameState(other.PatrolRandom(), other.Random()));
    EXPECT_NE(other.PatrolRandom().RandUInt64(), other.Random().RandUInt64());
}

TEST_F(MoveKindTest, MoveRushSwitchesOnOnlyOnceTheMarkOrAssaultIsDone)
{
    for (const bool assault : {false, true}) {
        ActorComp* unit = SpawnAt("US_Gunner", 0, At(-4, -6));
        MoveComp* move = unit->MoveComp();
        if (assault)
            move->AssaultTo(MovingPos::Make(At(-4, 6), MovingPos::Flags::Move), std::string(), false);
        else
            move->SetDeployMarking(At(-4, 6));
        Add(unit, {.type = EffectType::moveRush});
        TickBattle(5);
        EXPECT_FALSE(unit->MoveSteer()->RushMode()) << assault;
        if (assault)
            move->CancelAssault();
        else
            move->CancelDeployMarking();
        TickBattle();
        EXPECT_TRUE(unit->MoveSteer()->RushMode()) << assault;
        Kill(unit);
    }
}

// The map's retreat point is (2, -17), negated unless the team of value3 (ally when empty) is blue.
TEST_F(MoveKindTest, RetreatDrivesToTheRetreatPointOfItsTargetTeam)
{
    const struct
    {
        int32_t player;
        const char* value3;
        float x, y;
    } cases[] = {{0, "", 2, -17}, {1, "", -2, 17}, {1, "enemy", 2, -17}, {0, "enemy", -2, 17}};
    const std::string arrive = Effect({.type = EffectType::noop});
    for (const auto& c : cases) {
        ActorComp* unit = SpawnAt("US_Gunner", c.player, At(3, c.player ? 6 : -6));
        Add(unit, {.type = EffectType::retreat, .value2 = {arrive}, .value3 = c.value3});
        MoveComp* move = unit->MoveComp();
        ASSERT_TRUE(move->IsAssaulting()) << c.player << c.value3;
        EXPECT_EQ(move->AssaultingPos().Vector, At(c.x, c.y)) << c.player << c.value3;
        EXPECT_EQ(move->AssaultingPos().Flag, MovingPos::Flags::Move);
        EXPECT_EQ(move->AssaultTime(), fixfloat(10000));
        // The arrive effect comes when the assault ends.
        move->CancelAssault();
        EXPECT_TRUE(unit->EffectComp()->HaveEffect(arrive));
        Kill(unit);
    }
}

class AssembleKindTest : public SupportTest
{
protected:
    std::string assemble =
        Effect({.type = EffectType::assemble, .value = {3}, .value2 = {"1"}, .duration = 30});

    // A gunner (range 3, above the front pivot 1) takes the rear slot, 180 degrees from blue's facing.
    static DVector2 RearSlot(const ActorComp* flag)
    {
        return flag->Pos() +
               DVector2::AngleVector(BattleUtil::GetTeamDir(BattleTeam::blue) + fixangle::degree(180)) *
                   fixfloat(3);
    }
};

TEST_F(AssembleKindTest, FollowsItsFlagUntilItDiesAndARefreshWithANewFlagStartsAnew)
{
    ActorComp* flag = SpawnAt("US_Rifle", 0, At(0, -8));
    ActorComp* member = SpawnAt("US_Gunner", 0, At(4, -12));
    MoveComp* move = member->MoveComp();
    member->EffectComp()->AddEffect(assemble, EffectParam(flag, flag->Pos(), nullptr, fixfloat::Zero));
    ASSERT_NE(flag->Get<AssembleComp>(), nullptr);
    EXPECT_EQ(move->AssemblePos().Vector, RearSlot(flag) + member->SquadOffset());
    EXPECT_EQ(move->AssemblePos().Flag, MovingPos::Flags::Move);
    TickBattle(3);
    EXPECT_TRUE(move->AssemblePos().IsValid());

    Kill(flag);
    TickBattle();
    EXPECT_TRUE(move->AssemblePos().IsEmpty());

    ActorComp* flag2 = SpawnAt("US_Rifle", 0, At(-5, -4));
    member->EffectComp()->AddEffect(assemble, EffectParam(flag2, flag2->Pos(), nullptr, fixfloat::Zero));
    EXPECT_EQ(move->AssemblePos().Vector, RearSlot(flag2) + member->SquadOffset());
    // While the flag lives a refresh keeps the point.
    ActorComp* flag3 = SpawnAt("US_Rifle", 0, At(5, -4));
    member->EffectComp()->AddEffect(assemble, EffectParam(flag3, flag3->Pos(), nullptr, fixfloat::Zero));
    EXPECT_EQ(move->AssemblePos().Vector, RearSlot(flag2) + member->SquadOffset());
    EXPECT_EQ(flag3->Get<AssembleComp>(), nullptr);
    // Its end gives the unit back to its other goals.
    member->EffectComp()->RemoveEffect(assemble, false);
    EXPECT_TRUE(move->AssemblePos().IsEmpty());
}

TEST_F(AssembleKindTest, WithoutAnAttackerDoesNothing)
{
    ActorComp* member = SpawnAt("US_Gunner", 0, At(4, -12));
    member->EffectComp()->AddEffect(assemble, EffectParam());
    TickBattle(2);
    EXPECT_TRUE(member->MoveComp()->AssemblePos().IsEmpty());
    EXPECT_EQ(member->Get<AssembleComp>(), nullptr);
}

}  // namespace
}  // namespace Torka
