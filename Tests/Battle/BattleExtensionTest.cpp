/*
 * Checks the rules for teams, factions, unit types, weapons and decks in BattleExtension and
 * BattleUtil, mostly as tables of inputs and expected answers. Plain lookups need no set-up, while
 * those that read sheet rows run in GameDataTest, which installs a game data globally for the
 * length of one test. The random picks draw from a generator shared by the whole process, so their
 * test seeds it first. Several cases pin what happens on none, blank, unknown or out-of-range
 * input, which mostly yields none, an empty list or a skipped entry.
 */
#include "Scripts/Battle/BattleExtension.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::fixfloat;

// Installs a game data for one test and removes it afterwards.
class GameDataTest : public ::testing::Test
{
protected:
    // The test keeps its own pointer to the installed object, so rows added in a test body after
    // SetUp are seen by the lookups.
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();
    void SetUp() override
    {
        gameData->BattleDatasheet = std::make_shared<BattleDatasheet>();
        SetGameData(gameData);
    }
    // The game data is global state; left in place, it would leak this test's rows into the tests
    // that run after it.
    void TearDown() override { SetGameData(nullptr); }
};

// Only blue and red have an opponent. For both and none the answer is none, so a caller has to be
// ready for it.
TEST(BattleExtensionTeams, OpponentOfEachTeam)
{
    EXPECT_EQ(BattleExtension::Opponent(BattleTeam::blue), BattleTeam::red);
    EXPECT_EQ(BattleExtension::Opponent(BattleTeam::red), BattleTeam::blue);
    EXPECT_EQ(BattleExtension::Opponent(BattleTeam::both), BattleTeam::none);
    EXPECT_EQ(BattleExtension::Opponent(BattleTeam::none), BattleTeam::none);
}

// A filter is worked out from the point of view of the asking team: enemy means red for blue and
// blue for red. Team both has no single enemy and gets the empty filter, and allyAndMiddle also
// maps to none rather than to the ally's filter.
TEST(BattleExtensionTeams, TargetFiltersAndTargeting)
{
    using TT = TargetTeam;
    const struct
    {
        BattleTeam team;
        TargetTeam target;
        TargetFilter filter;
    } filters[] = {
        {BattleTeam::blue, TT::enemy, TargetFilter::red},
        {BattleTeam::red, TT::enemy, TargetFilter::blue},
        {BattleTeam::both, TT::enemy, TargetFilter::none},
        {BattleTeam::blue, TT::ally, TargetFilter::blue},
        {BattleTeam::red, TT::both, TargetFilter::all},
        {BattleTeam::blue, TT::allyAndMiddle, TargetFilter::none},
        {BattleTeam::blue, TT::none, TargetFilter::none},
    };
    for (const auto& c : filters)
        EXPECT_EQ(BattleExtension::Target(c.team, c.target), c.filter)
            << OstrelLib::LEnum<BattleTeam>::ToString(c.team) << " "
            << OstrelLib::LEnum<TargetTeam>::ToString(c.target);

    EXPECT_TRUE(BattleExtension::CanTarget(BattleTeam::blue, TT::enemy, BattleTeam::red));
    EXPECT_FALSE(BattleExtension::CanTarget(BattleTeam::blue, TT::enemy, BattleTeam::blue));
    EXPECT_TRUE(BattleExtension::CanTarget(BattleTeam::red, TT::ally, BattleTeam::red));
    // TargetTeam::both accepts even a target that belongs to no team.
    EXPECT_TRUE(BattleExtension::CanTarget(BattleTeam::red, TT::both, BattleTeam::none));
    for (const BattleTeam target : {BattleTeam::blue, BattleTeam::red, BattleTeam::both}) {
        EXPECT_FALSE(BattleExtension::CanTarget(BattleTeam::blue, TT::allyAndMiddle, target));
        EXPECT_FALSE(BattleExtension::CanTarget(BattleTeam::blue, TT::none, target));
    }
    // One shared bit is enough: LineOfSight is in both masks, and the missing CloakDetector does
    // not matter. Contains therefore cannot be used to ask whether all the given conditions are
    // set.
    EXPECT_TRUE(BattleExtension::Contains(QueryCondition::ExcludeBase | QueryCondition::LineOfSight,
                                          QueryCondition::LineOfSight | QueryCondition::CloakDetector));
    EXPECT_FALSE(BattleExtension::Contains(QueryCondition::ExcludeBase, QueryCondition::LineOfSight));
}

// US and SU form one alliance, GE and GO the other. The single opponent is a fixed pairing that
// holds in both directions, US with GE and SU with GO, whereas the opponents list names the whole
// other alliance. Friendly lists include the faction itself and keep one fixed order, so SU also
// gets US first.
TEST(BattleExtensionFactions, AlliancesOpponentsAndAllies)
{
    const struct
    {
        Faction faction;
        Alliance alliance;
        Faction opponent;
        Faction ally;
        std::vector<Faction> opponents;
        std::vector<Faction> friendly;
    } cases[] = {
        {Faction::US,
         Alliance::AN,
         Faction::GE,
         Faction::SU,
         {Faction::GE, Faction::GO},
         {Faction::US, Faction::SU}},
        {Faction::GE,
         Alliance::AP,
         Faction::US,
         Faction::GO,
         {Faction::US, Faction::SU},
         {Faction::GE, Faction::GO}},
        {Faction::SU,
         Alliance::AN,
         Faction::GO,
         Faction::US,
         {Faction::GE, Faction::GO},
         {Faction::US, Faction::SU}},
        {Faction::GO,
         Alliance::AP,
         Faction::SU,
         Faction::GE,
         {Faction::US, Faction::SU},
         {Faction::GE, Faction::GO}},
        {Faction::none, Alliance::none, Faction::none, Faction::none, {}, {}},
    };
    for (const auto& c : cases) {
        const auto name = OstrelLib::LEnum<Faction>::ToString(c.faction);
        EXPECT_EQ(BattleExtension::Alliance(c.faction), c.alliance) << name;
        // The alliance can be asked for through two functions, which have to agree for every
        // faction.
        EXPECT_EQ(BattleUtil::GetAlliance(c.faction), c.alliance) << name;
        EXPECT_EQ(BattleExtension::OpponentFaction(c.faction), c.opponent) << name;
        EXPECT_EQ(BattleUtil::GetAllyFaction(c.faction), c.ally) << name;
        EXPECT_EQ(BattleExtension::Opponents(c.faction), c.opponents) << name;
        EXPECT_EQ(BattleUtil::GetFriendlyFactions(c.faction), c.friendly) << name;
    }
    EXPECT_EQ(BattleExtension::Opponent(Alliance::AN), Alliance::AP);
    EXPECT_EQ(BattleExtension::Opponent(Alliance::AP), Alliance::AN);
    EXPECT_EQ(BattleExtension::Opponent(Alliance::none), Alliance::none);
    EXPECT_EQ(BattleUtil::GetAllianceFactions(Alliance::AP),
              (std::vector<Faction>{Faction::GE, Faction::GO}));
    // The shared unit factions belong to the alliance side: SU gets UK, and GO gets JP, IT and GD
    // in this order.
    EXPECT_EQ(BattleUtil::GetFriendlySharedUnitFactions(Faction::SU),
              std::vector<UnitFaction>{UnitFaction::UK});
    EXPECT_EQ(BattleUtil::GetFriendlySharedUnitFactions(Faction::GO),
              (std::vector<UnitFaction>{UnitFaction::JP, UnitFaction::IT, UnitFaction::GD}));
}

// US and SU have the same opponents in the same order, so after the same seed the same draw must
// pick the same faction. The first pick is checked only for being a candidate, which keeps the
// test free of the generator's actual numbers.
TEST(BattleExtensionFactions, RandomPicksComeFromTheSharedGenerator)
{
    OstrelLib::LRandom::Seed(5, 6);
    const Faction first = BattleExtension::RandomOpponent(Faction::US);
    EXPECT_TRUE(first == Faction::GE || first == Faction::GO);
    OstrelLib::LRandom::Seed(5, 6);
    EXPECT_EQ(BattleExtension::RandomOpponent(Faction::SU), first);  // same candidates, same draw
    // A friendly pick may be the asking faction itself; with none there is no candidate and the
    // answer is none.
    const Faction friendly = BattleExtension::RandomFriendly(Faction::GE);
    EXPECT_TRUE(friendly == Faction::GE || friendly == Faction::GO);
    EXPECT_EQ(BattleExtension::RandomFriendly(Faction::none), Faction::none);
}

TEST(BattleUtilFactionCycle, ForwardAndBack)
{
    // US is repeated at the end so that the pair i, i + 1 also covers the wrap from GO back to US.
    // Each step is walked both ways, which makes back the exact inverse of forward.
    const Faction forward[] = {Faction::US, Faction::SU, Faction::GE, Faction::GO, Faction::US};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(BattleUtil::GetNextFaction(forward[i], false), forward[i + 1]);
        EXPECT_EQ(BattleUtil::GetNextFaction(forward[i + 1], true), forward[i]);
    }
    // Values outside the cycle come back unchanged, even one that is no named enumerator.
    EXPECT_EQ(BattleUtil::GetNextFaction(Faction::none, true), Faction::none);
    EXPECT_EQ(BattleUtil::GetNextFaction(static_cast<Faction>(9), false), static_cast<Faction>(9));
}

// The prefix is matched without regard to case, and nothing needs to follow the underscore, as
// "Go_" shows. The underscore must be the third character, so "US" and "USA_Rifle" fail, and the
// digits in "01_Rifle" are not taken as an enum number. UK and GD are unit factions without a
// playable counterpart, hence Faction::none beside a valid unit faction.
TEST(BattleUtilFactionPrefix, TwoLettersBeforeAnUnderscore)
{
    const struct
    {
        const char* id;
        UnitFaction unitFaction;
        Faction faction;
    } cases[] = {
        {"US_Rifle", UnitFaction::US, Faction::US},      {"uk_Tank", UnitFaction::UK, Faction::none},
        {"UK_Tank", UnitFaction::UK, Faction::none},     {"gD_X", UnitFaction::GD, Faction::none},
        {"Go_", UnitFaction::GO, Faction::GO},           {"US", UnitFaction::none, Faction::none},
        {"USA_Rifle", UnitFaction::none, Faction::none}, {"XX_Rifle", UnitFaction::none, Faction::none},
        {"01_Rifle", UnitFaction::none, Faction::none},  {"", UnitFaction::none, Faction::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BattleUtil::GetUnitFactionPrefix(c.id), c.unitFaction) << c.id;
        EXPECT_EQ(BattleUtil::GetFactionPrefix(c.id), c.faction) << c.id;
    }
    EXPECT_TRUE(BattleUtil::IsPlayableFaction(UnitFaction::GO));
    EXPECT_FALSE(BattleUtil::IsPlayableFaction(UnitFaction::UK));
    EXPECT_TRUE(BattleUtil::IsSharedFaction(UnitFaction::IT));
    EXPECT_FALSE(BattleUtil::IsSharedFaction(UnitFaction::none));
}

TEST_F(GameDataTest, UnitFactionsForFactionReadTheSharedFactionRow)
{
    auto row = std::make_shared<SharedUnitFactionData>();
    row->faction = Faction::GE;
    // The list mixes stray spaces, a blank entry, an unknown name and a trailing comma: names are
    // trimmed and whatever does not parse is skipped.
    row->sharedFactions = "JP , IT, , GD,XX,";
    gameData->SharedUnitFactionData[Faction::GE] = row;
    // The faction's own units come first, ahead of the shared ones from the row. A faction without
    // a row, such as US here, still gets its own, and none gets an empty list.
    EXPECT_EQ(BattleUtil::GetUnitFactionsForFaction(Faction::GE),
              (std::vector<UnitFaction>{UnitFaction::GE, UnitFaction::JP, UnitFaction::IT, UnitFaction::GD}));
    EXPECT_EQ(BattleUtil::GetUnitFactionsForFaction(Faction::US), std::vector<UnitFaction>{UnitFaction::US});
    EXPECT_TRUE(BattleUtil::GetUnitFactionsForFaction(Faction::none).empty());
}

TEST(BattleExtensionUnitTypes, BitsOfEachType)
{
    EXPECT_EQ(BattleExtension::ToBits(UnitType::heavy), UnitTypeBits::heavy);
    EXPECT_EQ(BattleExtension::ToBits(UnitType::object), UnitTypeBits::object);
    EXPECT_TRUE(BattleExtension::Contains(UnitTypeBits::armor, UnitType::light));
    // The mask called all leaves objects out, so code that wants objects has to ask for them by
    // their own bit.
    EXPECT_FALSE(BattleExtension::Contains(UnitTypeBits::all, UnitType::object));
    // The shift is taken modulo 32: type 33 is bit 1.
    EXPECT_TRUE(BattleExtension::Contains(UnitTypeBits::light, static_cast<UnitType>(33)));
}

TEST(BattleExtensionWeapons, HealerSupplyAndRange)
{
    WeaponData weapon;
    weapon.id = "W";
    // Entries are per level, so level 1 is 10 here and the healing -5 belongs to level 2. A
    // negative value is what marks healing.
    weapon.infantry = {10, -5};
    weapon.object = {-1};
    EXPECT_FALSE(BattleExtension::IsHealerWeapon(weapon));  // level 1 only; objects are not looked at
    // One negative level 1 value among the types looked at is enough, although infantry still
    // takes 10.
    weapon.building = {-3};
    EXPECT_TRUE(BattleExtension::IsHealerWeapon(weapon));
    EXPECT_FALSE(BattleExtension::IsSupplyWeapon(weapon));
    weapon.supplySquadIds = IdSet{"S"};
    EXPECT_TRUE(BattleExtension::IsSupplyWeapon(weapon));
    // With no splash range entered the range query throws instead of returning zero; with the two
    // entries below it gives 2.5, not the first one.
    EXPECT_THROW(BattleExtension::GetWeaponRange(weapon), OstrelLib::OutOfRangeError);
    weapon.splashRange = {1.0f, 2.5f};
    EXPECT_EQ(BattleExtension::GetWeaponRange(weapon), fixfloat::FromFloat(2.5f));

    CmdrSkillData skill;
    skill.actionType = CmdrActionType::toggle;
    EXPECT_TRUE(BattleExtension::IsButtonType(skill));
    skill.actionType = CmdrActionType::ground;
    EXPECT_FALSE(BattleExtension::IsButtonType(skill));
    EXPECT_TRUE(BattleExtension::IsMultiDeploy(DeployArea::multiNormal));
    EXPECT_FALSE(BattleExtension::IsMultiDeploy(DeployArea::road));
}

// The result follows the deck and not the sheet: B comes before A although a sorted table would
// turn them round. The blank slot and the unknown ids Z and T are left out without an error, so a
// result can be shorter than the deck and its positions need not match deck positions.
TEST_F(GameDataTest, DeckCardsAndSkillsInDeckOrder)
{
    auto& sheet = *gameData->BattleDatasheet;
    for (const char* id : {"A", "B"}) {
        auto card = std::make_shared<CardData>();
        card->id = id;
        sheet.CardData[id] = card;
    }
    auto skill = std::make_shared<CmdrSkillData>();
    skill->id = "S";
    sheet.CmdrSkillData["S"] = skill;
    DeckData deck;
    deck.Cards = std::vector<std::string>{"B", "", "Z", "A"};
    deck.Skills = std::vector<std::string>{"S", "T"};
    const auto cards = BattleExtension::GetCardData(deck);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->id, "B");
    EXPECT_EQ(cards[1]->id, "A");
    ASSERT_EQ(BattleExtension::GetSkillData(deck).size(), 1u);
    // A deck whose card list was never filled in gives an empty result.
    EXPECT_TRUE(BattleExtension::GetCardData(DeckData{}).empty());
}

}  // namespace
}  // namespace Torka
