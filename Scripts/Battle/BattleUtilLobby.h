// Lobby rules for commanders, decks and cards shared with the account model: the commanders of a
// faction and their order, the default commander data, the cards a faction may field, deck validity,
// the cards still needed to reach the maximum level and the predefined AI decks of training battles.
// They read the loaded game data (GetGameData) and the account, and keep no state; unknown ids give
// none, -1, false or an empty list.
#pragma once

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka::BattleUtil {

// Commanders.

// The faction's commander categories in category-table order, from the loaded datasheet's indices;
// none without a loaded datasheet with indices, or for a faction without an entry.
const std::vector<std::shared_ptr<CmdrCategoryData>>* GetFactionCategories(Faction faction);
// The first of them; none when there is none.
std::shared_ptr<CmdrCategoryData> FirstCategory(Faction faction);
// The faction of the category; none without a loaded battle datasheet, for an empty or unknown id.
Faction GetCmdrFaction(std::string_view category);
// Walking the category table in order, the number of categories of the same faction before this one
// (0 for the faction's first commander); -1 for an id not in the table.
int32_t GetCmdrOrder(std::string_view category);
// The category's `_index`, -1 when unknown.
int32_t GetCmdrIndex(std::string_view category);
// The first skill, in skill-table order, of the category whose kind is basic; none when there is none.
std::shared_ptr<CmdrSkillData> GetBasicSkill(const BattleDatasheet& sheet, std::string_view category);
// The first skill, in skill-table order, of the category with that line and depth. InvalidOperationError
// when there is none.
std::shared_ptr<CmdrSkillData> FindCmdrSkillData(const BattleDatasheet& sheet, std::string_view category,
                                                 int32_t line, int32_t depth);
// A copy of the faction's default card set; empty when the faction has no row.
std::vector<std::string> GetDefaultCardSet(Faction faction);
// Empty for order 0; otherwise the id of the category's skill of line 1 and depth 0 in the loaded
// datasheet (InvalidOperationError when it has none, NullReferenceError without a datasheet).
std::vector<std::string> GetDefaultSkillSet(std::string_view category, int32_t order);
// A new commander with one deck of the category: the faction's first commander (order 0) gets the
// default cards and no skill, every later one no card list and its first-line skill.
std::shared_ptr<CmdrData> CreateDefaultCmdrData(Faction faction, std::string_view category);

// Cards and decks.

// The datasheet's cards, in card-table order, shown in decks and whose id prefix is one of the
// faction's unit factions (GetUnitFactionsForFaction); optionally only those of an arena up to maxArena
// and of exactly one rarity. A new list each call; empty without a loaded battle datasheet.
std::vector<std::shared_ptr<CardData>> GetFactionCards(Faction faction);
std::vector<std::shared_ptr<CardData>> GetFactionCards(Faction faction, ArenaType maxArena);
std::vector<std::shared_ptr<CardData>> GetFactionCards(Faction faction, CardRarity rarity);
std::vector<std::shared_ptr<CardData>> GetFactionCards(Faction faction, ArenaType maxArena,
                                                       CardRarity rarity);

// Whether a card may be the lent card of the faction's deck: false without a card; true while a
// lendLeaseEpic event runs for the account's zone; otherwise false exactly when the card is lent to
// the faction and its rarity is above elite; true in every other case.
bool IsValidLendLeaseCard(const Account& account, Faction faction, const CardData* card);
// Whether every known card of the deck (unknown ids skipped) is the faction's own or of one of its
// friendly shared unit factions; only the last card may instead be the ally faction's, and then only
// when IsValidLendLeaseCard holds for it. A deck without cards is valid. NullReferenceError without a
// loaded battle datasheet.
bool IsValidDeck(const Account& account, Faction faction, const DeckData& deck);
// The row keyed by the rarity's name and the level joined by '_' (epic_5), or none.
std::shared_ptr<CardLevelData> GetCardLevelData(CardRarity rarity, int32_t level);
// The copies still needed to reach the maximum level and fill the limit: getLimit plus needCard of every
// level row above info.Level, walking up while rows exist. Sums wrap in 32 bits.
int32_t RemainCardForMaxLevel(const CardData& card, const CardInvenInfo& info,
                              const CardMaxLevelData& maxLevelData);
// The held copies are below RemainCardForMaxLevel.
bool IsRemainCardForMaxLevel(const CardData& card, const CardInvenInfo& info,
                             const CardMaxLevelData& maxLevelData);

// Predefined AI decks.

// One of the predefined AI decks of the faction (by its category) with exactly that faction level, drawn
// uniformly with the shared per-thread generator; none when there is none.
std::shared_ptr<AIDeckData> FindTrainingAI(Faction aiFaction, int32_t factionLevel);
// The faction's decks whose rank-point range holds the score (both ends), in list order.
std::vector<std::shared_ptr<AIDeckData>> GetAIListForScore(Faction aiFaction, int32_t skillScore);
// The faction's decks of that faction level, in list order.
std::vector<std::shared_ptr<AIDeckData>> GetAIListForFactionLevel(Faction aiFaction, int32_t factionLevel);
// The battle deck of an AI or challenge deck row: the category's commander, the cards in order with the
// row's levels, the basic skill, then the actives and passives (empty ids left out). An id the battle
// data sheet lacks gives an empty entry.
std::shared_ptr<RunningDeckData> RunningDeckFromAIData(const AIDeckData& ai, const BattleDatasheet& sheet);

}  // namespace Torka::BattleUtil
