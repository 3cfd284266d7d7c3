#include "Scripts/Battle/BattleUtilLobby.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandom.h"
#include "LobbyTestFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace Torka {
namespace {

using Test::MakeFaction;

class BattleUtilLobbyTest : public Test::LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        AddCategory("A", Faction::US, 5);
        AddCategory("B", Faction::GE, 3);
        AddCategory("C", Faction::US, 1);
    }
};

TEST_F(BattleUtilLobbyTest, CommanderOrderWithinTheFaction)
{
    EXPECT_EQ(BattleUtil::GetCmdrOrder("A"), 0);
    EXPECT_EQ(BattleUtil::GetCmdrOrder("B"), 0);
    EXPECT_EQ(BattleUtil::GetCmdrOrder("C"), 1);
    EXPECT_EQ(BattleUtil::GetCmdrOrder("X"), -1);
    EXPECT_EQ(BattleUtil::GetCmdrFaction("C"), Faction::US);
    EXPECT_EQ(BattleUtil::GetCmdrFaction("X"), Faction::none);
    EXPECT_EQ(BattleUtil::GetCmdrFaction(""), Faction::none);
    EXPECT_EQ(BattleUtil::GetCmdrIndex("B"), 3);
    EXPECT_EQ(BattleUtil::GetCmdrIndex("X"), -1);

    gameData->BattleDatasheet = nullptr;
    EXPECT_EQ(BattleUtil::GetCmdrFaction("A"), Faction::none);
    EXPECT_EQ(BattleUtil::GetCmdrOrder("A"), -1);
}

TEST_F(BattleUtilLobbyTest, FactionCategoriesFromTheIndices)
{
    EXPECT_EQ(BattleUtil::GetFactionCategories(Faction::US), nullptr);  // no indices built yet
    EXPECT_EQ(BattleUtil::FirstCategory(Faction::US), nullptr);
    Sheet().BuildIndices();
    const auto* us = BattleUtil::GetFactionCategories(Faction::US);
    ASSERT_NE(us, nullptr);
    ASSERT_EQ(us->size(), 2u);  // table order, not index order
    EXPECT_EQ(us->at(0)->category, "A");
    EXPECT_EQ(us->at(1)->category, "C");
    EXPECT_EQ(BattleUtil::FirstCategory(Faction::GE)->category, "B");
    EXPECT_EQ(BattleUtil::FirstCategory(Faction::SU), nullptr);  // an entry without categories
    EXPECT_EQ(BattleUtil::GetFactionCategories(Faction::none), nullptr);
}

TEST_F(BattleUtilLobbyTest, SkillsInTableOrder)
{
    AddSkill("c_active", "C", CmdrSkillKind::active, 1, 0);
    AddSkill("c_basic", "C", CmdrSkillKind::basic, 0, 0);
    AddSkill("c_active2", "C", CmdrSkillKind::active, 1, 0);
    AddSkill("c_basic2", "C", CmdrSkillKind::basic, 0, 0);
    EXPECT_EQ(BattleUtil::GetBasicSkill(Sheet(), "C")->id, "c_basic");
    EXPECT_EQ(BattleUtil::GetBasicSkill(Sheet(), "A"), nullptr);
    EXPECT_EQ(BattleUtil::FindCmdrSkillData(Sheet(), "C", 1, 0)->id, "c_active");
    EXPECT_THROW(BattleUtil::FindCmdrSkillData(Sheet(), "C", 2, 0), OstrelLib::InvalidOperationError);
}

TEST_F(BattleUtilLobbyTest, DefaultCommanderData)
{
    auto cards = std::make_shared<DefaultCardSetData>();
    cards->faction = Faction::US;
    cards->cardId = {"US_a", "US_b"};
    gameData->DefaultCardSetData[Faction::US] = cards;
    AddSkill("c_line1", "C", CmdrSkillKind::active, 1, 0);

    // The faction's first commander: the default cards and no skill.
    const auto first = BattleUtil::CreateDefaultCmdrData(Faction::US, "A");
    ASSERT_EQ(first->DeckData.size(), 1u);
    EXPECT_EQ(first->Category(), "A");
    EXPECT_EQ(first->DeckData[0]->Cards, (std::vector<std::string>{"US_a", "US_b"}));
    EXPECT_EQ(first->DeckData[0]->Skills, std::vector<std::string>{});
    cards->cardId.push_back("US_c");  // the deck holds a copy
    EXPECT_EQ(first->DeckData[0]->Cards->size(), 2u);

    // A later commander: no card list, its first-line skill.
    const auto later = BattleUtil::CreateDefaultCmdrData(Faction::US, "C");
    EXPECT_FALSE(later->DeckData[0]->Cards.has_value());
    EXPECT_EQ(later->DeckData[0]->Skills, std::vector<std::string>{"c_line1"});

    // The first GE commander without a default card row gets an empty list; a commander that is not
    // first and has no line-1 skill cannot be created.
    EXPECT_EQ(BattleUtil::CreateDefaultCmdrData(Faction::GE, "B")->DeckData[0]->Cards,
              std::vector<std::string>{});
    AddCategory("D", Faction::GE, 10);
    EXPECT_THROW(BattleUtil::CreateDefaultCmdrData(Faction::GE, "D"), OstrelLib::InvalidOperationError);
    EXPECT_THROW(BattleUtil::CreateDefaultCmdrData(Faction::GE, "unknown"), OstrelLib::InvalidOperationError);
}

TEST_F(BattleUtilLobbyTest, LendLeaseCardRefusesOnlyALentEpic)
{
    const auto epic = AddCard("SU_epic", CardRarity::epic);
    const auto elite = AddCard("SU_elite", CardRarity::elite);
    const auto otherEpic = AddCard("SU_epic2", CardRarity::epic);
    Account account;
    auto us = std::make_shared<AccountFaction>(MakeFaction(Faction::US, ArenaType::arena_5, 5));
    us->LendLeaseInfo.LeasedCards["A_0"] = {"SU_epic", 3};
    us->LendLeaseInfo.LeasedCards["A_1"] = {"SU_elite", 3};
    account.Factions[Faction::US] = us;

    EXPECT_FALSE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, nullptr));
    EXPECT_FALSE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, epic.get()));
    EXPECT_TRUE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, elite.get()));
    EXPECT_TRUE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, otherEpic.get()));  // not lent
    EXPECT_TRUE(BattleUtil::IsValidLendLeaseCard(account, Faction::GE, epic.get()));       // no GE part

    // A running lend-lease epic event (timed in UTC) allows every card.
    AddEvent("epicWeek", EventModeType::lendLeaseEpic, "20240110_00:00", 24);
    account.TimeZone = -14;
    EXPECT_TRUE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, epic.get()));
    EXPECT_FALSE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, nullptr));
}

TEST_F(BattleUtilLobbyTest, CardsToMaximumLevel)
{
    for (int32_t level = 1; level <= 15; ++level)
        AddCardLevel(CardRarity::rare, level, level * 10);
    AddCardLevel(CardRarity::epic, 5, 7);
    const auto card = AddCard("US_rare", CardRarity::rare);
    CardMaxLevelData limit;
    limit.rarity = CardRarity::rare;
    limit.getLimit = 25;

    EXPECT_EQ(BattleUtil::GetCardLevelData(CardRarity::epic, 5)->needCard, 7);
    EXPECT_EQ(BattleUtil::GetCardLevelData(CardRarity::epic, 6), nullptr);

    const struct
    {
        int32_t level;
        int32_t remain;
    } cases[] = {{14, 150 + 25}, {15, 25}, {13, 140 + 150 + 25}, {20, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(BattleUtil::RemainCardForMaxLevel(*card, CardInvenInfo(c.level, 0), limit), c.remain)
            << c.level;
    }
    CardInvenInfo info = CardInvenInfo::FromUInt(0);  // not owned: level 0, every row counts
    EXPECT_EQ(BattleUtil::RemainCardForMaxLevel(*card, info, limit), 1225);

    info = CardInvenInfo(14, 174);
    EXPECT_TRUE(BattleUtil::IsRemainCardForMaxLevel(*card, info, limit));
    info.CardCount = 175;
    EXPECT_FALSE(BattleUtil::IsRemainCardForMaxLevel(*card, info, limit));
}

TEST_F(BattleUtilLobbyTest, PredefinedAIDecksOfAFaction)
{
    AddAIDeck("us1", "A", 3, 0, 100);
    AddAIDeck("ge1", "B", 3, 0, 100);
    AddAIDeck("us2", "C", 3, 100, 200);
    AddAIDeck("us3", "C", 4, 150, 300);
    AddAIDeck("lost", "X", 3, 0, 1000);  // unknown category: no faction

    const auto names = [](const std::vector<std::shared_ptr<AIDeckData>>& decks) {
        std::vector<std::string> out;
        for (const auto& deck : decks)
            out.push_back(deck->name);
        return out;
    };
    EXPECT_EQ(names(BattleUtil::GetAIListForScore(Faction::US, 100)),
              (std::vector<std::string>{"us1", "us2"}));
    EXPECT_EQ(names(BattleUtil::GetAIListForScore(Faction::US, 201)), (std::vector<std::string>{"us3"}));
    EXPECT_EQ(names(BattleUtil::GetAIListForFactionLevel(Faction::US, 3)),
              (std::vector<std::string>{"us1", "us2"}));
    EXPECT_EQ(BattleUtil::FindTrainingAI(Faction::SU, 3), nullptr);
    EXPECT_EQ(BattleUtil::FindTrainingAI(Faction::US, 4)->name, "us3");

    OstrelLib::LRandom::Seed(7, 11);
    std::set<std::string> drawn;
    for (int i = 0; i < 64; ++i)
        drawn.insert(BattleUtil::FindTrainingAI(Faction::US, 3)->name);
    EXPECT_EQ(drawn, (std::set<std::string>{"us1", "us2"}));
}

}  // namespace
}  // namespace Torka
