// The process-wide game data: the loaded data-sheet tables. This holds the tables the battle core reads
// so far; the other tables join it with the game-model code.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

// clang-format off

#define TORKA_LEAGUE_LEVEL_LIST(X)                                                             \
    X(none, 0) X(officer01, 1) X(officer02, 2) X(officer03, 3) X(general01, 4) X(general02, 5) \
    X(general03, 6) X(marshal01, 7) X(marshal02, 8) X(marshal03, 9)
OSTREL_ENUM(LeagueLevel, int32_t, TORKA_LEAGUE_LEVEL_LIST)
// clang-format on

// One arena: the play style of its battles, rank points and rewards.
struct ArenaData
{
    ArenaType arena = ArenaType::arena_0;
    std::string battlePlayType;  // the style name of the arena's battles
    int32_t needPoint = 0;
    int32_t demotionMargin = 0;
    int32_t winGold = 0;
    int32_t limitCount = 0;
    Torka::LeagueLevel leagueLevel = Torka::LeagueLevel::none;
    int32_t leagueBasePoint = 0;
    std::string leagueRewardId;

    OSTREL_RECORD(
        ArenaData,
        (arena)(battlePlayType)(needPoint)(demotionMargin)(winGold)(limitCount)(leagueLevel)(leagueBasePoint)(leagueRewardId))
};

// The battle map of one arena.
struct ArenaMapData
{
    ArenaType arena = ArenaType::arena_0;
    int32_t mapIndex = 0;

    OSTREL_RECORD(ArenaMapData, (arena)(mapIndex))
};

// One unit skin.
struct SkinData
{
    int32_t id = 0;
    std::string cardId;
    std::string asset;
    int32_t gem = 0;

    OSTREL_RECORD(SkinData, (id)(cardId)(asset)(gem))
};

struct TorkaGameData
{
    std::shared_ptr<Torka::BattleDatasheet> BattleDatasheet;
    tsl::ordered_map<ArenaType, std::shared_ptr<Torka::ArenaMapData>> ArenaMapData;  // by arena
    // Card levels by the rarity name and the level joined by '_'; CmdrOpenData by its condition key,
    // ContentsOpenData by ContentsOpenData::Key; the others by the enum value of the row.
    DataTable<Torka::CardLevelData> CardLevelData;
    tsl::ordered_map<Faction, std::shared_ptr<Torka::DefaultCardSetData>> DefaultCardSetData;
    tsl::ordered_map<CardRarity, std::shared_ptr<Torka::CardMaxLevelData>> CardMaxLevelData;
    DataTable<Torka::CmdrOpenData> CmdrOpenData;
    DataTable<Torka::ContentsOpenData> ContentsOpenData;
    tsl::ordered_map<Faction, std::shared_ptr<Torka::SharedUnitFactionData>> SharedUnitFactionData;
    tsl::ordered_map<ArenaType, std::shared_ptr<Torka::ArenaData>> ArenaData;  // by arena
    std::vector<std::shared_ptr<AIDeckData>> AIPredefinedDeckList;             // in sheet order
    DataTable<Torka::EventData> EventData;                                     // by id, in sheet order
    tsl::ordered_map<int32_t, std::shared_ptr<Torka::SkinData>> SkinData;      // by skin id
};

// The game data of the process (the service locator's slot): none until the data sheets are applied.
const std::shared_ptr<TorkaGameData>& GetGameData();
void SetGameData(std::shared_ptr<TorkaGameData> gameData);

}  // namespace Torka
