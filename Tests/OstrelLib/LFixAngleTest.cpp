#include "Externals/OstrelLib/LFixAngle.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

using OstrelLib::fixangle;
using OstrelLib::fixfloat;

constexpr fixangle A(int32_t raw)
{
    return fixangle::FromValue(raw);
}

static_assert(sizeof(fixangle) == 2 && std::is_trivially_copyable_v<fixangle>);
static_assert(!std::is_convertible_v<int, fixangle>);
template <typename A, typename B>
concept Multipliable = requires(A a, B b)
{
    a* b;
};
template <typename A, typename B>
concept Divisible = requires(A a, B b)
{
    a / b;
};
template <typename F>
concept DegreeFrom = requires(F f)
{
    fixangle::degree(f);
};
static_assert(Multipliable<fixangle, int32_t> && Multipliable<fixangle, fixfloat> &&
              !Multipliable<fixangle, float>);
static_assert(Divisible<fixangle, int32_t> && !Divisible<fixangle, double>);
static_assert(DegreeFrom<int32_t> && DegreeFrom<fixfloat> && !DegreeFrom<float>);
static_assert(fixangle::degree(90) == fixangle::D90);

TEST(fixangle, ConstantsAndDegree)
{
    EXPECT_EQ(fixangle::zero.RawValue(), 0);
    EXPECT_EQ(fixangle::D0.RawValue(), 0);
    EXPECT_EQ(fixangle::D45.RawValue(), 0x2000);
    EXPECT_EQ(fixangle::D60.RawValue(), 0x2AAA);
    EXPECT_EQ(fixangle::D90.RawValue(), 0x4000);
    EXPECT_EQ(fixangle::D_90.RawValue(), -0x4000);
    EXPECT_EQ(fixangle::D180.RawValue(), 0x7FFF);
    EXPECT_EQ(fixangle::SMALL, 182);

    const struct
    {
        int32_t deg;
        int32_t raw;
    } cases[] = {
        {90, 0x4000}, {60, 0x2AAA},  {1, 182}, {-1, -182},
        {80, 14563},  {180, -32768}, {360, 0}, {-90, -0x4000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixangle::degree(c.deg).RawValue(), c.raw) << c.deg;
    }
    EXPECT_NE(fixangle::degree(180), fixangle::D180);
    EXPECT_EQ(fixangle::degree(fixfloat(90)).RawValue(), 0x4000);
    EXPECT_EQ(fixangle::degree(fixfloat(-45)).RawValue(), -0x2000);
}

TEST(fixangle, ArithmeticWrapsAroundTheCircle)
{
    EXPECT_EQ((fixangle::D180 + fixangle::D180).RawValue(), -2);
    EXPECT_EQ((fixangle::D90 + fixangle::D90).RawValue(), -32768);
    EXPECT_EQ(fixangle::zero.Back().RawValue(), -32768);
    EXPECT_EQ(fixangle::D90.Back().RawValue(), -0x4000);
    EXPECT_EQ(fixangle::D90.Right().RawValue(), -32768);
    EXPECT_EQ((-A(-0x8000)).RawValue(), -0x8000);
    EXPECT_EQ((fixangle::D90 - fixangle::D_90).RawValue(), -0x8000);

    EXPECT_EQ((fixangle::D90 * fixfloat::Half).RawValue(), 0x2000);
    EXPECT_EQ((A(1) * fixfloat::Half).RawValue(), 1);  // halves up, as fixfloat multiplication
    EXPECT_EQ((A(-1) * fixfloat::Half).RawValue(), 0);
    EXPECT_EQ((fixangle::D90 * 3).RawValue(), -0x4000);
    EXPECT_EQ((3 * fixangle::D90).RawValue(), -0x4000);
    EXPECT_EQ((fixangle::D90 * std::numeric_limits<int32_t>::max()).RawValue(), -0x4000);
    EXPECT_EQ((fixangle::D90 / fixfloat(2)).RawValue(), 0x2000);
    EXPECT_EQ((fixangle::D90 / fixfloat::Zero).RawValue(), 0);
    EXPECT_EQ((A(-0x8000) / -1).RawValue(), -0x8000);
    EXPECT_EQ((A(-7) / 2).RawValue(), -3);
    EXPECT_EQ((fixangle::D90 / 0).RawValue(), 0);
}

TEST(fixangle, ReadingsInDegreesAndRatio)
{
    const struct
    {
        int32_t raw;
        int32_t degree;
    } cases[] = {{0x4000, 90}, {-0x4000, -90}, {0x7FFF, 180}, {-0x8000, -180}, {92, 1}, {91, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(A(c.raw).Degree(), c.degree) << c.raw;
    }
    EXPECT_EQ(fixangle::D90.DegreeF(), fixfloat(90));
    EXPECT_EQ(A(1).DegreeF().RawValue(), 360);
    EXPECT_EQ(fixangle::D90.Ratio(), fixfloat::Half);
    EXPECT_EQ(A(-0x8000).Ratio(), fixfloat(-1));
}

TEST(fixangle, ComparisonsAndTestsOnTheRawValue)
{
    EXPECT_GT(A(0x7000), A(-0x7000));  // no account of the circle
    EXPECT_LT(A(-0x8000), A(0x7FFF));
    EXPECT_TRUE(A(90).IsNearlyZero());
    EXPECT_TRUE(A(-90).IsNearlyZero());
    EXPECT_FALSE(A(91).IsNearlyZero());
    EXPECT_FALSE(A(-91).IsNearlyZero());
    EXPECT_TRUE(fixangle::zero.IsZero());
    EXPECT_TRUE(A(1).NotZero());

    EXPECT_TRUE(A(99).WithinLimit(fixangle::zero, A(100)));
    EXPECT_FALSE(A(100).WithinLimit(fixangle::zero, A(100)));  // strict
    EXPECT_FALSE(A(-100).WithinLimit(fixangle::zero, A(100)));
    EXPECT_TRUE(A(-0x8000).WithinLimit(fixangle::D180, A(2)));  // across the back
    EXPECT_TRUE(A(899).IsSame(fixangle::zero, 900));
    EXPECT_FALSE(A(900).IsSame(fixangle::zero, 900));
    EXPECT_TRUE(A(0x7F00).IsSame(A(-0x7F00), 900));
    EXPECT_FALSE(A(0).IsSame(A(0), std::numeric_limits<int32_t>::min()));

    EXPECT_EQ(A(-0x8000).Abs().RawValue(), -0x8000);
    EXPECT_EQ(A(-5).Abs().RawValue(), 5);
    EXPECT_EQ(A(5).Min(A(-5)).RawValue(), -5);
    EXPECT_EQ(A(5).Max(A(-5)).RawValue(), 5);
    EXPECT_EQ(A(5).Clamp(A(10), A(0)).RawValue(), 10);  // the lower bound first
    EXPECT_EQ(A(0x7000).CompareTo(A(-0x7000)), 0xE000);
    EXPECT_EQ(A(-1).GetHashCode(), -1);
    EXPECT_EQ(A(1).GetHashCode(), 0x10001);
    EXPECT_EQ(static_cast<uint32_t>(A(-0x8000).GetHashCode()), 0x80008000u);
}

TEST(fixangle, RotateToTakesOneBoundedStepTheShorterWay)
{
    const struct
    {
        int32_t from, to, move, expected;
    } cases[] = {
        {0, 0x100, 0x80, 0x80},          {0, 0x100, 0x100, 0x100},          {0, 0x100, 0x7FFF, 0x100},
        {0, -0x8000, 0x10, -0x10},       {0, -0x100, 0x80, -0x80},          {0, -0x100, 0x100, -0x100},
        {0x7F00, -0x7F00, 0x80, 0x7F80}, {0x7F00, -0x7F00, 0x400, -0x7F00},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(A(c.from).RotateTo(A(c.to), A(c.move)).RawValue(), c.expected)
            << c.from << " -> " << c.to << " by " << c.move;
    }
}

TEST(fixangle, ConstrainAndInverseConstrain)
{
    const fixangle center = fixangle::zero;
    const fixangle half = A(0x1000);
    const struct
    {
        int32_t v, constrained, inverse;
    } cases[] = {
        {0x2000, 0x1000, 0x2000},    {-0x2000, -0x1000, -0x2000}, {0x0800, 0x0800, 0x1000},
        {0x0FFF, 0x0FFF, 0x1000},    {0x1000, 0x1000, 0x1000},    {-0x1000, -0x1000, -0x1002},
        {-0x1001, -0x1000, -0x1002}, {-0x1002, -0x1000, -0x1002}, {0, 0, 0x1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(A(c.v).Constrain(center, half).RawValue(), c.constrained) << c.v;
        EXPECT_EQ(A(c.v).InverseConstrain(center, half).RawValue(), c.inverse) << c.v;
    }
    // Around a center near the back of the circle.
    EXPECT_EQ(A(-0x7000).Constrain(A(0x7000), half).RawValue(), -0x8000);
}

TEST(fixangle, LerpInterpolatesTheShorterWay)
{
    const struct
    {
        int32_t from, to;
        float alpha;
        int32_t expected;
    } cases[] = {
        {0, 0x100, 0.5f, 0x80},      {0, 0x100, 0.00009f, 0},
        {0, 0x100, 0.99991f, 0x100}, {0x7F00, -0x7F00, 0.5f, -0x8000},
        {0, -0x100, 0.25f, -0x40},   {0, 3, 0.5f, 1},
        {0, -3, 0.5f, -1},           {0, 0x100, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixangle::Lerp(A(c.from), A(c.to), c.alpha).RawValue(), c.expected)
            << c.from << " -> " << c.to << " at " << c.alpha;
    }
}

}  // namespace
