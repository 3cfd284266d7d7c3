/*
 * Pins the float arithmetic of LVector2, LVector3 and LVector4, including results that depend on
 * the order of rounding. Where the last bit or the sign of a zero matters, values are compared as
 * bit patterns; elsewhere plain equality or a small tolerance is enough. Conversions to integers,
 * fixed-point angles and text are covered too. One test changes the current culture, which is
 * shared state, and has to put it back.
 */
#include "Externals/OstrelLib/LVector.h"

#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using OstrelLib::LMath;
using OstrelLib::LVector2;
using OstrelLib::LVector3;
using OstrelLib::LVector4;

uint32_t Bits(float f)
{
    // Equality on floats treats 0.0 and -0.0 as the same, but their bit patterns differ.
    return std::bit_cast<uint32_t>(f);
}

// Stands in for the integer pair the rounding operations produce.
struct Pair
{
    int32_t X, Y;
    Pair(int32_t x, int32_t y) : X(x), Y(y) {}
    bool operator==(const Pair&) const = default;
};

TEST(LVector, LengthsAndNormals)
{
    LVector2 v(3, 4);
    EXPECT_EQ(v.Length(), 5.0f);
    EXPECT_EQ(v.LengthSq(), 25.0f);
    // Normalize changes v in place and returns the length it had before, here 5.
    EXPECT_EQ(v.Normalize(), 5.0f);
    // The components are multiplied by a rounded 1/5 instead of being divided by 5, which can
    // differ in the last bit. The expected values therefore repeat the same two steps.
    const float r = 1.0f / 5.0f;
    EXPECT_EQ(Bits(v.X), Bits(3.0f * r));
    EXPECT_EQ(Bits(v.Y), Bits(4.0f * r));
    EXPECT_NEAR(v.X, 0.6f, 1e-7f);
    EXPECT_NEAR(v.Y, 0.8f, 1e-7f);

    const LVector2 d2(7, 7);
    const LVector4 d4(1, 2, 3, 4);
    // A length of 0.000001 is below the tolerance, so SafeNormal returns the fallback, or Zero if
    // none is given.
    EXPECT_EQ(LVector2(0, 0.000001f).SafeNormal(d2), d2);
    EXPECT_EQ(LVector3(0, 0.000001f, 0).SafeNormal(), LVector3::Zero);
    EXPECT_EQ(LVector4(0, 0.000001f, 0, 0).SafeNormal(d4), d4);
    EXPECT_EQ(LVector3(0, 0, 2).SafeNormal(), LVector3(0, 0, 1));

    // Normal and Normalize have no such guard: 1/0 is infinity and 0 times infinity is NaN.
    // Normalize still reports the length 0.
    const LVector2 zero = LVector2::Zero.Normal();
    EXPECT_FALSE(std::isfinite(zero.X));
    LVector3 z3;
    EXPECT_EQ(z3.Normalize(), 0.0f);
    EXPECT_TRUE(std::isnan(z3.X));
}

TEST(LVector, DivisionRoundsTheReciprocalFirst)
{
    const LVector2 q = LVector2(1, 2) / 3.0f;
    const float r = 1.0f / 3.0f;
    EXPECT_EQ(Bits(q.X), Bits(1.0f * r));
    EXPECT_EQ(Bits(q.Y), Bits(2.0f * r));
    const LVector4 w = LVector4(2, 4, 6, 2).DivideByW();
    EXPECT_EQ(w, LVector4(1, 2, 3, 1));
    // DivideByZ(8) scales by 8/4 = 2, so Z ends up as the given 8.
    EXPECT_EQ(LVector3(1, 2, 4).DivideByZ(8), LVector3(2, 4, 8));
    // Division by zero follows float rules and gives signed infinities instead of throwing.
    const LVector2 inf = LVector2(1, -1) / 0.0f;
    EXPECT_EQ(inf.X, std::numeric_limits<float>::infinity());
    EXPECT_EQ(inf.Y, -std::numeric_limits<float>::infinity());
}

TEST(LVector, Angles)
{
    // Angles are in degrees from +Y towards +X, so (0, 1) is 0 and (1, 0) is 90.
    EXPECT_EQ(LVector2(1, 0).Angle(), 90.0f);
    // The expected value is written as the same product, so the check does not rely on it rounding
    // to exactly 180.
    EXPECT_EQ(LVector2(0, -1).Angle(), LMath::PI * LMath::RAD_TO_DEG);
    EXPECT_EQ(LVector2(-1, 0).Angle(), -90.0f);
    EXPECT_EQ(LVector2(0, 1).Angle(), 0.0f);

    EXPECT_EQ(LVector2::AngleVector(0), LVector2(0, 1));
    const LVector2 turned = LVector2(0, 1).RotateByAngle(90);
    EXPECT_NEAR(turned.X, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.Y, 0.0f, 1e-6f);
    const LVector2 right = LVector2(0, 1).Right();
    EXPECT_EQ(right.X, 1.0f);
    // Right turns (x, y) into (y, -x), and negating 0 leaves -0.0, which a plain comparison would
    // not notice.
    EXPECT_EQ(Bits(right.Y), Bits(-0.0f));
}

TEST(LVector, FixAngleTruncatesToFixedPointDegrees)
{
    // A full circle is 65536 units, so 90 degrees is 90 / 360 * 65536 = 16384, or 0x4000.
    EXPECT_EQ(LVector2(1, 0).FixAngle().RawValue(), 0x4000);
    EXPECT_EQ(LVector2(-1, 0).FixAngle().RawValue(), -0x4000);
    EXPECT_EQ(LVector2(0, 1).FixAngle().RawValue(), 0);
    EXPECT_EQ(LVector2(0, -1).FixAngle().RawValue(), -0x8000);  // 180 degrees narrows to -0x8000
}

TEST(LVector, IntegerResults)
{
    // Floor and Ceil allow a small tolerance: 2.995 floors to 3 and 3.005 ceils to 3, while 1.2
    // still ceils to 2.
    EXPECT_EQ(LVector2(2.995f, -0.995f).Floor<Pair>(), Pair(3, -1));
    EXPECT_EQ(LVector2(3.005f, 1.2f).Ceil<Pair>(), Pair(3, 2));
    // Halves go to the even neighbour: 2.5 becomes 2 and -3.5 becomes -4.
    EXPECT_EQ(LVector2(2.5f, -3.5f).Round<Pair>(), Pair(2, -4));
}

TEST(LVector, IndexerChecksItsRange)
{
    LVector2 v(1, 2);
    EXPECT_EQ(v[1], 2.0f);
    // The indexer returns a reference, so writing v[0] changes X.
    v[0] = 5;
    EXPECT_EQ(v.X, 5.0f);
    EXPECT_THROW(v[2], OstrelLib::OutOfRangeError);
    EXPECT_THROW(v[-1], OstrelLib::OutOfRangeError);
    const LVector3 v3(1, 2, 3);
    EXPECT_EQ(v3[2], 3.0f);
    EXPECT_THROW(v3[3], OstrelLib::OutOfRangeError);
    LVector4 v4(1, 2, 3, 4);
    EXPECT_EQ(v4[3], 4.0f);
    EXPECT_THROW(v4[4], OstrelLib::OutOfRangeError);
}

TEST(LVector, Parse)
{
    // Parsing is lenient: empty, missing or unreadable parts become 0, surrounding spaces are
    // ignored and a fourth part is dropped.
    EXPECT_EQ(LVector3::Parse("1.5,,3"), LVector3(1.5f, 0, 3));
    EXPECT_EQ(LVector3::Parse("7"), LVector3(7, 0, 0));
    EXPECT_EQ(LVector3::Parse(""), LVector3(0, 0, 0));
    EXPECT_EQ(LVector3::Parse(" 1 , 2 , 3 , 4"), LVector3(1, 2, 3));
    EXPECT_EQ(LVector3::Parse("x,2"), LVector3(0, 2, 0));
}

TEST(LVector, EqualityHashAndText)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(LVector2(nan, 0), LVector2(nan, 0));
    EXPECT_TRUE(LVector2(1, 2).Equals(LVector2(1, 2)));
    // The types must match too, even though an LVector2 converts to LVector3(1, 2, 0).
    EXPECT_FALSE(LVector2(1, 2).Equals(LVector3(1, 2, 0)));
    // Vectors that compare equal must hash equally, so the hash cannot simply use the differing
    // bits of 0.0 and -0.0.
    EXPECT_EQ(LVector2(0.0f, 1).GetHashCode(), LVector2(-0.0f, 1).GetHashCode());
    EXPECT_EQ(LVector2(1, 2).GetHashCode(), static_cast<int32_t>(Bits(1.0f) ^ Bits(2.0f)));

    EXPECT_EQ(LVector2(1.004f, -2).ToString(), "(1.00, -2.00)");
    EXPECT_EQ(LVector3(1, 2.5f, 3.126f).ToString(), "(1.00, 2.50, 3.13)");
    EXPECT_EQ(LVector4(0, 0, 0, 1).ToString(), "(0.00, 0.00, 0.00, 1.00)");
    OstrelLib::LCulture::SetCurrent(OstrelLib::LCulture{"de-DE", ",", "."});
    EXPECT_EQ(LVector2(1.5f, 2).ToString(), "(1,50, 2,00)");
    // Without this reset, later ToString calls in the same process would print decimal commas.
    OstrelLib::LCulture::SetCurrent(OstrelLib::LCulture::Invariant());
}

TEST(LVector, ComponentsSwizzlesAndProducts)
{
    EXPECT_EQ(LVector4(1, 9, 3, 4).MaxComponent(), 9.0f);
    EXPECT_EQ(LVector3(4, -2, 3).MinComponent(), -2.0f);
    EXPECT_EQ(LVector2(4, -2).MaxComponent(), 4.0f);
    LVector2 m(1, 5);
    // TakeMin and TakeMax work per component and in place, so each expectation builds on the one
    // before.
    m.TakeMin(LVector2(2, 3));
    EXPECT_EQ(m, LVector2(1, 3));
    m.TakeMax(LVector2(4, 0));
    EXPECT_EQ(m, LVector2(4, 3));
    m.Add(1, -1);
    EXPECT_EQ(m, LVector2(5, 2));

    EXPECT_EQ(LVector2(1, 2).XY1(), LVector3(1, 2, 1));
    EXPECT_EQ(LVector2(1, 2).YYXX(), LVector4(2, 2, 1, 1));
    EXPECT_EQ(LVector3(1, 2, 3).ZXY(), LVector3(3, 1, 2));
    EXPECT_EQ(LVector4(1, 2, 3, 4).YZWX(), LVector4(2, 3, 4, 1));
    EXPECT_EQ(LVector4(LVector2(1, 2), LVector2(3, 4)).ZW(), LVector2(3, 4));
    // Widening is implicit and fills Z with 0, while the conversion back drops Z.
    const LVector3 widened = LVector2(1, 2);
    EXPECT_EQ(widened, LVector3(1, 2, 0));
    EXPECT_EQ(LVector2(LVector3(1, 2, 3)), LVector2(1, 2));

    EXPECT_EQ(LVector2(1, 0).Cross(LVector2(0, 1)), 1.0f);
    EXPECT_EQ(LVector3(1, 0, 0).Cross(LVector3(0, 1, 0)), LVector3(0, 0, 1));
    // The dot product 6 over the squared length 4 is 1.5, and 1.5 * (0, 2) is (0, 3).
    EXPECT_EQ(LVector2(2, 3).Project(LVector2(0, 2)), LVector2(0, 3));
    EXPECT_EQ(LVector3(2, 3, 4).Project(LVector3(0, 0, 2)), LVector3(0, 0, 4));
    EXPECT_EQ(LVector2(3, 4).Resize(10), LVector2(6, 8));
    EXPECT_EQ(LVector2(-3, 4).Abs(), LVector2(3, 4));
    EXPECT_EQ(LVector2(1, 2) * LVector2(3, 4), LVector2(3, 8));
    EXPECT_EQ(2.0f * LVector3(1, 2, 3), LVector3(2, 4, 6));
    EXPECT_EQ(LVector4(1, 2, 3, 4).Dot(LVector4(1, 1, 1, 1)), 10.0f);
    EXPECT_EQ(LVector2::Lerp(LVector2(0, 10), LVector2(10, 20), 0.5f), LVector2(5, 15));
    EXPECT_EQ(LVector2::MaxValue.X, 3.4028235e38f);
    EXPECT_EQ(LVector2::MinValue.Y, -3.4028235e38f);
}

}  // namespace
