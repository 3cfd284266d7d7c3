/*
 * Checks an array that keeps itself sorted by a comparison, which may be the default, a function
 * or an object with a Compare method. Adding and storing return the index where the element ends
 * up, and elements that compare equal stay in the order they were added. Searches report half-open
 * index ranges. The tests read results back by iterating, and iteration itself fails once the
 * array has changed.
 */
#include "Externals/OstrelLib/LSortedArray.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using OstrelLib::LSortedArray;

template <class T> std::vector<T> Items(const LSortedArray<T>& array)
{
    std::vector<T> items;
    for (const auto& item : array) {
        items.push_back(item);
    }
    return items;
}

LSortedArray<int> Odds()
{
    // Added out of order on purpose; the array holds 1, 3, 5, 7, 9.
    LSortedArray<int> array;
    for (int v : {9, 3, 7, 1, 5}) {
        array.Add(v);
    }
    return array;
}

// Orders by the first member only, so elements with equal first members order equal.
using Tagged = std::pair<int, std::string>;
// The text takes no part in the order, so it can show which of several equal elements a call
// touched.
int32_t ByFirst(const Tagged& a, const Tagged& b)
{
    return a.first < b.first ? -1 : (a.first > b.first ? 1 : 0);
}

TEST(LSortedArray, EmptyArray)
{
    LSortedArray<int> array;
    // Starting at -1 shows that a failed EqualRange still writes both bounds, here to 0, the place
    // where 5 would go.
    int lower = -1, upper = -1;
    EXPECT_EQ(array.LowerBound(5), 0);
    EXPECT_EQ(array.UpperBound(5), 0);
    EXPECT_EQ(array.IndexOf(5), -1);
    EXPECT_FALSE(array.EqualRange(5, lower, upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    EXPECT_TRUE(Items(array).empty());
}

TEST(LSortedArray, EqualElementsKeepTheirOrder)
{
    LSortedArray<Tagged> array(ByFirst);
    array.Add({2, "x"});
    EXPECT_EQ(array.Add({1, "a"}), 0);
    EXPECT_EQ(array.Add({1, "b"}), 1);
    EXPECT_EQ(array.Add({1, "c"}), 2);
    EXPECT_EQ(array.IndexOf({1, "zzz"}), 0);
    EXPECT_EQ(array[array.IndexOf({1, ""})].second, "a");
    int lower = -1, upper = -1;
    EXPECT_TRUE(array.EqualRange(Tagged{1, ""}, lower, upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 3);
    // Nothing matches 3, so both bounds give its insertion point, 4, past the last element.
    EXPECT_FALSE(array.EqualRange(Tagged{3, ""}, lower, upper));
    EXPECT_EQ(lower, 4);
    EXPECT_EQ(upper, 4);
    // Compares an element with a bare key, element first, so a search needs no dummy element. The
    // bool in the last branch becomes 0 or 1.
    auto byKey = [](const Tagged& element, int key) {
        return element.first < key ? -1 : (element.first > key);
    };
    EXPECT_TRUE(array.EqualRange(2, byKey, lower, upper));
    EXPECT_EQ(lower, 3);
    EXPECT_EQ(upper, 4);
    EXPECT_TRUE(array.Remove({1, "other"}));  // removes the first that orders equal
    EXPECT_EQ(array[0].second, "b");
    EXPECT_FALSE(array.Remove({5, ""}));
}

TEST(LSortedArray, StoreReorders)
{
    struct Row
    {
        int index, value;
        std::vector<int> expected;
        int newIndex;
    };
    // In the first row, 3 at index 1 becomes 6: taking it out leaves 1, 5, 7, 9, and 6 goes in at
    // index 2. The third row stores an equal value and stays put. Each row starts from a new
    // array, since Set changes it.
    const Row rows[] = {
        {1, 6, {1, 5, 6, 7, 9}, 2},   {3, 2, {1, 2, 3, 5, 9}, 1}, {2, 5, {1, 3, 5, 7, 9}, 2},
        {0, 10, {3, 5, 7, 9, 10}, 4}, {4, 0, {0, 1, 3, 5, 7}, 0},
    };
    for (const auto& row : rows) {
        auto array = Odds();
        EXPECT_EQ(array.Set(row.index, row.value), row.newIndex) << row.index << " <- " << row.value;
        EXPECT_EQ(Items(array), row.expected) << row.index << " <- " << row.value;
    }
}

TEST(LSortedArray, ReorderMovesToEndOfRun)
{
    LSortedArray<Tagged> array(ByFirst);
    for (const char* tag : {"a", "b", "c"}) {
        array.Add({1, tag});
    }
    // The order is now z, a, b, c. Reorder(1) takes a out and puts it back behind its equals, at
    // index 3.
    array.Add({0, "z"});
    EXPECT_EQ(array.Reorder(1), 3);
    std::string order;
    for (const auto& item : array) {
        order += item.second;
    }
    EXPECT_EQ(order, "zbca");
}

TEST(LSortedArray, MoveShiftsBetween)
{
    LSortedArray<char> array;
    for (char c : std::string("abcde")) {
        array.Add(c);
    }
    // Move goes by position and compares nothing, so b ends up behind d, out of sorted order.
    // Elements between the two indices shift by one towards the gap.
    array.Move(1, 3);
    EXPECT_EQ(Items(array), (std::vector<char>{'a', 'c', 'd', 'b', 'e'}));
    LSortedArray<char> other;
    for (char c : std::string("abcde")) {
        other.Add(c);
    }
    other.Move(3, 1);
    EXPECT_EQ(Items(other), (std::vector<char>{'a', 'd', 'b', 'c', 'e'}));
    other.Move(2, 2);
    EXPECT_EQ(Items(other), (std::vector<char>{'a', 'd', 'b', 'c', 'e'}));
    EXPECT_THROW(other.Move(1, 5), OstrelLib::OutOfRangeError);
    EXPECT_THROW(other.Move(-1, 0), OstrelLib::OutOfRangeError);
    EXPECT_EQ(Items(other), (std::vector<char>{'a', 'd', 'b', 'c', 'e'}));
}

TEST(LSortedArray, SearchByPosition)
{
    LSortedArray<int> array([](int a, int b) { return b - a; });  // descending
    for (int v : {1, 4, 2, 8}) {
        array.Add(v);
    }
    EXPECT_EQ(Items(array), (std::vector<int>{8, 4, 2, 1}));
    // Search tests elements from a condition, not a value: in 8, 4, 2, 1 the first below 5 is at
    // index 1.
    EXPECT_EQ(array.Search([](int v) { return v < 5; }), 1);
    EXPECT_EQ(array.Search([](int v) { return v > 100; }), -1);

    struct Descending
    {
        int Compare(int a, int b) const { return b - a; }
    };
    LSortedArray<int> byObject(8, Descending{});
    byObject.Add(1);
    byObject.Add(3);
    EXPECT_EQ(Items(byObject), (std::vector<int>{3, 1}));
}

TEST(LSortedArray, Failures)
{
    auto array = Odds();
    EXPECT_THROW(array.Insert(0, 4), OstrelLib::InvalidOperationError);
    EXPECT_THROW((void)array[5], OstrelLib::OutOfRangeError);
    EXPECT_THROW(array.RemoveAt(-1), OstrelLib::OutOfRangeError);
    EXPECT_THROW(array.Reorder(5), OstrelLib::OutOfRangeError);
    EXPECT_THROW(array.Set(5, 1), OstrelLib::OutOfRangeError);
    // Each number is valid by itself, but 3 + 3 is past the count of 5, hence a different error
    // from a bad index.
    EXPECT_THROW(array.RemoveRange(3, 3), OstrelLib::ArgumentError);
    EXPECT_EQ(array.Count(), 5);
    array.RemoveRange(1, 3);
    EXPECT_EQ(Items(array), (std::vector<int>{1, 9}));

    std::vector<int> out(4, 0);
    array.CopyTo(out, 1);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 9, 0}));
    // Two elements from index 3 need five slots, and out has four.
    EXPECT_THROW(array.CopyTo(out, 3), OstrelLib::ArgumentError);
    EXPECT_THROW(
        {
            for (int v : array) {
                // The first pass adds a second 1 without failing; the step to the next element
                // notices the change and throws.
                array.Add(v);
            }
        },
        OstrelLib::InvalidOperationError);
    EXPECT_EQ(Items(array), (std::vector<int>{1, 1, 9}));  // the add before the failing step stays
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_FALSE(array.Contains(1));
}

}  // namespace
