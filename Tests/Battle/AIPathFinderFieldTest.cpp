#include "ActorTestFixture.h"
#include "FieldTestFixture.h"

#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/Component/ActorParty.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using Test::ExpectNear;
using Test::F;
using Test::P;

// Obstacles are field actors found through the field's grid; the searching unit is a light jeep.
class PathFinderFieldTest : public Test::FieldTest
{
protected:
    ActorComp* Obstacle(DVector2 pos, float size, SteerWeight weight = SteerWeight::heavy)
    {
        ActorComp* actor = Make(weight == SteerWeight::heavy ? "Tank" : "Jeep", 1, pos);
        Steer(actor, F(size), F(size), weight);
        Field().AddActor(actor);
        return actor;
    }
    ActorComp* Jeep(DVector2 pos)
    {
        ActorComp* actor = Make("Jeep", 0, pos);
        Steer(actor, F(1), F(2), SteerWeight::light);
        Field().AddActor(actor);
        return actor;
    }
    MovingPos Search(ActorComp* unit, DVector2 dest, AIPathFinder::PathFindContext& ctx)
    {
        return bm.PathFinder().FindWaypoint(unit, MovingPos::Make(dest, MovingPos::Flags::Move), nullptr,
                                            unit->Bounds()->InnerRadius(), ctx);
    }
    AIPathFinder& Finder() { return bm.PathFinder(); }
};

TEST_F(PathFinderFieldTest, ClusterOfHeavierUnitsIsPassedAtItsCornerAndOpensTheFarView)
{
    ActorComp* jeep = Jeep(P(0, -6));
    ActorComp* left = Obstacle(P(-1, 0), 2);
    ActorComp* right = Obstacle(P(1, 0), 2);
    Obstacle(P(3.5f, 0), 2, SteerWeight::light);  // as heavy as the jeep: pushed aside, not avoided
    // The touching pair stands fixed, so that the field's collision pass does not push it apart.
    left->MoveSteer()->mSteerType = right->MoveSteer()->mSteerType = SteerType2::fixed;
    Field().Tick();

    AIPathFinder::PathFindContext ctx;
    const MovingPos way = Search(jeep, P(0, 10), ctx);
    ASSERT_EQ(way.Flag, MovingPos::Flags::Move);
    ExpectNear(way.Pos(), 2.5f, -1.5f);  // the pair grown by 0.5, passed on the right
    ASSERT_EQ(Finder().RelevantBounds(), 2);
    EXPECT_EQ(Finder().ActiveBounds()[0], left->Bounds());  // the first blocker the band meets
    EXPECT_EQ(Finder().ActiveBounds()[1], right->Bounds());
    EXPECT_EQ(ctx.LastBlockersHash,
              (left->Bounds()->GetHashCode() ^ -2 ^ 0) ^ (right->Bounds()->GetHashCode() ^ 2 ^ 0));
    EXPECT_TRUE(ctx.CanSeeFarBlockers);
    EXPECT_FALSE(ctx.PenetrateMode);
}

TEST_F(PathFinderFieldTest, FarBlockersCountOnlyOnceTheUnitSeesThem)
{
    ActorComp* jeep = Jeep(P(0, -6));
    Obstacle(P(0, 4), 2);  // first contact 9 ahead, beyond the view radius 6
    Field().Tick();

    AIPathFinder::PathFindContext ctx;
    EXPECT_TRUE(Search(jeep, P(0, 10), ctx).Equals(MovingPos::Make(P(0, 10), MovingPos::Flags::Move)));
    EXPECT_EQ(ctx.LastBlockersHash, 0);
    ctx.CanSeeFarBlockers = true;
    const MovingPos way = Search(jeep, P(0, 10), ctx);
    ExpectNear(way.Pos(), 1.5f, 2.5f);
}

TEST_F(PathFinderFieldTest, ABlockerOnTheWayToTheCornerAddsItsOwnCorner)
{
    ActorComp* jeep = Jeep(P(0, -6));
    ActorComp* ahead = Obstacle(P(0, 0), 2);
    ActorComp* aside = Obstacle(P(1.3f, -2.6f), 1);  // clear of the straight band, 1.1 from the first box
    Field().Tick();

    AIPathFinder::PathFindContext ctx;
    const MovingPos way = Search(jeep, P(0, 10), ctx);
    ASSERT_EQ(Finder().RelevantBounds(), 2);
    EXPECT_EQ(Finder().ActiveBounds()[0], ahead->Bounds());
    EXPECT_EQ(Finder().ActiveBounds()[1], aside->Bounds());
    // Round the first box the corner would be (1.5, -1.5); the second box stands on that way, and its
    // own corner between the two replaces it.
    ExpectNear(way.Pos(), 0.3f, -1.6f);
}

using PathFinderSquadTest = Test::ActorTest;

TEST_F(PathFinderSquadTest, SquadSharesTheFarViewOfAMember)
{
    ActorComp* leader = Spawn("US_Squad", 3);
    ActorParty& squad = *leader->Party();
    for (ActorComp* member : squad.Members())
        ASSERT_NE(member->MoveSteer(), nullptr);
    squad.CanSeeFarBlockers();
    for (ActorComp* member : squad.Members())
        EXPECT_TRUE(member->MoveSteer()->PathFindContext().CanSeeFarBlockers);
}

}  // namespace
}  // namespace Torka
