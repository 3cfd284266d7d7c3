// The presentation rules every corps screen shares: the badge sprite, region, faction, role and join-type
// texts, the notices of the corps error codes, the corps reward box over the CorpsRewardBoxData table (its
// keys, in table order, are the member medal thresholds of steps 1, 2, ...; the keys of a row's
// corpsMedal map the corps medal thresholds of levels 1, 2, ...), the marks of the two box gauges and the
// "<" / ">" adjust buttons that repeat while held.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class Component;
}

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

// Where a corps command's error code is shown: some codes have a notice of their own only there.
enum class CorpsErrorPlace
{
    Other,
    Create,
    Join,
    Leave,
    CardRequest,
};

class CorpsUtil
{
public:
    CorpsUtil() = delete;

    // "CorpsSymbol_" and the badge id in at least two digits (7 gives "CorpsSymbol_07").
    static std::string GetBadgeImage(int32_t badgeId);
    // The text of the region's row in CorpsRegionData; empty for an empty or unknown code.
    static std::string GetRegionName(const std::string& regionCode);
    // The text "System.Faction.<NAME>Title" with the faction's enum name upper-cased (NONE for none).
    static std::string GetCorpsFaction(Faction faction);
    // "Corps.Text." and the enum name, as text.
    static std::string GetRoleName(CorpsMemberRole role);
    static std::string GetJoinTypeName(CorpsJoinType joinType);

    // The text key of the notice a code has at that place; empty for the generic error (and for None).
    static std::string GetErrorNoticeKey(E_Corps error, CorpsErrorPlace place);
    // Shows that notice (system message "NotEnoughGold" for gold on creation), else the generic error;
    // nothing for None.
    static void ShowError(E_Corps error, CorpsErrorPlace place);

    // The box level of a corps medal total: how many leading thresholds of the first row's corpsMedal
    // map are not above it.
    static int32_t GetCorpsRewardBoxLevelInfo(int32_t totalCorpsMedalCount);
    // The same with the progress inside the level: the span to the next threshold and the medals into it.
    // At a threshold the next span with 0 in it; past the last one the last span with 0; exactly at the
    // last one the last span in both.
    static int32_t GetCorpsRewardBoxLevelInfo(int32_t totalCorpsMedalCount, int32_t& needExpForNextLevel,
                                              int32_t& currentExp);
    // The step reached with a member's medal count: how many leading thresholds are not above it
    // (0 below the first, the number of rows at or above the last).
    static int32_t GetCorpsRewardBoxStepInfo(int32_t userCorpsMedalCount);
    // The medals needed for step `step` (1-based): its threshold; 0 for a step 0 or below or past the
    // last one.
    static int32_t GetMedalByStep(int32_t step);
    // The corps medals of level `level` (1-based) in the LAST row's corpsMedal map; 0 for a level 0 or
    // below or past its end.
    static int32_t GetMedalByLevel(int32_t level);
    // The number of reward-box steps (rows of the table); 0 without game data.
    static int32_t StepCount();
    // Clones the gauge's "Step" mark (found by tag at or below the node's object, then hidden) once per
    // step under the mark's parent, at clamp(threshold / last threshold, 0, 1) x gauge width - width / 2
    // across the sprite tagged "StepGauge"; each clone gets a node under `datayard` holding "Step"
    // (1-based) and "TargetMedalCount". The clones' nodes in step order; none without a "Step" mark.
    // The medal count is not used: the marks stand for the steps, not for a count.
    static std::optional<std::vector<Nimbra::NimbraDatayard*>>
    InitStepLineTemplates(Nimbra::NimbraDatayard& datayard, int32_t totalCorpsMedalCount);
    // The same for the levels: the "Level" mark along the sprite tagged "LevelGauge", one clone per
    // threshold of the first row's corpsMedal map, without values; nothing without a "Level" mark.
    static void InitLevelLineTemplates(Nimbra::NimbraDatayard& datayard);

    // The action an adjust button's key publishes; the template calls it with "Left", "Right" (one
    // adjustment), "LeftLoop" or "RightLoop" (adjusting while held). The event's argument is true for the
    // left (less) button.
    static std::function<void(const std::string&)>
    GetAdjustButtonAction(std::function<void(bool)> adjustEvent);
    static void OnAdjustCountButton(const std::string& type, const std::function<void(bool)>& adjustEvent);
    // On the lobby's layer (nothing without a lobby): UI sound 1 and the event at once, then after 0.35 s,
    // 0.28, 0.21, 0.14 and every 0.1 s until the next release. A new hold stops the running one.
    static void ButtonHold(bool reverse, std::function<void(bool)> holdEvent);
    // The same on the given host.
    static void ButtonHold(Host::Component* host, bool reverse, std::function<void(bool)> holdEvent);

private:
    static OstrelLib::Engine::LRoutine mHoldRoutine;
};

}  // namespace Torka
