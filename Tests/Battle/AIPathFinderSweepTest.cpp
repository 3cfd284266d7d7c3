// The fast forms of the way-point search against the plain rules they must equal to the bit: the far-pair
// rejection of the cluster growth and the cluster growth itself.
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

// Takes the number's stored integer, in which 65536 is 1.0, so Raw(32768) is one half.
fixfloat Raw(int32_t raw)
{
    return fixfloat::FromValue(raw);
}

std::size_t Index(int32_t i)
{
    return static_cast<std::size_t>(i);
}

// The seed is fixed, so a given build draws the same numbers on every run and a failing round can
// be repeated.
class Random
{
public:
    // Gives 0 to n - 1. n must be at least 1, as the distribution needs its lower bound not above
    // its upper one.
    int32_t Pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(mRandom); }
    int32_t Between(int32_t lo, int32_t hi)
    {
        return std::uniform_int_distribution<int32_t>(lo, hi)(mRandom);
    }
    fixfloat Units(double lo, double hi)
    {
        // The casts drop the fraction of the scaled bound: 0.2 becomes 13107 of 65536.
        return Raw(Between(static_cast<int32_t>(lo * 65536), static_cast<int32_t>(hi * 65536)));
    }

private:
    std::mt19937 mRandom{7071u};
};

// ---- far pairs ----

TEST(AIPathFinderSweepTest, FarPairRejectionOnlyRejectsWhatThePreCheckRejects)
{
    // 1 << 22 raw is 64 units, the largest offset and reach put to the rejection here.
    constexpr int32_t limit = 1 << 22;
    const std::array<int32_t, 8> reaches{0, 1, 32767, 65536, 100000, 3 << 20, limit - 65536, limit};
    std::vector<int32_t> offsets{0, 1, 65535, 65536, 65537, limit};
    // Five raw values around reach plus one unit, where the rejection changes its answer.
    for (int32_t r : reaches)
        for (int32_t k : {-2, -1, 0, 1, 2})
            offsets.push_back(r + 65536 + k);
    int32_t rejected = 0;
    // The implication runs one way: a pair reported apart must have a squared distance above the
    // squared reach. A pair that is kept proves nothing and goes uncounted.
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
            // The bound stands for the largest reach a pair can have, so a reach above it would
            // break the precondition.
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
    // Without this count the test would also pass for a rejection that never rejects.
    EXPECT_GT(rejected, 1000);
    // Just inside one more unit than the bound: kept for the exact test.
    EXPECT_FALSE(AIPathFinder::CentresSurelyApart(Raw(65535 + 100), Raw(-65535 - 100), Raw(100)));
    // One axis at exactly the bound plus one unit is enough. The pair above lies further apart,
    // about 1.41 units along the diagonal, yet is kept, because neither axis gets there by itself.
    EXPECT_TRUE(AIPathFinder::CentresSurelyApart(Raw(65536 + 100), Raw(0), Raw(100)));
}

// ---- the cluster growth ----

// The plain growth: every member against every later position, IsOverlapTo with the margin.
int32_t PlainSortAdjacent(std::vector<UnitBounds*>& list, int32_t& relevant, int32_t sourceIndex,
                          fixfloat adjacentDist)
{
    // Positions before this one belong to clusters found earlier and stay untouched.
    const int32_t start = relevant;
    std::swap(list[Index(sourceIndex)], list[Index(start)]);
    int32_t end = start + 1;
    const auto count = static_cast<int32_t>(list.size());
    // end moves while the loop runs, so boxes that join are tested as members in their turn. With
    // [a, x, b] and a touching b, the swap gives [a, b, x] and b is the next member.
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

    // Owns the boxes. The lists hold raw pointers, which stay valid when this vector grows because
    // each box has its own allocation.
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

        // The finder must begin each round with no relevant boxes, as plainRelevant does. The
        // gathered list itself is then replaced.
        Finder().PrepareBounds(DVector2::Zero, fixfloat::Zero, 1000);
        Finder().ActiveBounds() = list;
        std::vector<UnitBounds*> plain = list;
        int32_t plainRelevant = 0;
        // A first cluster, then a second one from a position after it, as the corner re-check does.
        const int32_t first = random.Pick(count);
        ASSERT_EQ(Finder().SortAdjacentBounds(first, margin),
                  PlainSortAdjacent(plain, plainRelevant, first, margin));
        // The whole order is compared, not just the members, so the swaps must happen in the same
        // sequence too.
        ASSERT_EQ(Finder().ActiveBounds(), plain) << round;
        ASSERT_EQ(Finder().RelevantBounds(), plainRelevant) << round;
        grown += plainRelevant - 1;
        // When the first cluster has taken every box there is no later position, and Between would
        // get a lower bound above its upper one.
        if (plainRelevant < count) {
            const int32_t second = random.Between(plainRelevant, count - 1);
            ASSERT_EQ(Finder().SortAdjacentBounds(second, margin),
                      PlainSortAdjacent(plain, plainRelevant, second, margin));
            ASSERT_EQ(Finder().ActiveBounds(), plain) << round;
            ASSERT_EQ(Finder().RelevantBounds(), plainRelevant) << round;
        }
        // The boxes go only after the round's last comparison, since both lists point to them.
        mBoxes.clear();
    }
    EXPECT_GT(grown, 1000);  // clusters of many members occur
}

}  // namespace
}  // namespace Torka
