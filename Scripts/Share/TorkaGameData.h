// The process-wide game data: the loaded data-sheet tables. This holds the tables the battle core reads
// so far; the other tables join it with the game-model code.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AIData.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RenderDataTables.h"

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

#define TORKA_CHALLENGE_MODE_LIST(X) X(none, 0) X(deck, 1) X(defense, 2) X(totalWar, 3) X(dozadiRid, 4)
OSTREL_ENUM(ChallengeMode, int32_t, TORKA_CHALLENGE_MODE_LIST)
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

// One challenge: its mode, the sets of steps or sequences it plays, its entry cost and rewards.
struct ChallengeData
{
    std::string id;
    Torka::ChallengeMode mode = Torka::ChallengeMode::none;
    std::string setId;
    std::string viewAdSetId;
    std::string enterCostChallengeMedal;
    bool medalReward = false;
    bool boxReward = false;
    bool goldReward = false;
    std::string rewardId;
    bool enterIsBattle = false;

    OSTREL_RECORD(
        ChallengeData,
        (id)(mode)(setId)(viewAdSetId)(enterCostChallengeMedal)(medalReward)(boxReward)(goldReward)(rewardId)(enterIsBattle))
};

// One step of a total-war challenge set: play style, maps and AI kind per faction.
struct ChallengeTotalWarModeData
{
    std::string setId;
    int32_t step = 0;
    std::string playStyle;
    std::string mapIds;  // comma-separated map indices
    tsl::ordered_map<Faction, std::string> aiKind;

    OSTREL_RECORD(ChallengeTotalWarModeData, (setId)(step)(playStyle)(mapIds)(aiKind))
};

// One step of a deck challenge set, keyed "{setId}_{step}": play style, maps, AI and user deck kinds.
struct ChallengeDeckModeData
{
    std::string setId;
    int32_t step = 0;
    std::string playStyle;
    std::string mapIds;
    tsl::ordered_map<Faction, std::string> aiKind;
    tsl::ordered_map<Faction, std::string> userKind;

    OSTREL_RECORD(ChallengeDeckModeData, (setId)(step)(playStyle)(mapIds)(aiKind)(userKind))
};

// One defence challenge set: play style, maps, AI kind per faction, and the hash of its sequence rows.
struct ChallengeDefenseModeData
{
    std::string setId;
    std::string playStyle;
    std::string mapIds;
    tsl::ordered_map<Faction, std::string> aiKind;
    int32_t sequenceHash = 0;  // derived

    OSTREL_RECORD(ChallengeDefenseModeData, (setId)(playStyle)(mapIds)(aiKind)(sequenceHash))
};

// One step of a defence challenge sequence.
struct ChallengeDefenseSequenceData
{
    std::string setId;
    Torka::Faction faction = Torka::Faction::none;
    int32_t step = 0;
    std::shared_ptr<BattleSequence> sequence;

    OSTREL_RECORD(ChallengeDefenseSequenceData, (setId)(faction)(step)(sequence))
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
    tsl::ordered_map<CardRarity, std::shared_ptr<Torka::CardStartLevelData>> CardStartLevelData;
    DataTable<Torka::CmdrOpenData> CmdrOpenData;
    DataTable<Torka::ContentsOpenData> ContentsOpenData;
    tsl::ordered_map<Faction, std::shared_ptr<Torka::SharedUnitFactionData>> SharedUnitFactionData;
    tsl::ordered_map<ArenaType, std::shared_ptr<Torka::ArenaData>> ArenaData;  // by arena
    std::vector<std::shared_ptr<AIDeckData>> AIPredefinedDeckList;             // in sheet order
    DataTable<Torka::EventData> EventData;                                     // by id, in sheet order
    tsl::ordered_map<int32_t, std::shared_ptr<Torka::SkinData>> SkinData;      // by skin id
    tsl::ordered_map<std::string, std::shared_ptr<Torka::ChallengeData>> ChallengeData;  // by id
    tsl::ordered_map<std::string, std::shared_ptr<Torka::ChallengeDeckModeData>> ChallengeDeckModeData;
    tsl::ordered_map<std::string, std::shared_ptr<Torka::ChallengeTotalWarModeData>>
        ChallengeTotalWarModeData;
    tsl::ordered_map<std::string, std::shared_ptr<Torka::ChallengeDefenseModeData>> ChallengeDefenseModeData;
    std::vector<std::shared_ptr<Torka::ChallengeDefenseSequenceData>>
        ChallengeDefenseSequenceData;  // in order
    // The battle AI's tables (Data/Game/).
    std::vector<std::shared_ptr<Torka::AIControlData>> AIControlData;  // in sheet order
    DataTable<Torka::AIConditionActionData> AIConditionActionData;     // by id
    DataTable<Torka::AIConditionMappingData> AIConditionMappingData;   // by card or skill id
    std::shared_ptr<Torka::AIDeployData> AIDeployData;
    DataTable<Torka::AICmdrSkillOffsetData> AICmdrSkillOffsetData;  // by skill id
    DataTable<Torka::TutorialBattleAiData> TutorialBattleAiData;    // by user faction
    DataTable<Torka::UnitRenderData> UnitRenderData;                // by unit id
};

// The game data of the process (the service locator's slot): none until the data sheets are applied.
const std::shared_ptr<TorkaGameData>& GetGameData();
void SetGameData(std::shared_ptr<TorkaGameData> gameData);

}  // namespace Torka
