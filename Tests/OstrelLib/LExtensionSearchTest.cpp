#include "Externals/OstrelLib/LExtensionSearch.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace LX = OstrelLib::LExtenstion;
using OstrelLib::OutOfRangeError;

TEST(LExtensionSearch, BoundsOnRunOfEqualKeys)
{
    const std::vector<int> list{1, 2, 2, 2, 5};
    struct Row
    {
        int key, lower, upper;
    };
    for (const Row& r : {Row{2, 1, 4}, Row{3, 4, 4}, Row{0, 0, 0}, Row{9, 5, 5}}) {
        EXPECT_EQ(LX::LowerBound(list, r.key), r.lower) << r.key;
        EXPECT_EQ(LX::UpperBound(list, r.key), r.upper) << r.key;
    }
    const std::vector<int> empty;
    EXPECT_EQ(LX::LowerBound(empty, 3, 0, 0), 0);
    EXPECT_EQ(LX::UpperBound(empty, 3), 0);
    // A negative count is an empty range.
    EXPECT_EQ(LX::LowerBound(list, 2, 3, -2), 3);
}

TEST(LExtensionSearch, EqualRangeReportsRunOrInsertionPoint)
{
    const std::vector<int> list{1, 2, 2, 2, 5};
    int lb = -1, ub = -1;
    EXPECT_TRUE(LX::EqualRange(list, 2, lb, ub));
    EXPECT_EQ(std::make_pair(lb, ub), std::make_pair(1, 4));
    EXPECT_FALSE(LX::EqualRange(list, 3, lb, ub));
    EXPECT_EQ(std::make_pair(lb, ub), std::make_pair(4, 4));
    const std::vector<int> empty;
    EXPECT_FALSE(LX::EqualRange(empty, 3, lb, ub));
    EXPECT_EQ(std::make_pair(lb, ub), std::make_pair(0, 0));
}

TEST(LExtensionSearch, RangeFormsNeverReadOutsideTheRange)
{
    // Indices 0, 1 and 4 are out of order; a search of [2, 4) must not look at them.
    const std::vector<int> list{5, 1, 3, 3, 0};
    std::vector<int> seen;
    auto compare = [&seen, &list](const int& item, const int& key) {
        seen.push_back(static_cast<int>(&item - list.data()));
        return item < key ? -1 : (item > key ? 1 : 0);
    };
    EXPECT_EQ(LX::LowerBound(list, 3, 2, 2, compare), 2);
    EXPECT_EQ(LX::UpperBound(list, 3, 2, 2, compare), 4);
    int lb = 0, ub = 0;
    EXPECT_TRUE(LX::EqualRange(list, 3, 2, 2, compare, lb, ub));
    EXPECT_EQ(std::make_pair(lb, ub), std::make_pair(2, 4));
    for (int index : seen)
        EXPECT_TRUE(index == 2 || index == 3) << index;
}

TEST(LExtensionSearch, ItemKeyComparisonWithOtherKeyType)
{
    const std::vector<std::pair<int, std::string>> list{{1, "a"}, {3, "b"}, {3, "c"}, {7, "d"}};
    auto byKey = [](const std::pair<int, std::string>& item, int key) { return item.first - key; };
    EXPECT_EQ(LX::LowerBound(list, 3, byKey), 1);
    EXPECT_EQ(LX::UpperBound(list, 3, byKey), 3);
    int lb = 0, ub = 0;
    EXPECT_FALSE(LX::EqualRange(list, 4, byKey, lb, ub));
    EXPECT_EQ(lb, 3);
}

TEST(LExtensionSearch, SearchPastTheListThrows)
{
    const std::vector<int> list{1, 2, 3};
    EXPECT_THROW(LX::LowerBound(list, 9, 0, 8), OutOfRangeError);
}

TEST(LExtensionSearch, InsertionSortByKeyIsStable)
{
    std::vector<std::pair<char, int>> list{{'b', 2}, {'a', 1}, {'c', 2}, {'d', 1}};
    LX::InsertionSort(list, [](const std::pair<char, int>& p) { return p.second; });
    const std::vector<std::pair<char, int>> expected{{'a', 1}, {'d', 1}, {'b', 2}, {'c', 2}};
    EXPECT_EQ(list, expected);
}

TEST(LExtensionSearch, InsertionSortOfRangeLeavesTheRest)
{
    std::array<int, 4> list{9, 3, 1, 0};
    LX::InsertionSort(list, 1, 2);
    EXPECT_EQ(list, (std::array<int, 4>{9, 1, 3, 0}));

    struct Comparer
    {
        int calls = 0;
        int Compare(int a, int b)
        {
            ++calls;
            return a - b;
        }
    } comparer;
    std::vector<int> one{4, 2};
    LX::InsertionSort(one, 0, 1, comparer);
    EXPECT_EQ(comparer.calls, 0);
    LX::InsertionSort(one, 0, 2, comparer);
    EXPECT_EQ(one, (std::vector<int>{2, 4}));
}

TEST(LExtensionSearch, InsertionSortKeepsEveryElementWhenTheComparerThrows)
{
    std::vector<std::string> list{"d", "c", "b", "a"};
    int calls = 0;
    auto comparer = [&calls](const std::string& a, const std::string& b) {
        if (++calls == 4)
            throw std::runtime_error("comparison failed");
        return a.compare(b);
    };
    EXPECT_THROW(LX::InsertionSort(list, 0, 4, comparer), std::runtime_error);
    std::vector<std::string> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(LExtensionSearch, FindMinMaxTakeTheFirstOfEqualKeys)
{
    auto id = [](int v) { return v; };
    EXPECT_EQ(LX::FindMinIndex(std::vector<int>{4, 2, 7, 2}, id), 1);
    EXPECT_EQ(LX::FindMaxIndex(std::vector<int>{4, 7, 2, 7}, id), 1);
    EXPECT_EQ(LX::FindMinIndex(std::vector<int>{}, id), -1);
    EXPECT_EQ(LX::FindMaxIndex(std::vector<int>{}, id), -1);

    int calls = 0;
    auto counting = [&calls](int v) {
        ++calls;
        return v;
    };
    EXPECT_EQ(LX::FindMinIndex(std::vector<int>{5}, counting), 0);
    EXPECT_EQ(LX::FindMaxIndex(std::vector<int>{5}, counting), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(LX::FindMax(std::vector<int>{3, 8, 1}, counting), 8);
    EXPECT_EQ(calls, 3);
}

TEST(LExtensionSearch, FindMinOfEmptyListIsTheDefault)
{
    const std::vector<std::shared_ptr<int>> objects;
    EXPECT_EQ(LX::FindMin(objects, [](const std::shared_ptr<int>& p) { return *p; }), nullptr);
    struct Pos
    {
        int x = 0, y = 0;
    };
    const std::vector<Pos> positions;
    const Pos p = LX::FindMin(positions, [](const Pos& q) { return q.x; });
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST(LExtensionSearch, FloatKeysOrderNanFirst)
{
    const std::vector<double> keys{1.0, std::nan(""), -2.0};
    EXPECT_EQ(LX::FindMinIndex(keys, [](double v) { return v; }), 1);
}

auto Ascending = [](const int& a, const int& b) { return a < b ? -1 : (a > b ? 1 : 0); };

TEST(LExtensionSearch, NthSmallest)
{
    OstrelLib::LRandom::Seed(4, 4);
    for (int n = 0; n < 7; ++n) {
        std::vector<int> list{5, 3, 9, 1, 3, 7, 0};
        const int nth = LX::NthSmallest(list, n, Ascending);
        std::vector<int> sorted{0, 1, 3, 3, 5, 7, 9};
        EXPECT_EQ(nth, sorted[static_cast<std::size_t>(n)]) << n;
        EXPECT_EQ(list[static_cast<std::size_t>(n)], nth);
        for (int i = 0; i < n; ++i)
            EXPECT_LE(list[static_cast<std::size_t>(i)], nth);
        for (int i = n + 1; i < 7; ++i)
            EXPECT_GE(list[static_cast<std::size_t>(i)], nth);
    }
    std::vector<int> five{4, 8, 1, 6, 2};
    EXPECT_EQ(LX::NthSmallest(five, 10, Ascending), 8);
    std::vector<int> empty;
    EXPECT_EQ(LX::NthSmallest(empty, 0, Ascending), 0);
    std::vector<std::shared_ptr<int>> none;
    EXPECT_EQ(LX::NthSmallest(none, 0, [](const auto&, const auto&) { return 0; }), nullptr);
    EXPECT_THROW(LX::NthSmallest(five, -1, Ascending), OutOfRangeError);
}

TEST(LExtensionSearch, TakeSmallest)
{
    OstrelLib::LRandom::Seed(4, 4);
    std::vector<int> list{5, 3, 9, 1, 7};
    EXPECT_TRUE(LX::TakeSmallest(list, 0, Ascending).empty());
    EXPECT_EQ(list, (std::vector<int>{5, 3, 9, 1, 7}));
    auto all = LX::TakeSmallest(list, 5, Ascending);
    EXPECT_EQ(all.data(), list.data());
    EXPECT_EQ(std::vector<int>(all.begin(), all.end()), (std::vector<int>{5, 3, 9, 1, 7}));
    auto two = LX::TakeSmallest(list, 2, Ascending);
    std::vector<int> taken(two.begin(), two.end());
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{1, 3}));
}

TEST(LExtensionSearch, QuickSelectDrawsOnlyFromTheSharedGenerator)
{
    // The first partition uses n itself as pivot: a list whose element at n is already in place
    // needs no draw.
    OstrelLib::LRandom::Seed(2, 2);
    const uint64_t before = OstrelLib::LRandom::GetInst().State().s0;
    std::vector<int> list{1, 2, 3, 4, 5};
    EXPECT_EQ(LX::NthSmallest(list, 2, Ascending), 3);
    EXPECT_EQ(OstrelLib::LRandom::GetInst().State().s0, before);
    std::vector<int> reversed{5, 4, 3, 2, 1};
    EXPECT_EQ(LX::NthSmallest(reversed, 0, Ascending), 1);
    EXPECT_NE(OstrelLib::LRandom::GetInst().State().s0, before);
}

}  // namespace
