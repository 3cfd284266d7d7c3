/*
 * Pins what the LUtil helpers for enums, lists and dictionaries return, above all at their edges.
 * Small enums made with OSTREL_ENUM supply the shapes that matter: single-bit flags, a gap in the
 * numbers, negative values and no members. The first tests read those enums back through bit
 * checks, counts and parsing, and the later ones work on plain containers. The tests share no
 * changing state, so their order does not matter.
 */
#include "Externals/OstrelLib/LUtil.h"

#include <gtest/gtest.h>
#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace LUtil = OstrelLib::LUtil;

#define SAMPLE_BITS_LIST(X) X(none, 0) X(b1, 0b0010) X(b2, 0b0100) X(b3, 0b1000)
OSTREL_ENUM(SampleBits, int32_t, SAMPLE_BITS_LIST)

#define SAMPLE_GAP_LIST(X) X(a, 0) X(b, 1) X(c, 2) X(d, 4)
OSTREL_ENUM(SampleGap, int32_t, SAMPLE_GAP_LIST)

#define SAMPLE_NEG_LIST(X) X(m1, -1) X(m2, -2)
OSTREL_ENUM(SampleNeg, int32_t, SAMPLE_NEG_LIST)

#define SAMPLE_EMPTY_LIST(X)
OSTREL_ENUM(SampleEmpty, int32_t, SAMPLE_EMPTY_LIST)

#define SAMPLE_MIXED_LIST(X) X(zero, 0) X(minusOne, -1) X(three, 3)
OSTREL_ENUM(SampleMixed, int32_t, SAMPLE_MIXED_LIST)

#define SAMPLE_VERSION_LIST(X) X(v1, 1) X(v2, 2) X(v3, 3)
OSTREL_ENUM(SampleVersion, int32_t, SAMPLE_VERSION_LIST)

SampleBits Bits(int32_t v)
{
    // A combination such as 0b0110 has no member of its own, so it has to be cast from its number.
    return static_cast<SampleBits>(v);
}

TEST(LUtilEnum, EnumToIntAndContainsBit)
{
    EXPECT_EQ(LUtil::EnumToInt(SampleNeg::m2), -2);
    EXPECT_TRUE(LUtil::ContainsBit(Bits(0b0110), Bits(0b0010)));
    // 0b0110 and 0b1010 share just 0b0010. That is too little when all asked bits are needed, but
    // enough when the third argument is true. A zero mask counts as contained.
    EXPECT_FALSE(LUtil::ContainsBit(Bits(0b0110), Bits(0b1010)));
    EXPECT_TRUE(LUtil::ContainsBit(Bits(0b0110), Bits(0)));
    EXPECT_TRUE(LUtil::ContainsBit(Bits(0b0110), Bits(0b1010), true));
    EXPECT_FALSE(LUtil::ContainsBit(Bits(0b0110), Bits(0b1010), false));
    EXPECT_TRUE(LUtil::ContainsBit(Bits(0b0110), Bits(0b0110), false));
    EXPECT_FALSE(LUtil::ContainsBit(Bits(0b0110), Bits(0b1001), true));
}

TEST(LUtilEnum, CountAndLast)
{
    // The count is one past the highest value, not the number of members: SampleGap has four
    // members, but its highest value 4 gives 5.
    EXPECT_EQ(LUtil::GetEnumCount<SampleGap>(), 5);
    EXPECT_EQ(LUtil::GetEnumCount<SampleNeg>(), 1);
    EXPECT_EQ(LUtil::GetEnumCount<SampleEmpty>(), 0);
    // minusOne is neither declared last nor the highest signed value. It comes last when values
    // are compared as unsigned, where -1 is 0xFFFFFFFF.
    EXPECT_EQ(LUtil::GetLastEnum<SampleMixed>(), SampleMixed::minusOne);
    EXPECT_EQ(LUtil::GetLastEnum<SampleVersion>(), SampleVersion::v3);
    EXPECT_EQ(LUtil::GetLastEnum<SampleEmpty>(), SampleEmpty{});
}

TEST(LUtilEnum, ParseEnumAndParseEnumCheck)
{
    EXPECT_EQ(LUtil::ParseEnum<SampleGap>("c"), SampleGap::c);
    EXPECT_EQ(LUtil::ParseEnum<SampleGap>("4"), SampleGap::d);
    EXPECT_EQ(LUtil::ParseEnum<SampleBits>("b1, b2"), Bits(0b0110));
    // Names are case-sensitive, and an unknown one quietly gives the zero value, which
    // SampleVersion has no member for.
    EXPECT_EQ(LUtil::ParseEnum<SampleVersion>("V2"), SampleVersion{});
    EXPECT_EQ(LUtil::ParseEnum<SampleVersion>("v9"), SampleVersion{});
    EXPECT_EQ(LUtil::ParseEnum<SampleVersion>(""), SampleVersion{});
    EXPECT_EQ(LUtil::ParseEnum<SampleVersion>(std::string_view()), SampleVersion{});

    EXPECT_EQ(LUtil::ParseEnumCheck<SampleVersion>("v2"), SampleVersion::v2);
    EXPECT_THROW(LUtil::ParseEnumCheck<SampleVersion>("V2"), OstrelLib::ArgumentError);
    EXPECT_THROW(LUtil::ParseEnumCheck<SampleVersion>("v9"), OstrelLib::ArgumentError);
    // Empty text is not an error even in the checking variant, whereas an unknown name throws.
    EXPECT_EQ(LUtil::ParseEnumCheck<SampleVersion>(""), SampleVersion{});
    EXPECT_EQ(LUtil::ParseEnumCheck<SampleVersion>(std::string_view()), SampleVersion{});
}

TEST(LUtilList, SwapAndExchange)
{
    int a = 1, b = 2;
    LUtil::Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    std::vector<std::string> list{"x", "y", "z"};
    LUtil::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"z", "y", "x"}));
    EXPECT_THROW(LUtil::Swap(list, 0, 3), OstrelLib::OutOfRangeError);
    // The failed swap must leave the list as it was, although index 0 was valid.
    EXPECT_EQ(list, (std::vector<std::string>{"z", "y", "x"}));
    std::string target = "old";
    EXPECT_EQ(LUtil::Exchange(target, std::string("new")), "old");
    EXPECT_EQ(target, "new");
}

TEST(LUtilList, GetAtSafeAndClampGet)
{
    const std::vector<int> three{10, 20, 30};
    const std::vector<int> empty;
    EXPECT_EQ(LUtil::GetAtSafe(three, -1), 0);
    EXPECT_EQ(LUtil::GetAtSafe(three, 3), 0);
    EXPECT_EQ(LUtil::GetAtSafe(empty, 0), 0);
    EXPECT_EQ(LUtil::GetAtSafe(three, 1), 20);
    const std::vector<std::shared_ptr<int>> objects{std::make_shared<int>(1)};
    EXPECT_EQ(LUtil::GetAtSafe(objects, 1), nullptr);

    EXPECT_EQ(LUtil::ClampGet(three, 99), 30);
    EXPECT_EQ(LUtil::ClampGet(three, -5), 10);
    EXPECT_EQ(LUtil::ClampGet(three, 1), 20);
    // An empty list has no nearest element to clamp to, so this throws where GetAtSafe returns a
    // default value.
    EXPECT_THROW(LUtil::ClampGet(empty, 0), OstrelLib::OutOfRangeError);
}

TEST(LUtilList, InverseDictionaryLastKeyWins)
{
    // Both "a" and "b" map to 1. The map keeps insertion order, which is what makes "b" the later
    // key and so the one that stays.
    tsl::ordered_map<std::string, int> dic{{"a", 1}, {"b", 1}, {"c", 2}};
    const auto inverse = LUtil::InverseDictionary(dic);
    ASSERT_EQ(inverse.size(), 2u);
    EXPECT_EQ(inverse.at(1), "b");
    EXPECT_EQ(inverse.at(2), "c");
    EXPECT_EQ(inverse.begin()->first, 1);
}

}  // namespace
