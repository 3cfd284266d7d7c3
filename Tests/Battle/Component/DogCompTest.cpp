#include "KindTestFixture.h"

#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/DogComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/DeathInfo.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using namespace Torka::Test;

// A handler at (0, -10) facing up the field (its right is +X) and its dog, the spawn's item at index.
class DogTest : public KindTest
{
protected:
    ActorComp* handler = nullptr;
    ActorComp* dog = nullptr;

    void Make(DVector2 dogPos, int32_t spawnIndex = 1)
    {
        handler = Spawn("US_Squad", 0, At(0, -10));
        dog = Spawn("US_Dog", 0, dogPos, 1, lastSpawn, spawnIndex);
    }
    DogComp& Dog() const { return *dog->Get<DogComp>(); }
    void MoveDog(DVector2 pos) const { ActorCompAccess::Pos(*dog) = pos; }
    // The goal after three calls: the visible-target refresh has run once.
    MovingPos Goal() const
    {
        MovingPos goal;
        for (int32_t i = 0; i < 3; ++i)
            goal = Dog().GetTargetPos();
        return goal;
    }
};

TEST_F(DogTest, TheDogKnowsItsHandlerAndTakesOverTargetAndMovement)
{
    Make(At(1, -10));
    ASSERT_NE(dog->Get<DogComp>(), nullptr);
    EXPECT_EQ(Dog().DogHandler(), handler);
    EXPECT_EQ(dog->Get<AttackComp>()->mAttackLogic, &Dog());
    ActorComp* target = handler;
    EXPECT_FALSE(Dog().QueryTarget(nullptr, fixfloat(3), target));
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(handler->Get<DogComp>(), nullptr);
}

// Handler dead: no target; the exit 5 inside the nearest side entrance or 8 inside a back one (both
// teams' count); the dog dies there without attacker.
TEST_F(DogTest, WithItsHandlerDeadTheDogLeavesThroughTheNearestSideOrBackEntrance)
{
    const struct
    {
        DVector2 dogPos;
        DVector2 entrance;
        int32_t inside;
    } cases[] = {
        {At(-5, -10), At(-8, -14), 5},
        {At(6, 9), At(8, 14), 5},
        {At(-3, -20), At(-4, -23), 8},
    };
    for (const auto& c : cases) {
        Make(c.dogPos);
        ActorCompAccess::HP(*handler) = 0;
        ActorComp* target = handler;
        EXPECT_TRUE(Dog().QueryTarget(nullptr, fixfloat(3), target));
        EXPECT_EQ(target, nullptr);
        const MovingPos goal = Dog().GetTargetPos();
        const MapEntrance* exit = nullptr;
        for (const auto& e : bm->MapDesign().Entrances())
            if (e->Pos == c.entrance)
                exit = e.get();
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(goal.Flag, MovingPos::Flags::Move);
        EXPECT_EQ(goal.Vector, exit->Pos - exit->Dir.Vector() * fixfloat(c.inside)) << c.entrance.ToString();
        EXPECT_TRUE(dog->IsAlive());

        MoveDog(goal.Vector + At(0.33f, 0));
        Dog().GetTargetPos();
        EXPECT_TRUE(dog->IsAlive()) << "0.33 squared is above raw 6553";
        MoveDog(goal.Vector + At(0.2f, 0.2f));
        Dog().GetTargetPos();
        ASSERT_TRUE(dog->IsDead());
        EXPECT_EQ(dog->DeathInfo()->Attacker, nullptr);
        ActorCompAccess::HP(*dog) = 0;
    }
}

// At heel: beside the handler on the dog's side, 1.2 ahead, or level with it for spawn index 2.
TEST_F(DogTest, TheHeelPlaceIsOnTheDogsSideAndLevelForSpawnIndexTwo)
{
    const fixfloat f = DogComp::FollowDist;
    EXPECT_EQ(f.RawValue(), 78643);
    const struct
    {
        float dogX;
        int32_t spawnIndex;
        DVector2 offset;
    } cases[] = {
        {1, 1, {f, f}},
        {-1, 1, {-f, f}},
        {1, 2, {f, fixfloat::Zero}},
        {-1, 2, {-f, fixfloat::Zero}},
    };
    for (const auto& c : cases) {
        Make(At(c.dogX, -10), c.spawnIndex);
        const MovingPos goal = Goal();
        EXPECT_EQ(goal.Flag, MovingPos::Flags::MoveToOffset) << c.dogX << " " << c.spawnIndex;
        EXPECT_EQ(goal.Actor, handler);
        EXPECT_EQ(goal.FollowOffset, c.offset) << c.dogX << " " << c.spawnIndex;
        // At heel the dog walks at most one faster than its handler (speed 0 + 1).
        EXPECT_EQ(dog->MoveSteer()->mOverrideMaxSpeed, fixfloat::One);
        ActorCompAccess::HP(*dog) = 0;
        ActorCompAccess::HP(*handler) = 0;
        Settle();
    }
}

TEST_F(DogTest, BlockedOnBothSidesTheDogOfSpawnIndexTwoTakesTheHandlersOwnPlace)
{
    Make(At(1, -10), 2);
    Spawn("US_Tank", 0, At(1.2f, -10));
    Spawn("US_Tank", 0, At(-1.2f, -10));
    Settle();
    MoveDog(At(1, -10));
    const MovingPos goal = Goal();
    EXPECT_EQ(goal.Flag, MovingPos::Flags::MoveToOffset);
    EXPECT_EQ(goal.FollowOffset, DVector2());
}

// View range 6: beyond it the dog runs back and keeps doing so, past a visible enemy, until within 2.4;
// its own attack target still comes first.
TEST_F(DogTest, BeyondItsViewRangeTheDogRunsBackUntilWithinTwoPointFour)
{
    Make(At(0, -3));
    ActorComp* enemy = Spawn("US_Rifle", 1, At(0, -5.5f));
    Settle();
    // Seen, not attacked: the dog's own target comes first (last check below).
    AttackComp* bite = dog->Get<AttackComp>();
    bite->mTarget = nullptr;
    bite->mStatus = AttackComp::Status::tracking;
    const struct
    {
        float y;
        bool toHandler;
    } steps[] = {{-3, true}, {-6.5f, true}, {-7.59f, true}, {-7.7f, false}};
    for (const auto& s : steps) {
        MoveDog(At(0, s.y));
        const MovingPos goal = Goal();
        EXPECT_EQ(goal.Actor == handler && goal.Flag == MovingPos::Flags::Move, s.toHandler) << s.y;
        EXPECT_EQ(Dog().ReturnToHandler(), s.toHandler) << s.y;
        EXPECT_EQ(dog->MoveSteer()->mOverrideMaxSpeed, fixfloat::Zero) << "running: its own speed";
    }

    MoveDog(At(0, -3));
    Goal();
    ASSERT_TRUE(Dog().ReturnToHandler());
    bite->mTarget = enemy;
    EXPECT_EQ(Dog().GetTargetPos().Actor, enemy);
}

TEST_F(DogTest, WhileItOrItsHandlerDeploysTheDogStops)
{
    Make(At(1, -10));
    ActorCompAccess::UnitFlag(*handler) = UnitFlag::appearing;
    EXPECT_TRUE(Dog().GetTargetPos().IsStop());
}

}  // namespace
}  // namespace Torka
