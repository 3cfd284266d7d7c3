/*
 * Pins the fixed-point vectors and angles to exact raw integers, where one is raw 65536. The two
 * helpers build values from raw integers, so an expected result can show in which direction and by
 * how much an operation rounds. Many results depend on the order of the steps inside an operation,
 * such as multiplying by a rounded reciprocal instead of dividing. A change that is mathematically
 * equal can therefore still fail here by a single unit. Zero divisors, near-zero lengths, overflow
 * and malformed text have fixed results too.
 */
#include "Externals/OstrelLib/DVector.h"

#include <gtest/gtest.h>

namespace {

using OstrelLib::DVector2;
using OstrelLib::DVector3;
using OstrelLib::DVector4;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LInt2;
using OstrelLib::LVector2;
using OstrelLib::OutOfRangeError;

// Raw(65536) is one and Raw(1) is the smallest step, 1/65536.
constexpr fixfloat Raw(int32_t raw)
{
    return fixfloat::FromValue(raw);
}
DVector2 Raw2(int32_t x, int32_t y)
{
    return {Raw(x), Raw(y)};
}

TEST(DVector, DivisionMultipliesByTheReciprocal)
{
    // Division by zero gives the zero vector and raises no error.
    EXPECT_EQ(DVector2(1, 1) / fixfloat::Zero, DVector2::Zero);
    // k = One / 3 = raw 21845; 2 x k = raw 43690, while 2 / 3 directly is raw 43691.
    EXPECT_EQ(DVector2(2, 2) / 3, Raw2(43690, 43690));
    EXPECT_EQ((fixfloat(2) / fixfloat(3)).RawValue(), 43691);
    EXPECT_EQ(DVector3(2, 2, 2) / 3, DVector3(Raw(43690), Raw(43690), Raw(43690)));
}

TEST(DVector, LengthAndNormalisation)
{
    EXPECT_EQ(DVector2(3, 4).Length(), fixfloat(5));
    // The square root of 2 is 92681.9 in raw units, and the fraction is dropped.
    EXPECT_EQ(DVector2(1, 1).Length().RawValue(), 92681);
    // 0.6 is 39321.6 raw and 0.8 is 52428.8 raw. Both come out rounded down, so the normal is
    // slightly shorter than one.
    EXPECT_EQ(DVector2(3, 4).Normal(), Raw2(39321, 52428));
    DVector2 v(3, 4);
    // Normalize changes v in place and returns the length it had before.
    EXPECT_EQ(v.Normalize(), fixfloat(5));
    EXPECT_EQ(v, Raw2(39321, 52428));
    EXPECT_EQ(DVector2::Zero.Normal(), DVector2::Zero);
    const DVector2 d(7, 7);
    EXPECT_EQ(Raw2(40, 50).SafeNormal(d), d);  // length raw 64 < Small
    EXPECT_EQ(DVector2(3, 4).SafeNormal(d), Raw2(39321, 52428));
    EXPECT_EQ(DVector3(Raw(40), Raw(0), Raw(50)).SafeNormal(), DVector3::Zero);
    // Exactly 6 is raw 393216. Ten times the rounded normal would give 393210, so the factor 10 /
    // 5 = 2 has to be formed before the components are scaled.
    EXPECT_EQ(DVector2(3, 4).Resize(10), DVector2(6, 8));
    EXPECT_EQ(DVector2(3, 4).Resize(1), Raw2(39321, 52428));
    EXPECT_EQ(DVector2(4, 2).Project(DVector2(1, 0)), DVector2(4, 0));
    EXPECT_EQ(DVector2(4, 2).Project(DVector2::Zero), DVector2::Zero);
}

TEST(DVector, AnglesAndTurns)
{
    EXPECT_EQ(DVector2(0, 1).Right(), DVector2(1, 0));
    // Angle 0 points along +Y and 0x4000, a quarter turn, along +X, so angles grow clockwise.
    EXPECT_EQ(DVector2(1, 0).Angle(), fixangle(0x4000));
    // The unit vector's long component is raw 65535, one below one.
    EXPECT_EQ(DVector2::AngleVector(fixangle(0)), Raw2(0, 65535));
    EXPECT_EQ(DVector2(0, 1).RotateByAngle(fixangle(0x4000)), Raw2(65535, 0));
    // -s is negated before the product is rounded: (0, 1) turned by -90 degrees.
    EXPECT_EQ(DVector2(1, 0).RotateByAngle(fixangle(0x4000)), Raw2(0, -65535));
}

TEST(DVector, AngleVectorsAndDirections)
{
    EXPECT_EQ(fixangle(0).Vector(), DVector2::AngleVector(fixangle(0)));
    EXPECT_EQ(fixangle(0).RightVector(), DVector2::AngleVector(fixangle(0x4000)));
    EXPECT_EQ(fixangle::FromVector(DVector2(-1, 0)), fixangle(-0x4000));
    // An eighth of a turn is 8192; the expected result is one unit above it.
    EXPECT_EQ(fixangle::FromVector(DVector2(1, 1)), fixangle(8193));
}

TEST(DVector, IntegerResults)
{
    // Floor and Ceil forgive an error of up to 65 raw next to an integer. 196543 is 65 below 3 and
    // still floors to 3, and 65 above 3 still gives Ceil 3, while 66 above 1 gives 2.
    EXPECT_EQ(Raw2(196543, -33).Floor(), LInt2(3, 0));
    // The values are -1.5 and 1.5: halves round towards positive infinity.
    EXPECT_EQ(Raw2(-98304, 98304).Round(), LInt2(-1, 2));
    EXPECT_EQ(Raw2(196608 + 65, 65536 + 66).Ceil(), LInt2(3, 2));
}

TEST(DVector, ComponentWiseOperators)
{
    // Overflow wraps round from the largest value to the smallest.
    EXPECT_EQ(DVector2::MaxValue + DVector2(Raw(1), Raw(1)), DVector2::MinValue);
    EXPECT_EQ(Raw2(3, -5) * 4, Raw2(12, -20));  // raw times an integer, no rounding
    EXPECT_EQ(DVector2(2, 3) * DVector2(4, 5), DVector2(8, 15));
    EXPECT_EQ(fixfloat::Half * DVector2(2, 4), DVector2(1, 2));
    EXPECT_EQ(DVector2(1, 2).Dot(DVector2(3, 4)), fixfloat(11));
    EXPECT_EQ(DVector2(1, 2).Cross(DVector2(3, 4)), fixfloat(-2));
    EXPECT_EQ(DVector3(1, 0, 0).Cross(DVector3(0, 1, 0)), DVector3(0, 0, 1));
    EXPECT_EQ(DVector2::Lerp(DVector2(0, 0), DVector2(4, 8), fixfloat::Half), DVector2(2, 4));
    DVector2 m(1, 5);
    // The following calls change m in place, each working on the result of the one before.
    m.TakeMin(DVector2(2, 3));
    EXPECT_EQ(m, DVector2(1, 3));
    m.TakeMax(DVector2(4, 0));
    EXPECT_EQ(m, DVector2(4, 3));
    EXPECT_EQ(m.MinComponent(), fixfloat(3));
    m.Add(1, 1);
    EXPECT_EQ(m, DVector2(5, 4));
    EXPECT_EQ(DVector2(-1, 2).Abs(), DVector2(1, 2));
    EXPECT_EQ(DVector4(1, 9, 3, 4).MaxComponent(), fixfloat(9));
    EXPECT_EQ(Raw2(6, 3).GetHashCode(), 5);
}

TEST(DVector, DivideByW)
{
    EXPECT_EQ(DVector4(2, 4, 6, 2).DivideByW(), DVector4(1, 2, 3, 1));
    // The reciprocal of 3 is raw 21845, and three times that is 65535. W goes through the same
    // product and is not set to one.
    EXPECT_EQ(DVector4(3, 3, 3, 3).DivideByW(), DVector4(Raw(65535)));
    EXPECT_EQ(DVector4(3, 3, 3, 0).DivideByW(), DVector4::Zero);
}

TEST(DVector, IndexerAndSwizzles)
{
    DVector4 v(1, 2, 3, 4);
    EXPECT_EQ(v.WZYX(), DVector4(4, 3, 2, 1));
    EXPECT_EQ(v.XYZ1(), DVector4(1, 2, 3, 1));
    EXPECT_EQ(v.ZW(), DVector2(3, 4));
    EXPECT_EQ(DVector3(1, 2, 3).XY1(), DVector3(1, 2, 1));
    const DVector3 widened = DVector2(5, 6);
    EXPECT_EQ(widened, DVector3(5, 6, 0));
    v[3] = 9;
    EXPECT_EQ(v.W, fixfloat(9));
    // An index outside the components throws, a negative one included.
    EXPECT_THROW(v[4], OutOfRangeError);
    DVector2 w(1, 2);
    EXPECT_EQ(w[1], fixfloat(2));
    EXPECT_THROW(w[-1], OutOfRangeError);
    EXPECT_THROW(DVector3()[3], OutOfRangeError);
}

TEST(DVector, TextAndFloatVectors)
{
    EXPECT_EQ(DVector2(fixfloat::FromFloat(1.5f), -2).ToString(), "(1.50, -2.00)");
    EXPECT_EQ(DVector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(DVector4(0, 0, 0, fixfloat::Half).ToString(), "(0.00, 0.00, 0.00, 0.50)");
    const LVector2 f = Raw2(0x18000, 6553);
    EXPECT_EQ(f.X, 1.5f);
    EXPECT_EQ(f.Y, static_cast<float>(6553.0 / 65536.0));
    // 0.1 is 6553.6 raw and loses its fraction, while -2.75 is exact at -180224.
    EXPECT_EQ(DVector2(LVector2(0.1f, -2.75f)), Raw2(6553, -180224));
    EXPECT_EQ(DVector4(OstrelLib::LVector3(0.1f, 1.0f, -0.5f), 2),
              DVector4(Raw(6553), 1, fixfloat(-1) / 2, 2));
}

TEST(DVector, Parse)
{
    struct Row
    {
        const char* text;
        DVector2 expected;
    };
    // A missing or unreadable field becomes 0, spaces around a number are ignored, and fields
    // beyond the vector's size are dropped.
    for (const Row& r :
         {Row{"1.5, 2", DVector2(fixfloat::FromFloat(1.5f), 2)}, Row{"3", DVector2(3, 0)},
          Row{"", DVector2::Zero}, Row{"0.1,x", Raw2(6553, 0)}, Row{" -2 ,1,9", DVector2(-2, 0)}})
        EXPECT_EQ(DVector2::Parse(r.text), r.expected) << r.text;
    EXPECT_EQ(DVector3::Parse("1,2"), DVector3(1, 2, 0));
    EXPECT_EQ(DVector3::Parse("1, ,3,4"), DVector3(1, 0, 3));
    EXPECT_EQ(DVector3::Parse(""), DVector3::Zero);
}

}  // namespace
