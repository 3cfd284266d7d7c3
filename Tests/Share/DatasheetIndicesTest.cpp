/*
 * Tests the arrays that give a battle record by its _index number and not by its id. Each test
 * fills a BattleDatasheet by hand or from JSON and builds DatasheetIndices from it. The results
 * are compared by pointer, so an array must hold the sheet's own records and not copies. Indices
 * must be unique within a table, so they have to be set before the arrays are built.
 */
#include "Scripts/Share/DatasheetIndices.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Torka {
namespace {

// Returns the pointer that the sheet also holds, so tests can compare identity and change the
// record afterwards.
std::shared_ptr<CardData> Card(BattleDatasheet& sheet, const std::string& id, int32_t index)
{
    auto card = std::make_shared<CardData>();
    card->id = id;
    card->_index = index;
    sheet.CardData[id] = card;
    return card;
}

std::shared_ptr<CmdrCategoryData> Cmdr(BattleDatasheet& sheet, const std::string& category, Faction faction,
                                       int32_t index)
{
    auto cmdr = std::make_shared<CmdrCategoryData>();
    cmdr->category = category;
    cmdr->faction = faction;
    cmdr->_index = index;
    sheet.CmdrCategoryData[category] = cmdr;
    return cmdr;
}

TEST(DatasheetIndices, RecordsSitAtTheirIndexAndGapsAreNone)
{
    BattleDatasheet sheet;
    const auto a = Card(sheet, "A", 4);
    const auto b = Card(sheet, "B", 0);
    const auto c = Card(sheet, "C", 1);
    // The highest index, 4, sets the length to 5. The unused places 2 and 3 give null, while 5 and
    // -1 lie outside and throw, so a caller can tell a gap from a bad index.
    const DatasheetIndices indices(sheet);
    EXPECT_EQ(indices.GetCardData(0), b);
    EXPECT_EQ(indices.GetCardData(1), c);
    EXPECT_EQ(indices.GetCardData(2), nullptr);
    EXPECT_EQ(indices.GetCardData(3), nullptr);
    EXPECT_EQ(indices.GetCardData(4), a);
    EXPECT_THROW(indices.GetCardData(5), OstrelLib::OutOfRangeError);
    EXPECT_THROW(indices.GetCardData(-1), OstrelLib::OutOfRangeError);
    // An empty table gives an empty array.
    EXPECT_THROW(indices.GetUnitData(0), OstrelLib::OutOfRangeError);
}

TEST(DatasheetIndices, EachTableHasItsOwnArray)
{
    BattleDatasheet sheet;
    auto unit = std::make_shared<UnitData>();
    unit->id = "U";
    unit->_index = 2;
    sheet.UnitData["U"] = unit;
    auto skill = std::make_shared<CmdrSkillData>();
    skill->id = "S";
    skill->_index = 1;
    sheet.CmdrSkillData["S"] = skill;
    const auto cmdr = Cmdr(sheet, "K", Faction::US, 3);
    // Every table here has another highest index, so a mix-up of arrays would give null or throw.
    const DatasheetIndices indices(sheet);
    EXPECT_EQ(indices.GetUnitData(2), unit);
    EXPECT_EQ(indices.GetCmdrSkillData(1), skill);
    EXPECT_EQ(indices.GetCmdrCategoryData(3), cmdr);
    EXPECT_EQ(indices.GetCmdrCategoryData(0), nullptr);
}

TEST(DatasheetIndices, DuplicateIndexFailsWithItsMessage)
{
    BattleDatasheet sheet;
    Card(sheet, "A", 7);
    Card(sheet, "B", 7);
    try {
        DatasheetIndices indices(sheet);
        // FAIL leaves the test at once; it is reached only if the constructor accepted the two
        // cards.
        FAIL() << "a duplicate index was accepted";
    } catch (const OstrelLib::DuplicateKeyError& e) {
        EXPECT_STREQ(e.what(), "_index value is duplicated for 7");
    }
}

TEST(DatasheetIndices, FactionCommandersKeepTableOrder)
{
    BattleDatasheet sheet;
    // The first GO commander has the higher index, 9 against 1. Sorting by index would swap the
    // two, so the expected order can come only from the table.
    const auto go1 = Cmdr(sheet, "GoLate", Faction::GO, 9);
    Cmdr(sheet, "UsOne", Faction::US, 0);
    const auto go2 = Cmdr(sheet, "GoEarly", Faction::GO, 1);
    const DatasheetIndices indices(sheet);
    const auto* go = indices.GetFactionCmdrs(Faction::GO);
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(go->size(), 2u);
    EXPECT_EQ((*go)[0], go1);
    EXPECT_EQ((*go)[1], go2);
    // Every playable faction has an entry, empty when it has no commander; none has none.
    ASSERT_NE(indices.GetFactionCmdrs(Faction::SU), nullptr);
    EXPECT_TRUE(indices.GetFactionCmdrs(Faction::SU)->empty());
    EXPECT_EQ(indices.GetFactionCmdrs(Faction::none), nullptr);
}

TEST(DatasheetIndices, SetIndexNumbersInTableOrder)
{
    BattleDatasheet sheet;
    // Both cards share index 5, which the constructor would refuse. SetIndex is static and works
    // on the table alone, so it can number the records before any indices are built.
    const auto a = Card(sheet, "A", 5);
    const auto b = Card(sheet, "B", 5);
    // The callback writes the number, which keeps SetIndex free of the record type. Numbers start
    // at 0 and leave no gaps.
    DatasheetIndices::SetIndex(sheet.CardData, [](CardData& card, int32_t i) { card._index = i; });
    EXPECT_EQ(a->_index, 0);
    EXPECT_EQ(b->_index, 1);
}

TEST(DatasheetIndices, LoadBuildsTheIndicesAndFailsOnADuplicate)
{
    const auto sheet = BattleDatasheet::Load(R"({"CardData": {"A": {"id": "A", "_index": 1}}})");
    ASSERT_TRUE(sheet->Indices);
    EXPECT_EQ(sheet->Indices->GetCardData(1), sheet->CardData.at("A"));
    // Neither card states an _index, so both keep the same default and collide. The error has to
    // come out of Load itself.
    EXPECT_THROW(BattleDatasheet::Load(R"({"CardData": {"A": {"id": "A"}, "B": {"id": "B"}}})"),
                 OstrelLib::DuplicateKeyError);
}

}  // namespace
}  // namespace Torka
