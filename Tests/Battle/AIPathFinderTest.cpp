/*
 * Checks the way-point search and its single steps on a few hand-placed boxes whose results can be
 * worked out on paper; points are compared within a small tolerance, choices exactly. The fixture
 * builds a battle, borrows its path finder and owns the boxes and units that the finder sees only
 * as raw pointers. Tests of single steps put their own boxes in place of the gathered list. Tests
 * of the angular view prepare it, add boxes, merge the spans and then ask for the gap. Tests of
 * the whole search pass a context that carries the last answer into the next call.
 */
#include "BattleTestFixture.h"

#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using Lane = AIPathFinder::Lane;
using BoundViewAngle = AIPathFinder::BoundViewAngle;
using Span = BoundViewAngle::Span;

fixfloat F(double v)
{
    return fixfloat::FromFloat(static_cast<float>(v));
}
DVector2 V(double x, double y)
{
    return DVector2(F(x), F(y));
}

// The tolerance is in raw steps: 64 of 65536 is about 0.001 units, room for the rounding of angles
// and corners.
void ExpectNear(const DVector2& actual, double x, double y, int32_t rawTolerance = 64)
{
    EXPECT_NEAR(actual.X.RawValue(), x * 65536.0, rawTolerance) << actual.ToString();
    EXPECT_NEAR(actual.Y.RawValue(), y * 65536.0, rawTolerance) << actual.ToString();
}

class AIPathFinderTest : public ::testing::Test
{
protected:
    AIPathFinderTest() { mBM.SetMatchInfo(Torka::Test::MakeMatch(*mSheet)); }

    // An ownerless obstacle with a serial of this battle.
    UnitBounds* Obstacle(double width, double height, DVector2 pos, fixangle dir = fixangle::zero)
    {
        // The serial comes from this battle's finder, and the cluster hash is built on it, so two
        // boxes must not share one.
        mObstacles.push_back(std::make_unique<UnitBounds>(F(width), F(height), mFinder.NextBoundsSerial()));
        mObstacles.back()->Update(pos, dir);
        return mObstacles.back().get();
    }

    // Starts a search over exactly these obstacles.
    void Gather(std::vector<UnitBounds*> bounds)
    {
        // Run for its reset: the count of relevant boxes has to be zero before a cluster is grown.
        // The list is then replaced, so the boxes must outlive the search.
        mFinder.PrepareBounds(DVector2::Zero, fixfloat::Zero, 1000);
        mFinder.ActiveBounds() = std::move(bounds);
    }

    // A unit of the given steering weight standing at pos, not on the field.
    ActorComp* Unit(SteerWeight weight, DVector2 pos)
    {
        // Player, data and position are filled in before the steering and the box are made, as
        // both constructors are handed the actor and may read them.
        auto unit = std::make_unique<UnitData>();
        unit->id = "US_Unit";
        unit->moveWidth = 1.0f;
        unit->moveHeight = 1.0f;
        unit->steerWeight2 = weight;
        auto container = std::make_unique<OstrelLib::LComponentContainer>(nullptr, true);
        ActorComp* actor = container->Attach<ActorComp>();
        ActorCompAccess::Player(*actor) = mBM.GetPlayer(0);
        ActorCompAccess::UnitData(*actor) = unit.get();
        ActorCompAccess::Pos(*actor) = pos;
        mSteers.push_back(std::make_unique<MoveSteer>(actor));
        ActorCompAccess::MoveSteer(*actor) = mSteers.back().get();
        ActorCompAccess::Bounds(*actor) = std::make_unique<UnitBounds>(actor, mFinder.NextBoundsSerial());
        actor->Bounds()->Update(pos, fixangle::zero);
        // The actor keeps a plain pointer to this data. Moving the unique_ptr into the fixture
        // does not move the data, so that pointer stays good.
        mUnits.push_back(std::move(unit));
        mContainers.push_back(std::move(container));
        return actor;
    }

    // The order of these members matters. The battle is made from the sheet and mFinder refers
    // into the battle, so each must follow the one it needs. Destruction runs backwards: the
    // steers go before the containers with their actors, and those before the unit data they point
    // to.
    std::shared_ptr<BattleDatasheet> mSheet = Torka::Test::MakeDatasheet();
    BattleMachine mBM{mSheet};
    AIPathFinder& mFinder = mBM.PathFinder();
    std::vector<std::unique_ptr<UnitBounds>> mObstacles;
    std::vector<std::unique_ptr<UnitData>> mUnits;
    std::vector<std::unique_ptr<OstrelLib::LComponentContainer>> mContainers;
    std::vector<std::unique_ptr<MoveSteer>> mSteers;
};

TEST_F(AIPathFinderTest, SearchConstants)
{
    // Raw values pin the rounding as well: 32768 is 0.5, 6553 is 0.1 rounded down, 12 * 65536 + 65
    // is about 12.001, and 16384 is 0.25, the square of 0.5.
    EXPECT_EQ(AIPathFinder::WaypointArriveDist.RawValue(), 32768);
    EXPECT_EQ(AIPathFinder::BlockerSearchRadius, fixfloat(20));
    EXPECT_EQ(AIPathFinder::BlockerViewRadius, fixfloat(6));
    EXPECT_EQ(AIPathFinder::PenetrateMoveRadius.RawValue(), 6553);
    EXPECT_EQ(BoundViewAngle::MapBorderX.RawValue(), 12 * 65536 + 65);
    EXPECT_EQ(BoundViewAngle::NearPointDistSq.RawValue(), 16384);
}

TEST_F(AIPathFinderTest, BoxSerialsCountFromOnePerBattle)
{
    // The building's box takes a serial like any other, so the next one handed out is 2.
    mFinder.SetCenterBuilding(F(4), F(2));
    ASSERT_NE(mFinder.CenterBound(), nullptr);
    EXPECT_EQ(mFinder.CenterBound()->GetHashCode(), 1);
    EXPECT_EQ(mFinder.NextBoundsSerial(), 2);
    EXPECT_EQ(mFinder.CenterBound()->Pos(), DVector2::Zero);
    EXPECT_EQ(mFinder.CenterBound()->SteerWeight(), 100);

    // Another battle in the same process numbers its boxes from 1 again.
    BattleMachine other(mSheet);
    // Serials go into the cluster hash. A counter shared by the whole process would make the
    // hashes depend on the battles run before.
    EXPECT_EQ(other.PathFinder().NextBoundsSerial(), 1);
}

TEST_F(AIPathFinderTest, LineOfSightPassesBesideTheCentralBuilding)
{
    EXPECT_TRUE(mFinder.CheckLOS(V(-5, 0), V(5, 0)));  // no central building
    mFinder.SetCenterBuilding(F(4), F(2));             // inner radius 1
    // The line passes the building's centre at 0.5, inside the radius of 1.
    EXPECT_FALSE(mFinder.CheckLOS(V(-5, 0.5), V(5, 0.5)));
    EXPECT_FALSE(mFinder.CheckLOS(V(-5, 1), V(5, 1)));  // at exactly the inner radius
    EXPECT_TRUE(mFinder.CheckLOS(V(-5, 1.01), V(5, 1.01)));
    // The box reaches to X = -2, so this end point lies inside it, but it is 1.5 from the centre.
    // The test is against the inner circle, not the box.
    EXPECT_TRUE(mFinder.CheckLOS(V(-5, 0), V(-1.5, 0)));  // ends short of the building
}

TEST(AIPathFinderStatic, SegmentPointDistance)
{
    // Both ends coincide, so there is no direction to project on and the plain distance to the
    // point is due: 5 for (3, 4).
    EXPECT_EQ(AIPathFinder::SegmentPointDist(V(3, 4), V(3, 4), DVector2::Zero), fixfloat(5));
    EXPECT_EQ(AIPathFinder::SegmentPointDist(V(-2, 1), V(2, 1), DVector2::Zero), fixfloat(1));
    EXPECT_EQ(AIPathFinder::SegmentPointDist(V(3, 0), V(6, 0), V(0, 4)), fixfloat(5));  // beyond an end
}

TEST(AIPathFinderStatic, StickToLane)
{
    struct Case
    {
        double fromX;
        double destX;
        Lane lane;
    };
    // The cases fix the rule. A start more than 1 from the middle keeps its lane only if the
    // destination is on the same side: -3 to -5 is Left, -3 to 5 is None. A start within 1, the
    // limit included, takes the destination's side: 0.5 to -5 is Left, -1 to 5 is Right. A
    // destination at X = 0 does not count as left, so -3 to 0 is None.
    for (const Case c : {Case{-3, -5, Lane::Left}, Case{-3, 5, Lane::None}, Case{3, 5, Lane::Right},
                         Case{3, -5, Lane::None}, Case{0.5, -5, Lane::Left}, Case{-1, 5, Lane::Right},
                         Case{1, 0, Lane::Right}, Case{-3, 0, Lane::None}}) {
        EXPECT_EQ(AIPathFinder::StickToLane(V(c.fromX, -10), V(c.destX, 10)), c.lane)
            << c.fromX << " " << c.destX;
    }
}

TEST_F(AIPathFinderTest, VisibleTestCountsNearBlockersUntilFarOnesAreSeen)
{
    UnitBounds* far = Obstacle(2, 2, V(0, 10));
    Gather({far});
    const fixfloat maxLength = F(15);
    const fixfloat halfWidth = F(0.5);
    // The front of the box is 9 ahead, beyond the view radius of 6, so nothing is reported. The
    // result is an index into the active list, or -1.
    EXPECT_EQ(mFinder.VisibleTest(DVector2::Zero, fixangle::zero, maxLength, AIPathFinder::BlockerViewRadius,
                                  halfWidth),
              -1);
    // A view radius of zero means no limit, and the same box is found at index 0.
    EXPECT_EQ(mFinder.VisibleTest(DVector2::Zero, fixangle::zero, maxLength, fixfloat::Zero, halfWidth), 0);

    // The central building counts at any distance.
    mFinder.SetCenterBuilding(F(2), F(2));
    UnitBounds* centre = mFinder.CenterBound();
    // The building stands behind the other box. Seen from (0, 2), their fronts are 7 and 9 away,
    // both beyond the view radius. Only the building is exempt from that limit, so index 1 is
    // returned although index 0 is nearer.
    centre->Update(V(0, 12), fixangle::zero);
    Gather({far, centre});
    EXPECT_EQ(
        mFinder.VisibleTest(V(0, 2), fixangle::zero, maxLength, AIPathFinder::BlockerViewRadius, halfWidth),
        1);
}

TEST_F(AIPathFinderTest, VisibleTestIgnoresABlockerWithinOneOfTheDestination)
{
    UnitBounds* box = Obstacle(2, 2, V(0, 5));  // first contact at 4
    UnitBounds* twin = Obstacle(2, 2, V(0, 5));
    Gather({box, twin});
    const fixfloat halfWidth = F(0.5);
    // A contact counts only up to one unit short of the length: 4 is above 4.9 - 1 = 3.9 and is
    // ignored.
    EXPECT_EQ(mFinder.VisibleTest(DVector2::Zero, fixangle::zero, F(4.9), fixfloat::Zero, halfWidth), -1);
    // Now 4 is within 5.1 - 1 = 4.1. Both boxes have the same contact, and the earlier one in the
    // list wins.
    EXPECT_EQ(mFinder.VisibleTest(DVector2::Zero, fixangle::zero, F(5.1), fixfloat::Zero, halfWidth), 0);
    EXPECT_EQ(mFinder.VisibleTest(DVector2::Zero, fixangle::zero, F(3.5), fixfloat::Zero, halfWidth), -1);
    // Beside the band.
    EXPECT_EQ(mFinder.VisibleTest(V(2, 0), fixangle::zero, F(10), fixfloat::Zero, halfWidth), -1);
}

TEST_F(AIPathFinderTest, ClusterGrowsBreadthFirstAndHashesByIdentityAndHalfUnitCell)
{
    UnitBounds* a = Obstacle(2, 2, V(0, 5));
    UnitBounds* b = Obstacle(2, 2, V(2.5, 5));  // touches a within 0.5
    UnitBounds* c = Obstacle(2, 2, V(5, 5));    // touches b only
    UnitBounds* d = Obstacle(2, 2, V(0, -5));   // apart
    // The cluster starts at index 2, which is a. Swapping it to the front gives [a, c, d, b]. a
    // reaches b, which is swapped to place 1: [a, b, d, c]. b then reaches c, which is swapped to
    // place 2, ahead of d.
    Gather({d, c, a, b});
    EXPECT_EQ(mFinder.SortAdjacentBounds(2, F(0.5)), 0);
    EXPECT_EQ(mFinder.RelevantBounds(), 3);
    EXPECT_EQ(mFinder.ActiveBounds(), (std::vector<UnitBounds*>{a, b, c, d}));

    // (identity ^ floor(2x) ^ floor(2y)) over the cluster.
    EXPECT_EQ(mFinder.HashRelevantBounds(),
              (a->GetHashCode() ^ 0 ^ 10) ^ (b->GetHashCode() ^ 5 ^ 10) ^ (c->GetHashCode() ^ 10 ^ 10));
    // Negative coordinates floor downward: -0.7 doubled is -1.4, floor -2.
    UnitBounds* e = Obstacle(1, 1, V(1.2, -0.7));
    // The new list also resets the relevant count. Otherwise the next cluster would be added
    // behind the three boxes of the last one.
    Gather({e});
    mFinder.SortAdjacentBounds(0, F(0.5));
    EXPECT_EQ(mFinder.HashRelevantBounds(), e->GetHashCode() ^ 2 ^ -2);
    // Within the same half-unit cell the hash stays.
    e->Update(V(1.4, -0.9), fixangle::zero);
    // 1.4 doubled is 2.8, floor 2, and -0.9 doubled is -1.8, floor -2. The hash reads the box's
    // present position, so the cluster need not be grown again.
    EXPECT_EQ(mFinder.HashRelevantBounds(), e->GetHashCode() ^ 2 ^ -2);
}

TEST_F(AIPathFinderTest, ExcludeBoundsKeepsTheOrderOfTheRest)
{
    ActorComp* unit = Unit(SteerWeight::light, V(0, 0));
    UnitBounds* a = Obstacle(1, 1, V(1, 1));
    UnitBounds* b = Obstacle(1, 1, V(2, 2));
    UnitBounds* c = Obstacle(1, 1, V(3, 3));
    Gather({a, unit->Bounds(), b, c});
    // The unit's own box and the one given last are dropped, and a null in between removes
    // nothing. Order matters afterwards because the visibility test settles equal contacts by list
    // position.
    mFinder.ExcludeBounds(unit, nullptr, b);
    EXPECT_EQ(mFinder.ActiveBounds(), (std::vector<UnitBounds*>{a, c}));
}

TEST_F(AIPathFinderTest, SpanThroughTheBackIsSplitAtTheWrap)
{
    BoundViewAngle view;
    view.Prepare(DVector2::Zero, fixangle::zero, V(0, 10), nullptr);
    const UnitBounds* behind = Obstacle(2, 2, V(0, -3));
    view.AddBoundView(*behind, fixfloat::Zero, behind->SizeX(), behind->SizeY());
    // Angles are signed 16-bit values that jump from 32767 to -32768 straight behind the viewer. A
    // span over that point would have its left edge above its right, so it is stored as two.
    ASSERT_EQ(view.Spans().size(), 2u);
    const Span& first = view.Spans()[0];
    const Span& second = view.Spans()[1];
    EXPECT_EQ(first.Right, 32767);
    EXPECT_EQ(second.Left, -32768);
    EXPECT_GT(first.Left, 0);    // the corner at +X, about +162 degrees
    EXPECT_LT(second.Right, 0);  // the corner at -X, about -162 degrees
    // The edge at the wrap has no corner of its own, so each half carries its one real corner on
    // both edges.
    EXPECT_EQ(first.LeftVtx, first.RightVtx);
    EXPECT_EQ(second.LeftVtx, second.RightVtx);
    ExpectNear(first.LeftVtx, 1, -2);
    ExpectNear(second.RightVtx, -1, -2);
}

TEST_F(AIPathFinderTest, ABoxAroundTheViewerLeavesAGapOfSizeZero)
{
    // Every corner lies within 0.5 of the viewer: the spans cover the whole circle.
    BoundViewAngle view;
    // The corners are 0.25 off on each axis, a squared distance of 0.125, which is below the near
    // limit of 0.25.
    view.Prepare(V(3, 3), fixangle::zero, V(3, 10), nullptr);
    const UnitBounds* tiny = Obstacle(0.5, 0.5, V(3, 3));
    view.AddBoundView(*tiny, fixfloat::Zero, tiny->SizeX(), tiny->SizeY());
    EXPECT_EQ(view.Spans(), (std::vector<Span>{Span{0, 32767, {}, {}}, Span{-32768, 0, {}, {}}}));
    // The two halves touch at angle 0, which is enough to merge them into one full circle.
    view.MergeSpans();
    EXPECT_EQ(view.Spans(), (std::vector<Span>{Span{-32768, 32767, {}, {}}}));
    const Span gap = view.FindLargestOpenSpan();
    // The gap runs from the right edge of the one span over the wrap to its left edge, so here its
    // left value is the larger one.
    EXPECT_EQ(gap.Left, 32767);
    EXPECT_EQ(gap.Right, -32768);
    EXPECT_EQ(gap.LeftVtx, DVector2::Zero);
    EXPECT_EQ(gap.RightVtx, DVector2::Zero);
}

TEST_F(AIPathFinderTest, OverlappingSpansMergeAndTheComplementIsTheGap)
{
    BoundViewAngle view;
    view.Prepare(V(0, -10), fixangle::zero, V(0, 10), nullptr);
    const UnitBounds* left = Obstacle(2, 2, V(-0.8, 0));
    const UnitBounds* right = Obstacle(2, 2, V(0.8, 0));
    // The right box is added first to show that the order of adding does not matter: the merge
    // sorts the spans itself.
    view.AddBoundView(*right, fixfloat::Zero, right->SizeX(), right->SizeY());
    view.AddBoundView(*left, fixfloat::Zero, left->SizeX(), left->SizeY());
    view.MergeSpans();
    ASSERT_EQ(view.Spans().size(), 1u);
    const Span& span = view.Spans()[0];
    ExpectNear(span.LeftVtx, -1.8, -1);  // the outer near corners
    ExpectNear(span.RightVtx, 1.8, -1);
    // With a single span the gap is all the rest of the circle. It starts where the span ends, so
    // edges and corners change sides.
    const Span gap = view.FindLargestOpenSpan();
    EXPECT_EQ(gap.Left, span.Right);
    EXPECT_EQ(gap.Right, span.Left);
    EXPECT_EQ(gap.LeftVtx, span.RightVtx);
    EXPECT_EQ(gap.RightVtx, span.LeftVtx);
    ExpectNear(view.GetAdjustedCenterPos(false), 0, 0, 8);
}

// The merge: a stable sort by the right angle, then from the second last span down each span absorbs an
// overlapping (or touching) successor: the smaller left edge, the successor's on a tie, and the successor's
// right edge. The corners of span k are (k, 1) on its left and (k, 2) on its right.
TEST(BoundViewAngleMerge, SpansMergeByTheirEdges)
{
    // The expected outcome of one span, with each edge traced back to the span that supplied it.
    struct Edges
    {
        int16_t left;
        int16_t right;
        int32_t leftId;  // whose corners the edges are
        int32_t rightId;
    };
    struct Case
    {
        const char* name;
        std::vector<Edges> spans;   // as added
        std::vector<Edges> merged;  // afterwards
    };
    // Going from the back lets one pass join a chain: after (20, 30) and (5, 40) become (5, 40),
    // the first span reaches 10 and meets 5. For equal right edges the sort must be stable: (5,
    // 10) stays first and absorbs (0, 10), so both edges come from span 1. In the other order the
    // right corner would come from span 0.
    const Case cases[] = {
        {"apart", {{-10, -5, 0, 0}, {0, 5, 1, 1}}, {{-10, -5, 0, 0}, {0, 5, 1, 1}}},
        {"overlapping", {{-100, -50, 0, 0}, {-60, 10, 1, 1}}, {{-100, 10, 0, 1}}},
        {"touching", {{-10, 0, 0, 0}, {0, 5, 1, 1}}, {{-10, 5, 0, 1}}},
        {"same left edge: the later one's", {{-50, 0, 0, 0}, {-50, 20, 1, 1}}, {{-50, 20, 1, 1}}},
        {"sorted by the right edge first", {{30, 40, 0, 0}, {0, 10, 1, 1}}, {{0, 10, 1, 1}, {30, 40, 0, 0}}},
        {"equal right edges keep their order", {{5, 10, 0, 0}, {0, 10, 1, 1}}, {{0, 10, 1, 1}}},
        // (20, 30) absorbs (5, 40) first; the result then reaches back over (0, 10).
        {"a chain", {{0, 10, 0, 0}, {20, 30, 1, 1}, {5, 40, 2, 2}}, {{0, 40, 0, 2}}},
    };
    // As the corners name their span and side, comparing whole spans also shows a right angle that
    // carries the wrong corner.
    const auto span = [](const Edges& e) {
        return Span{e.left, e.right, DVector2(fixfloat(e.leftId), fixfloat::One),
                    DVector2(fixfloat(e.rightId), fixfloat(2))};
    };
    for (const Case& c : cases) {
        BoundViewAngle view;
        // The spans are pushed in directly, so viewer, direction and destination have no part in
        // the outcome.
        view.Prepare(DVector2::Zero, fixangle::zero, DVector2::Zero, nullptr);
        for (const Edges& e : c.spans)
            view.Spans().push_back(span(e));
        view.MergeSpans();
        std::vector<Span> expected;
        for (const Edges& e : c.merged)
            expected.push_back(span(e));
        EXPECT_EQ(view.Spans(), expected) << c.name;
    }
}

TEST_F(AIPathFinderTest, LargestGapBetweenSeparateSpans)
{
    // Two boxes on either side of the way ahead, a third behind: the widest gap is the one ahead.
    BoundViewAngle view;
    view.Prepare(DVector2::Zero, fixangle::zero, V(0, 10), nullptr);
    for (const DVector2 pos : {V(-6, 1), V(6, 1), V(0, -6)}) {
        const UnitBounds* box = Obstacle(1, 1, pos);
        view.AddBoundView(*box, fixfloat::Zero, box->SizeX(), box->SizeY());
    }
    view.MergeSpans();
    // The merge does not join spans across the wrap, so the two halves of the rear box stay
    // separate.
    ASSERT_EQ(view.Spans().size(), 4u);  // the one behind is split at the wrap
    // The gap ahead runs between (-5.5, 1.5) and (5.5, 1.5), about 75 degrees to either side. Each
    // gap towards the rear box is only about 90 degrees wide.
    const Span gap = view.FindLargestOpenSpan();
    EXPECT_LT(gap.Left, 0);
    EXPECT_GT(gap.Right, 0);
    ExpectNear(gap.LeftVtx, -5.5, 1.5);  // the inner front corners
    ExpectNear(gap.RightVtx, 5.5, 1.5);
}

TEST_F(AIPathFinderTest, LaneRuleAndMapEdgeShift)
{
    const UnitBounds* centre = Obstacle(4, 2, DVector2::Zero);
    const UnitBounds* rightWall = Obstacle(4, 2, V(12, 0));  // reaches X = 14
    const UnitBounds* leftWall = Obstacle(4, 2, V(-12, 0));
    struct Case
    {
        bool withCentre;
        bool withLeft;
        Lane lane;
        bool open;
    };
    // The right lane is closed only when the spans include both the building and a box across the
    // right border. The left lane stays open with the same two boxes. Without a lane the way is
    // closed once boxes cross both borders, here at -14 and 14 against a limit of about 12.
    for (const Case c : {Case{true, false, Lane::Right, false}, Case{true, false, Lane::Left, true},
                         Case{true, false, Lane::None, true}, Case{false, false, Lane::Right, true},
                         Case{false, true, Lane::None, false}}) {
        BoundViewAngle view;
        view.Prepare(V(5, -10), fixangle::zero, V(5, 10), centre);
        view.AddBoundView(*rightWall, fixfloat::Zero, rightWall->SizeX(), rightWall->SizeY());
        if (c.withCentre)
            view.AddBoundView(*centre, fixfloat::Zero, centre->SizeX(), centre->SizeY());
        if (c.withLeft)
            view.AddBoundView(*leftWall, fixfloat::Zero, leftWall->SizeX(), leftWall->SizeY());
        // The building is recognised as the box handed to Prepare, and only once it has been added
        // to the view.
        EXPECT_EQ(view.IncludeCenter(), c.withCentre);
        EXPECT_EQ(view.CheckLane(c.lane), c.open) << c.withCentre << c.withLeft << static_cast<int>(c.lane);
    }

    // The weighted centre moves 10000 beyond a crossed border unless the destination is inside.
    BoundViewAngle view;
    view.Prepare(V(5, -10), fixangle::zero, V(5, 10), centre);
    view.AddBoundView(*rightWall, fixfloat::Zero, rightWall->SizeX(), rightWall->SizeY());
    view.AddBoundView(*centre, fixfloat::Zero, centre->SizeX(), centre->SizeY());
    // Both boxes are the same size, so the centre lies halfway between X = 0 and X = 12.
    ExpectNear(view.GetAdjustedCenterPos(true), 6, 0, 8);
    ExpectNear(view.GetAdjustedCenterPos(false), 10006, 0, 8);
    // The destination (5, 10) lies in neither box.
    EXPECT_FALSE(view.DestOverlapped());
}

TEST_F(AIPathFinderTest, NothingHeavierLeavesTheDestinationUnchanged)
{
    ActorComp* unit = Unit(SteerWeight::heavy, V(0, -10));
    AIPathFinder::PathFindContext ctx;
    // A leftover value from an earlier cluster. The search must clear it even when it finds no
    // blocker, or a later search could match it by chance.
    ctx.LastBlockersHash = 77;
    const MovingPos dest = MovingPos::Make(V(0, 10), MovingPos::Flags::Move);
    const MovingPos way = mFinder.FindWaypoint(unit, dest, nullptr, F(0.5), ctx);
    EXPECT_TRUE(way.Equals(dest));
    EXPECT_EQ(ctx.LastBlockersHash, 0);
    // The destination itself is remembered as the answer when the way is clear.
    EXPECT_TRUE(ctx.LastWaypoint.Equals(dest));
    EXPECT_FALSE(ctx.PenetrateMode);
    EXPECT_FALSE(ctx.CanSeeFarBlockers);
}

TEST_F(AIPathFinderTest, WayRoundTheCentralBuilding)
{
    mFinder.SetCenterBuilding(F(4), F(2));
    ActorComp* unit = Unit(SteerWeight::heavy, V(0, -10));
    AIPathFinder::PathFindContext ctx;
    const MovingPos dest = MovingPos::Make(V(0, 10), MovingPos::Flags::Move);
    const MovingPos way = mFinder.FindWaypoint(unit, dest, nullptr, F(0.5), ctx);
    ASSERT_EQ(way.Flag, MovingPos::Flags::Move);
    // The near corner of the building grown by 0.5, on the side away from the building's centre (a tie
    // straight ahead takes the gap's left edge, the building's right corner).
    ExpectNear(way.Pos(), 2.5, -1.5);
    // The building stands at the origin, so both cell numbers are 0 and the hash is just its
    // serial.
    EXPECT_EQ(ctx.LastBlockersHash, mFinder.CenterBound()->GetHashCode());
    EXPECT_TRUE(ctx.LastWaypoint.Equals(way));
    EXPECT_FALSE(ctx.LastCornersVertAxis);
    EXPECT_FALSE(ctx.CanSeeFarBlockers);  // the building alone does not open the far view
    EXPECT_FALSE(ctx.PenetrateMode);

    // A blocker within 1 of the destination does not divert.
    AIPathFinder::PathFindContext near;
    // The way is 9.75 long and the building's front is 9 ahead. That is past 9.75 - 1 = 8.75, so
    // the building is ignored.
    const MovingPos shortDest = MovingPos::Make(V(0, -0.25), MovingPos::Flags::Move);
    EXPECT_TRUE(mFinder.FindWaypoint(unit, shortDest, nullptr, F(0.5), near).Equals(shortDest));
    // Half a unit further the limit is 9.25, and the contact at 9 counts.
    const MovingPos longerDest = MovingPos::Make(V(0, 0.25), MovingPos::Flags::Move);
    EXPECT_FALSE(mFinder.FindWaypoint(unit, longerDest, nullptr, F(0.5), near).Equals(longerDest));
    // An obstacle known to contain the destination is never a blocker.
    EXPECT_TRUE(mFinder.FindWaypoint(unit, dest, mFinder.CenterBound(), F(0.5), near).Equals(dest));
}

TEST_F(AIPathFinderTest, RememberedWaypointIsKeptUnlessTheAxisFlipped)
{
    mFinder.SetCenterBuilding(F(4), F(2));
    ActorComp* unit = Unit(SteerWeight::heavy, V(0, -10));
    AIPathFinder::PathFindContext ctx;
    const MovingPos dest = MovingPos::Make(V(0, 10), MovingPos::Flags::Move);
    const MovingPos fresh = mFinder.FindWaypoint(unit, dest, nullptr, F(0.5), ctx);

    // The same cluster in the same cells: the remembered answer wins over the new one.
    const MovingPos remembered = MovingPos::Make(V(-2.5, -1.5), MovingPos::Flags::Move);
    // The mirrored corner on the other side of the building, so a kept answer can be told from a
    // fresh one. The hash and the axis flag in the context are still those of the first search.
    ctx.LastWaypoint = remembered;
    EXPECT_TRUE(mFinder.FindWaypoint(unit, dest, nullptr, F(0.5), ctx).Equals(remembered));
    EXPECT_TRUE(ctx.LastWaypoint.Equals(remembered));

    // The gap's edge orientation flipped since: the new way-point is taken and remembered.
    ctx.LastCornersVertAxis = true;
    // The cluster hash still matches, but this search finds the flag false where the context says
    // true, and that alone discards the remembered point.
    EXPECT_TRUE(mFinder.FindWaypoint(unit, dest, nullptr, F(0.5), ctx).Equals(fresh));
    EXPECT_TRUE(ctx.LastWaypoint.Equals(fresh));
    EXPECT_FALSE(ctx.LastCornersVertAxis);

    // A remembered answer without a position is not reused.
    ctx.LastWaypoint = MovingPos::Make(MovingPos::Flags::Stop);
    // Hash and flag both match here, so only the missing position makes the search use its own
    // result.
    EXPECT_TRUE(mFinder.FindWaypoint(unit, dest, nullptr, F(0.5), ctx).Equals(fresh));

    // A new destination forgets the remembered result, not the far view.
    ctx.CanSeeFarBlockers = true;
    // Set by hand so that the reset has something to clear. Penetrating belongs to the forgotten
    // result, the far view does not.
    ctx.PenetrateMode = true;
    ctx.ResetLastResult();
    EXPECT_EQ(ctx.LastBlockersHash, 0);
    EXPECT_TRUE(ctx.LastWaypoint.IsEmpty());
    EXPECT_FALSE(ctx.LastCornersVertAxis);
    EXPECT_FALSE(ctx.PenetrateMode);
    EXPECT_TRUE(ctx.CanSeeFarBlockers);
}

TEST_F(AIPathFinderTest, NoWayPastBothBordersEvenWhenPenetrating)
{
    mFinder.SetCenterBuilding(F(30), F(2));  // from X -15 to 15
    ActorComp* unit = Unit(SteerWeight::heavy, V(0, -10));
    AIPathFinder::PathFindContext ctx;
    const MovingPos dest = MovingPos::Make(V(0, 10), MovingPos::Flags::Move);
    // The box passes both borders, as 15 is above 12.001 on either side, so no corner is left
    // inside the map. The empty result means that there is no way, unlike a clear way, which
    // returns the destination.
    EXPECT_TRUE(mFinder.FindWaypoint(unit, dest, nullptr, F(0.5), ctx).IsEmpty());
    // The mode stays on after the failure, and the hash is stored as well, which is what lets the
    // next search recognise the cluster.
    EXPECT_TRUE(ctx.PenetrateMode);
    EXPECT_EQ(ctx.LastBlockersHash, mFinder.CenterBound()->GetHashCode());

    // A way-point the same cluster gave earlier is reused.
    const MovingPos earlier = MovingPos::Make(V(16, -2), MovingPos::Flags::Move);
    // X = 16 is outside the border, yet the point comes back as it is: a remembered way-point is
    // not tested against the border again.
    ctx.LastWaypoint = earlier;
    EXPECT_TRUE(mFinder.FindWaypoint(unit, dest, nullptr, F(0.5), ctx).Equals(earlier));
}

TEST_F(AIPathFinderTest, NearestBoundsAndSweptCollisionTest)
{
    ActorComp* unit = Unit(SteerWeight::light, V(0, -10));
    // There is no building yet and the unit was never added to the field, so nothing is found and
    // the distance keeps its large start value.
    AIPathFinder::NearestBounds none = mFinder.QueryNearestBounds(V(0, 3), F(3), 20, unit);
    EXPECT_EQ(none.Bounds, nullptr);
    EXPECT_EQ(none.Distance, fixfloat::MaxValue.Sqrt());

    mFinder.SetCenterBuilding(F(4), F(2));
    // A point inside the box has distance zero, not a negative depth.
    const AIPathFinder::NearestBounds inside = mFinder.QueryNearestBounds(V(0.5, 0.5), F(3), 20, unit);
    EXPECT_EQ(inside.Bounds, mFinder.CenterBound());
    EXPECT_EQ(inside.Distance, fixfloat::Zero);
    // The building's top edge is at Y = 1, so the distance from (0, 4) is 3. It is measured to the
    // edge, not to the centre.
    const AIPathFinder::NearestBounds above = mFinder.QueryNearestBounds(V(0, 4), F(3), 20, unit);
    EXPECT_EQ(above.Bounds, mFinder.CenterBound());
    EXPECT_NEAR(above.Distance.RawValue(), 3 * 65536, 64);

    fixfloat hitDist;
    fixangle hitNormal;
    EXPECT_EQ(mFinder.CollisionTest(V(0, -10), fixangle::zero, F(20), F(0.5), 50, hitDist, hitNormal),
              mFinder.CenterBound());
    EXPECT_NEAR(hitDist.RawValue(), 9 * 65536, 64);
    // The normal is half a turn from the direction of travel: it points from the building's front
    // back at the mover.
    EXPECT_EQ(hitNormal, fixangle::D90 * 2);
    // Too light to count, or too far: nothing, with the start values.
    EXPECT_EQ(mFinder.CollisionTest(V(0, -10), fixangle(0x100), F(20), F(0.5), 101, hitDist, hitNormal),
              nullptr);
    // The building weighs 100 and the call asked for 101. On a miss the outputs are still written:
    // the full length of 20 and the direction that was passed in.
    EXPECT_EQ(hitDist, F(20));
    EXPECT_EQ(hitNormal, fixangle(0x100));
    // The contact is 9 ahead and the sweep ends at 8.
    EXPECT_EQ(mFinder.CollisionTest(V(0, -10), fixangle::zero, F(8), F(0.5), 50, hitDist, hitNormal),
              nullptr);
}

}  // namespace
}  // namespace Torka
