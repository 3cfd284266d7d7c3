/*
 * Drives the string formatter through tables of value, format and expected text, then covers the
 * lenient conversions to float and int and the number texts beneath them. A format name is matched
 * without regard to case and may end in one digit of precision, and formatters added to an
 * instance are tried before the built-in ones. The current culture is shared state, so the fixture
 * that changes it has to put the invariant one back for the tests that expect '.' as the decimal
 * sign.
 */
#include "Externals/OstrelLib/LStringFormatter.h"

#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using OstrelLib::LCulture;
using OstrelLib::LStringFormatter;
using OstrelLib::LStringValue;

// Puts a device culture in place for one test and restores the invariant one afterwards.
class DeviceCulture : public ::testing::Test
{
protected:
    // Runs even when a test stops early on a fatal failure, so the German culture can't leak into
    // later tests.
    void TearDown() override { LCulture::SetCurrent(LCulture::Invariant()); }
    // The separators are given as decimal first, then grouping.
    static void UseGerman() { LCulture::SetCurrent(LCulture{"de-DE", ",", "."}); }
};

TEST(LStringFormatter, BuiltInFormats)
{
    struct Row
    {
        LStringValue value;
        const char* fmt;
        const char* expected;
    };
    // PCT scales by 100, AP does so after dropping the sign, and IAP gives what is left to one:
    // -0.25 becomes 1 - 0.25 = 75.0. AP reads a text up to the '|'. N rounds a half to the even
    // neighbour (2.5 to 2, 3.5 to 4), but F rounds it away from zero (0.125 to 0.13). The float
    // 2.675f lies just under 2.675 and still gives 2.68, so F must round its short decimal form,
    // not the exact binary value. A result of zero loses its minus sign.
    const Row rows[] = {
        {0.256f, "PCT1", "25.6"},
        {0.256f, "pct1", "25.6"},
        {"0.25|x", "AP1", "25.0"},
        {-0.5f, "AP0", "50"},
        {0.25f, "IAP0", "75"},
        {-0.25f, "IAP1", "75.0"},
        {1234567, "N", "1,234,567"},
        {-1000, "N0", "-1,000"},
        {2.5, "N", "2"},
        {3.5f, "N", "4"},
        {"1234567", "N", "1,234,567"},
        {-1.5f, "A", "1.5"},
        {"-12345678", "A", "1.234568E+07"},
        {1.5f, "F2", "1.50"},
        {2.675f, "F2", "2.68"},
        {0.125f, "F2", "0.13"},
        {-0.001f, "F2", "0.00"},
        {9.96f, "F1", "10.0"},
        {"abc", "F2", "0.00"},
        {"Mixed Case", "LOWER", "mixed case"},
        {"straße ä", "UPPER", "STRAßE Ä"},
    };
    LStringFormatter formatter;
    for (const auto& row : rows)
        EXPECT_EQ(formatter.Format(row.value, row.fmt).ToString(), row.expected) << row.fmt;
}

TEST(LStringFormatter, UnknownOrUnusableFormatsLeaveTheValue)
{
    LStringFormatter formatter;
    // The value comes back with its kind unchanged, not turned into text, so it still equals a
    // float value.
    EXPECT_EQ(formatter.Format(1.25f, "XYZ"), LStringValue(1.25f));
    // F10: only the last digit is the precision, so "F1" is looked up and is unknown.
    EXPECT_EQ(formatter.Format(1.25f, "F10"), LStringValue(1.25f));
    EXPECT_EQ(formatter.Format(1.25f, ""), LStringValue(1.25f));
    // A null stays null even under a known format, whereas the unreadable text "abc" formats as
    // 0.00.
    EXPECT_TRUE(formatter.Format(LStringValue(), "F2").IsNull());
}

TEST(LStringFormatter, InstanceFormattersComeFirstAndAreNamedInUpperCase)
{
    LStringFormatter formatter;
    formatter.Add("pct", [](const LStringValue& v, int32_t p) {
        return "pct:" + v.ToString() + ":" + std::to_string(p);
    });
    formatter.Add("Star", [](const LStringValue&, int32_t) { return std::string("*"); });
    // The added "pct" hides the built-in one, and the trailing digit reaches it as the precision.
    EXPECT_EQ(formatter.Format(7, "PCT3").ToString(), "pct:7:3");
    EXPECT_EQ(formatter.Format(7, "star").ToString(), "*");
    // A fresh formatter still finds the built-in PCT, because added formatters belong to their
    // instance.
    EXPECT_EQ(LStringFormatter().Format(0.5f, "PCT0").ToString(), "50");
}

TEST_F(DeviceCulture, NumberFormsFollowTheDeviceCultureButNStaysInvariant)
{
    UseGerman();
    LStringFormatter formatter;
    EXPECT_EQ(formatter.Format(1234567, "N").ToString(), "1,234,567");
    EXPECT_EQ(formatter.Format(0.256f, "PCT1").ToString(), "25,6");
    EXPECT_EQ(formatter.Format(1.5f, "F2").ToString(), "1,50");
    EXPECT_EQ(LStringValue(0.5f).ToString(), "0,5");
    // A text with '.' is read in the invariant culture, any other in the device's.
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat("1,5"), 1.5f);
    // The '.' selects the invariant culture, where a ',' after the decimal point is not valid, so
    // the whole text fails and gives 0.
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat("1.234,5"), 0.0f);
}

TEST(LStringFormatter, SafeConversions)
{
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat(" -0.25 "), -0.25f);
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat("1,234.5"), 1234.5f);
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat("1e3"), 1000.0f);
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat("1,5"), 15.0f);  // ',' groups in the invariant culture
    // A text beyond the float range counts as unreadable and gives 0, while the double 1e300 below
    // is narrowed and becomes infinity.
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat("1e50"), 0.0f);
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat("x"), 0.0f);
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat(true), 1.0f);
    EXPECT_FLOAT_EQ(LStringFormatter::SafeToFloat(LStringValue()), 0.0f);
    EXPECT_TRUE(std::isinf(LStringFormatter::SafeToFloat(1e300)));

    struct Row
    {
        LStringValue value;
        int32_t expected;
    };
    // Text must be a plain whole number, with an optional sign and outer spaces; a fraction or a
    // group separator makes it 0 instead of being cut short. Floating values are rounded, halves
    // to even, so 2.5 gives 2 and 2.6 gives 3. NaN and numbers outside the int32 range give 0.
    const Row rows[] = {
        {" 42 ", 42},
        {"-7", -7},
        {"+7", 7},
        {"4.2", 0},
        {"1,000", 0},
        {"99999999999", 0},
        {"", 0},
        {2.5f, 2},
        {-2.5, -2},
        {2.6, 3},
        {3e9, 0},
        {std::nan(""), 0},
        {int64_t{1} << 40, 0},
        {uint64_t{5}, 5},
        {true, 1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LStringFormatter::SafeToInt(row.value), row.expected) << row.value.ToString();
}

TEST(LNumberText, GeneralFormUsesSignificantDigitsAndScientificBounds)
{
    const LCulture& inv = LCulture::Invariant();
    struct Row
    {
        double value;
        int32_t digits;
        const char* expected;
    };
    // The digit count also sets the upper bound of the plain form: with 7 digits, 1234567 stays
    // plain and 12345678 turns scientific, rounded to 1.234568. At the low end 0.0001 is still
    // plain and 0.00001 is not. The exponent has at least two digits, and negative zero prints
    // without its sign.
    const Row rows[] = {
        {1234567, 7, "1234567"}, {12345678, 7, "1.234568E+07"},  {0.00001, 7, "1E-05"},
        {0.0001, 7, "0.0001"},   {0.000012345, 7, "1.2345E-05"}, {0.1f, 7, "0.1"},
        {-2.5, 7, "-2.5"},       {1e100, 15, "1E+100"},          {100, 7, "100"},
        {-0.0, 7, "0"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(OstrelLib::LNumberText::General(row.value, row.digits, inv), row.expected) << row.value;
    EXPECT_EQ(OstrelLib::LNumberText::General(INFINITY, 7, inv), "Infinity");
    EXPECT_EQ(OstrelLib::LNumberText::Fixed(-INFINITY, 2, inv), "-Infinity");
    // The nearest float is 123456792. It is cut to seven significant digits, 123456800, before the
    // decimals are added.
    EXPECT_EQ(OstrelLib::LNumberText::Fixed(123456789.0f, 1, inv), "123456800.0");
    EXPECT_THROW(OstrelLib::LNumberText::Fixed(1.0f, -1, inv), OstrelLib::FormatError);
}

TEST(LStringValue, OrdinaryTextForms)
{
    EXPECT_EQ(LStringValue(true).ToString(), "True");
    EXPECT_EQ(LStringValue(-12).ToString(), "-12");
    // This is the largest uint64 value, which would print as -1 if it were held as a signed 64-bit
    // number.
    EXPECT_EQ(LStringValue(uint64_t{18446744073709551615u}).ToString(), "18446744073709551615");
    EXPECT_EQ(LStringValue(0.1f).ToString(), "0.1");
    EXPECT_EQ(LStringValue(0.1).ToString(), "0.1");
    EXPECT_EQ(LStringValue("text").ToString(), "text");
    EXPECT_EQ(LStringValue().ToString(), "");
}

}  // namespace
