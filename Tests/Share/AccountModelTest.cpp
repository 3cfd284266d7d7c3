/*
 * Checks how account data and table rows are read from JSON and how a card's inventory entry packs
 * into one integer. The packed form is what the CardInven map of a faction part holds, so the
 * packing test and the account test depend on the same layout. Nothing here needs loaded game
 * tables.
 */
#include "Scripts/Share/AccountModel.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/GameDataTables.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::LJson;

TEST(CardInvenInfoPacking, LevelNewFlagAndCount)
{
    // The level takes the low 7 bits, the new flag is bit 7 and the count starts at bit 8.
    CardInvenInfo info(15, 300);
    info.IsNewCard = true;
    EXPECT_EQ(info.ToUInt(), 0x12C8Fu);  // 300 * 256 + 128 + 15
    const auto back = CardInvenInfo::FromUInt(0x12C8Fu);
    EXPECT_EQ(back.Level, 15);
    EXPECT_EQ(back.CardCount, 300);
    EXPECT_TRUE(back.IsNewCard);
    EXPECT_TRUE(CardInvenInfo::FromUInt(0).IsEmpty());
    // 0x100 is one copy at level 0, which counts as valid, while 0 as a whole means no entry.
    EXPECT_TRUE(CardInvenInfo::FromUInt(0x100u).IsValid());  // copies without a level

    // The constructor forces its arguments into range: the level into 1 to 100, the count to at
    // least 0.
    EXPECT_EQ(CardInvenInfo(0, -4).Level, 1);
    EXPECT_EQ(CardInvenInfo(0, -4).CardCount, 0);
    EXPECT_EQ(CardInvenInfo(130, 1).Level, 100);
}

TEST(AccountModelJson, ReadsTheFactionParts)
{
    const auto account = LJson::FromJson<Account>(R"({"Id":"a1","TimeZone":9,"Factions":{"US":{
        "Faction":1,"ArenaNum":4,"FactionLevel":{"Level":7},"CardInven":{"US_a":3855},
        "CmdrData":{"cmdrA":{"DeckData":[{"Category":"cmdrA","Cards":["US_a","SU_b"]}],"OpenedActiveLine":1}},
        "EventInfo":{"Events2":["e1","e2"]},
        "LendLeaseInfo":{"LeasedCards":{"cmdrA_0":{"Id":"SU_b","Level":3}}},
        "AceInfo":{"Season":2}},"GE":{"Faction":2}}})");
    EXPECT_EQ(account.Version, AccountVersion::GlobalRelease);
    EXPECT_EQ(account.TimeZone, 9);
    ASSERT_EQ(account.Factions.size(), 2u);
    const AccountFaction* us = account.GetFactionData(Faction::US);
    ASSERT_NE(us, nullptr);
    EXPECT_EQ(us->ArenaNum, ArenaType::arena_4);
    EXPECT_EQ(us->FactionLevel.Level, 7);
    // 3855 is 15 * 256 + 15, so level 15 with 15 copies and no new flag.
    EXPECT_EQ(CardInvenInfo::FromUInt(us->CardInven.at("US_a")).Level, 15);
    const auto& cmdr = *us->CmdrData.at("cmdrA");
    EXPECT_EQ(cmdr.Category(), "cmdrA");
    EXPECT_EQ(cmdr.DeckData.at(0)->Cards->at(1), "SU_b");
    EXPECT_FALSE(cmdr.DeckData.at(0)->Skills.has_value());  // absent list stays none
    EXPECT_EQ(us->EventInfo.Events2, (std::vector<std::string>{"e1", "e2"}));
    EXPECT_TRUE(us->LendLeaseInfo.IsLendCard("SU_b"));
    EXPECT_FALSE(us->LendLeaseInfo.IsLendCard("US_a"));
    EXPECT_EQ(us->AceInfo.Season, 2);
    // A part without a faction level has a new one.
    EXPECT_EQ(account.GetFactionData(Faction::GE)->FactionLevel.Level, 1);
    EXPECT_EQ(account.GetFactionData(Faction::SU), nullptr);
}

TEST(GameDataRowsJson, AIDeckWithRange)
{
    const auto deck = LJson::FromJson<AIDeckData>(
        R"({"name":"d1","matchRankPointRange":{"min":100,"max":200},"category":"c1","factionLevel":3,"card":["a","b"],"level":[1,2]})");
    // Both ends belong to the range, so 200 is inside and 201 is not.
    EXPECT_TRUE(deck.matchRankPointRange.IsInRange(100));
    EXPECT_TRUE(deck.matchRankPointRange.IsInRange(200));
    EXPECT_FALSE(deck.matchRankPointRange.IsInRange(201));
    EXPECT_EQ(deck.card.size(), 2u);
    const auto row = LJson::FromJson<ContentsOpenData>(
        R"({"category":6,"categoryValue":"5","openCondition":2,"openConditionValue":9})");
    // The key joins the name of category 6 and the value with an underscore.
    EXPECT_EQ(row.KeySelect(), "cardShopSlot_5");
    EXPECT_EQ(row.openCondition, ContentsOpenCondition::factionArena);
}

}  // namespace
}  // namespace Torka
