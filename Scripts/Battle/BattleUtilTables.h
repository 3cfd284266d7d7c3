// BattleUtil look-ups in the loaded game data besides the weapons: arena maps, unit skins and unit
// groups (never a battle's own datasheet).
#pragma once

#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <string>

namespace Torka::BattleUtil {

// The arena's map index; 1 when the arena has no ArenaMapData row or no game data is loaded.
int32_t GetArenaMapIndex(ArenaType arena);
// The skin's asset when the skin id is not 0 and has a SkinData row; otherwise the default.
std::string GetUnitAsset(int32_t skinId, const std::string& defaultAsset);
// Replaces the ids of unit groups in the set by the groups' unit ids: the groups named by the set are
// collected first, then each in turn has its own id removed and its units added (a group inside another
// group is not expanded again). Without a table, the loaded battle datasheet's groups (NullReferenceError
// when none is loaded); battle code passes its machine's table instead.
void ExpandGroupIds(IdSet& unitIds, const DataTable<UnitGroupData>* groups = nullptr);

}  // namespace Torka::BattleUtil
