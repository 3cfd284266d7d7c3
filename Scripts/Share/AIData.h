// The battle AI's data-sheet records: behaviour per skill score, deployment, condition-action rules and
// their mapping to cards and skills, skill offsets and the tutorial AI's names; and their loader, which
// reads them from a data folder as BattleDataLoader reads the battle tables.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/MinMaxRange.h"

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

struct TorkaGameData;
struct UnitGroupData;

// clang-format off
#define TORKA_AI_CONDITION_TYPE_LIST(X) \
    X(none, 0) X(immediateUse, 1) X(unitSearch, 2) X(unitHp, 3) X(bunkerCondition, 4) X(unitCount, 5) \
    X(mp, 6) X(skillUse, 7) X(bunkerCount, 8)
OSTREL_ENUM(AIConditionType, int32_t, TORKA_AI_CONDITION_TYPE_LIST)

#define TORKA_AI_CONDITION_LOC_TYPE_LIST(X) \
    X(none, 0) X(allArea, 1) X(leftArea, 2) X(rightArea, 3) X(enemyArea, 4) X(allyArea, 5) \
    X(enemyLeftArea, 6) X(enemyRightArea, 7) X(allyLeftArea, 8) X(allyRightArea, 9) X(neutralArea, 10) \
    X(neutralLeftArea, 11) X(neutralRightArea, 12)
OSTREL_ENUM(AIConditionLocType, int32_t, TORKA_AI_CONDITION_LOC_TYPE_LIST)

#define TORKA_AI_UP_DOWN_TYPE_LIST(X) X(none, 0) X(up, 1) X(down, 2)
OSTREL_ENUM(AIUpDownType, int32_t, TORKA_AI_UP_DOWN_TYPE_LIST)

#define TORKA_AI_TARGET_LOC_TYPE_LIST(X) \
    X(none, 0) X(nearTargetUnit, 1) X(randomTargetUnit, 2) X(minHpTargetUnit, 3) X(randomEntrance, 4) \
    X(nearTargetEntrance, 5) X(valueLoc, 6) X(minHpBunker, 7) X(fixRandomTargetUnit, 8) X(valueEntrance, 9)
OSTREL_ENUM(AITargetLocType, int32_t, TORKA_AI_TARGET_LOC_TYPE_LIST)
// clang-format on

// The units a condition looks at: by type bits, or by unit ids (groups expanded) with every type bit.
struct AIConditionUnitFilter
{
    std::optional<tsl::ordered_set<std::string>> UnitIds;  // none: the filter is by type
    UnitTypeBits UnitTypes = UnitTypeBits::all;

    AIConditionUnitFilter() = default;
    AIConditionUnitFilter(const std::string& value,
                          const tsl::ordered_map<std::string, std::shared_ptr<UnitGroupData>>& unitGroups);
    // Empty: types 15, no ids; a UnitTypeBits value other than none: those types, no ids; anything else
    // the comma list of unit and unit-group ids with types 31.
    void Parse(const std::string& value,
               const tsl::ordered_map<std::string, std::shared_ptr<UnitGroupData>>& unitGroups);
};

// AI behaviour for one skill-score range.
struct AIControlData
{
    MinMaxRange matchRankPointRange;
    float conditionAdjustRate = 0;
    float conditionActionCheckInterval = 0;
    MinMaxRangeFloat aiBehaviorInterval;
    MinMaxRangeFloat firstActionInterval;
    float combatStartChatProb = 0;
    float enemyBunkerDestoryChatProb = 0;
    float allyBunkerDestoryChatProb = 0;
    float winChatProb = 0;
    float loseChatProb = 0;
    float wayPointRandomProb = 0;
    float giveUpDestoryProb = 0;
    float giveUpDiscProb = 0;
    float giveUpChatProb = 0;
    float waitUserPlayProb = 0;

    OSTREL_RECORD(
        AIControlData,
        (matchRankPointRange)(conditionAdjustRate)(conditionActionCheckInterval)(aiBehaviorInterval)(firstActionInterval)(combatStartChatProb)(enemyBunkerDestoryChatProb)(allyBunkerDestoryChatProb)(winChatProb)(loseChatProb)(wayPointRandomProb)(giveUpDestoryProb)(giveUpDiscProb)(giveUpChatProb)(waitUserPlayProb))
};

// One condition-action rule: parallel arrays, one element per condition; parsedCondition is derived.
struct AIConditionActionData
{
    struct Condition
    {
        AIConditionType conditionType = AIConditionType::none;
        AIConditionLocType conditionLocType = AIConditionLocType::none;
        TargetTeam conditionRelationType = TargetTeam::none;
        std::string value1;
        float value2 = 0;
        AIUpDownType value3 = AIUpDownType::none;
        AIConditionUnitFilter unitFilter;
    };

    std::string id;
    std::vector<std::string> conditionType;
    std::vector<std::string> conditionLocType;
    std::vector<std::string> conditionRelationType;
    std::vector<std::string> value1;
    std::vector<float> value2;
    std::vector<std::string> value3;
    AITargetLocType targetLocType = AITargetLocType::none;
    std::string targetLocValue;
    float prob = 0;
    std::vector<Condition> parsedCondition;  // derived

    OSTREL_RECORD(
        AIConditionActionData,
        (id)(conditionType)(conditionLocType)(conditionRelationType)(value1)(value2)(value3)(targetLocType)(targetLocValue)(prob))
};

// The rules of one card or commander skill; conditionActions is derived.
struct AIConditionMappingData
{
    std::string id;
    std::string conditionActionId;  // comma list of rule ids
    bool mustConditionAction = false;
    float conditionCheckCoolTime = 0;
    std::vector<std::shared_ptr<AIConditionActionData>> conditionActions;  // derived

    OSTREL_RECORD(AIConditionMappingData,
                  (id)(conditionActionId)(mustConditionAction)(conditionCheckCoolTime))
};

// AI deployment: how often the weaker bunker is attacked, and position lists by deploy area.
struct AIDeployData
{
    float lowHpSideAttackRatio = 0;
    tsl::ordered_map<DeployArea, std::string> pos;

    OSTREL_RECORD(AIDeployData, (lowHpSideAttackRatio)(pos))
};

// The tile offset range the AI moves one commander skill's location by.
struct AICmdrSkillOffsetData
{
    std::string skillId;
    MinMaxRange offsetTile;

    OSTREL_RECORD(AICmdrSkillOffsetData, (skillId)(offsetTile))
};

// The AI's name and corps name in a tutorial battle, per user faction.
struct TutorialBattleAiData
{
    std::string userFaction;
    std::string aiName;
    std::string aiCorpsName;

    OSTREL_RECORD(TutorialBattleAiData, (userFaction)(aiName)(aiCorpsName))
};

namespace AIDataLoader {

// The files of the AI folder, in load order.
const std::vector<std::string>& FileNames();

// Reads the AI tables of `dir` ("AIControlData.json", ...) into gameData (whose battle datasheet is
// loaded), strictly, then derives the parsed conditions and the mapping rows' rules. DataFileError
// naming the file and the row for a name outside its enum, a mapping row naming no rule or a missing
// one, a missing file or malformed JSON.
void LoadFolder(const std::filesystem::path& dir, TorkaGameData& gameData);

// The derivations alone, over tables already filled; `dir` names the files in errors.
void Process(const std::filesystem::path& dir, TorkaGameData& gameData);

}  // namespace AIDataLoader
}  // namespace Torka
