/*
 * Exercises the helper functions for arrays, dictionaries and sequences. Two families need to be
 * told apart: some array helpers return a new vector and leave the source as it was, while others
 * change the container they are given, either at a fixed length or by growing it. The tests work
 * on small literal containers and spell out the result, with stress on the ends of the range,
 * empty input and the type of error. Several also count callback calls or let a callback change or
 * throw, which fixes when the helper calls it.
 */
#include "Externals/OstrelLib/LExtension.h"

#include <gtest/gtest.h>
#include <tsl/ordered_map.h>

#include <map>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

namespace {

namespace LExt = OstrelLib::LExtenstion;
using IntVec = std::vector<int32_t>;
using StrVec = std::vector<std::string>;

TEST(LExtenstionArray, ResizeAndEnsureIndex)
{
    const IntVec a{1, 2, 3};
    EXPECT_EQ(LExt::Resize(a, 3), a);
    EXPECT_EQ(LExt::Resize(a, 2), (IntVec{1, 2}));
    // The copy form cuts or pads to the exact length, and new places get the default value.
    EXPECT_EQ(LExt::Resize(a, 5), (IntVec{1, 2, 3, 0, 0}));
    EXPECT_THROW(LExt::Resize(a, -1), OstrelLib::OverflowError);

    EXPECT_EQ(LExt::EnsureIndex(a, 2), a);
    // A negative index is covered by any length, so the copy comes back unchanged.
    EXPECT_EQ(LExt::EnsureIndex(a, -4), a);
    EXPECT_EQ(LExt::EnsureIndex(a, 5).size(), 6u);

    IntVec list{1, 2, 3, 4, 5};
    // The pointer form grows the vector in place but does not shorten it, so asking for 3 leaves
    // all five.
    LExt::Resize(&list, 3);
    EXPECT_EQ(list.size(), 5u);
    LExt::Resize(&list, 7);
    EXPECT_EQ(list, (IntVec{1, 2, 3, 4, 5, 0, 0}));
    LExt::EnsureIndex(&list, 8);
    EXPECT_EQ(list.size(), 9u);
    LExt::EnsureIndex(&list, INT32_MAX);  // index + 1 wraps negative: nothing to add
    EXPECT_EQ(list.size(), 9u);
    EXPECT_THROW(LExt::Resize(static_cast<IntVec*>(nullptr), 1), OstrelLib::NullReferenceError);
}

TEST(LExtenstionArray, ResizeWithNewMakesFreshObjects)
{
    std::vector<std::shared_ptr<std::string>> list;
    LExt::ResizeWithNew(list, 2);
    ASSERT_EQ(list.size(), 2u);
    ASSERT_TRUE(list[0] && list[1]);
    // Each new place gets an object of its own; one shared object would let a change in one place
    // show in the other.
    EXPECT_NE(list[0], list[1]);

    std::vector<std::shared_ptr<std::string>> padded;
    // Plain Resize pads with the default value, which for a pointer is null.
    LExt::Resize(&padded, 1);
    EXPECT_EQ(padded[0], nullptr);
}

TEST(LExtenstionArray, NewArrayOperations)
{
    const IntVec a{1, 2, 3};
    EXPECT_EQ(LExt::Append(a, 9), (IntVec{1, 2, 3, 9}));
    // An index equal to the count is allowed and appends.
    EXPECT_EQ(LExt::InsertWithResize(a, 3, 9), (IntVec{1, 2, 3, 9}));
    EXPECT_EQ(LExt::InsertWithResize(a, 0, 9), (IntVec{9, 1, 2, 3}));
    EXPECT_EQ(LExt::InsertWithResize(a, 1, 9), (IntVec{1, 9, 2, 3}));
    EXPECT_THROW(LExt::InsertWithResize(a, 4, 9), OstrelLib::OutOfRangeError);
    EXPECT_EQ(LExt::RemoveWithResize(a, 1), (IntVec{1, 3}));
    EXPECT_THROW(LExt::RemoveWithResize(a, 3), OstrelLib::OutOfRangeError);
    EXPECT_EQ(LExt::Slice(a, 1, 2), (IntVec{2, 3}));
    EXPECT_EQ(LExt::Slice(a, 1), (IntVec{2, 3}));
    // Starting right at the end gives an empty slice, not an error.
    EXPECT_EQ(LExt::Slice(a, 3), IntVec{});
    EXPECT_THROW(LExt::Slice(a, 2, 2), OstrelLib::OutOfRangeError);
    // A negative count is a different error from a range that runs past the end.
    EXPECT_THROW(LExt::Slice(a, 0, -1), OstrelLib::OverflowError);
    // None of the calls above touched the source.
    EXPECT_EQ(a, (IntVec{1, 2, 3}));
}

TEST(LExtenstionArray, InPlaceShifts)
{
    IntVec r{1, 2, 3, 4};
    LExt::Remove(r, 1);  // an int argument on an int array is the index form
    // The array keeps its length: later entries move up by one and the freed last place gets the
    // default value.
    EXPECT_EQ(r, (IntVec{1, 3, 4, 0}));
    EXPECT_THROW(LExt::Remove(r, 4), OstrelLib::OutOfRangeError);

    StrVec s{"a", "b", "a"};
    EXPECT_TRUE(LExt::Remove(s, std::string("a")));
    // Just the first match goes; the second "a" moves up and stays.
    EXPECT_EQ(s, (StrVec{"b", "a", ""}));
    EXPECT_FALSE(LExt::Remove(s, std::string("c")));
    EXPECT_EQ(s, (StrVec{"b", "a", ""}));

    IntVec l{1, 2, 3, 4, 5}, rt{1, 2, 3, 4, 5};
    EXPECT_EQ(LExt::ShiftLeft(l, 2), (IntVec{3, 4, 5, 0, 0}));
    EXPECT_EQ(LExt::ShiftRight(rt, 2), (IntVec{0, 0, 1, 2, 3}));
    // The shift may not exceed the length, which is still 5 after the earlier shift.
    EXPECT_THROW(LExt::ShiftLeft(l, 6), OstrelLib::OutOfRangeError);

    IntVec pl{1, 2, 3}, pr{1, 2, 3}, empty;
    // The new value comes in at the front and the last one drops out; PushRight is the mirror
    // image. The length stays the same, so an empty array has no place for the value and throws.
    LExt::PushLeft(pl, 9);
    LExt::PushRight(pr, 9);
    EXPECT_EQ(pl, (IntVec{9, 1, 2}));
    EXPECT_EQ(pr, (IntVec{2, 3, 9}));
    EXPECT_THROW(LExt::PushLeft(empty, 1), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LExt::PushRight(empty, 1), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LExt::Last(empty), OstrelLib::OutOfRangeError);
    EXPECT_EQ(LExt::Last(pr), 9);
}

TEST(LExtenstionArray, SearchesAndIndexChecks)
{
    const StrVec xyx{"x", "y", "x"};
    EXPECT_EQ(LExt::IndexOf(xyx, "x"), 0);
    EXPECT_EQ(LExt::LastIndexOf(xyx, "x"), 2);
    EXPECT_EQ(LExt::IndexOf(StrVec{}, "x"), -1);
    EXPECT_EQ(LExt::LastIndexOf(StrVec{}, "x"), -1);
    EXPECT_TRUE(LExt::Contains(xyx, std::string("y")));
    EXPECT_FALSE(LExt::Contains(xyx, std::string("z")));

    IntVec grow{1, 2, 3};
    int tests = 0;
    // The predicate appends 4 during the third test, and the fourth test finds it. It takes its
    // argument by value, so the growth cannot invalidate v.
    EXPECT_TRUE(LExt::Contains(grow, [&](int v) {
        ++tests;
        if (v == 3)
            grow.push_back(4);  // the count is read again before every test
        return v == 4;
    }));
    EXPECT_EQ(tests, 4);

    EXPECT_FALSE(LExt::IsValidIndex(grow, -1));
    // The vector has four entries by now, which makes 3 the last valid index.
    EXPECT_FALSE(LExt::IsValidIndex(grow, 4));
    EXPECT_TRUE(LExt::IsValidIndex(grow, 3));
}

TEST(LExtenstionArray, MoveClosesTheGap)
{
    struct Row
    {
        int32_t from, to;
        std::string expected;
    };
    // The target is an index in the list after the item was taken out. For 0 to 2, taking A out
    // leaves BCD, and inserting at 2 gives BCAD.
    const Row rows[] = {{0, 2, "BCAD"}, {3, 1, "ADBC"}, {1, 1, "ABCD"}, {0, 3, "BCDA"}, {2, 0, "CABD"}};
    for (const auto& row : rows) {
        std::string list = "ABCD";
        LExt::Move(list, row.from, row.to);
        EXPECT_EQ(list, row.expected) << row.from << " -> " << row.to;
    }
    std::string list = "ABCD";
    EXPECT_THROW(LExt::Move(list, 0, 4), OstrelLib::OutOfRangeError);
    // The bad target is rejected before anything is taken out, so the list stays whole.
    EXPECT_EQ(list, "ABCD");
}

TEST(LExtenstionArray, PopFirst)
{
    IntVec list{4, 5};
    EXPECT_EQ(LExt::PopFirst(list), 4);
    EXPECT_EQ(list, IntVec{5});
    IntVec empty;
    // An empty list gives the default value, so the result alone does not tell it from a stored 0.
    EXPECT_EQ(LExt::PopFirst(empty), 0);
    EXPECT_TRUE(empty.empty());
}

TEST(LExtenstionDictionary, TryGetGetOrAddEnsureKey)
{
    tsl::ordered_map<std::string, int32_t> counts{{"a", 3}};
    EXPECT_EQ(LExt::TryGet(counts, "b"), 0);
    EXPECT_EQ(LExt::Get(counts, "a"), 3);
    // Looking up the missing "b" did not insert it.
    EXPECT_EQ(counts.size(), 1u);

    std::map<int, std::shared_ptr<std::string>> objects;
    EXPECT_EQ(LExt::TryGet(objects, 7), nullptr);
    int created = 0;
    auto creator = [&] {
        ++created;
        return std::make_shared<std::string>("made");
    };
    const auto first = LExt::GetOrAdd(objects, 7, creator);
    const auto second = LExt::GetOrAdd(objects, 7, creator);
    // The creator runs for a missing key alone; the second call returns the stored object.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(first, second);

    LExt::EnsureKey(objects, 8);
    // EnsureKey stores a real object for a new key, not a null pointer, and leaves an existing one
    // in place.
    ASSERT_NE(objects[8], nullptr);
    const auto kept = objects[7];
    LExt::EnsureKey(objects, 7);
    EXPECT_EQ(objects[7], kept);

    std::map<std::shared_ptr<int>, int> byObject;
    // A null pointer as key is refused even though std::map itself would accept it.
    EXPECT_THROW(LExt::TryGet(byObject, std::shared_ptr<int>()), OstrelLib::ArgumentError);
}

TEST(LExtenstionDictionary, RemoveWhereCollectsThenRemoves)
{
    tsl::ordered_map<std::string, int32_t> dic{{"a", 1}, {"b", 2}, {"c", 3}};
    int calls = 0;
    EXPECT_EQ(LExt::RemoveWhere(
                  dic, [](const auto&) { return false; }, [&](const auto&) { ++calls; }),
              0);
    // With no match the callback is not called.
    EXPECT_EQ(calls, 0);

    std::vector<std::string> log;
    EXPECT_EQ(
        LExt::RemoveWhere(
            dic, [](const auto& e) { return e.second != 2; },
            [&](const auto& e) { log.push_back(e.first + (dic.count(e.first) ? " present" : " gone")); }),
        2);
    EXPECT_EQ(log, (std::vector<std::string>{"a present", "c present"}));
    EXPECT_EQ(dic.size(), 1u);

    EXPECT_EQ(LExt::RemoveWhere(dic, [](const auto&) { return true; }), 1);
    EXPECT_TRUE(dic.empty());

    tsl::ordered_map<int, int> failing{{1, 1}, {2, 2}, {3, 3}};
    EXPECT_THROW(LExt::RemoveWhere(
                     failing, [](const auto&) { return true; },
                     [](const auto& e) {
                         if (e.first == 2)
                             throw std::runtime_error("stop");
                     }),
                 std::runtime_error);
    // Entry 1 was removed right after its callback. The throw on 2 comes before that entry is
    // removed, so 2 and 3 stay.
    EXPECT_EQ(failing.size(), 2u);
    EXPECT_FALSE(failing.count(1));
}

TEST(LExtenstionSequence, ForEachForms)
{
    const StrVec abc{"a", "b", "c"};
    std::string seen;
    LExt::ForEach(abc, [&](const std::string& s) { seen += s; });
    // A callback with two parameters gets the index first.
    LExt::ForEach(abc, [&](int32_t i, const std::string& s) { seen += std::to_string(i) + s; });
    tsl::ordered_map<int, std::string> dic{{2, "x"}, {1, "y"}};
    // For a dictionary the callback receives the values without their keys, in insertion order, so
    // "x" comes before "y" although its key is larger.
    LExt::ForEach(dic, [&](const std::string& v) { seen += v; });
    // A filtered view does not know its size, so this shows that plain iteration is enough.
    auto evens = std::views::iota(0, 5) | std::views::filter([](int v) { return v % 2 == 0; });
    LExt::ForEach(evens, [&](int v) { seen += std::to_string(v); });
    EXPECT_EQ(seen, "abc0a1b2cxy024");

    std::vector<std::string> pairs;
    LExt::ForEachWithPrev(abc,
                          [&](const std::string& p, const std::string& c) { pairs.push_back(p + ">" + c); });
    // The first item has no predecessor and gets a default one, here the empty string.
    EXPECT_EQ(pairs, (std::vector<std::string>{">a", "a>b", "b>c"}));
    pairs.clear();
    LExt::ForEachWithPrev(dic,
                          [&](const std::string& p, const std::string& c) { pairs.push_back(p + ">" + c); });
    EXPECT_EQ(pairs, (std::vector<std::string>{">x", "x>y"}));

    std::string indexed;
    // Here the item comes first and the index second, the reverse of the ForEach form.
    LExt::ForEachWithIndex(abc, [&](const std::string& s, int32_t i) { indexed += s + std::to_string(i); });
    EXPECT_EQ(indexed, "a0b1c2");
}

TEST(LExtenstionSequence, FindMostFrequentItem)
{
    int32_t frequent = -1;
    // Both letters occur twice, and the tie goes to "b", which reaches two at the third item,
    // before "a" does.
    EXPECT_EQ(LExt::FindMostFrequentItem(StrVec{"a", "b", "b", "a"}, frequent), "b");
    EXPECT_EQ(frequent, 2);
    EXPECT_EQ(LExt::FindMostFrequentItem(StrVec{"a"}, frequent), "a");
    EXPECT_EQ(frequent, 1);
    // Empty input gives the default item and a count of 0, which overwrites the earlier count.
    EXPECT_EQ(LExt::FindMostFrequentItem(IntVec{}, frequent), 0);
    EXPECT_EQ(frequent, 0);
    EXPECT_EQ(LExt::FindMostFrequentItem(IntVec{3, 1, 1, 3, 3}), 3);
}

// Takes temporaries and named partitions alike, and copies the chunks so they can be compared
// after the enumeration.
std::vector<IntVec> Chunks(auto&& partition)
{
    std::vector<IntVec> out;
    for (const auto& chunk : partition)
        out.push_back(chunk);
    return out;
}

TEST(LExtenstionSequence, Partition)
{
    const IntVec five{1, 2, 3, 4, 5};
    EXPECT_EQ(Chunks(LExt::Partition(five, 2)), (std::vector<IntVec>{{1, 2}, {3, 4}, {5}}));
    EXPECT_EQ(Chunks(LExt::Partition(IntVec{1, 2, 3}, 3)), (std::vector<IntVec>{{1, 2, 3}}));
    EXPECT_EQ(Chunks(LExt::Partition(IntVec{1, 2, 3, 4}, 3)), (std::vector<IntVec>{{1, 2, 3}, {4}}));
    // A size of 0 means no splitting: everything comes in one chunk.
    EXPECT_EQ(Chunks(LExt::Partition(five, 0)), (std::vector<IntVec>{five}));
    // An empty vector still gives one chunk, itself empty; the empty generated sequence below
    // gives none.
    EXPECT_EQ(Chunks(LExt::Partition(IntVec{}, 2)), (std::vector<IntVec>{{}}));

    // A generated sequence cannot report its count.
    auto generated = [](int n) {
        // n is captured by value because the view is used after this function has returned.
        return std::views::iota(1, 100) | std::views::take_while([n](int v) { return v <= n; });
    };
    EXPECT_EQ(Chunks(LExt::Partition(generated(3), 3)), (std::vector<IntVec>{{1, 2, 3}}));
    EXPECT_EQ(Chunks(LExt::Partition(generated(0), 0)), std::vector<IntVec>{});
    // Chunks are filled as items arrive, so an unknown count still leaves a short last chunk.
    EXPECT_EQ(Chunks(LExt::Partition(generated(5), 2)), (std::vector<IntVec>{{1, 2}, {3, 4}, {5}}));

    // Each enumeration starts again from the source.
    auto again = LExt::Partition(five, 4);
    EXPECT_EQ(Chunks(again), Chunks(again));

    // Creating the partition with a bad size does not throw yet; the size is checked when the
    // enumeration begins.
    auto negative = LExt::Partition(five, -1);
    EXPECT_THROW(negative.begin(), OstrelLib::ArgumentError);
}

}  // namespace
