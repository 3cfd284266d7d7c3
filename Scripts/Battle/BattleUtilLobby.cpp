/*
 * Answers lobby questions by scanning or searching the loaded tables on each call, without a
 * cache. Commanders, skills and cards come from the battle datasheet; default card sets, card
 * levels and AI decks come from the game data. The card and AI deck queries pass a predicate to
 * one of two shared scans, SelectFactionCards and SelectAIDecks. Returned rows are shared with the
 * tables, not copied, so a change made through them would show in the table.
 */
#include "Scripts/Battle/BattleUtilLobby.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilKey.h"
#include "Scripts/Share/DatasheetIndices.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace Torka::BattleUtil {

namespace {

// The category row keyed by the id, or none.
const CmdrCategoryData* FindCategory(const BattleDatasheet& sheet, std::string_view category)
{
    // The returned pointer does not own the row; it is good for as long as the sheet keeps that
    // row.
    const auto it = sheet.CmdrCategoryData.find(std::string(category));
    return it == sheet.CmdrCategoryData.end() ? nullptr : it->second.get();
}

// The predicate runs after the null and faction tests, so it may read the deck freely. A deck's
// faction is looked up from its category in the battle datasheet; without that sheet each deck
// counts as none, and a real faction gets an empty list.
template <class Keep> std::vector<std::shared_ptr<AIDeckData>> SelectAIDecks(Faction aiFaction, Keep keep)
{
    std::vector<std::shared_ptr<AIDeckData>> decks;
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return decks;
    for (const auto& deck : gameData->AIPredefinedDeckList)
        if (deck != nullptr && GetCmdrFaction(deck->category) == aiFaction && keep(*deck))
            decks.push_back(deck);
    return decks;
}

template <class Keep> std::vector<std::shared_ptr<CardData>> SelectFactionCards(Faction faction, Keep keep)
{
    std::vector<std::shared_ptr<CardData>> cards;
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    if (sheet == nullptr)
        return cards;
    // Fetched once before the loop. The sheet test comes first, so a missing sheet gives an empty
    // list before this call can throw for missing game data. For Faction::none the list is empty
    // and no card passes.
    const auto unitFactions = GetUnitFactionsForFaction(faction);
    for (const auto& [id, card] : sheet->CardData) {
        if (card == nullptr || !card->showInDeck || !keep(*card))
            continue;
        if (std::find(unitFactions.begin(), unitFactions.end(), GetUnitFactionPrefix(card->id)) !=
            unitFactions.end())
            cards.push_back(card);
    }
    return cards;
}

bool WithinArena(const CardData& card, ArenaType maxArena)
{
    // Compares enumerator numbers, so ArenaType must ascend from lower to higher arenas; maxArena
    // itself is included.
    return static_cast<int32_t>(card.arena) <= static_cast<int32_t>(maxArena);
}
}  // namespace

const std::vector<std::shared_ptr<CmdrCategoryData>>* GetFactionCategories(Faction faction)
{
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    if (sheet == nullptr || sheet->Indices == nullptr)
        return nullptr;
    return sheet->Indices->GetFactionCmdrs(faction);
}

std::shared_ptr<CmdrCategoryData> FirstCategory(Faction faction)
{
    const auto* categories = GetFactionCategories(faction);
    if (categories == nullptr || categories->empty())
        return nullptr;
    return categories->front();
}

Faction GetCmdrFaction(std::string_view category)
{
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    if (sheet == nullptr || category.empty())
        return Faction::none;
    const CmdrCategoryData* row = FindCategory(*sheet, category);
    return row == nullptr ? Faction::none : row->faction;
}

int32_t GetCmdrOrder(std::string_view category)
{
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    if (sheet == nullptr)
        return -1;
    const CmdrCategoryData* target = FindCategory(*sheet, category);
    if (target == nullptr)
        return -1;
    // Counts rows of the target's faction until the target row itself is met, comparing by
    // address. With rows US, GE, US, the second US category gets 1, as the GE row is not counted.
    int32_t order = 0;
    for (const auto& [key, row] : sheet->CmdrCategoryData) {
        if (row.get() == target)
            return order;
        if (row != nullptr && row->faction == target->faction)
            ++order;
    }
    // Not reached in practice, because the target was found in the very table being walked.
    return -1;
}

int32_t GetCmdrIndex(std::string_view category)
{
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    if (sheet == nullptr)
        return -1;
    const CmdrCategoryData* row = FindCategory(*sheet, category);
    // This is the number stored in the row, not the position GetCmdrOrder counts, so the two are
    // not interchangeable.
    return row == nullptr ? -1 : row->_index;
}

std::shared_ptr<CmdrSkillData> GetBasicSkill(const BattleDatasheet& sheet, std::string_view category)
{
    for (const auto& [id, skill] : sheet.CmdrSkillData)
        if (skill != nullptr && skill->kind == CmdrSkillKind::basic && skill->category == category)
            return skill;
    return nullptr;
}

std::shared_ptr<CmdrSkillData> FindCmdrSkillData(const BattleDatasheet& sheet, std::string_view category,
                                                 int32_t line, int32_t depth)
{
    for (const auto& [id, skill] : sheet.CmdrSkillData)
        if (skill != nullptr && skill->category == category && skill->line == line && skill->depth == depth)
            return skill;
    // Throwing instead of returning null lets GetDefaultSkillSet read the id of the result without
    // a test.
    throw OstrelLib::InvalidOperationError(
        fmt::format("no commander skill of category {} with line {} and depth {}", category, line, depth));
}

std::vector<std::string> GetDefaultCardSet(Faction faction)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return {};
    const auto it = gameData->DefaultCardSetData.find(faction);
    if (it == gameData->DefaultCardSetData.end() || it->second == nullptr)
        return {};
    return it->second->cardId;
}

std::vector<std::string> GetDefaultSkillSet(std::string_view category, int32_t order)
{
    // Tested before the datasheet, so a faction's first commander needs neither a sheet nor a
    // skill row.
    if (order == 0)
        return {};
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    if (sheet == nullptr)
        throw OstrelLib::NullReferenceError("no battle datasheet is loaded");
    return {FindCmdrSkillData(*sheet, category, 1, 0)->id};
}

std::shared_ptr<CmdrData> CreateDefaultCmdrData(Faction faction, std::string_view category)
{
    // The order decides the starting kit. An unknown category has order -1, not 0, so it gets no
    // cards and goes on to the skill search, which throws unless the skill table has a matching
    // row.
    const int32_t order = GetCmdrOrder(category);
    auto deck = std::make_shared<DeckData>();
    deck->Category = std::string(category);
    if (order == 0)
        deck->Cards = GetDefaultCardSet(faction);
    deck->Skills = GetDefaultSkillSet(category, order);
    return std::make_shared<CmdrData>(std::move(deck));
}

std::vector<std::shared_ptr<CardData>> GetFactionCards(Faction faction)
{
    return SelectFactionCards(faction, [](const CardData&) { return true; });
}

std::vector<std::shared_ptr<CardData>> GetFactionCards(Faction faction, ArenaType maxArena)
{
    // Capturing by reference is fine here because the scan calls the predicate before it returns
    // and does not store it.
    return SelectFactionCards(faction, [&](const CardData& card) { return WithinArena(card, maxArena); });
}

std::vector<std::shared_ptr<CardData>> GetFactionCards(Faction faction, CardRarity rarity)
{
    return SelectFactionCards(faction, [&](const CardData& card) { return card.rarity == rarity; });
}

std::vector<std::shared_ptr<CardData>> GetFactionCards(Faction faction, ArenaType maxArena, CardRarity rarity)
{
    return SelectFactionCards(
        faction, [&](const CardData& card) { return WithinArena(card, maxArena) && card.rarity == rarity; });
}

bool IsValidLendLeaseCard(const Account& account, Faction faction, const CardData* card)
{
    if (card == nullptr)
        return false;
    // A running event settles the answer before any account faction data is read.
    if (QueryLendLeaseEpicEvent(account.TimeZone) != nullptr)
        return true;
    // Only an epic card lent to the faction is refused; a faction without a part lends nothing.
    const AccountFaction* part = account.GetFactionData(faction);
    const bool lent = part != nullptr && part->LendLeaseInfo.IsLendCard(card->id);
    // The comparison needs CardRarity to ascend. A card that is not lent passes too, so true does
    // not show that the card was lent.
    return !(lent && card->rarity > CardRarity::elite);
}

bool IsValidDeck(const Account& account, Faction faction, const DeckData& deck)
{
    // Unknown ids are already left out of this list, so the entries are dereferenced without a
    // test. The last place is counted here as well: when the deck's final id is unknown, the known
    // card before it counts as last.
    const auto cards = BattleExtension::GetCardData(deck);
    const auto shared = GetFriendlySharedUnitFactions(faction);
    const Faction ally = GetAllyFaction(faction);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardData& card = *cards[i];
        const UnitFaction prefix = GetUnitFactionPrefix(card.id);
        if (static_cast<int32_t>(prefix) == static_cast<int32_t>(faction))
            continue;
        if (std::find(shared.begin(), shared.end(), prefix) != shared.end())
            continue;
        // The lend-lease card: last, allowed to lend, of the ally faction.
        if (i + 1 == cards.size() && IsValidLendLeaseCard(account, faction, &card) &&
            GetFactionPrefix(card.id) == ally)
            continue;
        // For a US deck, US and UK cards pass in any place, an SU card only in the last one, and a
        // GE card in none.
        return false;
    }
    return true;
}

std::shared_ptr<CardLevelData> GetCardLevelData(CardRarity rarity, int32_t level)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return nullptr;
    // The key uses the enumerator's name, so renaming a CardRarity value would break the match
    // with the table.
    const auto it =
        gameData->CardLevelData.find(ConcatIdLv(OstrelLib::LEnum<CardRarity>::ToString(rarity), level));
    return it == gameData->CardLevelData.end() ? nullptr : it->second;
}

int32_t RemainCardForMaxLevel(const CardData& card, const CardInvenInfo& info,
                              const CardMaxLevelData& maxLevelData)
{
    // The level walk stops at the last row (or at the int32 limit); the sum wraps as the server's does.
    uint32_t sum = 0;
    // The 64-bit counter lets the loop end after the int32 maximum instead of overflowing. The
    // held level's own needCard is not counted: at level 3, with rows 4 and 5 needing 10 and 20
    // and a getLimit of 50, the result is 80. At the last level, or without game data, getLimit
    // alone remains.
    for (int64_t level = int64_t{info.Level} + 1; level <= std::numeric_limits<int32_t>::max(); ++level) {
        const auto row = GetCardLevelData(card.rarity, static_cast<int32_t>(level));
        if (row == nullptr)
            break;
        // Added as unsigned because unsigned overflow wraps by definition, while signed overflow
        // is undefined.
        sum += static_cast<uint32_t>(row->needCard);
    }
    sum += static_cast<uint32_t>(maxLevelData.getLimit);
    return static_cast<int32_t>(sum);
}

bool IsRemainCardForMaxLevel(const CardData& card, const CardInvenInfo& info,
                             const CardMaxLevelData& maxLevelData)
{
    // The comparison is strict: with 80 copies needed, 79 gives true and 80 gives false.
    return info.CardCount < RemainCardForMaxLevel(card, info, maxLevelData);
}

std::shared_ptr<AIDeckData> FindTrainingAI(Faction aiFaction, int32_t factionLevel)
{
    const auto decks = GetAIListForFactionLevel(aiFaction, factionLevel);
    return OstrelLib::LRandom::SelectAny(decks);
}

std::vector<std::shared_ptr<AIDeckData>> GetAIListForScore(Faction aiFaction, int32_t skillScore)
{
    return SelectAIDecks(
        aiFaction, [&](const AIDeckData& deck) { return deck.matchRankPointRange.IsInRange(skillScore); });
}

std::vector<std::shared_ptr<AIDeckData>> GetAIListForFactionLevel(Faction aiFaction, int32_t factionLevel)
{
    return SelectAIDecks(aiFaction,
                         [&](const AIDeckData& deck) { return deck.factionLevel == factionLevel; });
}

std::shared_ptr<RunningDeckData> RunningDeckFromAIData(const AIDeckData& ai, const BattleDatasheet& sheet)
{
    auto deck = std::make_shared<RunningDeckData>();
    // An unknown category leaves CmdrData unset, and the rest of the deck is still built.
    if (const auto found = sheet.CmdrCategoryData.find(ai.category); found != sheet.CmdrCategoryData.end())
        deck->CmdrData = found->second;
    for (const std::string& id : ai.card) {
        const auto found = sheet.CardData.find(id);
        // An unknown card keeps its place as a null entry, so the later cards stay aligned with
        // their levels.
        deck->Cards.push_back(found == sheet.CardData.end() ? nullptr : found->second);
    }
    // Copied as it stands, so the row must list its levels in the order of its cards.
    deck->CardLevels = ai.level;
    std::vector<std::string> skills;
    if (!ai.cmdrBasic.empty())
        skills.push_back(ai.cmdrBasic);
    // Actives go before passives. Dropping empty ids closes the gaps, so a skill's position does
    // not tell its slot: a basic, one active, an empty active and one passive give three entries.
    for (const auto* list : {&ai.cmdrActive, &ai.cmdrPassive})
        for (const std::string& id : *list)
            if (!id.empty())
                skills.push_back(id);
    for (const std::string& id : skills) {
        const auto found = sheet.CmdrSkillData.find(id);
        // Unlike an empty id, an unknown one keeps a null entry, so readers of Skills must expect
        // null.
        deck->Skills.push_back(found == sheet.CmdrSkillData.end() ? nullptr : found->second);
    }
    return deck;
}

}  // namespace Torka::BattleUtil
