/*
 * Checks the lobby's lookups over commanders, skills, cards, decks and AI opponents.
 * BattleUtilLobbyTest lays down three commanders in two factions, and BattleUtilDeckTest adds
 * shared factions, cards and an account on top. The tests then add rows of their own and query
 * BattleUtil, which reads the shared game data or, for some calls, a datasheet or account passed
 * in. Whether a lend-lease card is accepted depends on the account's leases and on the running
 * events together, so those tests change one after the other.
 */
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
        // GoogleTest calls just this override, so the base set-up runs because of this line; the
        // rows below are added after it.
        LobbyTest::SetUp();
        // Table order and index order differ: C has index 1 but comes after A with index 5. A
        // lookup that sorted by index would therefore show up as a wrong order in the tests below.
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

    // Without a datasheet these lookups give the same none and -1 as for an unknown commander, so
    // a caller cannot tell the two apart.
    gameData->BattleDatasheet = nullptr;
    EXPECT_EQ(BattleUtil::GetCmdrFaction("A"), Faction::none);
    EXPECT_EQ(BattleUtil::GetCmdrOrder("A"), -1);
}

TEST_F(BattleUtilLobbyTest, FactionCategoriesFromTheIndices)
{
    // This lookup reads lists that BuildIndices makes, so it finds nothing before that call, while
    // GetCmdrOrder in the test above gives its answers without them.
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
    // FindCmdrSkillData throws when no row fits, whereas GetBasicSkill returns null, so callers
    // have to handle a missing skill in two ways.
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
    // No value and an empty list are different answers: a later commander has no card list at all,
    // whereas B, first in its faction but without a default row, gets an empty list.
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
    // Both cards are lent to US, yet the epic is refused and the elite accepted: a refusal takes a
    // lent card and epic rarity together.
    EXPECT_FALSE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, epic.get()));
    EXPECT_TRUE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, elite.get()));
    EXPECT_TRUE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, otherEpic.get()));  // not lent
    EXPECT_TRUE(BattleUtil::IsValidLendLeaseCard(account, Faction::GE, epic.get()));       // no GE part

    // A running lend-lease epic event (timed in UTC) allows every card.
    AddEvent("epicWeek", EventModeType::lendLeaseEpic, "20240110_00:00", 24);
    // In zone -14 a zoned window would open at 14:00 UTC, later than the fixture's time, and the
    // epic would still be refused. That it passes shows the account's zone is not used.
    account.TimeZone = -14;
    EXPECT_TRUE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, epic.get()));
    EXPECT_FALSE(BattleUtil::IsValidLendLeaseCard(account, Faction::US, nullptr));
}

// Adds cards that differ in prefix, rarity, arena and visibility, rows of shared factions, and an
// account whose US faction is in arena 5. A card belongs to a faction through the text before the
// underscore in its id, so the id chosen for a new card decides which of the expected lists it
// enters.
class BattleUtilDeckTest : public BattleUtilLobbyTest
{
protected:
    void SetUp() override
    {
        BattleUtilLobbyTest::SetUp();
        AddShared(Faction::US, "UK");
        // The spaces have to be trimmed when the list is split, or JP_inf would not count as a GE
        // card; the empty item between the commas adds nothing.
        AddShared(Faction::GE, " JP, IT,, GD ");
        AddCard("US_inf", CardRarity::common, ArenaType::arena_0);
        AddCard("UK_tank", CardRarity::rare, ArenaType::arena_3);
        AddCard("JP_inf", CardRarity::common);
        AddCard("SU_elite", CardRarity::elite, ArenaType::arena_1);
        AddCard("SU_epic", CardRarity::epic);
        AddCard("US_hidden", CardRarity::common, ArenaType::arena_0, false);
        // The prefix is matched without regard to case: uk_gun counts as a UK card.
        AddCard("uk_gun", CardRarity::elite, ArenaType::arena_7);
        AddCard("US_epic", CardRarity::epic, ArenaType::arena_9);
        AddCard("GE_inf", CardRarity::common);
        for (int i = 0; i < 6; ++i)
            AddCard("US_c" + std::to_string(i), CardRarity::common);

        us = std::make_shared<AccountFaction>(MakeFaction(Faction::US, ArenaType::arena_5, 5));
        // The account and `us` share one object, so a lease added through `us` is seen by
        // IsValidDeck.
        account.Factions[Faction::US] = us;
    }

    void AddShared(Faction faction, const std::string& names)
    {
        auto row = std::make_shared<SharedUnitFactionData>();
        row->faction = faction;
        row->sharedFactions = names;
        gameData->SharedUnitFactionData[faction] = row;
    }

    // Six US cards and a UK card, then `last`.
    static DeckData Deck(const std::string& last)
    {
        DeckData deck;
        deck.Category = "A";
        deck.Cards =
            std::vector<std::string>{"US_c0", "US_c1", "US_c2", "US_c3", "US_c4", "US_c5", "UK_tank", last};
        return deck;
    }

    // Any id that begins with US_c is dropped, so a new card with such an id would be missing from
    // the lists compared below.
    static std::vector<std::string> Ids(const std::vector<std::shared_ptr<CardData>>& cards)
    {
        std::vector<std::string> ids;
        for (const auto& card : cards)
            if (card->id.rfind("US_c", 0) != 0)  // leave out the filler cards
                ids.push_back(card->id);
        return ids;
    }

    Account account;
    std::shared_ptr<AccountFaction> us;
};

TEST_F(BattleUtilDeckTest, FactionCardsByPrefixArenaAndRarity)
{
    using Ids_ = std::vector<std::string>;
    EXPECT_EQ(Ids(BattleUtil::GetFactionCards(Faction::US)),
              (Ids_{"US_inf", "UK_tank", "uk_gun", "US_epic"}));
    // The arena limit is inclusive: UK_tank at arena 3 stays in, uk_gun at 7 and US_epic at 9 drop
    // out. US_hidden is in neither this list nor the one above, though its arena is 0.
    EXPECT_EQ(Ids(BattleUtil::GetFactionCards(Faction::US, ArenaType::arena_3)), (Ids_{"US_inf", "UK_tank"}));
    EXPECT_EQ(Ids(BattleUtil::GetFactionCards(Faction::US, CardRarity::elite)), (Ids_{"uk_gun"}));
    EXPECT_EQ(Ids(BattleUtil::GetFactionCards(Faction::US, ArenaType::arena_8, CardRarity::epic)), Ids_{});
    // JP_inf comes before GE_inf because the result keeps table order; a faction's own cards are
    // not put first.
    EXPECT_EQ(Ids(BattleUtil::GetFactionCards(Faction::GE)), (Ids_{"JP_inf", "GE_inf"}));
    EXPECT_EQ(Ids(BattleUtil::GetFactionCards(Faction::SU)), (Ids_{"SU_elite", "SU_epic"}));  // no SU row
    EXPECT_TRUE(BattleUtil::GetFactionCards(Faction::none).empty());
}

TEST_F(BattleUtilDeckTest, OnlyTheLastCardMayBeTheAllyFactions)
{
    EXPECT_TRUE(BattleUtil::IsValidDeck(account, Faction::US, Deck("US_inf")));
    EXPECT_TRUE(BattleUtil::IsValidDeck(account, Faction::US, Deck("SU_elite")));
    DeckData first = Deck("US_inf");
    first.Cards->front() = "SU_elite";
    EXPECT_FALSE(BattleUtil::IsValidDeck(account, Faction::US, first));
    EXPECT_FALSE(BattleUtil::IsValidDeck(account, Faction::US, Deck("JP_inf")));  // not shared with US
    EXPECT_FALSE(BattleUtil::IsValidDeck(account, Faction::US, Deck("GE_inf")));  // not the ally
    // The last known card counts as last: unknown ids are skipped.
    DeckData trailing = Deck("SU_elite");
    trailing.Cards->push_back("nothing");
    EXPECT_TRUE(BattleUtil::IsValidDeck(account, Faction::US, trailing));
    EXPECT_TRUE(BattleUtil::IsValidDeck(account, Faction::US, DeckData{}));  // no card list
}

TEST_F(BattleUtilDeckTest, LentEpicAllyCardNeedsTheEpicEvent)
{
    // An epic ally card that is not lent passes; once it is lent to the faction it is refused.
    EXPECT_TRUE(BattleUtil::IsValidDeck(account, Faction::US, Deck("SU_epic")));
    us->LendLeaseInfo.LeasedCards["A_0"] = {"SU_epic", 8};
    EXPECT_FALSE(BattleUtil::IsValidDeck(account, Faction::US, Deck("SU_epic")));
    AddEvent("epicWeek", EventModeType::lendLeaseEpic, "20240110_00:00", 24);
    EXPECT_TRUE(BattleUtil::IsValidDeck(account, Faction::US, Deck("SU_epic")));
}

TEST_F(BattleUtilDeckTest, DeckNeedsALoadedDatasheet)
{
    // The two calls differ without a datasheet: IsValidDeck throws, while GetFactionCards returns
    // an empty list.
    gameData->BattleDatasheet = nullptr;
    EXPECT_THROW(BattleUtil::IsValidDeck(account, Faction::US, Deck("US_inf")),
                 OstrelLib::NullReferenceError);
    EXPECT_TRUE(BattleUtil::GetFactionCards(Faction::US).empty());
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
    // A row gives the cards needed to reach its level, and the rows above the card's own level are
    // summed, with getLimit on top: from 13 that is 140 + 150 + 25 = 315. Level 20 lies beyond the
    // table, so nothing is summed and 25 remains.
    for (const auto& c : cases) {
        EXPECT_EQ(BattleUtil::RemainCardForMaxLevel(*card, CardInvenInfo(c.level, 0), limit), c.remain)
            << c.level;
    }
    CardInvenInfo info = CardInvenInfo::FromUInt(0);  // not owned: level 0, every row counts
    EXPECT_EQ(BattleUtil::RemainCardForMaxLevel(*card, info, limit), 1225);

    // At level 14 the need is 150 + 25 = 175, so 174 cards in hand leave room for more and 175 do
    // not.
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
    // Both ends of a score range count: 100 is the top of us1 and the bottom of us2, so both fit.
    // A deck gets its faction from its category, which keeps ge1 out although its range fits as
    // well.
    EXPECT_EQ(names(BattleUtil::GetAIListForScore(Faction::US, 100)),
              (std::vector<std::string>{"us1", "us2"}));
    EXPECT_EQ(names(BattleUtil::GetAIListForScore(Faction::US, 201)), (std::vector<std::string>{"us3"}));
    EXPECT_EQ(names(BattleUtil::GetAIListForFactionLevel(Faction::US, 3)),
              (std::vector<std::string>{"us1", "us2"}));
    EXPECT_EQ(BattleUtil::FindTrainingAI(Faction::SU, 3), nullptr);
    EXPECT_EQ(BattleUtil::FindTrainingAI(Faction::US, 4)->name, "us3");

    // The seed makes the run repeatable, and the set keeps each name once. The match below thus
    // means that 64 draws gave both level 3 decks of US and nothing else.
    OstrelLib::LRandom::Seed(7, 11);
    std::set<std::string> drawn;
    for (int i = 0; i < 64; ++i)
        drawn.insert(BattleUtil::FindTrainingAI(Faction::US, 3)->name);
    EXPECT_EQ(drawn, (std::set<std::string>{"us1", "us2"}));
}

}  // namespace
}  // namespace Torka
