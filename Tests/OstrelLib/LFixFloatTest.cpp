/*
 * Pins the exact results of a signed 32-bit fixed-point number with 16 fraction bits, so that a
 * change in rounding, wrapping or text output fails a row. The type rules are checked while
 * compiling; the rest runs as tables of cases, many of them raw integers that go in through Raw
 * and come back through RawValue. The tests share one piece of state, the current culture, which
 * the last one changes and puts back because forms that name no culture depend on it.
 */
#include "Externals/OstrelLib/LFixFloat.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <type_traits>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LErrors.h"

namespace {

using OstrelLib::fixfloat;
using OstrelLib::LCulture;

// Takes the bits as they are, while the constructor scales: Raw(1) is 1/65536, and fixfloat(1) has
// the raw value 65536.
constexpr fixfloat Raw(int32_t raw)
{
    return fixfloat::FromValue(raw);
}
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A float never enters silently: no conversion, no mixed operator.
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
template <typename A, typename B>
concept Addable = requires(A a, B b)
{
    a + b;
};
template <typename A, typename B>
concept Ordered = requires(A a, B b)
{
    a < b;
};
template <typename A, typename B>
concept MultiplyAssignable = requires(A a, B b)
{
    a *= b;
};
// A float passed to a plain int32_t parameter would compile with a silent conversion, so the false
// result for float below shows that FromValue itself rejects the type.
template <typename F>
concept RawFrom = requires(F f)
{
    fixfloat::FromValue(f);
};

static_assert(std::is_convertible_v<int32_t, fixfloat>);
// An implicit constructor from int32_t would by itself let floats in, since the language allows
// float to int32_t as a step before it. The class has to close that path for these lines to hold.
static_assert(!std::is_convertible_v<float, fixfloat>);
static_assert(!std::is_convertible_v<double, fixfloat>);
static_assert(Multipliable<fixfloat, int32_t> && !Multipliable<fixfloat, float> &&
              !Multipliable<float, fixfloat>);
static_assert(Divisible<fixfloat, int32_t> && !Divisible<fixfloat, double>);
static_assert(Addable<fixfloat, int32_t> && !Addable<fixfloat, float>);
static_assert(Ordered<fixfloat, int32_t> && !Ordered<fixfloat, double>);
static_assert(MultiplyAssignable<fixfloat, int32_t> && !MultiplyAssignable<fixfloat, float>);
static_assert(RawFrom<int32_t> && !RawFrom<float>);
static_assert(sizeof(fixfloat) == 4 && std::is_trivially_copyable_v<fixfloat>);

// The operators are usable in constant expressions.
static_assert((fixfloat(3) * fixfloat::Half).RawValue() == 0x18000);
static_assert(fixfloat(16).Sqrt() == fixfloat(4));

struct BinaryCase
{
    fixfloat a;
    fixfloat b;
    int32_t expected;
};

// The expected values are (a * b + 0x8000) >> 16 in 64 bits, cut to 32. Epsilon times Half gives
// 0x8000 + 0x8000 = 0x10000, so 1, while the negative gives -0x8000 + 0x8000 = 0: a half goes up,
// not away from zero. 200 * 200 = 40000 is out of range and wraps to 40000 - 65536 = -25536.
TEST(fixfloat, ProductRoundsHalfUpAndWraps)
{
    const BinaryCase cases[] = {
        {fixfloat::One, fixfloat::One, 0x10000},
        {fixfloat::Half, fixfloat::Half, 0x4000},
        {fixfloat(200), fixfloat(200), fixfloat(-25536).RawValue()},
        {fixfloat::Epsilon, fixfloat::Half, 1},
        {-fixfloat::Epsilon, fixfloat::Half, 0},
        {fixfloat(-3), fixfloat::Half, fixfloat(-3).RawValue() / 2},
        {fixfloat::MinValue, fixfloat::MinValue, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((c.a * c.b).RawValue(), c.expected) << c.a.RawValue() << " * " << c.b.RawValue();
    }
}

// The rows follow q = (a << 17) / b, cut toward zero, then (q + 1) >> 1. For 2/3, q is 87381 and
// the result 43691; for -2/3, -87380 >> 1 gives -43690, so the signs are not mirror images. A zero
// divisor gives zero, not an exception.
TEST(fixfloat, QuotientFoundToHalfAUnitThenRoundedHalfUp)
{
    const BinaryCase cases[] = {
        {fixfloat(1), fixfloat(3), 21845},
        {fixfloat(10), fixfloat(3), 218453},
        {fixfloat(2), fixfloat(3), 43691},
        {fixfloat(-2), fixfloat(3), -43690},
        {fixfloat::Epsilon, fixfloat(2), 1},
        {-fixfloat::Epsilon, fixfloat(2), 0},
        {fixfloat(7), fixfloat::Zero, 0},
        {fixfloat::One, fixfloat::Zero, 0},
        {fixfloat::MinValue, fixfloat(-1), kMin},         // 2^31 narrowed, no overflow in 64 bits
        {fixfloat::MaxValue, fixfloat::Epsilon, -65536},  // the low 32 bits of the 64-bit quotient
    };
    for (const auto& c : cases) {
        EXPECT_EQ((c.a / c.b).RawValue(), c.expected) << c.a.RawValue() << " / " << c.b.RawValue();
    }
}

// An int32_t factor or divisor acts on the raw value without scaling: Half * 7 is 0x8000 * 7 =
// 0x38000. Overflow keeps the low 32 bits, so MaxValue * 2, raw 2^32 - 2, is -2.
TEST(fixfloat, IntegerOperandsWorkOnTheRawValue)
{
    EXPECT_EQ(fixfloat::Half * 7, Raw(0x38000));  // 3.5
    EXPECT_EQ(7 * fixfloat::Half, Raw(0x38000));
    EXPECT_EQ(fixfloat::MaxValue * 2, Raw(-2));
    EXPECT_EQ(Raw(-7) / 2, Raw(-3));  // toward zero
    EXPECT_EQ(fixfloat(5) / 0, fixfloat::Zero);
    // The true quotient, raw 2^31, does not fit. A plain int32_t division of these values would be
    // undefined, so the operator must treat -1 apart or work in a wider type.
    EXPECT_EQ(fixfloat::MinValue / -1, fixfloat::MinValue);
    EXPECT_EQ(fixfloat::MaxValue + fixfloat::Epsilon, fixfloat::MinValue);
    EXPECT_EQ(fixfloat::MinValue - fixfloat::Epsilon, fixfloat::MaxValue);
    EXPECT_EQ(-fixfloat::MinValue, fixfloat::MinValue);
    EXPECT_EQ(fixfloat(40000), fixfloat(40000 - 65536));  // integers lose their high bits

    fixfloat x = 3;
    x += fixfloat::Half;
    x *= 2;
    x /= fixfloat(7);
    EXPECT_EQ(x, fixfloat::One);
}

// The product f * 65536 is cut toward zero, so 0.1f gives 6553.6 and then 6553. Finite products
// out of range stop at the nearer limit, but an infinite one gives kMin for either sign. The
// switch lies inside float's own range: 5e33 * 65536 is about 3.28e38 and finite, 6e33 * 65536
// would be 3.93e38.
TEST(fixfloat, FromFloatTruncatesAndSaturates)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float f;
        int32_t expected;
    } cases[] = {
        {0.1f, 6553},
        {-0.1f, -6553},
        {1.5f, 0x18000},
        {-1.99999f, -131071},
        {32767.998f, 2147483520},
        {32768.0f, kMax},
        {1e10f, kMax},
        {-32768.0f, kMin},
        {-1e10f, kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {inf, kMin},    // the product is +infinity
        {6e33f, kMin},  // finite, but the product overflows to +infinity
        {5e33f, kMax},
        {-inf, kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixfloat::FromFloat(c.f).RawValue(), c.expected) << c.f;
    }
    EXPECT_EQ(fixfloat::FromFloat(std::optional<float>(0.1f)).RawValue(), 6553);
    EXPECT_THROW(fixfloat::FromFloat(std::optional<float>()), OstrelLib::InvalidOperationError);
}

// Conversion to int32_t cuts toward zero where Floor goes down, so Raw(-1) becomes 0. The double
// is exact, as 32 bits fit its 53-bit significand; a float has 24 bits and may round.
TEST(fixfloat, ConversionsOut)
{
    EXPECT_EQ(static_cast<int32_t>(fixfloat::FromFloat(-1.5f)), -1);
    EXPECT_EQ(static_cast<int32_t>(fixfloat::FromFloat(1.5f)), 1);
    EXPECT_EQ(static_cast<int32_t>(fixfloat(-1)), -1);
    EXPECT_EQ(static_cast<int32_t>(fixfloat::MinValue), -32768);
    EXPECT_EQ(static_cast<int32_t>(Raw(-1)), 0);
    EXPECT_EQ(static_cast<double>(Raw(1)), 1.0 / 65536.0);
    EXPECT_EQ(static_cast<double>(Raw(-1)), -1.0 / 65536.0);
    EXPECT_EQ(static_cast<double>(fixfloat::MaxValue), 2147483647.0 / 65536.0);
    EXPECT_EQ(static_cast<float>(Raw(6553)), static_cast<float>(6553.0 / 65536.0));
}

// An offset added to the raw value before a right shift by 16 reproduces the rows: none for Floor,
// 0x8000 for Round, 0xFFFF for Ceil. Round(-2.5) is (-0x28000 + 0x8000) >> 16 = -2. The safe forms
// allow 65 raw units of error: 196543 + 65 = 196608 is 3 * 65536, so SafeFloor gives 3, but 196542
// gives 2.
TEST(fixfloat, RoundingFamily)
{
    const struct
    {
        int32_t raw;
        int32_t round, floor, ceil, safeFloor, safeCeil;
    } cases[] = {
        {-0x18000, -1, -2, -1, -2, -1},                           // -1.5
        {0x18000, 2, 1, 2, 1, 2},                                 // 1.5
        {-0x28000, -2, -3, -2, -3, -2},                           // -2.5
        {196543, 3, 2, 3, 3, 3},                                  // 3 - 65 raw counts as 3
        {196542, 3, 2, 3, 2, 3},        {196673, 3, 3, 4, 3, 3},  // 3 + 65 raw counts as 3
        {196674, 3, 3, 4, 3, 4},        {kMax, -32768, 32767, -32768, -32768, -32768},  // the additions wrap
    };
    for (const auto& c : cases) {
        const fixfloat x = Raw(c.raw);
        EXPECT_EQ(x.Round(), c.round) << c.raw;
        EXPECT_EQ(x.Floor(), c.floor) << c.raw;
        EXPECT_EQ(x.Ceil(), c.ceil) << c.raw;
        EXPECT_EQ(x.SafeFloor(), c.safeFloor) << c.raw;
        EXPECT_EQ(x.SafeCeil(), c.safeCeil) << c.raw;
    }
}

// A root in this format is sqrt(raw * 65536): Epsilon gives sqrt(65536) = 256, and 2 gives 92681,
// cut from 92681.9. The rows for 30000 and -1 pin results that are no roots, so another algorithm
// would have to reproduce them too.
TEST(fixfloat, SqrtFollowsTheBitwiseSteps)
{
    const struct
    {
        fixfloat x;
        int32_t expected;
    } cases[] = {
        {fixfloat::One, 0x10000}, {fixfloat(4), 0x20000},      {fixfloat(2), 92681}, {fixfloat::Epsilon, 256},
        {fixfloat::Zero, 0},      {fixfloat(30000), 10495584},  // not the true root: the steps overflow
        {fixfloat(-1), 11863056},                               // read as a large unsigned number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.x.Sqrt().RawValue(), c.expected) << c.x.RawValue();
    }
}

// Checks the root without computing one: it is the largest r with r * r <= raw * 65536, so r must
// pass and r + 1 must fail. The squares come close to 2^46 and need 64 bits.
TEST(fixfloat, SqrtIsTheTruncatedRootBelow16384)
{
    for (int64_t raw = 0; raw < (int64_t{1} << 30); raw += 104729) {
        const int64_t root = Raw(static_cast<int32_t>(raw)).Sqrt().RawValue();
        const int64_t n = raw << 16;
        ASSERT_LE(root * root, n) << raw;
        ASSERT_GT((root + 1) * (root + 1), n) << raw;
    }
}

// The hardware-root fast path must give what the bitwise steps give: raw values next to the squares
// of many roots (where a rounded double root would be one unit off), and both ends of its domain.
TEST(fixfloat, SqrtFastPathEqualsTheSteps)
{
    auto same = [](int64_t raw) {
        const fixfloat x = Raw(static_cast<int32_t>(raw));
        return x.Sqrt().RawValue() == x.SqrtSteps().RawValue();
    };
    for (int64_t root = 0; root < (int64_t{1} << 23); root += 61) {
        // Inverts the root: raw * 65536 lands at or just below root * root, so the result steps
        // from one value to the next around here, and the neighbours at -1 and +1 cover both
        // sides.
        const int64_t raw = (root * root) >> 16;
        for (int64_t d = -1; d <= 1; ++d) {
            if (raw + d >= 0) {
                ASSERT_TRUE(same(raw + d)) << raw + d;
            }
        }
    }
    // 2^30 is 16384 as a raw value. From there on, and for negative values, the result must still
    // be that of the steps, overflow included.
    for (const int64_t raw : {int64_t{0}, int64_t{1}, (int64_t{1} << 30) - 1, int64_t{1} << 30,
                              int64_t{INT32_MAX}, int64_t{-1}, int64_t{INT32_MIN}})
        EXPECT_TRUE(same(raw)) << raw;
}

// IsSame accepts raw differences up to 64, one less than Small. It and CompareTo use a wrapping
// difference, so MaxValue minus MinValue is -1: the two count as the same, while operator < still
// orders them by value.
TEST(fixfloat, Members)
{
    EXPECT_TRUE(Raw(1000).IsSame(Raw(1064)));
    EXPECT_TRUE(Raw(1064).IsSame(Raw(1000)));
    EXPECT_FALSE(Raw(1000).IsSame(Raw(1065)));
    EXPECT_FALSE(Raw(1065).IsSame(Raw(1000)));
    EXPECT_TRUE(fixfloat::MaxValue.IsSame(fixfloat::MinValue));  // the difference wraps

    EXPECT_EQ(fixfloat::FromFloat(-0.25f).Fract(), fixfloat::FromFloat(0.75f));
    EXPECT_EQ(fixfloat::MinValue.Sign(), -1);
    EXPECT_EQ(fixfloat::Zero.Sign(), 0);
    EXPECT_EQ(fixfloat::Epsilon.Sign(), 1);
    EXPECT_EQ(fixfloat::MinValue.Abs(), fixfloat::MinValue);
    EXPECT_EQ(fixfloat(-3).Abs(), fixfloat(3));
    EXPECT_EQ(fixfloat(-3).Square(), fixfloat(9));

    // Reversed bounds make the order of the checks visible: 5 is below the lower bound 10, which
    // is returned before the upper bound 0 matters.
    EXPECT_EQ(fixfloat(5).Clamp(fixfloat(10), fixfloat(0)), fixfloat(10));  // the lower bound first
    EXPECT_EQ(fixfloat(5).Clamp(fixfloat(0), fixfloat(3)), fixfloat(3));
    EXPECT_EQ(fixfloat(2).Saturate(), fixfloat::One);
    EXPECT_EQ(fixfloat(-2).Saturate(), fixfloat::Zero);
    EXPECT_EQ(fixfloat(2).Min(fixfloat(-2)), fixfloat(-2));
    EXPECT_EQ(fixfloat(2).Max(fixfloat(-2)), fixfloat(2));

    // The result is the raw difference, not just -1, 0 or 1: (3 - 5) * 65536 = -0x20000.
    EXPECT_EQ(fixfloat(3).CompareTo(fixfloat(5)), -0x20000);
    EXPECT_EQ(fixfloat::MaxValue.CompareTo(fixfloat::MinValue), -1);  // wraps
    EXPECT_EQ(fixfloat::MinValue.GetHashCode(), kMin);
    // The raw value is hashed as unsigned; a sign-extended -1 would fill a 64-bit size_t with
    // ones.
    EXPECT_EQ(std::hash<fixfloat>{}(Raw(-1)), std::size_t{0xFFFFFFFFu});
    EXPECT_TRUE(fixfloat::Zero.IsZero());
    EXPECT_TRUE(fixfloat::Epsilon.IsNonZero());
    EXPECT_LT(fixfloat::MinValue, fixfloat::MaxValue);
    EXPECT_LT(fixfloat(-1), 0);
}

TEST(fixfloat, ConstantsHoldTheirRawValues)
{
    EXPECT_EQ(fixfloat::FRACTBITS, 16);
    EXPECT_EQ(fixfloat::FRACTMASK, 0xFFFF);
    EXPECT_EQ(static_cast<uint32_t>(fixfloat::INTMASK), 0xFFFF0000u);
    EXPECT_EQ(fixfloat::FRACTRANGE, 65536);
    EXPECT_EQ(fixfloat::ROUNDING, 0x8000);
    EXPECT_EQ(fixfloat::Small.RawValue(), 65);
    EXPECT_EQ(fixfloat::One.RawValue(), 0x10000);
    EXPECT_EQ(fixfloat::Half.RawValue(), 0x8000);
    EXPECT_EQ(fixfloat::Epsilon.RawValue(), 1);
    EXPECT_EQ(fixfloat::MinValue.RawValue(), kMin);
    EXPECT_EQ(fixfloat::MaxValue.RawValue(), kMax);
}

TEST(fixfloat, ToStringIsTheGeneralFormOfTheExactDouble)
{
    const struct
    {
        int32_t raw;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {0x18000, "1.5"},
        {-0x18000, "-1.5"},
        {0x10000 * 42, "42"},
        {1, "1.52587890625E-05"},
        {-6, "-9.1552734375E-05"},
        {7, "0.0001068115234375"},  // 0.0001 and above: fixed notation
        {6553, "0.0999908447265625"},
        {65537, "1.00001525878906"},  // 15 significant digits
        {65539, "1.00004577636719"},  // rounded up
        {kMax, "32767.9999847412"},
        {kMin, "-32768"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Raw(c.raw).ToString(), c.expected) << c.raw;
    }
}

// An empty format means two decimals, unlike ToString without arguments. Precision counts decimals
// for F and N but significant digits for G, and the letter's case carries over to the exponent.
// F20 is not limited to 15 digits: 1/65536 ends after 16 decimals, then four zeros follow.
TEST(fixfloat, ToStringWithFormat)
{
    const LCulture& inv = LCulture::Invariant();
    const struct
    {
        int32_t raw;
        const char* format;
        const char* expected;
    } cases[] = {
        {0x18000, "", "1.50"},
        {0x18000, "F2", "1.50"},
        {0x18000, "F", "1.50"},
        {0x2000, "F2", "0.13"},  // 0.125: a half rounds away from zero
        {-0x2000, "F2", "-0.13"},
        {0x28000, "F0", "3"},
        {-0x28000, "F0", "-3"},
        {-1, "F4", "0.0000"},  // rounds to zero: no sign
        {1, "F20", "0.00001525878906250000"},
        {kMax, "F3", "32768.000"},
        {6553, "f1", "0.1"},
        {-0x10000 * 32768, "N0", "-32,768"},
        {0x10000 * 1234 + 0x8000, "N", "1,234.50"},
        {0x10000 * 1234 + 0x8000, "G3", "1.23E+03"},
        {0x10000 * 1234 + 0x8000, "g", "1234.5"},
        {1, "g", "1.52587890625e-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Raw(c.raw).ToString(c.format, inv), c.expected) << c.raw << " " << c.format;
    }
}

// 1234.5, 0.125, 2.5, 0.0625 and 42 as raw values.
constexpr int32_t k1234_5 = 0x10000 * 1234 + 0x8000;
constexpr int32_t kEighth = 0x2000;
constexpr int32_t kTwoHalf = 0x28000;
constexpr int32_t kSixteenth = 0x1000;
constexpr int32_t k42 = 0x10000 * 42;

// Percent scales before it rounds: -0.125 is -12.5 percent, which P0 makes -13. R keeps 15 digits
// when they are enough, as for raw 1; for 65537 they read back as another double, so 17 appear.
TEST(fixfloat, ToStringWithTheOtherStandardFormats)
{
    const LCulture& inv = LCulture::Invariant();
    // The symbol is a separate literal because a hex escape swallows the hex digits after it: \xA4
    // directly before 1 would be read as the single escape \xA41.
    const struct
    {
        int32_t raw;
        const char* format;
        const char* expected;
    } cases[] = {
        // Scientific: one digit, 6 decimals unless given, an exponent of at least three digits.
        {k1234_5, "E", "1.234500E+003"},
        {k1234_5, "e2", "1.23e+003"},
        {-k1234_5, "E3", "-1.235E+003"},  // 1.2345: a half rounds away from zero
        {0, "E", "0.000000E+000"},
        {1, "E", "1.525879E-005"},
        {kMax, "E2", "3.28E+004"},
        {kMin, "E0", "-3E+004"},
        // Percent: times 100, grouped, "n %" and "-n %".
        {kEighth, "P", "12.50 %"},
        {-kEighth, "P0", "-13 %"},
        {kSixteenth, "p", "6.25 %"},
        {k1234_5, "P", "123,450.00 %"},
        {-1, "P", "0.00 %"},  // rounds to zero: no sign
        // Currency: the culture's symbol, "<s>n" and "(<s>n)".
        {k1234_5, "C",
         "\xC2\xA4"
         "1,234.50"},
        {-k1234_5, "C",
         "(\xC2\xA4"
         "1,234.50)"},
        {-kEighth, "C1",
         "(\xC2\xA4"
         "0.1)"},
        {kEighth, "c",
         "\xC2\xA4"
         "0.13"},
        {0, "C0",
         "\xC2\xA4"
         "0"},
        // Round trip: 15 digits when they read back as the same double, else 17.
        {0x18000, "R", "1.5"},
        {1, "R", "1.52587890625E-05"},
        {65537, "R", "1.0000152587890625"},
        {kMax, "r", "32767.999984741211"},
        {kMin, "R", "-32768"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Raw(c.raw).ToString(c.format, inv), c.expected) << c.raw << " " << c.format;
    }
}

// In a picture, 0 prints a digit even when it is zero and # only a significant one, so 0.25 under
// # leaves an empty text. Semicolons separate the positive, negative and zero sections. The
// section is settled after rounding, and a filled negative section prints no minus of its own.
TEST(fixfloat, ToStringWithPictureFormats)
{
    const LCulture& inv = LCulture::Invariant();
    // Scaling marks act before rounding: % multiplies by 100 and the per mille sign by 1000, while
    // a trailing comma turns 32767.99 into 32.77 and then 33.
    const struct
    {
        int32_t raw;
        const char* format;
        const char* expected;
    } cases[] = {
        {k1234_5, "0.00", "1234.50"},
        {-k1234_5, "0.00", "-1234.50"},
        {0, "0.00", "0.00"},
        {kEighth, "0.00", "0.13"},  // a half rounds away from zero
        {-kEighth, "0.00", "-0.13"},
        {-1, "0.00", "0.00"},  // rounds to zero: no sign
        {kMax, "0.00", "32768.00"},
        {kMin, "0.00", "-32768.00"},
        {k1234_5, "#,##0.#", "1,234.5"},
        {-k1234_5, "#,##0.#", "-1,234.5"},
        {0, "#,##0.#", "0"},
        {0x4000, "#,##0.#", "0.3"},  // 0.25
        {-0x4000, "#,##0.#", "-0.3"},
        {kTwoHalf, "#,##0.#", "2.5"},
        {kMin, "#,##0.#", "-32,768"},
        {kMax, "#,##0.#", "32,768"},
        {0x10000 * 1234, "#,##0.#", "1,234"},  // no fraction digit: no separator
        {0, "#", ""},
        {kTwoHalf, "#", "3"},
        {-kTwoHalf, "#", "-3"},
        {0x4000, "#", ""},
        {k42, "00000", "00042"},
        {-k42, "00000", "-00042"},
        {0x10000 * 1234, "00-00", "12-34"},
        {kMax, "#,##0,", "33"},  // a comma right of the placeholders divides by 1000
        {kEighth, "0.0%", "12.5%"},
        {kSixteenth, "0.0%", "6.3%"},
        {kEighth, "0\xE2\x80\xB0", "125\xE2\x80\xB0"},
        {k1234_5, "0.00E+00", "1.23E+03"},
        {-k1234_5, "0.00E+00", "-1.23E+03"},
        {1, "0.00E+00", "1.53E-05"},
        {0, "0.00E+00", "0.00E+00"},
        {k1234_5, "0.###E0", "1.235E3"},
        {1, "0.###e0", "1.526e-5"},
        {k1234_5, "#,##0.00;(#,##0.00);zero", "1,234.50"},
        {-k1234_5, "#,##0.00;(#,##0.00);zero", "(1,234.50)"},
        {0, "#,##0.00;(#,##0.00);zero", "zero"},
        {-1, "#,##0.00;(#,##0.00);zero", "zero"},  // rounds to zero: the zero section
        {-k42, "0;;zero", "-42"},                  // an empty negative section: the first with a minus
        {k42, "'No. '0", "No. 42"},
        {k42, "\\#0", "#42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Raw(c.raw).ToString(c.format, inv), c.expected) << c.raw << " " << c.format;
    }
}

TEST(fixfloat, ToStringRefusesABadFormatWithItsText)
{
    for (const char* format : {"Q", "D", "X2", "F100", "z"}) {
        try {
            fixfloat::One.ToString(format, LCulture::Invariant());
            // Reached only when ToString returns; without this line an accepted format would pass
            // unnoticed.
            ADD_FAILURE() << format << " was accepted";
        } catch (const OstrelLib::FormatError& e) {
            EXPECT_EQ(std::string(e.what()), fmt::format("Format specifier was invalid: \"{}\"", format));
        }
    }
}

// Pictures are written with . and , for both cultures; the culture only supplies the characters
// printed in their place.
TEST(fixfloat, FormsFollowTheCulture)
{
    const LCulture german{"de-DE", ",", "."};
    const fixfloat x = fixfloat(1234) + fixfloat::Half;
    EXPECT_EQ(x.ToString("F2", german), "1234,50");
    EXPECT_EQ(x.ToString("N2", german), "1.234,50");
    EXPECT_EQ(x.ToString("#,##0.00", german), "1.234,50");
    EXPECT_EQ(x.ToString("E1", german), "1,2E+003");
    EXPECT_EQ(x.ToString("P1", german), "123.450,0 %");
    EXPECT_EQ(fmt::format("{:0.0}", x), "1234.5");
    EXPECT_EQ(fmt::format("{:#,##0.00;(#,##0.00);zero}", -x), "(1,234.50)");

    // Affects the calls that name no culture. The checks are EXPECT, which does not leave the
    // test, so the reset below is reached even when one of them fails.
    LCulture::SetCurrent(german);
    EXPECT_EQ(x.ToString(), "1234,5");
    EXPECT_EQ(fmt::format("{}", x), "1234,50");
    LCulture::SetCurrent(LCulture::Invariant());

    EXPECT_EQ(fmt::format("{}", x), "1234.50");  // the composite-format default is "F2"
    EXPECT_EQ(fmt::format("{:F1}|{:N0}", x, x), "1234.5|1,235");
    std::ostringstream os;
    // The stream prints the general form of ToString(), not the two decimals that fmt uses by
    // default.
    os << x;
    EXPECT_EQ(os.str(), "1234.5");
}

}  // namespace
