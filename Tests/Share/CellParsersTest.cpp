// The cell parsers and small shared values of the data sheets.
#include "Scripts/Share/CellParsers.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/AIData.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TeamAndType.h"

#include <gtest/gtest.h>

#include <set>

namespace Torka {
namespace {

TEST(CellParsers, RangesAndLists)
{
    // A single number fills both ends, a missing lower end counts as 0, and text without a number
    // gives 0 to 0.
    const std::vector<std::pair<std::string, MinMaxRange>> ranges = {
        {"3~7", {3, 7}}, {" 5 ", {5, 5}}, {"~4", {0, 4}}, {"x", {0, 0}}};
    for (const auto& [text, expected] : ranges)
        EXPECT_EQ(MinMaxRange::MinMaxRangeParser::ParseValue(text), expected) << text;
    EXPECT_EQ(MinMaxRangeFloat::MinMaxRangeFloatParser::ParseValue("0.5~ 2"), (MinMaxRangeFloat{0.5f, 2.0f}));
    // A star after a number makes it negative: "2*" becomes -2.
    EXPECT_EQ(IntArrayParser::ParseCSV("1, 2*,3"), (std::vector<int32_t>{1, -2, 3}));
    const OstrelLib::LVector3 v = LVector3Parser::ParseValue("1.5,2");
    EXPECT_EQ(v.X, 1.5f);
    EXPECT_EQ(v.Y, 2.0f);
    EXPECT_EQ(v.Z, 0.0f);
    EXPECT_EQ(CardCountPerRarity::CardCountPerRarityParser::ParseValue("2/1/0").Count,
              (std::vector<int32_t>{2, 1, 0}));
    // Blank and non-numeric parts count as 0 but keep their place, so later rarities do not shift.
    const CardCountPerRarity counts = CardCountPerRarity::CardCountPerRarityParser::ParseValue("2/ /x");
    EXPECT_EQ(counts.GetCount(CardRarity::common), 2);
    EXPECT_EQ(counts.GetCount(CardRarity::rare), 0);
    EXPECT_EQ(counts.GetCount(CardRarity::elite), 0);
    // The index is clamped into the array.
    EXPECT_EQ(counts.GetCount(CardRarity::none), 2);
    // With two counts, epic lies past the end and takes the last one, 1. An empty list has nothing
    // to clamp to and gives 0.
    EXPECT_EQ((CardCountPerRarity{{2, 1}}).GetCount(CardRarity::epic), 1);
    EXPECT_EQ(CardCountPerRarity{}.GetCount(CardRarity::rare), 0);
}

TEST(CellParsers, RangePicksStayInsideAndFollowTheSeed)
{
    // A fixed seed makes the fifty draws the same on every run.
    OstrelLib::LRandom::Seed(7, 11);
    const MinMaxRange range{3, 5};
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(range.IsInRange(range.SelectRandom()));
    EXPECT_TRUE((MinMaxRange{}).IsEmpty());
    EXPECT_TRUE((MinMaxRange{4, 4}).IsSingleValue());
}

TEST(MapConvert, FieldAndWorld)
{
    // World units are scaled by 1.5: 6 becomes 9, and 9 x 65536 is 589824.
    EXPECT_EQ(MapConvert::ToField({6, 0, 0}).X.RawValue(), 589824);
    EXPECT_EQ(MapConvert::ToField({0.1f, 5, 0}).X.RawValue(), static_cast<int32_t>(0.1f * 1.5f * 65536.0f));
    // Field Y comes from world Z, so the height of 5 has no effect.
    EXPECT_EQ(MapConvert::ToField({0.1f, 5, 0}).Y.RawValue(), 0);
    const OstrelLib::LVector3 world = MapConvert::ToWorld(OstrelLib::LVector2(3, 6));
    EXPECT_EQ(world.X, 3 * 0.6666667f);
    EXPECT_EQ(world.Y, 0.0f);
    EXPECT_EQ(world.Z, 6 * 0.6666667f);
}

TEST(TeamAndType, PacksTeamHighAndTypesLow)
{
    // The team sits above the low 16 bits: red is 2, giving 0x20000, plus the type bits 1 + 4.
    const TeamAndType value = TeamAndType::Make(BattleTeam::red, static_cast<UnitTypeBits>(1 | 4));
    EXPECT_EQ(value.Value, 0x20005);
    EXPECT_EQ(value.Team(), BattleTeam::red);
    EXPECT_EQ(static_cast<int>(value.UnitType()), 5);
}

TEST(AIConditionUnitFilter, ByTypeOrByExpandedIds)
{
    DataTable<UnitGroupData> groups;
    auto group = std::make_shared<UnitGroupData>();
    group->id = "tanks";
    group->unitId = "GE_Panzer,GE_Tiger";
    // Set by hand because ProcessUnitGroup, which derives it from unitId, is not run here.
    group->unitIdSet = IdSet{"GE_Panzer", "GE_Tiger"};
    groups["tanks"] = group;
    // A type word sets only the type bits (6 is 2 + 4) and leaves the id set unset.
    const AIConditionUnitFilter armor("armor", groups);
    EXPECT_FALSE(armor.UnitIds);
    EXPECT_EQ(static_cast<int>(armor.UnitTypes), 6);
    // The group name is replaced by its members, while an id that names no group is kept as it is.
    // With ids present the type mask is 31; an empty filter gives 15.
    const AIConditionUnitFilter ids("tanks, US_Rifle", groups);
    ASSERT_TRUE(ids.UnitIds);
    EXPECT_EQ(std::set<std::string>(ids.UnitIds->begin(), ids.UnitIds->end()),
              (std::set<std::string>{"GE_Panzer", "GE_Tiger", "US_Rifle"}));
    EXPECT_EQ(static_cast<int>(ids.UnitTypes), 31);
    EXPECT_EQ(static_cast<int>(AIConditionUnitFilter("", groups).UnitTypes), 15);
}

}  // namespace
}  // namespace Torka
