#include "Battle/FieldTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/CollisionHandler.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using Test::F;
using Test::P;

// A vector of raw coordinates.
DVector2 Raw(int32_t x, int32_t y)
{
    return DVector2(fixfloat::FromValue(x), fixfloat::FromValue(y));
}

MovingPos MoveTo(DVector2 pos)
{
    return MovingPos::Make(pos, MovingPos::Flags::Move);
}

// Hand-made units on an empty field: a walker (human, 2 per second, 90 degrees per second), a car with
// instant acceleration, a slow-starting car (2 s to full speed) and a crawler (0.01 per second).
class MoveSteerTest : public Torka::Test::FieldTest
{
protected:
    MoveSteerTest() : FieldTest(MakeSheet()) {}

    static std::shared_ptr<BattleDatasheet> MakeSheet()
    {
        auto s = MakeFieldDatasheet();
        auto add = [&](const char* id, UnitType type, float speed, float slowStart) {
            auto unit = Torka::Test::MakeUnit(id, type, 100);
            unit->moveSpeed = speed;
            unit->rotateSpeed = 90;
            unit->slowStart = slowStart;
            s->UnitData[id] = unit;
        };
        add("Walker", UnitType::infantry, 2, 0);
        add("Car", UnitType::light, 4, 0);
        add("SlowCar", UnitType::light, 4, 2);
        add("Crawler", UnitType::infantry, 0.01f, 0);
        return s;
    }

    MoveSteer& Unit(const char* id, DVector2 pos, SteerWeight weight, fixfloat w = F(1), fixfloat h = F(1))
    {
        ActorComp* actor = Make(id, 0, pos);
        Steer(actor, w, h, weight);  // before joining the field, which lists only steering actors
        Field().AddActor(actor);
        return *actor->MoveSteer();
    }
    // One steering tick and its commit, as the field's collision pass makes it.
    static void Step(MoveSteer& s)
    {
        s.Tick();
        s.ApplyRepulse(true);
    }
};

TEST_F(MoveSteerTest, EmptyDestinationKeepsThePreviousOneAndAChangeSearchesAtOnce)
{
    MoveSteer& s = Unit("Walker", P(0, 0), SteerWeight::human);
    s.SetDestination(MoveTo(P(0, 5)), nullptr);
    Step(s);
    s.SetDestination(MovingPos::Empty, nullptr);
    EXPECT_TRUE(s.DestPos().Equals(MoveTo(P(0, 5))));
    Step(s);
    EXPECT_TRUE(s.WaypointPos().Equals(MoveTo(P(0, 5))));

    s.SetDestination(MoveTo(P(3, 0)), nullptr);  // the way-point cool-down has not run out yet
    Step(s);
    EXPECT_TRUE(s.WaypointPos().Equals(MoveTo(P(3, 0))));
}

TEST_F(MoveSteerTest, HumanFacesAMoveWayPointAtOnceButTurnsOnTheSpotAtItsRotateSpeed)
{
    MoveSteer& walker = Unit("Walker", P(0, 0), SteerWeight::human);
    walker.SetDestination(MoveTo(P(5, 0)), nullptr);
    Step(walker);
    EXPECT_EQ(walker.Actor()->Dir(), fixangle::D90);
    // Full speed at once: 2 x 0.1 (raw 6553) = raw 13106, along the table sine of 90 degrees (raw 65535).
    EXPECT_EQ(walker.Actor()->Pos(), Raw(13106, 0));

    MoveSteer& turner = Unit("Walker", P(0, 4), SteerWeight::human);
    turner.SetDestination(MovingPos::Make(P(5, 4), MovingPos::Flags::RotateOnly), nullptr);
    Step(turner);
    // 90 degrees a second for a tick: 90 x raw 6553 = raw 589770 degrees, / 360 = angle 1638 (about 9).
    EXPECT_EQ(turner.Actor()->Dir(), fixangle::FromValue(1638));
    EXPECT_EQ(turner.Actor()->Pos(), P(0, 4));
    EXPECT_TRUE(turner.IsRotating());
    EXPECT_FALSE(turner.IsMoving());
}

TEST_F(MoveSteerTest, SlowStartZeroReachesFullSpeedInOneTick)
{
    MoveSteer& car = Unit("Car", P(0, 0), SteerWeight::light, F(1), F(2));
    car.SetDestination(MoveTo(P(0, 10)), nullptr);
    Step(car);
    EXPECT_EQ(car.Speed(), F(4));

    MoveSteer& slow = Unit("SlowCar", P(4, 0), SteerWeight::light, F(1), F(2));
    slow.SetDestination(MoveTo(P(4, 10)), nullptr);
    Step(slow);
    EXPECT_EQ(slow.Speed().RawValue(), 13106);  // (4 / 2 s) x 0.1 (raw 6553)
}

TEST_F(MoveSteerTest, UnalignedVehicleBrakesTwiceTheAccelerationOnlyWhenItCannotFollowTheTurn)
{
    struct Case
    {
        DVector2 dest;
        fixfloat expected;
    };
    // Heading +Y, the way-point to the right: near it the turn radius is tiny, far away it is wide. The
    // acceleration is (4 / 2 s) x 0.1 = raw 13106, so braking leaves 3 - 2 x 13106 raw.
    for (const Case& c :
         {Case{P(0.5f, 0), fixfloat::FromValue(3 * 65536 - 2 * 13106)}, Case{P(10, 0), F(3)}}) {
        MoveSteer& car = Unit("SlowCar", P(0, 0), SteerWeight::light, F(1), F(2));
        car.SetDestination(MoveTo(c.dest), nullptr);
        car.mCurrSpeed = F(3);
        car.Tick();
        EXPECT_EQ(car.Speed(), c.expected) << c.dest.ToString();
    }
}

TEST_F(MoveSteerTest, CrawlerDoesNotMoveAndKeepsItsLastMoveDistance)
{
    MoveSteer& s = Unit("Crawler", P(0, 0), SteerWeight::human);
    s.SetDestination(MoveTo(P(0, 5)), nullptr);
    s.mMoveDist = F(7);
    Step(s);
    EXPECT_EQ(s.Speed(), fixfloat::FromValue(655));  // 0.01 truncated: exactly the limit
    EXPECT_EQ(s.Actor()->Pos(), P(0, 0));
    EXPECT_EQ(s.MoveDist(), F(7));
}

TEST_F(MoveSteerTest, IntermediateWayPointIsReplacedWithinHalfAUnit)
{
    for (const auto& [ahead, replaced] : {std::pair{0.4f, true}, std::pair{0.6f, false}}) {
        MoveSteer& s = Unit("Walker", P(0, 0), SteerWeight::human);
        s.SetDestination(MoveTo(P(0, 10)), nullptr);
        s.mWaypointCool.Restart();  // no search in this tick
        s.mWaypointPos = MoveTo(P(0, ahead));
        Step(s);
        EXPECT_EQ(s.mWaypointCool.Remain() == 0, replaced) << ahead;
        EXPECT_TRUE(s.WaypointPos().Equals(MoveTo(P(0, ahead))));  // still followed in this tick
        EXPECT_EQ(s.Actor()->Pos(), Raw(0, 13106));                // 2 x 0.1
    }
}

TEST_F(MoveSteerTest, FinalWayPointBecomesStopWithinATenth)
{
    MoveSteer& s = Unit("Walker", P(0, 0), SteerWeight::human);
    s.SetDestination(MoveTo(P(0, 0.15f)), nullptr);
    Step(s);
    EXPECT_TRUE(s.WaypointPos().IsMove());  // 0.15 away when checked, then walked onto
    // 0.15 is raw 9830, its measured distance the root of the rounded square, raw 9828.
    EXPECT_EQ(s.Actor()->Pos(), Raw(0, 9828));
    Step(s);
    EXPECT_TRUE(s.WaypointPos().IsStop());
    EXPECT_FALSE(s.IsMoving());
    EXPECT_EQ(s.Speed(), fixfloat::Zero);
}

TEST(MoveSteerClampTest, PushIsKeptOutOfTheConeAhead)
{
    // v = (0, 1) has angle 0; the heading is chosen so that angle(v) - heading = r.
    constexpr int32_t Unchanged = 1 << 20;
    struct Case
    {
        int32_t r;
        int32_t expected;  // the angle of the result
    };
    const Case cases[] = {
        {-1, 1 + 10922},          // just left of the heading: to the right edge
        {0, 10922},               //
        {10921, -10921 + 10922},  // the last angle inside on the right
        {10922, Unchanged},       // on the right edge
        {-2, 2 - 10924},          // to the left edge, two units beyond the clamp angle
        {-10923, 10923 - 10924},  // the last angle inside on the left
        {-10924, Unchanged},      //
    };
    const DVector2 v(fixfloat::Zero, fixfloat::One);
    for (const Case& c : cases) {
        const fixangle heading = fixangle::FromValue(-c.r);
        const DVector2 out = MoveSteer::ClampRepulseDir(v, heading, fixangle::D60);
        const DVector2 expected =
            c.expected == Unchanged ? v : DVector2::AngleVector(fixangle::FromValue(c.expected));
        EXPECT_EQ(out, expected) << c.r;
    }
    EXPECT_EQ(MoveSteer::ClampRepulseDir(DVector2::Zero, fixangle::zero, fixangle::D60), DVector2::Zero);
}

// The steering's nearest-box query: range 3, boxes of weight 20 and above, its own box left out; a box
// holding the point wins at once with distance 0, otherwise the least distance (the earlier box of equal
// ones). The table cosine of direction 0 is raw 65535, so a box's local offsets come out a raw unit or
// two short: 1 unit from an edge is a squared distance of raw 65532, whose root is raw 65533.
TEST_F(MoveSteerTest, NearestBoundsOfTheSteering)
{
    MoveSteer& asker = Unit("Car", P(0, 0), SteerWeight::light);
    Unit("Walker", P(1, 0), SteerWeight::human);                      // too light to count
    MoveSteer& right = Unit("Car", P(2.5f, 0), SteerWeight::light);   // x from 2 to 3
    MoveSteer& below = Unit("Car", P(0, -2.5f), SteerWeight::heavy);  // y from -3 to -2
    MoveSteer& first = Unit("Car", P(6, 10), SteerWeight::light);
    Unit("Car", P(8, 10), SteerWeight::light);
    Field().Tick();  // the grid, as every tick builds it first

    const struct
    {
        DVector2 pos;
        const UnitBounds* bounds;
        int32_t distance;  // raw
    } cases[] = {
        {P(1, 0), right.Bounds(), 65533},      // the box below is sqrt(4.25) away
        {P(0, 0), right.Bounds(), 131068},     // its own box left out; d^2 262132 against 262136 below
        {P(2.5f, 0.2f), right.Bounds(), 0},    // inside
        {P(7, 10), first.Bounds(), 32766},     // half way between two equal boxes (d^2 16383): the earlier
        {P(0.3f, -4), below.Bounds(), 65533},  //
        {P(20, 0), nullptr, fixfloat::MaxValue.Sqrt().RawValue()},  // no grid cell in range
    };
    for (const auto& c : cases) {
        const AIPathFinder::NearestBounds nearest = asker.QueryNearestBounds(c.pos);
        EXPECT_EQ(nearest.Bounds, c.bounds) << c.pos.ToString();
        EXPECT_EQ(nearest.Distance.RawValue(), c.distance) << c.pos.ToString();
    }
}

// The field's box walks read each steering's weight when they run: a weight raised during the tick (an
// immobilising effect) is seen at once, in slot order.
TEST_F(MoveSteerTest, BoxWalksSeeAWeightRaisedDuringTheTick)
{
    MoveSteer& walker = Unit("Walker", P(0, 0), SteerWeight::human);
    MoveSteer& car = Unit("Car", P(1, 0), SteerWeight::light);
    Field().Tick();
    std::vector<UnitBounds*> boxes;
    Field().GetSteerBounds(20, P(0, 0), F(3), F(3), boxes);
    EXPECT_EQ(boxes, (std::vector<UnitBounds*>{car.Bounds()}));

    walker.ChangeWeight(SteerWeight::building);
    boxes.clear();
    Field().GetSteerBounds(20, P(0, 0), F(3), F(3), boxes);
    EXPECT_EQ(boxes, (std::vector<UnitBounds*>{walker.Bounds(), car.Bounds()}));
    EXPECT_EQ(walker.QueryNearestBounds(P(1, 0)).Bounds, car.Bounds());
    EXPECT_EQ(car.QueryNearestBounds(P(0, 0)).Bounds, walker.Bounds());
}

// --- Collision resolution through the field's tick ---

using CollisionTest = MoveSteerTest;

TEST_F(CollisionTest, CirclesShareThePushByWeightAndArea)
{
    MoveSteer& a = Unit("Walker", P(0, 0), SteerWeight::human);
    MoveSteer& b = Unit("Walker", P(0.6f, 0), SteerWeight::human);
    b.mSteerWeight = SteerWeight::middle;  // still a circle, three times as heavy
    Field().Tick();
    // Radii 0.5 each, 0.6 apart (raw 39321, measured raw 39320): the push is d x (1 / 0.6 - 1) = raw
    // -26217 on a. Weights 10 + 1 and 30 + 1: a takes 31 / 42 of it (raw 48372), b 11 / 42 (raw 17164).
    // Then 1 and two raw units apart, they do not meet in the second iteration.
    EXPECT_EQ(a.Actor()->Pos(), Raw(-19351, 0));
    EXPECT_EQ(b.Actor()->Pos(), Raw(39321 + 6866, 0));
    EXPECT_EQ(a.PosDelta(), a.Actor()->Pos() - P(0, 0));
}

TEST_F(CollisionTest, SecondIterationResolvesWhatTheFirstLeftOverlapping)
{
    MoveSteer& left = Unit("Walker", P(-0.8f, 0), SteerWeight::human);
    MoveSteer& mid = Unit("Walker", P(0, 0), SteerWeight::human);
    MoveSteer& right = Unit("Walker", P(0.8f, 0), SteerWeight::human);
    Field().Tick();
    // 0.8 apart (raw 52428), each pair pushes raw 13108, half to each side: the middle one's sum is zero.
    // 0.9 apart (raw 58982) in the second iteration, each pair pushes raw 6556.
    EXPECT_EQ(left.Actor()->Pos(), Raw(-52428 - 6554 - 3278, 0));
    EXPECT_EQ(mid.Actor()->Pos(), Raw(0, 0));
    EXPECT_EQ(right.Actor()->Pos(), Raw(52428 + 6554 + 3278, 0));
}

TEST_F(CollisionTest, BoxesCollideWithinTheMarginOfATenth)
{
    // 0.05 apart: centres raw 68812 apart, 68811 in a's frame, where b's near edge lies at raw 36044. The
    // smaller clearance is a's, (39321 - 36044) / 68811 = raw 3121 of the offset: a push of raw 3277, shared
    // 42 : 22 by the weights 40 + 2 and 20 + 2 (raw 2151 and 1126), outside both cones ahead. The second
    // iteration finds them touching and pushes 0. At 0.15 apart the margin 0.1 does not reach.
    MoveSteer& a = Unit("Car", P(0, 5), SteerWeight::light, F(1), F(2));
    MoveSteer& b = Unit("Car", P(1.05f, 5), SteerWeight::heavy, F(1), F(2));
    MoveSteer& c = Unit("Car", P(0, 15), SteerWeight::light, F(1), F(2));
    MoveSteer& d = Unit("Car", P(1.15f, 15), SteerWeight::heavy, F(1), F(2));
    Field().Tick();
    EXPECT_EQ(a.Actor()->Pos(), Raw(-2151, 5 * 65536));
    EXPECT_EQ(b.Actor()->Pos(), Raw(68812 + 1126, 5 * 65536));
    EXPECT_EQ(c.Actor()->Pos(), P(0, 15));
    EXPECT_EQ(d.Actor()->Pos(), P(1.15f, 15));
}

TEST_F(CollisionTest, UnitsAtTheSamePositionAreNeverSeparated)
{
    MoveSteer& h1 = Unit("Walker", P(0, 0), SteerWeight::human);
    MoveSteer& h2 = Unit("Walker", P(0, 0), SteerWeight::human);
    MoveSteer& v1 = Unit("Car", P(5, 5), SteerWeight::light, F(1), F(2));
    MoveSteer& v2 = Unit("Car", P(5, 5), SteerWeight::light, F(1), F(2));
    Field().Tick();
    for (MoveSteer* s : {&h1, &h2})
        EXPECT_EQ(s->Actor()->Pos(), P(0, 0));
    for (MoveSteer* s : {&v1, &v2})
        EXPECT_EQ(s->Actor()->Pos(), P(5, 5));
}

TEST_F(CollisionTest, FixedBuildingTakesNoShareAndHumanIsMovedSidewaysByAVehicle)
{
    MoveSteer& building = Unit("Bunker", P(0, 0), SteerWeight::building);
    MoveSteer& walker = Unit("Walker", P(0, 0.6f), SteerWeight::human);
    // In front of the car, right of its centre line: sideways to the right edge of the grown box.
    MoveSteer& car = Unit("Car", P(10, 0), SteerWeight::light, F(1), F(2));
    MoveSteer& guest = Unit("Walker", P(10.2f, 1.2f), SteerWeight::human);
    Field().Tick();
    EXPECT_EQ(building.Actor()->Pos(), P(0, 0));
    // Radii 0.5 + 0.5, the whole push: from 0.6 (raw 39321) by 39321 x (1 / 0.6 - 1) = raw 26217.
    EXPECT_EQ(walker.Actor()->Pos(), Raw(0, 39321 + 26217));
    EXPECT_EQ(car.Actor()->Pos(), P(10, 0));
    // Out to the car's half width 0.5 plus the guest's outer radius (raw 46340) from the car's centre line,
    // as measured in the car's frame: the table cosine 65535 shortens the offset, so the guest is pushed
    // by raw 66000, still a hair inside, again by raw 2, and stands a raw unit beyond it in the field.
    EXPECT_EQ(guest.Actor()->Pos(), Raw(655360 + 32768 + 46340 + 1, 78643));
}

TEST_F(CollisionTest, RotateOnlyUnitsStayPutByThemselvesButCommitPushes)
{
    MoveSteer& a = Unit("Walker", P(0, 0), SteerWeight::human);
    MoveSteer& b = Unit("Walker", P(0.6f, 0), SteerWeight::human);
    a.ChangeSteerType(SteerType2::rotateOnly);
    b.ChangeSteerType(SteerType2::rotateOnly);
    b.SetDestination(MoveTo(P(5, 0)), nullptr);  // taken as a turn
    b.Tick();
    EXPECT_EQ(b.DestPos().Flag, MovingPos::Flags::RotateOnly);
    EXPECT_EQ(b.mPos, P(0.6f, 0));
    Field().Tick();
    // Both count as fixed for the shares: the later one of the pair takes the whole push, as above.
    EXPECT_EQ(a.Actor()->Pos(), P(0, 0));
    EXPECT_EQ(b.Actor()->Pos(), Raw(39321 + 26217, 0));
}

TEST_F(CollisionTest, BoxPushIsNeverDirectedIntoTheConeAhead)
{
    MoveSteer& front = Unit("Car", P(0, 0), SteerWeight::light, F(1), F(2));
    MoveSteer& rear = Unit("Car", P(0, -1.9f), SteerWeight::light, F(1), F(2));
    Field().Tick();
    // The front car would be pushed straight ahead: the push is turned 60 degrees to the right.
    EXPECT_GT(front.Actor()->Pos().X, fixfloat::Zero);
    EXPECT_GT(front.Actor()->Pos().Y, fixfloat::Zero);
    // The rear one is pushed backwards, outside its cone, so unchanged: straight back, then slightly
    // away from the front car that moved right.
    EXPECT_LE(rear.Actor()->Pos().X, fixfloat::Zero);
    EXPECT_GT(rear.Actor()->Pos().X, F(-0.01f));
    EXPECT_LT(rear.Actor()->Pos().Y, F(-1.9f));
}

TEST_F(CollisionTest, UnitAndItsProducerIgnoreEachOther)
{
    MoveSteer& factory = Unit("Walker", P(0, 0), SteerWeight::human);
    MoveSteer& child = Unit("Walker", P(0.3f, 0), SteerWeight::human);
    auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), sheet->UnitData.at("Walker").get(), 1, 1);
    spawn->Producer = factory.Actor();
    ActorParty party(spawn);
    ActorCompAccess::Party(*child.Actor()) = &party;
    Field().Tick();
    EXPECT_EQ(factory.Actor()->Pos(), P(0, 0));
    EXPECT_EQ(child.Actor()->Pos(), P(0.3f, 0));
    ActorCompAccess::Party(*child.Actor()) = nullptr;
}

TEST_F(CollisionTest, CentralBuildingPushesEveryUnitAndAnswersHitTests)
{
    EXPECT_THROW(Field().CollisionHandler().CheckCenterBoundCollision(P(0, 0), F(1)),
                 OstrelLib::NullReferenceError);
    bm.PathFinder().SetCenterBuilding(F(2), F(2));  // collision radius 1
    MoveSteer& walker = Unit("Walker", P(0, 1.2f), SteerWeight::human);
    Field().Tick();
    // Radii 1 + 0.5, from 1.2 (raw 78643, measured 78642): pushed by raw 19662.
    EXPECT_EQ(walker.Actor()->Pos(), Raw(0, 78643 + 19662));
    CollisionHandler& handler = Field().CollisionHandler();
    EXPECT_TRUE(handler.CheckCenterBoundCollision(P(0, 1.4f), F(1)));  // within 1 + 1 / 2
    EXPECT_FALSE(handler.CheckCenterBoundCollision(P(0, 1.6f), F(1)));
}

TEST_F(CollisionTest, UnitFarBeyondTheFieldIsACandidateOfTheEdgeCellsAndStaysPut)
{
    // Off the field a unit lies in the nearest edge cell: a candidate of the units whose cells reach the
    // top row, too far from them to be pushed, while the near pair there is resolved.
    MoveSteer& a = Unit("Walker", P(0, 23), SteerWeight::human);
    MoveSteer& b = Unit("Walker", P(0.6f, 23), SteerWeight::human);
    MoveSteer& far = Unit("Walker", P(0.3f, 60), SteerWeight::human);
    Field().Tick();
    // Radii 0.5 each and equal weights: the push of raw 26217 is halved, rounding halves up.
    EXPECT_EQ(a.Actor()->Pos(), Raw(-13108, 23 * 65536));
    EXPECT_EQ(b.Actor()->Pos(), Raw(39321 + 13109, 23 * 65536));
    EXPECT_EQ(far.Actor()->Pos(), P(0.3f, 60));
}

}  // namespace
}  // namespace Torka
