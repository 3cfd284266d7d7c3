#include "Externals/OstrelLib/LComparison.h"

#include <gtest/gtest.h>
#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using OstrelLib::LCompare;
using OstrelLib::LComparison;

enum class SampleOrder : int32_t
{
    low = -5,
    high = 7
};

int Sign(int32_t c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TEST(LCompare, NaturalOrderOfNumbersAndEnums)
{
    EXPECT_LT(LCompare::CompareTo(1, 2), 0);
    EXPECT_EQ(LCompare::CompareTo(2.5, 2.5), 0);
    EXPECT_GT(LCompare::CompareTo(SampleOrder::high, SampleOrder::low), 0);
    EXPECT_LT(LCompare::CompareTo(std::nan(""), -1e300), 0);
    EXPECT_EQ(LCompare::CompareTo(std::nan(""), std::nan("")), 0);
    EXPECT_GT(LCompare::Natural<double>()(1.0, std::nan("")), 0);
}

TEST(LCompare, LevelsStopAtTheFirstNonZero)
{
    EXPECT_LT(LCompare::CompareTo(1, 2, 9, 0), 0);
    EXPECT_GT(LCompare::CompareTo(1, 1, 9, 0), 0);
    EXPECT_EQ(LCompare::CompareTo(1, 1, 2, 2, 3, 3), 0);
    EXPECT_LT(LCompare::CompareTo(1, 1, 2, 2, 3, 4), 0);
    EXPECT_GT(LCompare::CompareTo<int>(1, 2, [](const int& x, const int& y) { return y - x; }), 0);
}

TEST(LCompare, ChainFallsThroughOnlyOnZero)
{
    int secondCalls = 0;
    LComparison<int> zero = [](const int&, const int&) { return 0; };
    LComparison<int> never = [](const int& x, const int& y) { return x < y ? -1 : 1; };
    LComparison<int> natural = [&](const int& x, const int& y) {
        ++secondCalls;
        return LCompare::CompareTo(x, y);
    };
    auto chained = LCompare::Chain(zero, natural);
    for (int x : {-3, 0, 5})
        for (int y : {-3, 0, 5})
            EXPECT_EQ(Sign(chained(x, y)), Sign(LCompare::CompareTo(x, y)));
    EXPECT_EQ(secondCalls, 9);

    secondCalls = 0;
    auto first = LCompare::Chain(never, natural);
    EXPECT_LT(first(1, 2), 0);
    EXPECT_GT(first(2, 2), 0);
    EXPECT_EQ(secondCalls, 0);

    auto three = LCompare::Chain(zero, zero, natural);
    EXPECT_LT(three(1, 2), 0);
}

TEST(LCompare, AbsentComparisonIsANullReference)
{
    auto chained = LCompare::Chain(LComparison<int>{}, LCompare::Natural<int>());
    EXPECT_THROW(chained(1, 2), OstrelLib::NullReferenceError);
}

TEST(LCompare, StringCompareIsCaseAwareAndHandlesNull)
{
    const std::string a = "apple", b = "Banana";
    EXPECT_LT(LCompare::StringCompare("apple", "Banana"), 0);
    EXPECT_LT(LCompare::StringCompare("a", "A"), 0);
    EXPECT_GT(LCompare::StringCompare("ab", "Aa"), 0);
    EXPECT_EQ(LCompare::StringCompare("same", "same"), 0);
    EXPECT_EQ(LCompare::StringCompareIgnoreCase("ÄPFEL", "äpfel"), 0);
    EXPECT_LT(LCompare::StringCompareIgnoreCase("abc", "ABCD"), 0);
    EXPECT_LT(LCompare::StringCompareIgnoreCase(nullptr, &a), 0);
    EXPECT_EQ(LCompare::StringCompareIgnoreCase(nullptr, nullptr), 0);
    EXPECT_GT(LCompare::StringCompareIgnoreCase(&b, nullptr), 0);
    EXPECT_THROW(LCompare::StringCompare(nullptr, &a), OstrelLib::NullReferenceError);
}

// One simple case mapping serves the comparisons and the text helpers: every cased script, with
// the one-to-one exceptions (dotted and dotless i, final sigma) kept.
TEST(LCharCase, SimpleMappingOfEveryCasedScript)
{
    struct Row
    {
        char32_t upper;
        char32_t lower;
    };
    const Row rows[] = {
        {U'A', U'a'},     {0xC4, 0xE4},   {0x3A9, 0x3C9},   {0x416, 0x436},     {0x531, 0x561},
        {0xFF21, 0xFF41}, {0x243, 0x180}, {0x1F08, 0x1F00}, {0x10400, 0x10428},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(OstrelLib::LCharCase::ToLower(row.upper), row.lower) << std::hex << uint32_t(row.upper);
        EXPECT_EQ(OstrelLib::LCharCase::ToUpper(row.lower), row.upper) << std::hex << uint32_t(row.lower);
    }
    EXPECT_EQ(OstrelLib::LCharCase::ToLower(0x130), U'i');
    EXPECT_EQ(OstrelLib::LCharCase::ToUpper(0x131), U'I');
    EXPECT_EQ(OstrelLib::LCharCase::ToUpper(0x3C2), char32_t(0x3A3));
    EXPECT_EQ(OstrelLib::LCharCase::ToUpper(0xAC00), char32_t(0xAC00));  // Hangul has no case
    EXPECT_EQ(LCompare::StringCompareIgnoreCase("\xEF\xBC\xA1\xD4\xB1", "\xEF\xBD\x81\xD5\xA1"), 0);
}

struct SetCompareRecorder
{
    std::vector<std::string> calls;
    auto Added()
    {
        return [this](const std::string& s) { calls.push_back("+" + s); };
    }
    auto Removed()
    {
        return [this](const std::string& s) { calls.push_back("-" + s); };
    }
};

TEST(LCompare, SetCompareReportsAdditionsThenRemovals)
{
    using Set = tsl::ordered_set<std::string>;
    struct Row
    {
        Set from, to;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {{"a", "b"}, {"b", "a"}, {}},
        {{}, {"x", "y"}, {"+x", "+y"}},
        {{"a", "b", "c"}, {"d", "b"}, {"+d", "-a", "-c"}},
    };
    for (const auto& row : rows) {
        SetCompareRecorder rec;
        LCompare::SetCompare(row.from, row.to, rec.Added(), rec.Removed());
        EXPECT_EQ(rec.calls, row.expected);
    }
}

TEST(LCompare, SetCompareRejectsAChangeDuringTheWalk)
{
    tsl::ordered_set<int> from{1}, to{2};
    EXPECT_THROW(LCompare::SetCompare(
                     from, to, [&](int) { from.insert(5); }, [](int) {}),
                 OstrelLib::InvalidOperationError);
}

TEST(LCompare, DictionarySetCompareReportsRemovalsThenAdditions)
{
    using Dic = tsl::ordered_map<int, std::string>;
    struct Row
    {
        Dic dic;
        std::vector<int> newKeys;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {{}, {3, 1}, {"+3", "+1"}},
        {{{1, "one"}, {2, "two"}}, {}, {"-1=one", "-2=two"}},
        {{{1, "one"}, {2, "two"}}, {4, 2}, {"-1=one", "+4"}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> calls;
        LCompare::SetCompare(
            row.dic, row.newKeys,
            [&](const auto& entry) {
                calls.push_back("-" + std::to_string(entry.first) + "=" + entry.second);
            },
            [&](int key) { calls.push_back("+" + std::to_string(key)); });
        EXPECT_EQ(calls, row.expected);
    }
}

TEST(LCompare, KeyCompareLooksAtKeysOnly)
{
    using A = tsl::ordered_map<int, int>;
    using B = tsl::ordered_map<int, std::string>;
    EXPECT_TRUE(LCompare::KeyCompare(A{}, B{}));
    EXPECT_TRUE(LCompare::KeyCompare(A{{1, 5}, {2, 6}}, B{{2, "x"}, {1, "y"}}));
    EXPECT_FALSE(LCompare::KeyCompare(A{{1, 5}}, B{{1, "x"}, {2, "y"}}));
    EXPECT_FALSE(LCompare::KeyCompare(A{{1, 5}, {3, 0}}, B{{1, "x"}}));
}

}  // namespace
