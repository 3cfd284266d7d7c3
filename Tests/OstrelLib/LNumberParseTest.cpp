/*
 * Checks parsing of integers and floats from text, where an empty optional stands for text that
 * isn't a number. The entire text must fit the grammar apart from surrounding blanks, so a valid
 * start such as the 2 in "2(x)" is not enough. The two parsers differ on size: integers out of
 * range are refused, while floats go to infinity or zero.
 */
#include "Externals/OstrelLib/LNumberParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

namespace N = OstrelLib::LNumberParse;

TEST(LNumberParse, IntegersTakeBlanksAndOneSign)
{
    // Leading zeros and one sign are fine; a second sign, a group separator or a base prefix is
    // not. 2147483648 is one above the limit and gives no value instead of the nearest one.
    const struct
    {
        const char* text;
        std::optional<int32_t> expected;
    } cases[] = {
        {" 42 ", 42},
        {"\t-007\n", -7},
        {"+12", 12},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"4.2", std::nullopt},
        {"+-1", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1,000", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"2(x)", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(N::ParseInt<int32_t>(c.text), c.expected) << '"' << c.text << '"';

    EXPECT_EQ(N::ParseInt<int8_t>("-128"), int8_t{-128});
    EXPECT_EQ(N::ParseInt<int8_t>("128"), std::nullopt);
    EXPECT_EQ(N::ParseInt<uint8_t>("255"), uint8_t{255});
    // A minus sign is judged by the value it produces: -0 is 0 and fits an unsigned type, -1
    // doesn't.
    EXPECT_EQ(N::ParseInt<uint32_t>("-0"), 0u);
    EXPECT_EQ(N::ParseInt<uint32_t>("-1"), std::nullopt);
    EXPECT_EQ(N::ParseInt<int64_t>("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(N::ParseInt<int64_t>("9223372036854775808"), std::nullopt);
}

TEST(LNumberParse, RealsRoundToTheNearestFloatAndSaturate)
{
    const float inf = std::numeric_limits<float>::infinity();
    // A digit is needed before or after the point, and after an exponent mark, so ".5" and "5."
    // pass while "." and "1e" fail. "Infinity" is read but the short "inf" is not.
    const struct
    {
        const char* text;
        std::optional<float> expected;
    } cases[] = {
        {"12.9", 12.9f},
        {" -7.8 ", -7.8f},
        {"+2.5", 2.5f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1E3", 1000.0f},
        {"2.5e-1", 0.25f},
        {"0.1", 0.1f},
        {"1e39", inf},
        {"-1e39", -inf},
        {"100000000000000000000000000000000000000000000000000", inf},
        {"1e-50", 0.0f},
        {"0.00000000000000000000000000000000000000000000000001", 0.0f},
        {"Infinity", inf},
        {"-infinity", -inf},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"--1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(N::ParseFloat(c.text), c.expected) << '"' << c.text << '"';

    // The table can't show this, because -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(*N::ParseFloat("-1e-50")));  // a zero of the text's sign
    // NaN differs even from itself, so it needs its own check outside the table.
    EXPECT_TRUE(std::isnan(*N::ParseFloat("NaN")));
    EXPECT_EQ(N::ParseFloat("-NaN"), std::nullopt);
}

}  // namespace
