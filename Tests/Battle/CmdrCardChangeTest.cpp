// The screens' card-change table by card id.
#include "Scripts/Battle/CmdrCardChange.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

std::shared_ptr<CmdrSkillData> Skill(const std::string& id, CmdrSkillType type, const std::string& value3,
                                     UnitTypeBits target = UnitTypeBits::none,
                                     const std::string& effectId = "")
{
    auto row = std::make_shared<CmdrSkillData>();
    row->id = id;
    row->skillType = type;
    row->value3 = value3;
    row->target = target;
    row->effectId = effectId;
    return row;
}

TEST(CmdrCardChange, ItemsChainAndBadItemsAreIgnored)
{
    const struct
    {
        const char* text;
        const char* from;
        const char* to;
    } cases[] = {
        {"A->B, B=>C", "A", "C"},                                  // two steps
        {"A->B, B=>C", "B", "C"},       {"A->B\nB->C", "A", "C"},  // a line break separates items
        {"A->B, B->A", "A", "A"},                                  // a cycle stops after 10 steps
        {"A->B->C, A=>", "A", "A"},      // two arrows: three pieces; an arrow at the end: one piece
        {" A -> B , A -> D", "A", "D"},  // trimmed; a later item wins
    };
    for (const auto& c : cases) {
        CmdrCardChange table;
        table.AddCardChange("S", c.text);
        EXPECT_EQ(table.GetChangedCard(c.from), c.to) << c.text << " " << c.from;
    }
    CmdrCardChange table;
    table.AddCardChange("S", "A->B, B=>C");
    tsl::ordered_set<std::string> skills;
    table.GetChangedCard("A", skills);
    EXPECT_EQ(skills, (tsl::ordered_set<std::string>{"S"}));
    EXPECT_EQ(table.GetUsedCardIds(), (tsl::ordered_set<std::string>{"A", "B", "C"}));
}

// The change skill first, then the spawnEffect skill naming the unit; each table only its own deck's.
TEST(CmdrCardChange, TablesFromSkillsHoldTheirDecksSkillsForAUnit)
{
    const auto table = CmdrCardChange::CreateFromSkills(
        {Skill("T", CmdrSkillType::spawnEffect, "A, X", UnitTypeBits::none, "Fx"), nullptr,
         Skill("S", CmdrSkillType::changeCard, "A -> B"),
         Skill("G", CmdrSkillType::spawnEffect, "", UnitTypeBits::armor, "Fy")});
    EXPECT_EQ(table.GetAffectSkillForUnit("A"), (std::vector<std::string>{"S", "T"}));
    EXPECT_EQ(table.GetAffectSkillForUnit("X"), (std::vector<std::string>{"T"}));
    EXPECT_TRUE(table.IsAffectedUnit("X"));
    EXPECT_FALSE(table.IsAffectedUnit("B"));
    EXPECT_EQ(table.GetChangedCard("A"), "B");
    EXPECT_EQ(table.GetAffectSkillForGroup(UnitType::heavy).at("Fy"), "G");
    EXPECT_TRUE(table.GetAffectSkillForGroup(UnitType::infantry).empty());

    const auto other = CmdrCardChange::CreateFromSkills({Skill("U", CmdrSkillType::changeCard, "C -> D")});
    EXPECT_TRUE(other.GetAffectSkillForUnit("A").empty());
    EXPECT_TRUE(other.AffectGroupBySkill().empty());
    EXPECT_EQ(table.GetAffectSkillForUnit("A"), (std::vector<std::string>{"S", "T"}));
}

// An effect id in two matching groups is given once, with the first group's skill.
TEST(CmdrCardChange, AGroupEffectHeldTwiceKeepsTheFirstGroupsSkill)
{
    CmdrCardChange table;
    table.AddAffectGroupBySkill(UnitTypeBits::armor, "Fx", "First");
    table.AddAffectGroupBySkill(UnitTypeBits::armor, "Fx", "Again");
    table.AddAffectGroupBySkill(UnitTypeBits::all, "Fx", "Second");
    table.AddAffectGroupBySkill(UnitTypeBits::all, "Fz", "Third");
    const auto merged = table.GetAffectSkillForGroup(UnitType::light);
    EXPECT_EQ(merged, (tsl::ordered_map<std::string, std::string>{{"Fx", "First"}, {"Fz", "Third"}}));
}

}  // namespace
}  // namespace Torka
