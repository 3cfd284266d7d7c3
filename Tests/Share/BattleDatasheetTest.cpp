/*
 * Covers the battle sheet code at two levels. The cell parsers and the BattleDataProcess steps are
 * called directly on rows built in memory: raw fields are set, the step runs, and the derived or
 * trimmed fields are read back. The last test sends one JSON text through BattleDatasheet::Load
 * instead and looks at some of the same derived fields, which shows that loading also runs the
 * steps and links rows across tables.
 */
#include "Scripts/Share/BattleDatasheet.h"

#include <gtest/gtest.h>

#include <limits>

namespace Torka {
namespace {

TEST(WeaponDataInt32Parser, ReadsAttackCells)
{
    // Fractions are cut toward zero, so "-7.8" gives -7 and not -8. Blank or non-numeric cells
    // give 0 instead of failing. A value too large for 32 bits gives the minimum even when it is
    // positive, so a caller must not expect clamping to the maximum.
    const struct
    {
        const char* cell;
        int32_t expected;
    } cases[] = {
        {"12.9", 12},
        {"-3", -3},
        {"", 0},
        {"abc", 0},
        {"-7.8", -7},
        {" 42 ", 42},
        {"1e39", std::numeric_limits<int32_t>::min()},  // positive infinity
        {"3e9", std::numeric_limits<int32_t>::min()},   // outside the 32-bit range
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeaponData::Int32Parser::Parse(c.cell), c.expected) << "cell '" << c.cell << "'";
}

TEST(EffectDataDurationParser, ReadsOnceNumbersAndText)
{
    // The keyword is matched by exact case and becomes the marker -1. Lower-case "once" is treated
    // like any other non-number and ends up as 0, the same as an empty cell.
    EXPECT_EQ(EffectData::EffectDurationParser::Parse("ONCE"), -1.0f);
    EXPECT_EQ(EffectData::EffectDurationParser::Parse("2.5"), 2.5f);
    EXPECT_EQ(EffectData::EffectDurationParser::Parse(""), 0.0f);
    EXPECT_EQ(EffectData::EffectDurationParser::Parse("once"), 0.0f);
}

TEST(BattleDataProcess, SplashRingsEndBeforeTheFirstTinyRadius)
{
    WeaponData weapon;
    // The radius decides the cut and the rate list follows it: 0.2 is dropped because its radius
    // is 0, not because of its own value. Both lists keep equal length, so one index fits both.
    weapon.splashRange = {2, 1, 0};
    weapon.splashAtkRate = {1, 0.5f, 0.2f};
    BattleDataProcess::ProcessWeapon(weapon);
    EXPECT_EQ(weapon.splashRange, (std::vector<float>{2, 1}));
    EXPECT_EQ(weapon.splashAtkRate, (std::vector<float>{1, 0.5f}));

    WeaponData none;
    // A tiny radius in first place leaves no ring at all, even with a rate of 1.
    none.splashRange = {0};
    none.splashAtkRate = {1};
    BattleDataProcess::ProcessWeapon(none);
    EXPECT_TRUE(none.splashRange.empty());
    EXPECT_TRUE(none.splashAtkRate.empty());
}

TEST(BattleDataProcess, DamageAndTargetTypesFollowLevelOneAttacks)
{
    WeaponData weapon;
    // Only the first level counts. Infantry (bit 1) and heavy (bit 4) have non-zero attacks, so
    // damageTypes is 1 + 4 = 5. Ignoring heavy takes its bit out of targetTypes, leaving 1, while
    // damageTypes keeps it.
    weapon.infantry = {10, 20};
    weapon.light = {0};
    weapon.heavy = {5};
    weapon.building = {0};
    weapon.ignore = UnitTypeBits::heavy;  // object has no entry: counts as 0
    BattleDataProcess::ProcessWeapon(weapon);
    EXPECT_EQ(static_cast<int32_t>(weapon.damageTypes), 5);
    EXPECT_EQ(static_cast<int32_t>(weapon.targetTypes), 1);
}

TEST(BattleDataProcess, SupplySquadIdsDropEmptyItems)
{
    WeaponData weapon;
    // Without a supplySquad cell the ids stay unset, which is distinct from a set that is present
    // but empty.
    BattleDataProcess::ProcessWeapon(weapon);
    EXPECT_FALSE(weapon.supplySquadIds.has_value());

    weapon.supplySquad = "US_Rifle,,US_MG";
    BattleDataProcess::ProcessWeapon(weapon);
    ASSERT_TRUE(weapon.supplySquadIds.has_value());
    // Copying into a vector also checks that the ids iterate in cell order.
    EXPECT_EQ(std::vector<std::string>(weapon.supplySquadIds->begin(), weapon.supplySquadIds->end()),
              (std::vector<std::string>{"US_Rifle", "US_MG"}));
}

TEST(BattleDataProcess, HitRadiusIsHalfTheSmallerSide)
{
    UnitData unit;
    unit.moveWidth = 2.0f;
    unit.moveHeight = 3.0f;
    unit.hitRadius = 9.0f;  // a sheet value is overwritten
    BattleDataProcess::ProcessUnit(unit);
    EXPECT_EQ(unit.hitRadius, 1.0f);
}

TEST(BattleDataProcess, EffectValuesLoseTrailingDefaults)
{
    EffectData effect;
    // Only the run of defaults at the end is removed. The inner 0 stays, so the value 2 is still
    // found at index 2; value2 does the same with nullopt as its default.
    effect.value = {1, 0, 2, 0, 0};
    effect.value2 = {std::string("a"), std::nullopt, std::string("b"), std::nullopt};
    BattleDataProcess::ProcessEffect(effect);
    EXPECT_EQ(effect.value, (std::vector<float>{1, 0, 2}));
    EXPECT_EQ(effect.value2, (std::vector<std::optional<std::string>>{"a", std::nullopt, "b"}));

    EffectData zeros;
    // A list of nothing but defaults shrinks to empty.
    zeros.value = {0, 0};
    zeros.value2 = {std::nullopt};
    BattleDataProcess::ProcessEffect(zeros);
    EXPECT_TRUE(zeros.value.empty());
    EXPECT_TRUE(zeros.value2.empty());
}

TEST(BattleDataProcess, CardUnitIdByBehaviour)
{
    DataTable<UnitData> units;
    for (const char* id : {"US_Rifle", "US_Tank"}) {
        auto unit = std::make_shared<UnitData>();
        unit->id = id;
        units[id] = unit;
    }

    // The id is the first unit named in the cell, without spaces, the bracketed part, the count or
    // the later alternatives. An unknown id is kept while its unit data stays null. A behaviour
    // value outside the handled ones leaves unitId as nullopt, even though US_Tank exists; an
    // empty cell gives an empty string instead.
    const struct
    {
        CardType2 behaviour;
        const char* unit;
        std::optional<std::string> unitId;
        const char* unitDataId;  // nullptr: no unit data
    } cases[] = {
        {CardType2::normal, " US_Rifle (x) *2|US_Tank+US_Tank", "US_Rifle", "US_Rifle"},
        {CardType2::normal, "", "", nullptr},
        {CardType2::mirror, "US_Tank", "US_Tank", "US_Tank"},
        {CardType2::spell, "Unknown", "Unknown", nullptr},
        {static_cast<CardType2>(7), "US_Tank", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        CardData card;
        card.cardType2 = c.behaviour;
        card.unit = c.unit;
        BattleDataProcess::ProcessCard(card, units);
        EXPECT_EQ(card.unitId, c.unitId) << c.unit;
        if (c.unitDataId) {
            // The fatal assertion ends the test here, before the next line would dereference a
            // null pointer.
            ASSERT_TRUE(card.unitData) << c.unit;
            EXPECT_EQ(card.unitData->id, c.unitDataId);
        } else {
            EXPECT_FALSE(card.unitData) << c.unit;
        }
    }
}

TEST(BattleDataProcess, PlayStyleMappingsAndUnitGroups)
{
    BattlePlayStyle style;
    // Pairs may be split by comma or newline and joined by "->" or "=>", with spaces trimmed. The
    // item "c" has no arrow and is skipped, hence two entries.
    style.effectMapping = "a->1, b => 2\nc";
    BattleDataProcess::ProcessPlayStyle(style);
    ASSERT_TRUE(style.effectMappingDic.has_value());
    EXPECT_EQ(style.effectMappingDic->size(), 2u);
    EXPECT_EQ(style.effectMappingDic->at("a"), "1");
    EXPECT_EQ(style.effectMappingDic->at("b"), "2");
    EXPECT_FALSE(style.skillMappingDic.has_value());
    EXPECT_FALSE(style.cardSkillMappingDic.has_value());

    UnitGroupData group;
    // The empty item is dropped and the second A merges with the first, leaving A and B.
    group.unitId = "A,B,,A";
    BattleDataProcess::ProcessUnitGroup(group);
    ASSERT_TRUE(group.unitIdSet.has_value());
    EXPECT_EQ(group.unitIdSet->size(), 2u);
}

}  // namespace
}  // namespace Torka

namespace Torka {
namespace {

TEST(BattleDatasheetLoad, ReadsTablesByNameAndFillsDerivedFields)
{
    // MapDesignData is a plain array, while the other tables are objects keyed by row name. No
    // derived field is given in the text, so hitRadius 0.5 can only come from half of moveWidth
    // 1.0.
    const auto sheet = BattleDatasheet::Load(R"({
        "UnitData": {"US_Rifle": {"id": "US_Rifle", "type": 0, "hp": [100, 110], "moveWidth": 1.0,
                                  "moveHeight": 3.0, "deployArea": "normal"}},
        "WeaponData": {"W": {"id": "W", "infantry": [10], "heavy": [5], "ignore": "heavy"}},
        "CardData": {"C": {"id": "C", "unit": "US_Rifle*3", "cardType2": 0, "mpCost": 3}},
        "BattlePlayStyle": {"normal": {"type": "normal", "playTime": 180, "effectMapping": "a->b"}},
        "MapDesignData": [{"type": 1, "x": 0.0, "y": -20.0}],
        "Hash": 1234567890123
    })");
    ASSERT_TRUE(sheet);
    const UnitData& unit = *sheet->UnitData.at("US_Rifle");
    EXPECT_EQ(unit.hp, (std::vector<int32_t>{100, 110}));
    EXPECT_EQ(unit.deployArea, DeployArea::normal);
    EXPECT_EQ(unit.hitRadius, 0.5f);
    EXPECT_EQ(static_cast<int32_t>(sheet->WeaponData.at("W")->targetTypes), 1);
    const CardData& card = *sheet->CardData.at("C");
    // Compares pointers: the card shares the row held by the UnitData table and has no copy of its
    // own.
    EXPECT_EQ(card.unitData, sheet->UnitData.at("US_Rifle"));
    EXPECT_EQ(sheet->BattlePlayStyle.at("normal")->effectMappingDic->at("a"), "b");
    ASSERT_EQ(sheet->MapDesignData.size(), 1u);
    EXPECT_EQ(sheet->MapDesignData[0]->type, MapItemType::base);
    // The number needs more than 32 bits, so a narrower field would fail here.
    EXPECT_EQ(sheet->Hash, 1234567890123);
}

}  // namespace
}  // namespace Torka
