// Rows of the game-data tables read by the lobby rules shared with the battle: card levels and their
// limits, commander and content unlocks, default card sets, shared unit factions, predefined AI decks
// and time-limited events. Fields are on the wire under their own names, in declaration order.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/MinMaxRange.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// clang-format off

#define TORKA_CONTENTS_OPEN_CATEGORY_LIST(X)                                                        \
    X(none, 0) X(faction, 1) X(corps, 2) X(shop, 3) X(challenge, 4) X(cmdrPreset, 5) X(cardShopSlot, 6) \
    X(lendLease, 7) X(ace, 8)
OSTREL_ENUM(ContentsOpenCategory, int32_t, TORKA_CONTENTS_OPEN_CATEGORY_LIST)

#define TORKA_CONTENTS_OPEN_CONDITION_LIST(X) X(none, 0) X(factionLevel, 1) X(factionArena, 2) X(tutorialClear, 3)
OSTREL_ENUM(ContentsOpenCondition, int32_t, TORKA_CONTENTS_OPEN_CONDITION_LIST)

#define TORKA_EVENT_MODE_TYPE_LIST(X)                                                                 \
    X(none, 0) X(goldRush, 1) X(gemRush, 2) X(boxOpenTime, 3) X(medalRewardChange, 4) X(torkaPass, 5) \
    X(gemSale, 6) X(commanderPass, 7) X(aceRush, 8) X(winterToken, 9) X(lendLeaseEpic, 10)
OSTREL_ENUM(EventModeType, int32_t, TORKA_EVENT_MODE_TYPE_LIST)

// clang-format on

// One card upgrade step, keyed by the rarity name and the level joined by '_' (epic_5).
struct CardLevelData
{
    std::string rarityLevel;
    int32_t needCard = 0;
    int32_t needGold = 0;
    int32_t getExp = 0;
    int32_t accumulatedNeedCard = 0;  // derived: the running sum of needCard

    OSTREL_RECORD(CardLevelData, (rarityLevel)(needCard)(needGold)(getExp))
};

// Per rarity: the copies that may be held beyond the maximum level and the gold paid for each surplus copy.
struct CardMaxLevelData
{
    CardRarity rarity = CardRarity::none;
    int32_t getLimit = 0;
    int32_t overToGold = 0;

    OSTREL_RECORD(CardMaxLevelData, (rarity)(getLimit)(overToGold))
};

// Per rarity: the level of a newly obtained card.
struct CardStartLevelData
{
    CardRarity rarity = CardRarity::none;
    int32_t level = 0;

    OSTREL_RECORD(CardStartLevelData, (rarity)(level))
};

// One unlock rule keyed by a condition text and a number joined by '_' (commanders, "activeSlot").
struct CmdrOpenData
{
    std::string condition;
    int32_t openLevel = 0;
    int32_t needGold = 0;

    OSTREL_RECORD(CmdrOpenData, (condition)(openLevel)(needGold))
};

// The opening rule of one content, keyed by Key(category, categoryValue).
struct ContentsOpenData
{
    ContentsOpenCategory category = ContentsOpenCategory::none;
    std::string categoryValue;
    ContentsOpenCondition openCondition = ContentsOpenCondition::none;
    int32_t openConditionValue = 0;
    int32_t needGold = 0;

    // "{0}_{1}" of the category's name (its number when it has none) and the value: cmdrPreset_ for an
    // empty value.
    static std::string Key(ContentsOpenCategory cat, std::string_view value);
    std::string KeySelect() const { return Key(category, categoryValue); }

    OSTREL_RECORD(ContentsOpenData, (category)(categoryValue)(openCondition)(openConditionValue)(needGold))
};

// The starting cards of one faction.
struct DefaultCardSetData
{
    Faction faction = Faction::none;
    std::vector<std::string> cardId;

    OSTREL_RECORD(DefaultCardSetData, (faction)(cardId))
};

// The shared unit factions of one faction, as a comma list of unit-faction names.
struct SharedUnitFactionData
{
    Faction faction = Faction::none;
    std::string sharedFactions;

    OSTREL_RECORD(SharedUnitFactionData, (faction)(sharedFactions))
};

// One AI or challenge deck.
struct AIDeckData
{
    std::string name;
    std::string kind;
    MinMaxRange matchRankPointRange;
    std::string category;  // the commander category
    int32_t factionLevel = 0;
    std::string cmdrBasic;
    std::vector<std::string> cmdrActive;
    std::vector<std::string> cmdrPassive;
    std::vector<std::string> card;
    std::vector<int32_t> level;

    OSTREL_RECORD(
        AIDeckData,
        (name)(kind)(matchRankPointRange)(category)(factionLevel)(cmdrBasic)(cmdrActive)(cmdrPassive)(card)(level))
};

// One time-limited event. startTime is "yyyymmdd_hh:mm" in the zone the event type is timed in;
// durationTime is in hours.
struct EventData
{
    std::string id;
    std::string startTime;
    int32_t durationTime = 0;
    EventModeType type = EventModeType::none;
    std::string value;
    std::string guideString;
    std::string pushAlarmString;

    OSTREL_RECORD(EventData, (id)(startTime)(durationTime)(type)(value)(guideString)(pushAlarmString))
};

// One rush event in one arena: goods per destruction, the ace-rush progress threshold, most goods.
struct RushEventSettingData
{
    static constexpr int32_t AceRushProgressCount = 1;
    static constexpr int32_t AceRushTakenTicketCount = 1;

    std::string id;
    ArenaType arena = ArenaType::arena_0;
    std::vector<int32_t> takeGoodsOnDestruction;
    int32_t takeProgressThreshold = 0;
    int32_t maxTakeGoods = 0;

    // "{0}_{1}" of the id and the arena's name.
    static std::string Key(std::string_view id, ArenaType arena);
    std::string KeySelect() const { return Key(id, arena); }

    OSTREL_RECORD(RushEventSettingData,
                  (id)(arena)(takeGoodsOnDestruction)(takeProgressThreshold)(maxTakeGoods))
};

}  // namespace Torka
