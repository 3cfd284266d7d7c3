/*
 * Checks two text parsers and the battle's tick arithmetic, which is fixed point with 16 fraction
 * bits, so that a decimal such as 0.1 is held slightly low. The raw values pin the rounding that
 * tick counts and countdowns depend on.
 */
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/UnitSpawnParam.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::fixfloat;

TEST(BattleUtilSecondToTick, DecimalsHeldLowLoseATick)
{
    // 0.1 s is held as 6553 of 65536; ten times that is 65530, just under one, and rounding down
    // gives 0 ticks. Negatives go down too, so -0.05 s, about half a tick, becomes -1.
    const struct
    {
        float seconds;
        int32_t ticks;
    } cases[] = {
        {0.1f, 0}, {0.2f, 1}, {0.25f, 2}, {0.3f, 2}, {0.5f, 5}, {1.0f, 10}, {2.8f, 27}, {-0.05f, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BattleUtil::SecondToTick(fixfloat::FromFloat(c.seconds)), c.ticks) << c.seconds << " s";
}

TEST(BattleTime, TickLengthIsShortOfATenth)
{
    EXPECT_EQ(Const::TickDeltaTime.RawValue(), 6553);
    EXPECT_EQ(Const::SecondPerTick.RawValue(), 6553);
    EXPECT_EQ(Const::TileScale.RawValue(), 43690);
    EXPECT_EQ(Const::SpawnOnArriveTickTime.RawValue(), 13107);
    EXPECT_EQ(Const::OneShotSkillCool.RawValue(), 655228928);
    EXPECT_EQ((Const::SecondPerTick * 300).RawValue(), 1965900);  // 29.99725 s

    // A countdown of 1.0 s is still running after 10 ticks and fires on the 11th.
    fixfloat remain = fixfloat::One;
    int32_t ticks = 0;
    // Ten ticks take off 65530 of 65536, and the 6 left over need one more.
    while (remain > fixfloat::Zero) {
        remain -= Const::TickDeltaTime;
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
}

TEST(BattleUtilParseMappingExpr, ItemsArrowsAndRepeats)
{
    // Items are split at commas and line breaks, and either arrow works; an item with no arrow or
    // with two is dropped.
    const auto map = BattleUtil::ParseMappingExpr("a->1, b => 2\nc\n,x->y->z, a => 3 , d -> ");
    ASSERT_EQ(map.size(), 2u);  // "c", "x->y->z" and "d ->" (trimmed first) are ignored
    auto it = map.begin();
    EXPECT_EQ(it->first, "a");
    EXPECT_EQ(it->second, "3");  // a later item replaces the value, the key keeps its place
    ++it;
    EXPECT_EQ(it->first, "b");
    EXPECT_EQ(it->second, "2");
}

TEST(UnitSpawnParamParse, GroupsAlternativesAndCounts)
{
    // A plus starts a new group, and a bar separates the alternatives within one, whose number
    // becomes SiblingCount. A count that is not a plain number, as in E*x or F*2(x), falls back to
    // 1, while the 0 of D is kept.
    const UnitSpawnParam param("A*2|B+C(x)+D*0+E*x+F*2(x)");
    const auto& items = param.GetAllUnit();
    ASSERT_EQ(items.size(), 6u);
    const struct
    {
        const char* id;
        int32_t count;
        int32_t siblings;
    } expected[] = {{"A", 2, 2}, {"B", 1, 2}, {"C", 1, 1}, {"D", 0, 1}, {"E", 1, 1}, {"F", 1, 1}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(items[i].Id, expected[i].id) << i;
        EXPECT_EQ(items[i].Count, expected[i].count) << i;
        EXPECT_EQ(items[i].SiblingCount, expected[i].siblings) << i;
    }
    EXPECT_EQ(param.GetFirstUnit().Id, "A");
}

}  // namespace
}  // namespace Torka
