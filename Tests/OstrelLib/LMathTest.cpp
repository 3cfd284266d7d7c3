/*
 * Pins the numeric results of the math helpers, often to the last bit, so that a change in
 * rounding or in the order of operations is noticed. Integer helpers are tried at the ends of
 * int32_t, where plain arithmetic would overflow, and float helpers with infinities, NaN and huge
 * values. Where a result must match exactly, the expected value is computed in the same rounded
 * steps; a tolerance is used only where approximation is accepted.
 */
#include "Externals/OstrelLib/LMath.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Externals/OstrelLib/LVector.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using OstrelLib::LMath;
using OstrelLib::LVector2;

// Comparing patterns is stricter than ==, which treats 0.0 and -0.0 as equal.
uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

TEST(LMath, ConstantsHaveTheirBitPatterns)
{
    // One step below 0x40490FDB, the float nearest to pi. The half and full turn differ from it
    // only in the exponent, so the three are exact halves and doubles of one another.
    EXPECT_EQ(Bits(LMath::PI), 0x40490FDAu);
    EXPECT_EQ(Bits(LMath::PI_2), 0x3FC90FDAu);
    EXPECT_EQ(Bits(LMath::FULL_TURN), 0x40C90FDAu);
    EXPECT_EQ(Bits(LMath::DEG_TO_RAD), 0x3C8EFA35u);
    EXPECT_EQ(Bits(LMath::RAD_TO_DEG), 0x42652EE1u);
    EXPECT_EQ(LMath::EPSILON, 1e-5f);
}

TEST(LMath, Atan2ApproxRows)
{
    struct Row
    {
        float y, x;
        float expected;
    };
    // A y of -0.0 with negative x gives +PI, where std::atan2 would give the negative angle. The
    // row 1, 1 fixes which formula a tie uses: Atan_Approx(1) is about 0.7804, and PI_2 less that
    // about 0.7904, so the two choices are told apart.
    const Row rows[] = {
        {0, 0, 0.0f},
        {1, 0, LMath::PI_2},
        {0, -1, LMath::PI},
        {-0.0f, -1, LMath::PI},
        {0, 1, 0.0f},
        {-1, 0, -LMath::PI_2},
        {1, 1, LMath::PI_2 - LMath::Atan_Approx(1)},
        {-1, -2, LMath::Atan_Approx(0.5f) - LMath::PI},
        {-2, -1, -LMath::PI_2 - LMath::Atan_Approx(0.5f)},
        {2, -1, LMath::PI_2 - LMath::Atan_Approx(-0.5f)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Bits(LMath::Atan2_Approx(row.y, row.x)), Bits(row.expected)) << row.y << ", " << row.x;
    EXPECT_EQ(LMath::Atan2_Approx(1, 0), 1.5707963f);
    EXPECT_EQ(LMath::Atan2_Approx(0, -1), 3.1415925f);
    // ((z * -0.19194795) * z + 0.9723941) * z with each step rounded.
    const float z = 0.3f;
    const float a = std::bit_cast<float>(0xBE448E01u), b = std::bit_cast<float>(0x3F78EED2u);
    // One operation per statement, in this order, because regrouping the products could change the
    // last bit.
    float expected = z * a;
    expected = expected * z;
    expected = expected + b;
    expected = expected * z;
    EXPECT_EQ(Bits(LMath::Atan_Approx(z)), Bits(expected));
}

TEST(LMath, ClampWrapRatio)
{
    // With the bounds the wrong way round the lower one wins: 5 is below 10, so the result is 10.
    EXPECT_EQ(LMath::Clamp(5, 10, 0), 10);
    EXPECT_EQ(LMath::Clamp(-1.5f, 0.25f, 2.0f), 0.25f);
    EXPECT_EQ(LMath::Clamp(3.0f, 0.0f, 2.0f), 2.0f);

    struct Row
    {
        int32_t x, min, max, expected;
    };
    // Both ends belong to the range, so 0 to 9 spans ten values and -21 becomes -21 + 30 = 9. In
    // the row from kIntMin to 1 the span is 2147483650 and the distance from min is 4294967295;
    // the remainder 2147483645 added to min gives -3. Neither figure fits int32_t, so 32-bit
    // signed arithmetic would not do.
    const Row wraps[] = {
        {-1, 0, 9, 9},
        {25, 0, 9, 5},
        {7, 0, 9, 7},
        {-21, 0, 9, 9},
        {kIntMin, 0, 9, 2},
        {kIntMax, 0, 9, 7},
        {5, -3, -1, -1},
        {kIntMin, kIntMin, kIntMax, kIntMin},
        {kIntMax, kIntMin, 1, -3},
        // An empty range has no value to wrap into: min.
        {5, 3, 1, 3},
        {-7, 3, 2, 3},
    };
    for (const auto& row : wraps)
        EXPECT_EQ(LMath::Wrap(row.x, row.min, row.max), row.expected)
            << row.x << " [" << row.min << ", " << row.max << "]";
    EXPECT_EQ(LMath::Wrap(12, 9), 2);

    // Equal bounds give 1 at or above them and 0 below, without a division by zero.
    EXPECT_EQ(LMath::Ratio(3, 2, 2), 1.0f);
    EXPECT_EQ(LMath::Ratio(1, 2, 2), 0.0f);
    EXPECT_EQ(LMath::Ratio(3, 2, 4), 0.5f);
    EXPECT_EQ(LMath::Ratio(9, 2, 4), 1.0f);
    // 3 lies halfway between 2 and 4, so the result is halfway between 10 and 20.
    EXPECT_EQ(LMath::RatioToValue(3, 2, 4, 10, 20), 15.0f);
    EXPECT_EQ(LMath::CosLerp(2, 4, 0), 2.0f);
    EXPECT_NEAR(LMath::CosLerp(2, 4, 1), 4.0f, 1e-6f);
}

TEST(LMath, IntegerHelpersWrap)
{
    // The positive counterpart, 2147483648, doesn't fit, so the lowest value comes back unchanged
    // and still negative. A caller can't rely on a result of zero or more.
    EXPECT_EQ(LMath::Abs(kIntMin), kIntMin);
    EXPECT_EQ(LMath::Abs(int16_t{-32768}), int16_t{-32768});
    EXPECT_EQ(LMath::Abs(-7), 7);
    EXPECT_EQ(LMath::Align(13, 8), 16);
    EXPECT_EQ(LMath::Align(16, 8), 16);
    // Zero passes as a power of two, so a caller for whom it matters must exclude it separately.
    EXPECT_TRUE(LMath::IsPowerOfTwo(0));
    EXPECT_TRUE(LMath::IsPowerOfTwo(64));
    EXPECT_FALSE(LMath::IsPowerOfTwo(12));
    // The tolerance itself is excluded: a difference of 2 passes and one of 3 doesn't.
    EXPECT_TRUE(LMath::IsApproxEqual(10, 12, 3));
    EXPECT_FALSE(LMath::IsApproxEqual(10, 13, 3));
    EXPECT_FALSE(LMath::IsApproxEqual(kIntMin, 1, 3));
    EXPECT_EQ(LMath::Min(3, 1, 2), 1);
    EXPECT_EQ(LMath::Max(4.0f, 9.0f, 1.0f, 2.0f), 9.0f);
    EXPECT_EQ(LMath::Sign(-0.0f), 0);
}

TEST(LMath, RoundHalvesToEvenAndSafeFloorCeil)
{
    struct Row
    {
        float x;
        int32_t expected;
    };
    // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. 0.49999997 is the float just below
    // one half; adding 0.5 in float would round up to 1.0, so rounding by "add a half and floor"
    // would fail this row.
    const Row rows[] = {
        {2.5f, 2},        {3.5f, 4},  {-2.5f, -2}, {2.4999f, 2}, {-3.5f, -4},
        {0.49999997f, 0}, {-0.5f, 0}, {1.5f, 2},   {-1.6f, -2},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LMath::Round(row.x), row.expected) << row.x;
    // A value within the tolerance of the next whole number counts as having reached it.
    EXPECT_EQ(LMath::SafeFloor(2.9999f, 0.01f), 3);
    EXPECT_EQ(LMath::SafeCeil(3.0001f, 0.01f), 3);
    // Measured from the floor, which is -2, so the fraction of a negative number is positive.
    EXPECT_EQ(LMath::Fract(-1.25f), 0.75f);
}

TEST(LMath, IntegerResultsSaturateOutsideTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        float x;
        int32_t expected;
    };
    // Converting these values with a plain cast is undefined in C++, so the helpers must settle
    // them first: the nearest limit when out of range, and 0 for NaN.
    const Row rows[] = {{kInf, kIntMax}, {-kInf, kIntMin}, {nan, 0}, {3e9f, kIntMax}, {-3e9f, kIntMin}};
    for (const auto& row : rows) {
        EXPECT_EQ(LMath::Floor(row.x), row.expected);
        EXPECT_EQ(LMath::Ceiling(row.x), row.expected);
        EXPECT_EQ(LMath::Truncate(row.x), row.expected);
        EXPECT_EQ(LMath::Round(row.x), row.expected);
    }
    EXPECT_EQ(LMath::Truncate(-2.7f), -2);
    EXPECT_EQ(LMath::ToUInt32Saturate(5e9), 4294967295u);
    EXPECT_EQ(LMath::ToUInt32Saturate(-5), 0u);
}

TEST(LMath, AnglesInDegrees)
{
    EXPECT_EQ(LMath::NormalizeWindingDegree(540), 180.0f);
    // The result lies above -180 and up to 180, so the half turn has a single form, the positive
    // one.
    EXPECT_EQ(LMath::NormalizeWindingDegree(-180), 180.0f);
    EXPECT_EQ(LMath::NormalizeWindingDegree(190), -170.0f);
    EXPECT_EQ(LMath::DeltaAngle(10, 350), 20.0f);
    // The shorter way from 350 to 10 leads up through 360. A step of 30 exceeds the gap of 20 and
    // ends on 10 itself, not on 370.
    EXPECT_EQ(LMath::MoveAngleTowards(350, 10, 5), 355.0f);
    EXPECT_EQ(LMath::MoveAngleTowards(350, 10, 30), 10.0f);
    EXPECT_EQ(LMath::MoveAngleTowards(10, 350, 5), 5.0f);
}

TEST(LMath, NormalizeWindingStepsByWholeTurnsAndStopsOnHugeValues)
{
    EXPECT_EQ(LMath::NormalizeWinding(1.0f), 1.0f);
    // Two separate subtractions repeat the rounding of the helper; taking off a double turn at
    // once might differ in the last bit. The value goes from 10 to 3.7168 and then to about
    // -2.5664.
    float expected = 10.0f;
    expected -= LMath::FULL_TURN;
    expected -= LMath::FULL_TURN;  // 3.7168 is still above PI
    EXPECT_EQ(Bits(LMath::NormalizeWinding(10.0f)), Bits(expected));
    expected = -7.0f;
    expected += LMath::FULL_TURN;
    EXPECT_EQ(Bits(LMath::NormalizeWinding(-7.0f)), Bits(expected));
    EXPECT_EQ(LMath::NormalizeWinding(kInf), 0.0f);
    EXPECT_EQ(LMath::NormalizeWinding(-kInf), 0.0f);
    EXPECT_TRUE(std::isnan(LMath::NormalizeWinding(std::numeric_limits<float>::quiet_NaN())));
    // Around 1e9 neighbouring floats are 64 apart, so taking off one turn of 6.28 leaves the value
    // unchanged and a plain loop would not end. Only the bounds are checked for such input.
    for (float huge : {1e9f, -3e38f, 123456.7f}) {
        const float r = LMath::NormalizeWinding(huge);
        EXPECT_LE(r, LMath::PI) << huge;
        EXPECT_GE(r, -LMath::PI) << huge;
    }
}

TEST(LMath, MoveTowardsLandsExactlyOnTheTarget)
{
    // A speed of 10 over 0.2 would cover 2, which is past the target, so the result stops at
    // exactly 1.
    EXPECT_EQ(LMath::MoveTowardsSpeed(0, 1, 10, 0.2f), 1.0f);
    EXPECT_EQ(LMath::MoveTowards(0, 1, 0.25f), 0.25f);
    EXPECT_EQ(LMath::MoveTowards(1, 0, 0.25f), 0.75f);
    EXPECT_EQ(LMath::MoveTowards(1, 0.9f, 0.25f), 0.9f);
    // With four arguments the distance is divided by the third and multiplied by the fourth: 10 /
    // 2 * 1 = 5. In the next line that would be 20, so the target is returned.
    EXPECT_EQ(LMath::MoveTowards(0, 10, 2, 1), 5.0f);
    EXPECT_EQ(LMath::MoveTowards(0, 10, 0.5f, 1), 10.0f);
}

TEST(LMath, Primes)
{
    EXPECT_EQ(LMath::GetNextPrime(4095), 4099u);
    // The search starts above the argument, so a prime doesn't return itself.
    EXPECT_EQ(LMath::GetNextPrime(13), 17u);
    EXPECT_EQ(LMath::GetNextPrime(4294967290u), 4294967291u);
    // 4294967291 is the largest 32-bit prime. Past it the result is the highest uint32_t value,
    // which is not a prime, so a caller near the top must expect that.
    EXPECT_EQ(LMath::GetNextPrime(4294967291u), 4294967295u);
    EXPECT_TRUE(LMath::IsPrimeNumber(4099));
    EXPECT_FALSE(LMath::IsPrimeNumber(4097));  // 17 * 241
    EXPECT_FALSE(LMath::IsPrimeNumber(65537u * 3u));
    EXPECT_TRUE(LMath::IsPrimeNumber(4294967291u));

    const auto& primes = LMath::ApproxPrimes();
    ASSERT_EQ(primes.size(), 843u);
    EXPECT_EQ(primes.back(), 4226324407u);
    const std::vector<uint32_t> head(primes.begin(), primes.begin() + 23);
    // The table holds a selection of primes: 103 and 109, for example, are absent.
    EXPECT_EQ(head, (std::vector<uint32_t>{17, 19, 23, 29, 31, 37, 41, 43,  47,  53,  59, 61,
                                           67, 71, 73, 79, 83, 89, 97, 101, 107, 113, 127}));
    EXPECT_EQ(LMath::GetNextPrimeApproximate(0), 17u);
    EXPECT_EQ(LMath::GetNextPrimeApproximate(24), 29u);
    // Unlike GetNextPrime, a listed value returns itself. One above the last entry there is
    // nothing to return, hence the exception.
    EXPECT_EQ(LMath::GetNextPrimeApproximate(4226324407u), 4226324407u);
    EXPECT_THROW(LMath::GetNextPrimeApproximate(4226324408u), OstrelLib::OutOfRangeError);
}

TEST(LMath, DistanceToPointSquaresInDouble)
{
    EXPECT_EQ(LMath::DistanceToPoint(LVector2(0, 0), LVector2(3, 4)), 5.0f);
    // The squares are formed in double, rounded to float one by one and only then added; another
    // order could give different last bits.
    const float dx = 1.1f - 0.3f, dy = 7.7f - 2.9f;
    const float expected =
        std::sqrt(static_cast<float>(double(dx) * double(dx)) + static_cast<float>(double(dy) * double(dy)));
    EXPECT_EQ(Bits(LMath::DistanceToPoint(LVector2(1.1f, 7.7f), LVector2(0.3f, 2.9f))), Bits(expected));
}

TEST(LUtil, AngleIsSignedCounterClockwise)
{
    // The first point is the centre, and the angle runs from the second point to the third, in
    // degrees. The wide tolerance allows for an approximated arctangent.
    EXPECT_NEAR(OstrelLib::LUtil::Angle({0, 0}, {1, 0}, {0, 1}), 90.0f, 0.5f);
    EXPECT_NEAR(OstrelLib::LUtil::Angle({0, 0}, {1, 0}, {0, -1}), -90.0f, 0.5f);
    EXPECT_NEAR(OstrelLib::LUtil::Angle({1, 1}, {2, 1}, {0, 1}), 180.0f, 0.5f);
}

}  // namespace
