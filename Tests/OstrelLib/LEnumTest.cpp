/*
 * Checks enums that are declared from a macro list and the LEnum template that reads them. One
 * list supplies both the enumerators and the table of names and values, so listing, printing,
 * defaults and parsing are tested against the same few sample enums.
 */
#include "Externals/OstrelLib/LEnum.h"

#include <gtest/gtest.h>

namespace {

#define SAMPLE_COLOR_LIST(X) X(red, 1) X(green, 2) X(blue, 4)
OSTREL_ENUM(SampleColor, int32_t, SAMPLE_COLOR_LIST)

#define SAMPLE_SIGNED_LIST(X) X(minusOne, -1) X(zero, 0) X(three, 3)
OSTREL_ENUM_DEFAULT(SampleSigned, int32_t, SAMPLE_SIGNED_LIST, SampleSigned::three)

#define SAMPLE_NEGATIVE_LIST(X) X(a, -1) X(b, 0) X(c, 3)
OSTREL_ENUM(SampleNegative, int32_t, SAMPLE_NEGATIVE_LIST)

struct Holder
{
#define HOLDER_KIND_LIST(X) X(first, 0) X(second, 1)
    // A class member enum has its own macro, here with a 16-bit base type.
    OSTREL_ENUM_IN_CLASS(Kind, int16_t, HOLDER_KIND_LIST)
};

using OstrelLib::LEnum;

TEST(LEnum, ListingKeepsDeclarationOrder)
{
    static_assert(LEnum<SampleColor>::Size() == 3);
    EXPECT_EQ(LEnum<SampleColor>::Entries()[2].name, "blue");
    EXPECT_EQ(static_cast<int>(LEnum<SampleColor>::Entries()[2].value), 4);
    EXPECT_EQ(LEnum<Holder::Kind>::ToString(Holder::Kind::second), "second");
}

TEST(LEnum, DefaultIsDeclaredElseSmallestUnsignedPattern)
{
    EXPECT_EQ(LEnum<SampleSigned>::Default(), SampleSigned::three);
    // With no declared default, values are compared as unsigned: -1 becomes the largest, so b with
    // 0 wins although a is listed first.
    EXPECT_EQ(LEnum<SampleNegative>::Default(), SampleNegative::b);
    EXPECT_EQ(LEnum<SampleColor>::Default(), SampleColor::red);
}

TEST(LEnum, TryParseFollowsTheRuntimeParse)
{
    struct Row
    {
        const char* text;
        std::optional<int> expected;
    };
    // Comma-separated names are combined bit by bit, so "red, blue" is 1 | 4 = 5. A number is
    // accepted even when no entry has it, but names are case-sensitive and an empty part fails the
    // whole text.
    const Row rows[] = {
        {"green", 2},
        {"red, blue", 5},
        {" blue ", 4},
        {"7", 7},
        {"-3", -3},
        {"+2", 2},
        {"Green", std::nullopt},
        {"", std::nullopt},
        {"red,", std::nullopt},
        {"2.5", std::nullopt},
        {"purple", std::nullopt},
    };
    for (const auto& row : rows) {
        auto parsed = LEnum<SampleColor>::TryParse(row.text);
        ASSERT_EQ(parsed.has_value(), row.expected.has_value()) << row.text;
        if (parsed) {
            EXPECT_EQ(static_cast<int>(*parsed), *row.expected) << row.text;
        }
    }
    // A value without a name prints as its number.
    EXPECT_EQ(LEnum<SampleColor>::ToString(static_cast<SampleColor>(9)), "9");
}

}  // namespace
