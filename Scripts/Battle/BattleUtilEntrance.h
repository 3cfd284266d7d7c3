// BattleUtil: the entrance choices of a deploy, shared by the battle and the lobby.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Torka {

class BattleMachine;
class BattlePlayer;
class MapEntrance;

namespace BattleUtil {

// The entrance kinds of a deploy area: normal and multiNormal [back], center [center], road and multiRoad
// [side, back]; none for none, anywhere, allyArea and unknown values.
std::optional<std::vector<MapItemType>> GetEntranceType(DeployArea area);
// The unit spawns at the chosen point rather than at an entrance (deploy area anywhere or allyArea).
bool IsDeployAnywhere(const UnitData& unit);
// Red for y > 0, else blue.
BattleTeam GetTeamForPos(const OstrelLib::DVector2& pos);
// The team's back entrance on the same side of the field as pos (its left one when x < 0 for blue, when
// x >= 0 for red); blocks are not tested. None when the map has no such entrance.
MapEntrance* GetAlternateBackEntrance(const BattleMachine& machine, BattleTeam team,
                                      const OstrelLib::DVector2& pos);
// The list index of the entrance nearest to target among the team's entrances for the unit's deploy
// area; -1 when there is none.
int32_t GetNearestEntrance(const BattleMachine& machine, BattleTeam team, const UnitData& unit,
                           const OstrelLib::DVector2& target);
// The left and right back entrances of the player's team (list indices t + 8 and t + 10, t = 0 for blue
// and 1 otherwise); none where the map has none.
std::array<MapEntrance*, 2> GetDeployBackEntrances(const BattlePlayer& player);
// Left side, left back, right back, right side. A side entrance that the team does not own, that is
// blocked, or any side entrance with preventSide, is replaced by its back entrance moved 5 outward.
// NullReferenceError when the map lacks a back entrance that is needed.
std::array<MapEntrance*, 4> GetDeployMultiEntrances(const BattlePlayer& player, bool preventSide);

}  // namespace BattleUtil
}  // namespace Torka
