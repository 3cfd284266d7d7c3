// The fast forms of the box tests against the plain rules they must equal to the bit: the frame matrix
// built from the table functions for every pair, and every corner carried into the other frame.
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/UnitBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::DVector4;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

// Raw values count 1/65536, so 65536 is 1.0 and 6553 is just under 0.1.
fixfloat Raw(int32_t raw)
{
    return fixfloat::FromValue(raw);
}

std::size_t Index(int32_t i)
{
    return static_cast<std::size_t>(i);
}

// ---- the plain rules ----

bool PlainTestSAT(const UnitBounds& self, const UnitBounds& other, fixfloat margin, fixfloat* resolveDist)
{
    // Cleared first, so the caller reads zero whenever the boxes turn out to be apart.
    if (resolveDist != nullptr)
        *resolveDist = fixfloat::Zero;
    const DVector4 m = UnitBounds::GetFrameMatrix(other.Pos(), other.Dir(), self.Pos(), self.Dir());
    // For the boxes' relative direction the row lists other's corners as lowest, leftmost, topmost
    // and rightmost in self's frame. Four transformed corners thus give its whole extent there.
    const auto& b = UnitBounds::BottomIndices[Index(UnitBounds::BottomRow(other.Dir(), self.Dir()))];
    const auto& v = other.LocalVertices();
    const fixfloat ex = self.SizeX() + margin;
    const fixfloat ey = self.SizeY() + margin;
    const fixfloat bottom = UnitBounds::Transform(m, v[Index(b[0])]).Y;
    const fixfloat top = UnitBounds::Transform(m, v[Index(b[2])]).Y;
    const fixfloat left = UnitBounds::Transform(m, v[Index(b[1])]).X;
    const fixfloat right = UnitBounds::Transform(m, v[Index(b[3])]).X;
    // Strict comparisons: boxes that just touch count as overlapping. Only self's two axes are
    // tried, so a full test needs a second call with the boxes swapped.
    if (bottom > ey || top < -ey || left > ex || right < -ex)
        return false;
    if (resolveDist != nullptr) {
        // The other box's centre in self's frame, which is the direction in which the boxes are
        // pushed apart.
        const DVector2 c = UnitBounds::Transform(m, DVector2::Zero);
        // Finds the fraction of the centre offset that clears this axis. With ey 2.5, bottom 2 and
        // c.Y 3 it is 0.5 / 3, about 0.17. An offset too small to divide by leaves MaxValue, so
        // the other axis decides.
        fixfloat ty = fixfloat::MaxValue;
        if (c.Y > fixfloat::Small)
            ty = (ey - bottom) / c.Y;
        else if (c.Y < -fixfloat::Small)
            ty = (-ey - top) / c.Y;
        fixfloat tx = fixfloat::MaxValue;
        if (c.X > fixfloat::Small)
            tx = (ex - left) / c.X;
        else if (c.X < -fixfloat::Small)
            tx = (-ex - right) / c.X;
        *resolveDist = LFixMath::Min(tx, ty);
    }
    return true;
}

bool PlainIsOverlapTo(const UnitBounds& a, const UnitBounds& b, fixfloat margin)
{
    // Bounding circles, widened by the margin, come first: when they are apart the answer is no,
    // whatever the axes would say.
    if ((a.Pos() - b.Pos()).LengthSq() > LFixMath::Square(a.BoundingRadius() + b.BoundingRadius() + margin))
        return false;
    // Both directions are needed, since turned boxes can overlap along one box's axes and still be
    // separated along the other's.
    return PlainTestSAT(a, b, margin, nullptr) && PlainTestSAT(b, a, margin, nullptr);
}

bool PlainResolvingOverlap(const UnitBounds& a, const UnitBounds& b, fixfloat margin, DVector2& resolveVec)
{
    resolveVec = DVector2::Zero;
    const DVector2 d = a.Pos() - b.Pos();
    const fixfloat distSq = d.LengthSq();
    // Unlike PlainIsOverlapTo, the circles here leave out the margin. Equal centres give no
    // direction to push in, so they return false with a zero vector.
    if (distSq > LFixMath::Square(a.BoundingRadius() + b.BoundingRadius()) || distSq.IsZero())
        return false;
    fixfloat da;
    fixfloat db;
    if (!PlainTestSAT(a, b, margin, &da) || !PlainTestSAT(b, a, margin, &db))
        return false;
    // d points from b to a, and both factors are fractions of it. The smaller one clears the boxes
    // with the shorter move along that line: with d (0, 3) and 0.17, a moves up by about 0.5.
    resolveVec = d * LFixMath::Min(da, db);
    return true;
}

bool PlainRaySweptTest(const UnitBounds& box, const DVector2& pos, fixangle dir, fixfloat halfWidth,
                       fixfloat& dist, fixangle& normalDir)
{
    // Moves the box into the ray's frame, where the ray starts at the origin and runs along +Y,
    // and halfWidth bounds X on both sides.
    const DVector4 m = UnitBounds::GetFrameMatrix(box.Pos(), box.Dir(), pos, dir);
    const auto& b = UnitBounds::BottomIndices[Index(UnitBounds::BottomRow(box.Dir(), dir))];
    const auto& v = box.LocalVertices();
    dist = fixfloat::MaxValue;
    normalDir = fixangle::zero;
    const DVector2 va = UnitBounds::Transform(m, v[Index(b[1])]);
    // The box's leftmost corner lies right of the swept strip: a miss, with dist at MaxValue and a
    // zero normal.
    if (va.X > halfWidth)
        return false;
    const DVector2 vb = UnitBounds::Transform(m, v[Index(b[3])]);
    if (vb.X < -halfWidth)
        return false;
    const DVector2 p = UnitBounds::Transform(m, v[Index(b[0])]);
    fixfloat nearDist = p.Y;
    fixfloat farDist = p.Y;
    int32_t hit = 0;
    // The lowest corner tells which edge faces the ray. At or right of the middle it is the edge
    // from the leftmost to the lowest corner, otherwise the one from the lowest to the rightmost.
    if (p.X >= fixfloat::Zero) {
        const DVector2 e = p - va;
        if (e.X.IsNonZero()) {
            const fixfloat k = e.Y / e.X;
            // Cuts the edge to the strip and reads its height at both ends. With va (-2, 4), p (1,
            // 1) and halfWidth 0.5 the slope is -1, so farDist is 2.5 at x -0.5 and nearDist 1.5
            // at x 0.5. An edge without width in X has no slope and keeps p.Y for both.
            farDist = k * (va.X.Max(-halfWidth) - va.X) + va.Y;
            nearDist = k * (p.X.Min(halfWidth) - va.X) + va.Y;
        }
        hit = b[0];
    } else {
        const DVector2 e = p - vb;
        if (e.X.IsNonZero()) {
            const fixfloat k = e.Y / e.X;
            nearDist = k * (p.X.Max(-halfWidth) - vb.X) + vb.Y;
            farDist = k * (vb.X.Min(halfWidth) - vb.X) + vb.Y;
        }
        hit = b[3];
    }
    // The corner's index counts quarter turns from the box's direction. The normal is set even if
    // the box then proves to lie behind the start.
    normalDir = box.Dir() + fixangle::D90 * hit;
    if (nearDist > fixfloat::Zero) {
        dist = nearDist;
        return true;
    }
    // The near end is at or behind the start but the far end is ahead, so the ray already touches
    // the box: distance zero.
    if (farDist > fixfloat::Zero) {
        dist = fixfloat::Zero;
        return true;
    }
    // A miss behind the start still reports its distance, zero or negative, and the fast form has
    // to give the same number.
    dist = farDist;
    return false;
}

// ---- the sweep ----

class Sweep
{
public:
    // Sizes from a point to beyond the field, around the edges of the unit sizes.
    fixfloat Size()
    {
        static constexpr std::array<int32_t, 9> raws{0, 1, 6553, 19660, 39321, 65536, 91750, 393216, 2000000};
        // One size in four is drawn evenly from 0 to 3; the rest come from the list, which runs
        // from zero to about 30.5.
        if (Pick(4) == 0)
            return Raw(Between(0, 3 * 65536));
        return Raw(raws[Index(Pick(static_cast<int32_t>(raws.size())))]);
    }
    // Mostly on the field, sometimes far out, now and then where differences wrap.
    fixfloat Coord()
    {
        // Fourteen draws in sixteen stay within 25 of the origin. At up to 32000 the difference of
        // two coordinates can pass the 32-bit raw range, which ends just below 32768.
        switch (Pick(16)) {
        case 0:
            return Raw(Between(-1000 * 65536, 1000 * 65536));
        case 1:
            return Raw(Between(-32000 * 65536, 32000 * 65536));
        default:
            return Raw(Between(-25 * 65536, 25 * 65536));
        }
    }
    DVector2 Pos() { return DVector2(Coord(), Coord()); }
    // Every 16-bit angle can come, the quarter turns and their neighbours often.
    fixangle Dir()
    {
        // 0x4000 is a quarter turn and 0x2000 an eighth. Its neighbours by one raw unit test the
        // switch from one corner row to the next.
        static constexpr std::array<int32_t, 9> raws{0,      1,      -1,    0x4000, -0x4000,
                                                     0x3FFF, -32768, 32767, 0x2000};
        if (Pick(3) == 0)
            return fixangle::FromValue(raws[Index(Pick(static_cast<int32_t>(raws.size())))]);
        return fixangle::FromValue(Between(-32768, 32767));
    }
    // A box near `near` (the same centre now and then), turned anyhow, sometimes with grown corners.
    std::unique_ptr<UnitBounds> Box(const DVector2& near, int32_t id)
    {
        auto box = std::make_unique<UnitBounds>(Size() * 2, Size() * 2, id);
        if (Pick(8) == 0)
            box->ExpandVertices(Size());
        DVector2 pos = near;
        // One box in ten keeps the given centre, which lets two boxes share it and reach the
        // zero-distance case; the others shift by up to 6 on each axis.
        if (Pick(10) != 0)
            pos = near + DVector2(Raw(Between(-6 * 65536, 6 * 65536)), Raw(Between(-6 * 65536, 6 * 65536)));
        if (Pick(12) == 0)
            pos = Pos();
        if (Pick(20) != 0)  // now and then never placed: direction 0, zero matrix
            box->Update(pos, Dir());
        return box;
    }
    // Gives 0 to n - 1, so n must be at least 1; Between includes both of its ends.
    int32_t Pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(mRandom); }
    int32_t Between(int32_t lo, int32_t hi)
    {
        return std::uniform_int_distribution<int32_t>(lo, hi)(mRandom);
    }

private:
    // A fixed seed: every Sweep starts the same sequence, so the n printed by a failing check
    // leads back to the same case on a rerun.
    std::mt19937 mRandom{20240611u};
};

// The frame matrices take Cos(-d) as Cos(d) and Sin(-d) as -Sin(d), and the swept ray's side rejection
// rests on table values of magnitude at most 65535: all three hold for every 16-bit angle.
TEST(UnitBoundsSweepTest, TableCosineIsEvenAndSineOddForEveryAngle)
{
    int32_t failures = 0;
    int32_t first = 0;
    // The counter is wider than the angle so that it can step past 32767 and end the loop.
    for (int32_t raw = -32768; raw <= 32767; ++raw) {
        const fixangle a = fixangle::FromValue(raw);
        const bool even = LFixMath::Cos(-a) == LFixMath::Cos(a);
        const bool odd = LFixMath::Sin(-a) == -LFixMath::Sin(a);
        const bool small = std::abs(LFixMath::Sin(a).RawValue()) <= 65535;
        // The count rises only for a failing angle, and only the first of them is kept for the
        // message.
        if (!(even && odd && small) && failures++ == 0)
            first = raw;
    }
    EXPECT_EQ(failures, 0) << "first at raw angle " << first;
}

TEST(UnitBoundsSweepTest, OverlapTestsEqualThePlainRules)
{
    static constexpr std::array<int32_t, 5> margins{0, 6553, 13106, 65536, 131072};
    Sweep sweep;
    int32_t overlaps = 0;
    for (int32_t n = 0; n < 40000; ++n) {
        const DVector2 at = sweep.Pos();
        // Both boxes are placed around the same point, otherwise few pairs would come close enough
        // to overlap.
        const auto a = sweep.Box(at, 1);
        const auto b = sweep.Box(at, 2);
        const fixfloat margin = Raw(margins[Index(sweep.Pick(static_cast<int32_t>(margins.size())))]);

        const bool plain = PlainIsOverlapTo(*a, *b, margin);
        overlaps += plain ? 1 : 0;
        ASSERT_EQ(a->IsOverlapTo(*b, margin), plain) << n;
        // TestSATBoth is held to the two axis tests alone, without the circle check that
        // IsOverlapTo makes first.
        ASSERT_EQ(a->TestSATBoth(*b, margin),
                  PlainTestSAT(*a, *b, margin, nullptr) && PlainTestSAT(*b, *a, margin, nullptr))
            << n;
        ASSERT_EQ(a->TestSAT(*b, margin), PlainTestSAT(*a, *b, margin, nullptr)) << n;

        fixfloat dist;
        fixfloat plainDist;
        const bool half = a->TestSAT(*b, margin, dist);
        ASSERT_EQ(half, PlainTestSAT(*a, *b, margin, &plainDist)) << n;
        // Compared after misses too: the distance a failed test leaves behind belongs to the rule.
        ASSERT_EQ(dist, plainDist) << n;

        DVector2 resolve;
        DVector2 plainResolve;
        ASSERT_EQ(a->IsOverlapTo(*b, margin, resolve), PlainResolvingOverlap(*a, *b, margin, plainResolve))
            << n;
        ASSERT_EQ(resolve, plainResolve) << n;
    }
    EXPECT_GT(overlaps, 4000);  // the sweep reaches both outcomes
    EXPECT_LT(overlaps, 36000);
}

TEST(UnitBoundsSweepTest, SweptRayEqualsThePlainRule)
{
    // Zero, negative and extreme half widths are included, since the two forms must also agree
    // where negating or comparing them is at its limits.
    static constexpr std::array<int32_t, 8> halfWidths{0,      6553,   32768,     65536,
                                                       200000, -65536, INT32_MIN, INT32_MAX};
    Sweep sweep;
    int32_t hits = 0;
    for (int32_t n = 0; n < 60000; ++n) {
        const DVector2 start = sweep.Pos();
        // Raw(16384) is 0.25, so the box is usually aimed within 6.25 of the start on each axis,
        // before Box shifts it further.
        const auto box = sweep.Box(start + DVector2(sweep.Coord(), sweep.Coord()) * Raw(16384), 1);
        const fixangle dir = sweep.Dir();
        const fixfloat halfWidth =
            sweep.Pick(10) == 0 ? Raw(sweep.Between(-2000000000, 2000000000))
                                : Raw(halfWidths[Index(sweep.Pick(static_cast<int32_t>(halfWidths.size())))]);

        fixfloat dist;
        fixangle normal;
        fixfloat plainDist;
        fixangle plainNormal;
        const bool plain = PlainRaySweptTest(*box, start, dir, halfWidth, plainDist, plainNormal);
        hits += plain ? 1 : 0;
        ASSERT_EQ(box->RaySweptTest(start, dir, halfWidth, dist, normal), plain) << n;
        ASSERT_EQ(dist, plainDist) << n;
        ASSERT_EQ(normal, plainNormal) << n;
        // The prepared ray gives the same.
        ASSERT_EQ(box->RaySweptTest(UnitBounds::RayFrame(start, dir), halfWidth, dist, normal), plain) << n;
        ASSERT_EQ(dist, plainDist) << n;
        ASSERT_EQ(normal, plainNormal) << n;
    }
    // At least one ray in twenty has to hit, or the comparison would rest almost wholly on misses.
    EXPECT_GT(hits, 3000);
}

}  // namespace
}  // namespace Torka
