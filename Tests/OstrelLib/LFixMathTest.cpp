/*
 * Checks table-driven fixed-point trigonometry and scalar helpers to the last raw unit, without
 * tolerances. Angles are 16-bit values with 65536 to a full turn, so they wrap by themselves. The
 * table entries are first recomputed in double precision; interpolation, the folding of quadrants
 * and the two-argument arctangent are then checked on top of them.
 */
#include "Externals/OstrelLib/LFixMath.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "Externals/OstrelLib/LErrors.h"

namespace {

using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

constexpr fixfloat Raw(int32_t raw)
{
    return fixfloat::FromValue(raw);
}

TEST(LFixMath, TablesFollowTheirRule)
{
    // Every exact product lies at least 0.0017 away from an integer, so double precision reproduces them.
    const auto& sine = LFixMath::mSinTable;
    ASSERT_EQ(sine.size(), 130u);
    for (std::size_t i = 0; i <= 128; ++i) {
        // Entry i is the sine at i/128 of a quarter turn. At i = 128 the product is 65536, which
        // would become 0 in a uint16_t, hence the cap at 65535.
        const double exact =
            std::floor(65536.0 * std::sin(static_cast<double>(i) * std::numbers::pi / 256.0));
        EXPECT_EQ(sine[i], static_cast<uint16_t>(std::min(exact, 65535.0))) << "sine entry " << i;
    }
    // One entry past the quarter turn, so that interpolation at 0x4000 has a next entry to read;
    // being equal to the last, it keeps the result at 65535.
    EXPECT_EQ(sine[129], 65535);

    const auto& atan = LFixMath::mAtanTable;
    ASSERT_EQ(atan.size(), 66u);
    for (std::size_t i = 0; i <= 64; ++i) {
        // Scaled so that an eighth of a turn would be 65536; the last entry needs the same cap.
        const double exact =
            std::floor(65536.0 * std::atan(static_cast<double>(i) / 64.0) / (std::numbers::pi / 4.0));
        EXPECT_EQ(atan[i], static_cast<uint16_t>(std::min(exact, 65535.0))) << "arctangent entry " << i;
    }
    EXPECT_EQ(atan[65], 65535);
}

// Results are interpolated and cut to whole units: angle 182 is one table step of 128 plus 54, and
// 804 + (1608 - 804) * 54 / 128 gives 1143. The peak is 65535, one unit short of One.
TEST(LFixMath, SinAndCos)
{
    const struct
    {
        int32_t angle;
        int32_t sin;
    } sines[] = {
        {0, 0},           {0x2000, 46340}, {0x4000, 65535}, {0x7FFF, 6}, {0x8000, 0},
        {0xC000, -65535}, {1, 6},          {182, 1143},     {-1, -6},    {0x6000, 46340},
    };
    for (const auto& c : sines) {
        EXPECT_EQ(LFixMath::Sin(fixangle::FromValue(c.angle)).RawValue(), c.sin) << c.angle;
    }
    const struct
    {
        int32_t angle;
        int32_t cos;
    } cosines[] = {
        {0, 65535}, {0x4000, 0}, {0x7FFF, -65534}, {0x8000, -65535}, {0x2AAA, 32770},
    };
    for (const auto& c : cosines) {
        EXPECT_EQ(LFixMath::Cos(fixangle::FromValue(c.angle)).RawValue(), c.cos) << c.angle;
    }
}

TEST(LFixMath, SinFoldsEveryAngleByItsQuadrant)
{
    // The quadrant rule written out, against every 16-bit angle.
    const auto byQuadrant = [](uint16_t a) {
        // The top two bits are the quadrant. Each case maps the angle into 0 to 0x4000, as 0x6000
        // becomes 0x8000 - 0x6000 = 0x2000, and the lower half turn negates the result.
        switch (a >> 14) {
        case 0:
            return LFixMath::LerpSinTable(static_cast<int16_t>(a));
        case 1:
            return LFixMath::LerpSinTable(static_cast<int16_t>(0x8000 - a));
        case 2:
            return -LFixMath::LerpSinTable(static_cast<int16_t>(static_cast<uint16_t>(a + 0x8000)));
        default:
            return -LFixMath::LerpSinTable(static_cast<int16_t>(static_cast<uint16_t>(-a)));
        }
    };
    // The counter is wider than the angle: a uint16_t would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (uint32_t a = 0; a <= 0xFFFF; ++a) {
        const auto angle = static_cast<uint16_t>(a);
        ASSERT_EQ(LFixMath::RawSin(static_cast<int16_t>(angle)), byQuadrant(angle)) << a;
    }
}

// Angles grow from +Y toward +X and mirror at the diagonal: (1, 2) gives 4836 and (2, 1) gives
// 0x4000 - 4836 = 11548. The diagonal itself gives 0x4000 - 8191 = 8193.
TEST(LFixMath, Atan2GivesTheDirectionFromPlusY)
{
    const fixfloat half = fixfloat::Half;
    const struct
    {
        fixfloat x, y;
        int32_t expected;
    } cases[] = {
        {0, 1, 0},
        {1, 0, 0x4000},
        {-1, 0, -0x4000},
        {0, -1, -32768},
        {0, 0, 0},
        {1, 1, 8193},
        {1, -1, 24577},
        {-1, -1, -24577},
        {-1, 1, -8193},
        {1, 2, 4836},
        {2, 1, 11548},
        {half, 1, 4836},
        {fixfloat::Epsilon, 0, 0x4000},
        {-2, -1, -0x4000 - 4836},
        // Magnitudes are exact in 64 bits, so the most negative coordinates keep their direction.
        {0, fixfloat::MinValue, -32768},
        {fixfloat::MinValue, 0, -0x4000},
        {fixfloat::MinValue, fixfloat::MinValue, -24577},
        {fixfloat::MaxValue, fixfloat::MinValue, 24577},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LFixMath::Atan2(c.x, c.y).RawValue(), c.expected)
            << c.x.RawValue() << ", " << c.y.RawValue();
    }
    EXPECT_EQ(LFixMath::RawAtan2(0, -1), 0x8000);  // before narrowing
}

// With a table step of 128, 0x407F still falls in the last interval, while 0x4080 would need an
// entry after the last. The arctangent lookup takes the divisor first: (1, 2) is a ratio of 2 and
// (2, -1) a negative one, both outside 0 to 1.
TEST(LFixMath, TableLookupsOutsideTheirRangeThrow)
{
    EXPECT_EQ(LFixMath::LerpSinTable(0x4000), 65535);
    EXPECT_EQ(LFixMath::LerpSinTable(0x407F), 65535);
    EXPECT_THROW(LFixMath::LerpSinTable(0x4080), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LFixMath::LerpSinTable(-1), OstrelLib::OutOfRangeError);

    EXPECT_EQ(LFixMath::LerpAtanTable(1, 1), 8191);
    EXPECT_EQ(LFixMath::LerpAtanTable(0, 0), 0);
    EXPECT_EQ(LFixMath::RawAtan(2, 1), 4836);
    EXPECT_EQ(LFixMath::Atan(fixfloat(2), fixfloat(1)).RawValue(), 4836);
    EXPECT_THROW(LFixMath::LerpAtanTable(1, 2), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LFixMath::LerpAtanTable(2, -1), OstrelLib::OutOfRangeError);
}

// Equal bounds leave no width to divide by, so x then gives One when it reaches them and Zero
// below. Reversed bounds work: (5 - 10) / (0 - 10) is one half.
TEST(LFixMath, Ratio)
{
    const struct
    {
        fixfloat x, min, max, expected;
    } cases[] = {
        {5, 5, 5, fixfloat::One},    {4, 5, 5, fixfloat::Zero},  {11, 0, 10, fixfloat::One},
        {-1, 0, 10, fixfloat::Zero}, {5, 0, 10, fixfloat::Half}, {1, 0, 3, Raw(21845)},
        {5, 10, 0, fixfloat::Half},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LFixMath::Ratio(c.x, c.min, c.max), c.expected)
            << c.x.RawValue() << " in " << c.min.RawValue() << ".." << c.max.RawValue();
    }
}

TEST(LFixMath, ScalarFunctions)
{
    EXPECT_EQ(LFixMath::Lerp(2, 4, Raw(0x4000)), Raw(0x28000));
    EXPECT_EQ(LFixMath::Lerp(0, fixfloat::Epsilon, fixfloat::Half), fixfloat::Epsilon);  // half up
    EXPECT_EQ(LFixMath::Lerp(0, -fixfloat::Epsilon, fixfloat::Half), fixfloat::Zero);
    // The factor is not clamped: 10 + 10 * 2 = 30.
    EXPECT_EQ(LFixMath::Lerp(10, 20, fixfloat(2)), fixfloat(30));

    EXPECT_EQ(LFixMath::Min(3, -1, 2), fixfloat(-1));
    EXPECT_EQ(LFixMath::Min(3, 1, 2, -4), fixfloat(-4));
    EXPECT_EQ(LFixMath::Max(3, -1), fixfloat(3));
    EXPECT_EQ(LFixMath::Max(3, 1, 7), fixfloat(7));
    EXPECT_EQ(LFixMath::Max(3, 1, 2, 4), fixfloat(4));

    EXPECT_EQ(LFixMath::Truncate(Raw(-0x18000)), -1);
    EXPECT_EQ(LFixMath::Floor(Raw(-0x18000)), -2);
    EXPECT_EQ(LFixMath::Round(Raw(-0x28000)), -2);
    EXPECT_EQ(LFixMath::Fract(Raw(-0x4000)), Raw(0xC000));
    EXPECT_EQ(LFixMath::Sqrt(fixfloat(2)), Raw(92681));
    EXPECT_EQ(LFixMath::Abs(fixfloat::MinValue), fixfloat::MinValue);
    EXPECT_EQ(LFixMath::Sign(fixfloat::MinValue), -1);

    EXPECT_EQ(LFixMath::PI.RawValue(), 205887);
    EXPECT_EQ(LFixMath::PI_2.RawValue(), 102944);
    // The factor per degree is itself rounded to a raw value, 1144 for 1143.8, and the error grows
    // with the angle: 180 * 1144 = 205920, 33 units above PI.
    EXPECT_EQ(LFixMath::DegToRad(180), Raw(205920));
    EXPECT_EQ(LFixMath::RadToDeg(LFixMath::PI), Raw(11796456));
}

}  // namespace
