/*
 * Checks integer vectors of two and four components: arithmetic that wraps at 32 bits, float
 * results from lengths and scaling, and access by component. Floats are compared exactly, so the
 * order of operations behind them counts as well.
 */
#include "Externals/OstrelLib/LInt.h"

#include <gtest/gtest.h>

#include "Externals/OstrelLib/LVector.h"

namespace {

using OstrelLib::LInt2;
using OstrelLib::LInt4;
using OstrelLib::LVector2;
using OstrelLib::OutOfRangeError;

TEST(LInt, ArithmeticWraps)
{
    EXPECT_EQ(LInt2::MaxValue + LInt2::One, LInt2::MinValue);
    EXPECT_EQ(-LInt2::MinValue, LInt2::MinValue);
    // 65536 * 65536 is 2^32, whose low 32 bits are zero.
    EXPECT_EQ(LInt2(65536, 3) * LInt2(65536, -2), LInt2(0, -6));
    EXPECT_EQ(LInt4::MinValue - LInt4::One, LInt4::MaxValue);
    EXPECT_EQ(LInt2(1, 2).Dot(LInt2(3, 4)), 11);
    EXPECT_EQ(LInt2(1, 2).Cross(LInt2(3, 4)), -2);
    EXPECT_EQ(LInt2(0, 1).Right(), LInt2(1, 0));
    EXPECT_EQ(LInt4(1, 2, 3, 4).LengthSq(), 30);
}

TEST(LInt, LengthAndNormal)
{
    EXPECT_EQ(LInt2(3, 4).Length(), 5.0f);
    const LVector2 d(7.0f, 8.0f);
    // A zero vector has no direction, so the vector passed in comes back instead of a division by
    // zero.
    const LVector2 n = LInt2(0, 0).SafeNormal(d);
    EXPECT_EQ(n.X, 7.0f);
    EXPECT_EQ(n.Y, 8.0f);
    const LVector2 unit = LInt2(3, 4).Normal();
    // Written as reciprocal times component, since 3 / 5 rounds once and this twice, and the last
    // bit may differ.
    EXPECT_EQ(unit.X, (1.0f / 5.0f) * 3.0f);
    EXPECT_EQ(unit.Y, (1.0f / 5.0f) * 4.0f);
    EXPECT_EQ(LInt4(0, 3, 0, 4).Length(), 5.0f);
}

TEST(LInt, FloatFactors)
{
    const LVector2 half = LInt2(1, 2) / 2.0f;
    EXPECT_EQ(half.X, 0.5f);
    EXPECT_EQ(half.Y, 1.0f);
    const LVector2 times = LInt2(1, 2) * 0.5f;
    EXPECT_EQ(times.X, 0.5f);
    EXPECT_EQ(times.Y, 1.0f);
    const LVector2 mid = LInt2::Lerp(LInt2(0, 10), LInt2(4, 20), 0.25f);
    EXPECT_EQ(mid.X, 1.0f);
    EXPECT_EQ(mid.Y, 12.5f);
    EXPECT_EQ(static_cast<LVector2>(LInt2(-3, 5)).X, -3.0f);
}

TEST(LInt, ComponentsAndText)
{
    EXPECT_EQ(LInt4(1, 2, 3, 4).ToString(), "(1, 2, 3, 4)");
    EXPECT_EQ(LInt2(-1, 2).ToString(), "(-1, 2)");
    EXPECT_EQ(LInt4(1, 2, 9, 3).MaxComponent(), 9);
    EXPECT_EQ(LInt2(5, -2).MaxComponent(), 5);
    EXPECT_EQ(LInt4(1, 2, 3, 4).ZW(), LInt2(3, 4));
    EXPECT_EQ(LInt4(1, 2, 3, 4).WX(), LInt2(4, 1));
    // The components are combined by exclusive or, 6 ^ 3 = 5, so their order does not affect the
    // hash.
    EXPECT_EQ(LInt2(6, 3).GetHashCode(), 5);
    EXPECT_EQ(LInt4(1, 2, 4, 8).GetHashCode(), 15);

    LInt4 cells(1, 5, 3, 7);
    cells.TakeMin(LInt4(2, 4, 2, 9));
    EXPECT_EQ(cells, LInt4(1, 4, 2, 7));
    cells.TakeMax(LInt4(3, 0, 0, 8));
    EXPECT_EQ(cells, LInt4(3, 4, 2, 8));

    LInt2 v(1, 2);
    v[1] = 9;
    EXPECT_EQ(v[1], 9);
    // The limit is the type's own size: 2 is already out of range here, while index 3 works for
    // four components.
    EXPECT_THROW(v[2], OutOfRangeError);
    EXPECT_THROW(cells[-1], OutOfRangeError);
    EXPECT_EQ(cells[3], 8);
}

}  // namespace
