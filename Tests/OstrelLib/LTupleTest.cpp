/*
 * Checks that tuples keep the order and types of their items and compare by value, and that a
 * tuple list appends in call order.
 */
#include "Externals/OstrelLib/LTuple.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using OstrelLib::LTuple;
using OstrelLib::LTupleList;

TEST(LTuple, CreateDeducesItemsInOrder)
{
    auto t = LTuple<>::Create(3, std::string("x"), 2.5f, 'c', int64_t{9});
    // Checked at compile time, so a change in deduction, such as char widening to int, stops the
    // build.
    static_assert(std::is_same_v<decltype(t), LTuple<int, std::string, float, char, int64_t>>);
    EXPECT_EQ(t.Item1, 3);
    EXPECT_EQ(t.Item2, "x");
    EXPECT_EQ(t.Item5, 9);

    LTuple<int, std::string> def;
    EXPECT_EQ(def.Item1, 0);
    EXPECT_EQ(def.Item2, "");
    EXPECT_EQ(LTuple(1, 2), LTuple<>::Create(1, 2));
    EXPECT_NE(LTuple(1, 2), LTuple(1, 3));
}

TEST(LTupleList, AddKeepsCallOrderAndCopiesOut)
{
    LTupleList<float, std::string> steps;
    steps.Add(1.0f, "x1");
    steps.Add(2.0f, "x2");
    steps.Add(0.5f, "x½");
    ASSERT_EQ(steps.Count(), 3);
    EXPECT_EQ(steps[0].Item2, "x1");
    EXPECT_EQ(steps[2].Item1, 0.5f);
    EXPECT_EQ(steps[2].Item2, "x½");

    // Plain auto makes a copy, so the write below must not reach the list.
    auto copy = steps[1];
    copy.Item1 = 99.0f;
    EXPECT_EQ(steps[1].Item1, 2.0f);
}

TEST(LTupleList, CapacityMustNotBeNegative)
{
    // The 8 reserves room and adds no elements, unlike a vector's own size constructor.
    LTupleList<int, int, int, int> list(8);
    EXPECT_GE(list.capacity(), 8u);
    EXPECT_EQ(list.Count(), 0);
    // The extra parentheses keep the macro from splitting its argument at the template's comma.
    EXPECT_THROW((LTupleList<int, int>(-1)), OstrelLib::OutOfRangeError);
}

}  // namespace
