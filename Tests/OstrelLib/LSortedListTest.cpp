/*
 * Checks a sorted list of key and value pairs in which a key may occur many times. Pairs with
 * equal keys form a run in the order they were added, and most tests start from a fixture with one
 * run of three. Single-key calls act on the first pair of a run, while bounds describe it as a
 * half-open index range. Plain enumerators and run enumerators treat changes differently: the
 * first fail after a change, the second keep their indices and read what is there now.
 */
#include "Externals/OstrelLib/LSortedList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using OstrelLib::ArgumentError;
using OstrelLib::InvalidOperationError;
using OstrelLib::LSortedList;
using OstrelLib::NotSupportedError;
using OstrelLib::OutOfRangeError;

using List = LSortedList<int, std::string>;

std::vector<int> Keys(const List& list)
{
    std::vector<int> keys;
    for (const auto& pair : list)
        keys.push_back(pair.first);
    return keys;
}

std::vector<std::string> Values(const List& list)
{
    std::vector<std::string> values;
    for (const auto& pair : list)
        values.push_back(pair.second);
    return values;
}

// Keys 3, 5, 5, 5 with values b, a, c, d.
class SortedListRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EXPECT_EQ(list.Add(5, "a"), 0);
        EXPECT_EQ(list.Add(3, "b"), 0);
        // A new pair goes behind its equals: the run of 5 starts at index 1, so c lands at 2 and d
        // at 3.
        EXPECT_EQ(list.Add(5, "c"), 2);
        EXPECT_EQ(list.Add(5, "d"), 3);
    }
    List list;
};

TEST_F(SortedListRun, EqualKeysKeepInsertionOrder)
{
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 5, 5, 5}));
    EXPECT_EQ(Values(list), (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST_F(SortedListRun, Searches)
{
    EXPECT_EQ(list.LowerBound(5), 1);
    EXPECT_EQ(list.UpperBound(5), 4);
    // The result is the last index whose key is not above the one asked for, one less than
    // UpperBound. For 4 that is the pair with key 3, at index 0; for 2 nothing is low enough,
    // hence -1.
    EXPECT_EQ(list.LookupIndex(5), 3);
    EXPECT_EQ(list.LookupIndex(4), 0);
    EXPECT_EQ(list.LookupIndex(2), -1);
    int lb = -1, ub = -1;
    EXPECT_FALSE(list.EqualRange(4, lb, ub));
    EXPECT_EQ(lb, 1);
    EXPECT_EQ(ub, 1);
    EXPECT_EQ(list.IndexOf(5), 1);
    EXPECT_EQ(list.Get(5), "a");
    EXPECT_EQ(list.Get(4), "");
    // Starts non-empty to show that a failed lookup resets the output.
    std::string value = "x";
    EXPECT_FALSE(list.TryGetValue(4, value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(list.IndexOf(5, "c"), 2);
    // The value search stays inside the key's run; b is stored under key 3.
    EXPECT_EQ(list.IndexOf(5, "b"), -1);
    // The arguments are a start and an end, not a count: indices 1 and 2 are returned. A start
    // beyond the end gives an empty result, but an end past the list throws.
    EXPECT_EQ(list.GetRange(1, 3), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(list.GetRange(3, 1).empty());
    EXPECT_THROW(list.GetRange(2, 5), OutOfRangeError);
}

TEST_F(SortedListRun, SetOverwritesFirstOfRunOrInserts)
{
    // An existing key keeps its run length: just the first value, a, is replaced. An absent key is
    // inserted in order instead.
    EXPECT_EQ(list.Set(5, "x"), 1);
    EXPECT_EQ(Values(list), (std::vector<std::string>{"b", "x", "c", "d"}));
    EXPECT_EQ(list.Set(4, "y"), 1);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 4, 5, 5, 5}));
}

TEST_F(SortedListRun, Removals)
{
    EXPECT_FALSE(list.Remove(5, "b"));  // "b" is stored, but under key 3
    // Without a value, the first pair of the run goes, here a.
    EXPECT_TRUE(list.Remove(5));
    EXPECT_EQ(Values(list), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_TRUE(list.Remove(5, "d"));
    EXPECT_EQ(list.Add(5, "e"), 2);
    // By now the run of 5 holds c and e, so two pairs are removed.
    EXPECT_EQ(list.RemoveAll(5), 2);
    EXPECT_EQ(Keys(list), (std::vector<int>{3}));
    EXPECT_EQ(list.RemoveAll(5), 0);
    EXPECT_FALSE(list.Remove([](const List::Pair& p) { return p.second == "z"; }));
    EXPECT_TRUE(list.Remove([](const List::Pair& p) { return p.second == "b"; }));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SortedListRun, RemoveRangeChecksBeforeRemoving)
{
    EXPECT_THROW(list.RemoveRange(-1, 1), OutOfRangeError);
    EXPECT_THROW(list.RemoveRange(0, -1), OutOfRangeError);
    // 2 + 3 passes the count of 4, which is an ArgumentError, while negative numbers are out of
    // range. The count checked below shows that none of these calls removed a pair.
    EXPECT_THROW(list.RemoveRange(2, 3), ArgumentError);
    EXPECT_THROW(list.RemoveAt(4), OutOfRangeError);
    EXPECT_EQ(list.Count(), 4);
    list.RemoveRange(0, 2);
    EXPECT_EQ(Values(list), (std::vector<std::string>{"c", "d"}));
}

TEST_F(SortedListRun, ChangeKeyMovesToTheEndOfTheNewRun)
{
    // The key stays 5, yet the pair moves behind its equals, from index 1 to 3.
    EXPECT_EQ(list.ChangeKey(1, 5), 3);
    EXPECT_EQ(Values(list), (std::vector<std::string>{"b", "c", "d", "a"}));
    // The pair with value a gets key 1 and becomes the first.
    EXPECT_EQ(list.ChangeKey(3, 1), 0);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 5, 5}));
    EXPECT_EQ(Values(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(list.ChangeKeyByKey(9, 1), -1);
    // Taking out key 3 leaves 1, 5, 5, so 7 goes in at index 3.
    EXPECT_EQ(list.ChangeKeyByKey(3, 7), 3);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 5, 5, 7}));
    EXPECT_THROW(list.ChangeKey(4, 0), OutOfRangeError);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 5, 5, 7}));
}

TEST_F(SortedListRun, EnumerationFailsAfterAnyChange)
{
    // Takes a new enumerator for each change, and steps it once first so that the failure comes
    // from the change and not from the start. The list must therefore still hold a pair at each
    // call, which is why Clear comes last.
    auto expectFailsAfter = [this](auto change) {
        auto e = list.GetEnumerator();
        ASSERT_TRUE(e.MoveNext());
        change();
        EXPECT_THROW(e.MoveNext(), InvalidOperationError);
    };
    // Overwriting a value counts as a change although no pair moves.
    expectFailsAfter([this] { list.Set(5, "x"); });
    // So does giving a key the value it already has.
    expectFailsAfter([this] { list.ChangeKey(0, 3); });
    expectFailsAfter([this] { list.Add(9, "z"); });
    expectFailsAfter([this] { list.RemoveAt(0); });
    expectFailsAfter([this] { list.Clear(); });
}

TEST_F(SortedListRun, EqualRangeEnumeratorIgnoresChanges)
{
    std::vector<std::string> seen;
    for (const std::string& v : list.EqualRange(5))
        seen.push_back(v);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "d"}));

    auto range = list.EqualRange(5);
    EXPECT_TRUE(range.HasElements());
    ASSERT_TRUE(range.MoveNext());
    // The range still spans indices 1 to 3, but the list is now a, c, d, so index 1 holds c.
    list.RemoveAt(0);  // no failure; the enumerator reads whatever stands at its index
    EXPECT_EQ(range.Current(), "c");
    while (range.MoveNext()) {
    }
    // Reset goes back to the stored start index and does not search for the key again, so c comes
    // first and not a.
    range.Reset();
    ASSERT_TRUE(range.MoveNext());
    EXPECT_EQ(range.Current(), "c");
    ASSERT_TRUE(range.MoveNext());
    ASSERT_TRUE(range.MoveNext());
    EXPECT_THROW(range.Current(), OutOfRangeError);  // index 3 has fallen outside the list

    auto absent = list.EqualRange(4);
    EXPECT_FALSE(absent.HasElements());
    EXPECT_FALSE(absent.MoveNext());

    // Matches are appended, so what the vector already holds must survive.
    std::vector<std::string> result{"keep"};
    EXPECT_TRUE(list.EqualRange(5, result));
    EXPECT_EQ(result, (std::vector<std::string>{"keep", "a", "c", "d"}));
}

TEST(SortedList, EmptyListDefaults)
{
    List list;
    // First and Last give a default pair on an empty list, while access by index throws.
    EXPECT_EQ(list.First(), List::Pair{});
    EXPECT_EQ(list.Last(), List::Pair{});
    EXPECT_THROW(list.GetAt(0), OutOfRangeError);
    EXPECT_FALSE(list.Remove(1));
    EXPECT_EQ(list.IndexOf(1), -1);
    EXPECT_FALSE(list.EqualRange(1).HasElements());
}

TEST(SortedList, GroupByKey)
{
    List list;
    list.Add(1, "a");
    list.Add(1, "b");
    list.Add(2, "c");
    std::vector<std::pair<int, std::vector<std::string>>> groups;
    auto seq = list.GroupByKey();
    for (const auto& g : seq)
        groups.push_back(g);
    using G = std::vector<std::pair<int, std::vector<std::string>>>;
    // One group per distinct key, in key order, with values in the order they were added.
    EXPECT_EQ(groups, (G{{1, {"a", "b"}}, {2, {"c"}}}));

    // One sequence can be walked again from the start.
    groups.clear();
    for (const auto& g : seq)
        groups.push_back(g);
    EXPECT_EQ(groups.size(), 2u);

    groups.clear();
    for (const auto& g :
         list.GroupByKey([](const std::string&x, const std::string&y) { return y.compare(x); }))
        groups.push_back(g);
    EXPECT_EQ(groups[0].second, (std::vector<std::string>{"b", "a"}));

    // The sequence is a temporary that is gone after this statement, so the enumerator must not
    // depend on it.
    auto walk = list.GroupByKey().GetEnumerator();  // the walk outlives its sequence object
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current().first, 1);
    EXPECT_THROW(walk.Reset(), NotSupportedError);

    List empty;
    EXPECT_FALSE(empty.GroupByKey().GetEnumerator().MoveNext());
}

TEST(SortedList, CollectionSurface)
{
    List list;
    list.Add(List::Pair{4, "d"});
    list.Add(List::Pair{2, "b"});
    EXPECT_EQ(list.IndexOf(4), 1);
    EXPECT_TRUE(list.Contains({2, "b"}));
    EXPECT_FALSE(list.Contains({2, "d"}));
    EXPECT_FALSE(list.IsReadOnly());

    std::vector<List::Pair> out(3);
    list.CopyTo(out, 1);
    EXPECT_EQ(out[1], (List::Pair{2, "b"}));
    EXPECT_EQ(out[2], (List::Pair{4, "d"}));
    std::vector<List::Pair> small(2);
    // Two pairs starting at index 1 need three slots, and small has two.
    EXPECT_THROW(list.CopyTo(small, 1), ArgumentError);
    EXPECT_EQ(small[0], List::Pair{});

    // These three members exist but are refused outright, even though the pair passed to
    // RemovePair is in the list.
    EXPECT_THROW(list.Keys(), NotSupportedError);
    EXPECT_THROW(list.Values(), NotSupportedError);
    EXPECT_THROW(list.RemovePair({2, "b"}), NotSupportedError);
}

TEST(SortedList, RoomGrowsToFourThenDoubles)
{
    LSortedList<int, int> sized(10);
    for (int i = 0; i < 10; ++i)
        sized.Add(i, i);
    // Ten pairs fill the requested room exactly, so it grows on the eleventh, from 10 to 20.
    EXPECT_EQ(sized.Capacity(), 10);
    sized.Add(10, 10);
    EXPECT_EQ(sized.Capacity(), 20);

    LSortedList<int, int> plain;
    EXPECT_EQ(plain.Capacity(), 0);
    plain.Add(1, 1);
    EXPECT_EQ(plain.Capacity(), 4);
    // Clearing removes the pairs but keeps the room.
    plain.Clear();
    EXPECT_EQ(plain.Capacity(), 4);
}

TEST(SortedList, FloatKeysNanFirstAndSignedZeroTogether)
{
    LSortedList<double, int> list;
    list.Add(1.0, 0);
    list.Add(0.0, 1);
    // NaN is unordered under the built-in operators, so a plain < would give it no fixed place;
    // here it sorts ahead of every number.
    list.Add(std::nan(""), 2);
    list.Add(-0.0, 3);
    EXPECT_TRUE(std::isnan(list.GetKeyAt(0)));
    int lb = 0, ub = 0;
    EXPECT_TRUE(list.EqualRange(0.0, lb, ub));
    // 0.0 and -0.0 compare equal and form one run, at indices 1 and 2, in the order they were
    // added.
    EXPECT_EQ(ub - lb, 2);
    EXPECT_EQ(list.GetValueAt(lb), 1);
    EXPECT_EQ(list.GetValueAt(lb + 1), 3);
}

TEST(SortedList, GivenComparisonAndComparer)
{
    LSortedList<int, int> descending([](const int& a, const int& b) { return b - a; });
    descending.Add(1, 0);
    descending.Add(3, 0);
    descending.Add(2, 0);
    EXPECT_EQ(descending.GetKeyAt(0), 3);

    struct Comparer
    {
        int Compare(int a, int b) const { return (a % 10) - (b % 10); }
    };
    LSortedList<int, int> byLastDigit(4, Comparer{});
    byLastDigit.Add(21, 0);
    byLastDigit.Add(13, 1);
    byLastDigit.Add(1, 2);
    // Equality comes from the comparer, not from ==: 11 ends in 1, so it matches 21, the first of
    // the run 21, 1. Key 13 follows them.
    EXPECT_EQ(byLastDigit.IndexOf(11), 0);
    EXPECT_EQ(byLastDigit.GetKeyAt(1), 1);
}

}  // namespace
