// The fast forms of the way-point search against the plain rules they must equal to the bit: the far-pair
// rejection of the cluster growth, the cluster growth itself, and the whole search with its
// narrow retry (which reuses the first search's gathered boxes and views).
#include "FieldTestFixture.h"

#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/Component/ActorParty.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;
using BoundViewAngle = AIPathFinder::BoundViewAngle;
using Span = BoundViewAngle::Span;

fixfloat Raw(int32_t raw)
{
    return fixfloat::FromValue(raw);
}

std::size_t Index(int32_t i)
{
    return static_cast<std::size_t>(i);
}

class Random
{
public:
    int32_t Pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(mRandom); }
    int32_t Between(int32_t lo, int32_t hi)
    {
        return std::uniform_int_distribution<int32_t>(lo, hi)(mRandom);
    }
    fixfloat Units(double lo, double hi)
    {
        return Raw(Between(static_cast<int32_t>(lo * 65536), static_cast<int32_t>(hi * 65536)));
    }

private:
    std::mt19937 mRandom{7071u};
};

// ---- far pairs ----

TEST(AIPathFinderSweepTest, FarPairRejectionOnlyRejectsWhatThePreCheckRejects)
{
    constexpr int32_t limit = 1 << 22;
    const std::array<int32_t, 8> reaches{0, 1, 32767, 65536, 100000, 3 << 20, limit - 65536, limit};
    std::vector<int32_t> offsets{0, 1, 65535, 65536, 65537, limit};
    for (int32_t r : reaches)
        for (int32_t k : {-2, -1, 0, 1, 2})
            offsets.push_back(r + 65536 + k);
    int32_t rejected = 0;
    const auto check = [&](int32_t dx, int32_t dy, int32_t reach, int32_t reachBound) {
        if (std::abs(static_cast<int64_t>(dx)) > limit || std::abs(static_cast<int64_t>(dy)) > limit)
            return;
        if (!AIPathFinder::CentresSurelyApart(Raw(dx), Raw(dy), Raw(reachBound)))
            return;
        ++rejected;
        ASSERT_GT(DVector2(Raw(dx), Raw(dy)).LengthSq(), LFixMath::Square(Raw(reach)))
            << dx << " " << dy << " " << reach << " " << reachBound;
    };
    for (int32_t reachBound : reaches) {
        for (int32_t reach : reaches) {
            if (reach > reachBound)
                continue;
            for (int32_t ox : offsets)
                for (int32_t oy : offsets)
                    for (int32_t sx : {1, -1})
                        for (int32_t sy : {1, -1})
                            check(ox * sx, oy * sy, reach, reachBound);
        }
    }
    Random random;
    for (int32_t n = 0; n < 200000; ++n) {
        const int32_t reachBound = random.Between(0, limit);
        check(random.Between(-limit, limit), random.Between(-limit, limit), random.Between(0, reachBound),
              reachBound);
    }
    EXPECT_GT(rejected, 1000);
    // Just inside one more unit than the bound: kept for the exact test.
    EXPECT_FALSE(AIPathFinder::CentresSurelyApart(Raw(65535 + 100), Raw(-65535 - 100), Raw(100)));
    EXPECT_TRUE(AIPathFinder::CentresSurelyApart(Raw(65536 + 100), Raw(0), Raw(100)));
}

// ---- the cluster growth ----

// The plain growth: every member against every later position, IsOverlapTo with the margin.
int32_t PlainSortAdjacent(std::vector<UnitBounds*>& list, int32_t& relevant, int32_t sourceIndex,
                          fixfloat adjacentDist)
{
    const int32_t start = relevant;
    std::swap(list[Index(sourceIndex)], list[Index(start)]);
    int32_t end = start + 1;
    const auto count = static_cast<int32_t>(list.size());
    for (int32_t member = start; member < end; ++member) {
        for (int32_t j = end; j < count; ++j) {
            if (list[Index(member)]->IsOverlapTo(*list[Index(j)], adjacentDist)) {
                std::swap(list[Index(j)], list[Index(end)]);
                ++end;
            }
        }
    }
    relevant = end;
    return start;
}

class PathFinderSweepTest : public Test::FieldTest
{
protected:
    AIPathFinder& Finder() { return bm.PathFinder(); }

    UnitBounds* Box(fixfloat width, fixfloat height, DVector2 pos, fixangle dir)
    {
        mBoxes.push_back(std::make_unique<UnitBounds>(width, height, Finder().NextBoundsSerial()));
        mBoxes.back()->Update(pos, dir);
        return mBoxes.back().get();
    }

    std::vector<std::unique_ptr<UnitBounds>> mBoxes;
};

TEST_F(PathFinderSweepTest, ClusterGrowthEqualsThePlainRule)
{
    static constexpr std::array<int32_t, 5> margins{0, 13106, 65536, 131072, 600000};
    Random random;
    int32_t grown = 0;
    for (int32_t round = 0; round < 400; ++round) {
        // A crowd around a point, now and then with boxes far off the field (beyond the rejection's domain)
        // or more than 64 of them.
        const int32_t count = random.Pick(8) == 0 ? random.Between(60, 90) : random.Between(1, 50);
        const double spread = random.Pick(3) == 0 ? 4.0 : 12.0;
        std::vector<UnitBounds*> list;
        for (int32_t k = 0; k < count; ++k) {
            DVector2 pos(random.Units(-spread, spread), random.Units(-spread, spread));
            if (random.Pick(40) == 0)
                pos = DVector2(random.Units(-300, 300), random.Units(-300, 300));
            list.push_back(Box(random.Units(0.2, 4), random.Units(0.2, 6), pos,
                               fixangle::FromValue(random.Between(-32768, 32767))));
        }
        const fixfloat margin = Raw(margins[Index(random.Pick(static_cast<int32_t>(margins.size())))]);

        Finder().PrepareBounds(DVector2::Zero, fixfloat::Zero, 1000);
        Finder().ActiveBounds() = list;
        std::vector<UnitBounds*> plain = list;
        int32_t plainRelevant = 0;
        // A first cluster, then a second one from a position after it, as the corner re-check does.
        const int32_t first = random.Pick(count);
        ASSERT_EQ(Finder().SortAdjacentBounds(first, margin),
                  PlainSortAdjacent(plain, plainRelevant, first, margin));
        ASSERT_EQ(Finder().ActiveBounds(), plain) << round;
        ASSERT_EQ(Finder().RelevantBounds(), plainRelevant) << round;
        grown += plainRelevant - 1;
        if (plainRelevant < count) {
            const int32_t second = random.Between(plainRelevant, count - 1);
            ASSERT_EQ(Finder().SortAdjacentBounds(second, margin),
                      PlainSortAdjacent(plain, plainRelevant, second, margin));
            ASSERT_EQ(Finder().ActiveBounds(), plain) << round;
            ASSERT_EQ(Finder().RelevantBounds(), plainRelevant) << round;
        }
        mBoxes.clear();
    }
    EXPECT_GT(grown, 1000);  // clusters of many members occur
}

// ---- the whole search ----

// FindWaypoint by the plain rule: both searches from scratch through FindWaypointInternal.
MovingPos PlainFindWaypoint(AIPathFinder& finder, ActorComp* source, const MovingPos& dest,
                            fixfloat moveRadius, AIPathFinder::PathFindContext& ctx)
{
    ctx.PenetrateMode = false;
    MovingPos pos = finder.FindWaypointInternal(source, dest, nullptr, moveRadius, ctx);
    if (pos.IsEmpty()) {
        ctx.PenetrateMode = true;
        pos = finder.FindWaypointInternal(source, dest, nullptr, AIPathFinder::PenetrateMoveRadius, ctx);
    }
    const int32_t h = finder.HashRelevantBounds();
    if (h != 0) {
        if (h == ctx.LastBlockersHash && ctx.LastWaypoint.HavePos()) {
            pos = ctx.LastWaypoint;
        } else {
            ctx.LastBlockersHash = h;
            ctx.LastWaypoint = pos;
        }
        if (!(finder.CenterBound() && h == finder.CenterBound()->GetHashCode()))
            ctx.CanSeeFarBlockers = true;
    } else {
        ctx.LastBlockersHash = 0;
        ctx.LastWaypoint = pos;
    }
    return pos;
}

void ExpectSameContext(const AIPathFinder::PathFindContext& a, const AIPathFinder::PathFindContext& b)
{
    EXPECT_EQ(a.LastBlockersHash, b.LastBlockersHash);
    EXPECT_TRUE(a.LastWaypoint.Equals(b.LastWaypoint));
    EXPECT_EQ(a.LastCornersVertAxis, b.LastCornersVertAxis);
    EXPECT_EQ(a.CanSeeFarBlockers, b.CanSeeFarBlockers);
    EXPECT_EQ(a.PenetrateMode, b.PenetrateMode);
}

// One random field: heavy obstacles, often a wall across the field that closes both sides, and light units
// searching their way through it, each search made both ways.
struct SearchField : PathFinderSweepTest
{
    void TestBody() override {}

    void Run(int32_t seed, int32_t& retries, int32_t& corners)
    {
        Random random;
        for (int32_t skip = 0; skip < seed * 97; ++skip)
            random.Pick(2);
        if (random.Pick(2) == 0)
            Finder().SetCenterBuilding(random.Units(2, 30), random.Units(1, 3));
        const bool wall = random.Pick(3) != 0;
        for (int32_t k = 0; k < 30; ++k) {
            const DVector2 pos = wall && k < 14 ? DVector2(random.Units(-14, 14), random.Units(2, 4))
                                                : DVector2(random.Units(-12, 12), random.Units(-20, 20));
            ActorComp* obstacle = Make("Tank", 1, pos);
            Steer(obstacle, random.Units(0.6, 4), random.Units(0.6, 4), SteerWeight::heavy);
            obstacle->mBounds->Update(pos, fixangle::FromValue(random.Between(-32768, 32767)));
            obstacle->mMoveSteer->mSteerType = SteerType2::fixed;
            Field().AddActor(obstacle);
        }
        std::vector<ActorComp*> units;
        for (int32_t k = 0; k < 4; ++k) {
            ActorComp* unit = Make("Jeep", 0, DVector2(random.Units(-10, 10), random.Units(-20, -6)));
            // Inner radii 0.3 to 0.8: the retry may or may not share the first search's corner extent.
            Steer(unit, random.Units(0.6, 1.6), random.Units(1.6, 3), SteerWeight::light);
            unit->mMoveSteer->mSteerType = SteerType2::fixed;
            Field().AddActor(unit);
            units.push_back(unit);
        }
        Field().Tick();

        for (ActorComp* unit : units) {
            AIPathFinder::PathFindContext ctx;
            ctx.CanSeeFarBlockers = random.Pick(2) == 0;
            AIPathFinder::PathFindContext plainCtx = ctx;
            for (int32_t k = 0; k < 3; ++k) {
                const MovingPos dest = MovingPos::Make(DVector2(random.Units(-11, 11), random.Units(6, 20)),
                                                       MovingPos::Flags::Move);
                const fixfloat radius = unit->mBounds->InnerRadius();
                const MovingPos plain = PlainFindWaypoint(Finder(), unit, dest, radius, plainCtx);
                const std::vector<UnitBounds*> plainList = Finder().ActiveBounds();
                const int32_t plainRelevant = Finder().RelevantBounds();
                const MovingPos way = Finder().FindWaypoint(unit, dest, nullptr, radius, ctx);
                ASSERT_TRUE(way.Equals(plain))
                    << seed << ": " << way.Pos().ToString() << " " << plain.Pos().ToString();
                ExpectSameContext(ctx, plainCtx);
                EXPECT_EQ(Finder().ActiveBounds(), plainList) << seed;
                EXPECT_EQ(Finder().RelevantBounds(), plainRelevant) << seed;
                retries += ctx.PenetrateMode ? 1 : 0;
                corners += way.HavePos() && !way.Equals(dest) ? 1 : 0;
            }
        }
    }
};

TEST(AIPathFinderSweepTest, SearchWithItsNarrowRetryEqualsThePlainRule)
{
    int32_t retries = 0;
    int32_t corners = 0;
    for (int32_t seed = 0; seed < 60; ++seed) {
        SearchField field;
        field.Run(seed, retries, corners);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(retries, 20);  // the narrow retry ran often enough to matter
    EXPECT_GT(corners, 50);
}

}  // namespace
}  // namespace Torka
