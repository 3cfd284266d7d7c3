#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtension.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace LExt = OstrelLib::LExtenstion;
using Strs = std::vector<std::string>;

#define SAMPLE_KIND_LIST(X) X(none, 0) X(fire, 1) X(ice, 2)
OSTREL_ENUM(SampleKind, int32_t, SAMPLE_KIND_LIST)

TEST(LExtenstionString, AbsenceTests)
{
    const std::optional<std::string> null;
    EXPECT_FALSE(LExt::IsWhitespace(""));
    EXPECT_FALSE(LExt::IsWhitespace(null));
    EXPECT_TRUE(LExt::IsWhitespace(" \t"));
    EXPECT_TRUE(LExt::IsWhitespace("\xE2\x80\xA8\xC2\xA0"));  // line separator, no-break space
    EXPECT_FALSE(LExt::IsWhitespace(" x "));
    EXPECT_TRUE(LExt::IsValid(" "));
    EXPECT_FALSE(LExt::IsValid(""));
    EXPECT_FALSE(LExt::IsValid(null));
    EXPECT_FALSE(LExt::IsValid(nullptr));
    EXPECT_TRUE(LExt::IsEmpty(null));
    EXPECT_TRUE(LExt::IsEmpty(std::string()));
    EXPECT_EQ(LExt::OnEmpty("", "x"), "x");
    EXPECT_EQ(LExt::OnEmpty(null, "x"), "x");
    EXPECT_EQ(LExt::OnEmpty("a", "x"), "a");
    EXPECT_EQ(LExt::ToStringSafe(null), "");
    EXPECT_EQ(LExt::ToStringSafe(std::optional<std::string>("v")), "v");
}

TEST(LExtenstionString, SubstringSafeClipsInUtf16Units)
{
    struct Row
    {
        const char* s;
        int32_t start, length;
        const char* expected;
    };
    const Row rows[] = {
        {"hello", 3, 10, "lo"},
        {"hello", -2, 4, "he"},
        {"hello", 0, 99, "hello"},
        {"hello", 6, 2, ""},
        {"hello", 1, -3, ""},
        {"hello", 1, 3, "ell"},
        {"hello", INT32_MAX, INT32_MAX, ""},
        {"h\xC3\xA9llo", 1, 2, "\xC3\xA9l"},  // é is one unit
        {"a\xF0\x9F\x98\x80"
         "b",
         1, 2, "\xF0\x9F\x98\x80"},  // the emoji is two units
        {"a\xF0\x9F\x98\x80"
         "b",
         2, 2,
         "\xEF\xBF\xBD"
         "b"},  // half a surrogate pair
        // A cut-off sequence (E2 82) is one U+FFFD: "a\xE2\x82z" is three units.
        {"a\xE2\x82z", 0, 3, "a\xE2\x82z"},
        {"a\xE2\x82z", 0, 2, "a\xEF\xBF\xBD"},
        {"a\xE2\x82z", 2, 5, "z"},
        {"a\xE2\x82z", 1, 1, "\xEF\xBF\xBD"},
        // Each stray continuation byte is one U+FFFD.
        {"\x82\x83z", 1, 2, "\xEF\xBF\xBDz"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LExt::SubstringSafe(row.s, row.start, row.length), row.expected)
            << row.s << " " << row.start << " " << row.length;
}

TEST(LExtenstionString, CaseAndContains)
{
    EXPECT_EQ(LExt::FirstCharToUpper("hello"), "Hello");
    EXPECT_EQ(LExt::FirstCharToUpper("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // été -> Été
    EXPECT_EQ(LExt::FirstCharToUpper(""), "");
    EXPECT_EQ(LExt::FirstCharToUpper("1a"), "1a");
    EXPECT_TRUE(LExt::Contains("Hello World", "o W", false));
    EXPECT_FALSE(LExt::Contains("Hello World", "o w", false));
    EXPECT_TRUE(LExt::Contains("Hello World", "O w", true));
    EXPECT_TRUE(LExt::Contains("\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xA0\xD0\x98", true));  // При / РИ
}

TEST(LExtenstionString, MalformedUtf8ReadsAsReplacementCharacter)
{
    // Trimming stops at a malformed sequence, which is no white space, and keeps its bytes.
    EXPECT_EQ(LExt::ParseCSV(" \xE2\x82 ,\xC2\xA0"
                             "b\xFF\xE2\x80\xA8"),
              (Strs{"\xE2\x82", "b\xFF"}));        // no-break space, line separator
    EXPECT_FALSE(LExt::IsWhitespace("\xE2\x80"));  // a line separator cut short
    EXPECT_EQ(LExt::SplitWord(" a\xE2\x82 :z", ':').Item1, "a\xE2\x82");
    EXPECT_EQ(LExt::FirstCharToUpper("\xE2\x82z\xC3"), "\xEF\xBF\xBDz\xEF\xBF\xBD");
    EXPECT_EQ(LExt::FirstCharToUpper("\xC3\xA9\x82"), "\xC3\x89\xEF\xBF\xBD");
    EXPECT_TRUE(LExt::Contains("a\xE2\x82z", "\xEF\xBF\xBDz", false));
    EXPECT_TRUE(LExt::Contains("a\xE2\x82z", "\xEF\xBF\xBDZ", true));
    EXPECT_FALSE(LExt::Contains("\xE2\x82\xAC", "\xE2", false));  // a cut-off lead is not in the euro sign
}

TEST(LExtenstionString, Slashes)
{
    EXPECT_EQ(LExt::TrimEndSlash("a//"), "a/");
    EXPECT_EQ(LExt::TrimStartSlash("//a"), "/a");
    EXPECT_EQ(LExt::EnsureStartSlash("/a"), "/a");
    EXPECT_EQ(LExt::EnsureStartSlash("a"), "/a");
    EXPECT_EQ(LExt::EnsureEndSlash("a", '\\'), "a\\");
    EXPECT_EQ(LExt::EnsureEndSlash("a/"), "a/");
    EXPECT_THROW(LExt::EnsureStartSlash(""), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LExt::TrimEndSlash(""), OstrelLib::OutOfRangeError);
}

TEST(LExtenstionString, SplitWord)
{
    std::string first, second;
    EXPECT_TRUE(LExt::SplitWord(" a : b ", ':', first, second));
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "b");
    EXPECT_FALSE(LExt::SplitWord(" abc ", ':', first, second));
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(second, "");
    EXPECT_FALSE(LExt::SplitWord(" abc ", ':', first, second, false));
    EXPECT_EQ(first, " abc ");

    auto last = LExt::SplitWord("a:b:c", ':', true, true);
    EXPECT_EQ(last.Item1, "a:b");
    EXPECT_EQ(last.Item2, "c");
    auto untrimmed = LExt::SplitWord(" a : b ", ':', false);
    EXPECT_EQ(untrimmed.Item1, " a ");
    EXPECT_EQ(untrimmed.Item2, " b ");
}

TEST(LExtenstionString, SplitWordN)
{
    auto t3 = LExt::SplitWord3("a:b", ':');
    EXPECT_EQ(Strs({t3.Item1, t3.Item2, t3.Item3}), (Strs{"a", "b", ""}));
    t3 = LExt::SplitWord3("a:b:c:d", ':');
    EXPECT_EQ(Strs({t3.Item1, t3.Item2, t3.Item3}), (Strs{"a", "b", "c:d"}));
    t3 = LExt::SplitWord3("abc", ':');
    EXPECT_EQ(Strs({t3.Item1, t3.Item2, t3.Item3}), (Strs{"abc", "", ""}));
    t3 = LExt::SplitWord3(" a : b ", ':');
    EXPECT_EQ(t3.Item1, " a ");
    t3 = LExt::SplitWord3(" a : b ", ':', true);
    EXPECT_EQ(Strs({t3.Item1, t3.Item2, t3.Item3}), (Strs{"a", "b", ""}));

    auto t4 = LExt::SplitWord4("1,2", ',');
    EXPECT_EQ(Strs({t4.Item1, t4.Item2, t4.Item3, t4.Item4}), (Strs{"1", "2", "", ""}));
    auto t5 = LExt::SplitWord5("1,2,3,4,5,6", ',');
    EXPECT_EQ(Strs({t5.Item1, t5.Item2, t5.Item3, t5.Item4, t5.Item5}), (Strs{"1", "2", "3", "4", "5,6"}));
}

TEST(LExtenstionString, SplitParen)
{
    struct Row
    {
        const char* s;
        bool fromLast;
        const char* head;
        const char* inner;
    };
    const Row rows[] = {
        {"fire(3, 4)", false, "fire", "3, 4"},
        {"a(b)c(d)", true, "a(b)c", "d"},
        {"a(b", false, "a(b", ""},
        {" f ( x ) tail", false, "f", "x"},
        {"noparen", false, "noparen", ""},
        {"a)b(c", false, "a)b(c", ""},
    };
    for (const auto& row : rows) {
        auto t = LExt::SplitParen(row.s, '(', ')', true, row.fromLast);
        EXPECT_EQ(t.Item1, row.head) << row.s;
        EXPECT_EQ(t.Item2, row.inner) << row.s;
    }
}

TEST(LExtenstionString, SplitKeepsEveryPartAsWritten)
{
    using Views = std::vector<std::string_view>;
    struct Row
    {
        std::string_view text;
        char delim;
        Views parts;
    };
    const Row rows[] = {
        {"a,b,c", ',', {"a", "b", "c"}},
        {"", ',', {""}},
        {",", ',', {"", ""}},
        {",a,", ',', {"", "a", ""}},
        {"a,,b", ',', {"a", "", "b"}},
        {" a , b ", ',', {" a ", " b "}},
        {"no delim", ',', {"no delim"}},
        {"1,2|3,4", '|', {"1,2", "3,4"}},
        {"\xC3\xA9+\xE2\x82", '+', {"\xC3\xA9", "\xE2\x82"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LExt::Split(row.text, row.delim), row.parts) << row.text;
}

TEST(LExtenstionString, ParseCSV)
{
    EXPECT_EQ(LExt::ParseCSV(" a, ,b ,"), (Strs{"a", "b"}));
    EXPECT_EQ(LExt::ParseCSV(" a, ,b ,", false), (Strs{"a", "", "b", ""}));
    EXPECT_EQ(LExt::ParseCSV(""), Strs{});
    EXPECT_EQ(LExt::ParseCSV("", false), Strs{""});
    EXPECT_EQ(LExt::ParseCSV("1.5,,3", false), (Strs{"1.5", "", "3"}));
    EXPECT_EQ(LExt::ParseCSV("x|y", true, '|'), (Strs{"x", "y"}));
    const auto set = LExt::ParseCSVToHashSet("b, a, b");
    EXPECT_EQ(Strs(set.begin(), set.end()), (Strs{"b", "a"}));
}

TEST(LExtenstionString, ToIntSafe)
{
    struct Row
    {
        const char* s;
        int32_t defaultValue, expected;
    };
    const Row rows[] = {
        {" 42 ", 0, 42},
        {"4.2", 7, 7},
        {"99999999999", -1, -1},
        {"", 5, 5},
        {"-2147483648", 0, INT32_MIN},
        {"2147483647", 0, INT32_MAX},
        {"2147483648", 3, 3},
        {"+12", 0, 12},
        {"-", 9, 9},
        {"1,000", 9, 9},
        {"+-1", 9, 9},
        {"\t-007\n", 0, -7},
        {"1 2", 9, 9},
        {"0x10", 9, 9},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LExt::ToIntSafe(row.s, row.defaultValue), row.expected) << '"' << row.s << '"';
    EXPECT_EQ(LExt::ToInt64Safe("99999999999", -1), 99999999999);
    EXPECT_EQ(LExt::ToInt64Safe("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(LExt::ToInt64Safe("9223372036854775808", 4), 4);
    EXPECT_EQ(LExt::ToFloatSafe("2.5"), 2.5f);
    EXPECT_EQ(LExt::ToFloatSafe("x", 1.25f), 1.25f);
}

TEST(LExtenstionString, ToEnumOrDefault)
{
    EXPECT_EQ(LExt::ToEnumOrDefault<SampleKind>("ice"), SampleKind::ice);
    EXPECT_EQ(LExt::ToEnumOrDefault<SampleKind>("Ice"), SampleKind::none);
    EXPECT_EQ(LExt::ToEnumOrDefault<SampleKind>("1"), SampleKind::none);
    EXPECT_EQ(LExt::ToEnumOrDefault<SampleKind>(" ice", SampleKind::fire), SampleKind::fire);
}

TEST(LExtenstionString, DisplayFormats)
{
    struct Row
    {
        int32_t value;
        const char* comma;
        const char* sign;
    };
    const Row rows[] = {
        {1234567, "1,234,567", "+1234567"},
        {-1000, "-1,000", "-1000"},
        {0, "0", "0"},
        {5, "5", "+5"},
        {-5, "-5", "-5"},
        {999, "999", "+999"},
        {INT32_MIN, "-2,147,483,648", "-2147483648"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LExt::ToCommaString(row.value), row.comma);
        EXPECT_EQ(LExt::ToSignString(row.value), row.sign);
    }
}

TEST(LExtenstionString, ReadAllFromThePosition)
{
    std::string data(10000, 'x');
    data[9999] = 'y';
    std::istringstream stream("ab" + data);
    stream.seekg(2);
    const auto bytes = LExt::ReadAll(stream);
    ASSERT_EQ(bytes.size(), 10000u);
    EXPECT_EQ(bytes.back(), 'y');
}

TEST(LExtenstionNumber, ShortForms)
{
    EXPECT_EQ(LExt::Clamp(5, 10, 0), 10);
    EXPECT_EQ(LExt::ClampZero(-3), 0);
    EXPECT_EQ(LExt::ClampZero(3), 3);
    EXPECT_EQ(LExt::Min(3, -1), -1);
    EXPECT_EQ(LExt::Max(3, -1), 3);
    EXPECT_EQ(LExt::Saturate(1.5f), 1.0f);
    EXPECT_EQ(LExt::Min(2.0f, 1.0f), 1.0f);
    EXPECT_EQ(LExt::Max(2.0f, 1.0f), 2.0f);
    EXPECT_EQ(LExt::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(LExt::Round(2.5f), 2);
    EXPECT_EQ(LExt::Round(3.5f), 4);
    EXPECT_EQ(LExt::Round(-2.5f), -2);
    EXPECT_EQ(LExt::Floor(-0.5f), -1);
}

}  // namespace
