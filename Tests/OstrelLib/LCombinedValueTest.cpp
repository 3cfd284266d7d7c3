#include "Externals/OstrelLib/LCombinedValue.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using OstrelLib::LCombinedValue;

struct CombinedValue : ::testing::Test
{
    int a = 0, b = 0, c = 0;
};

TEST_F(CombinedValue, IntAddSumsEachOwnersLatestValue)
{
    LCombinedValue::IntAdd sum;
    EXPECT_EQ(sum.Value(), 0);
    sum.Add(&a, 5);
    sum.Add(&b, 3);
    sum.Add(&a, 2);
    EXPECT_EQ(sum.Value(), 5);
    sum.Remove(&a);
    EXPECT_EQ(sum.Value(), 3);
    sum.Remove(&c);
    EXPECT_EQ(sum.Value(), 3);
    sum.Remove(&a);
    EXPECT_EQ(sum.Value(), 3);
}

TEST_F(CombinedValue, IntAddWraps)
{
    LCombinedValue::IntAdd sum;
    sum.Add(&a, INT_MAX);
    sum.Add(&b, 1);
    EXPECT_EQ(sum.Value(), INT_MIN);
    sum.Add(&a, INT_MIN);
    EXPECT_EQ(sum.Value(), INT_MIN + 1);
    sum.Remove(&b);
    EXPECT_EQ(sum.Value(), INT_MIN);
}

TEST_F(CombinedValue, BoolHoldsWhileAnyOwnerAsks)
{
    LCombinedValue::Bool flag;
    EXPECT_FALSE(flag.Value());
    flag.Add(&a);
    flag.Add(&a);
    EXPECT_TRUE(flag.Value());
    flag.Add(&b);
    flag.Remove(&a);
    EXPECT_TRUE(flag.Value());
    flag.Remove(&b);
    flag.Remove(&c);
    EXPECT_FALSE(flag.Value());
}

TEST_F(CombinedValue, FloatMulMultipliesFactors)
{
    LCombinedValue::FloatMul product;
    EXPECT_EQ(product.Value(), 1.0f);
    product.Add(&a, 0.5f);
    product.Add(&b, 4.0f);
    EXPECT_EQ(product.Value(), 2.0f);
    product.Remove(&b);
    EXPECT_EQ(product.Value(), 0.5f);
    product.Add(&a, 3.0f);
    EXPECT_EQ(product.Value(), 3.0f);
    product.Remove(&c);
    EXPECT_EQ(product.Value(), 3.0f);
    product.Remove(&a);
    EXPECT_EQ(product.Value(), 1.0f);
}

}  // namespace
