// The data lookups of BattleUtil: weapons, arena maps, unit skins and unit groups, read from the loaded
// game data (not from a battle's own datasheet).
#pragma once

#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Torka::BattleUtil {

// The weapon of the loaded battle datasheet; none for an empty or unknown id. NullReferenceError when no
// battle datasheet is loaded (also for an empty id, which needs no lookup: none).
std::shared_ptr<WeaponData> GetWeaponData(std::string_view weaponId);
// A new weapon instance of a known weapon, none otherwise.
std::shared_ptr<WeaponInst> GetWeaponInst(std::string_view weaponId, int32_t level, WeaponType type);
// The arena's map index; 1 when the arena has no ArenaMapData row or no game data is loaded.
int32_t GetArenaMapIndex(ArenaType arena);
// The skin's asset when the skin id is not 0 and has a SkinData row; otherwise the default.
std::string GetUnitAsset(int32_t skinId, const std::string& defaultAsset);
// Replaces the ids of unit groups in the set by the groups' unit ids: the groups named by the set are
// collected first, then each in turn has its own id removed and its units added (a group inside another
// group is not expanded again). Without a table, the loaded battle datasheet's groups (NullReferenceError
// when none is loaded).
void ExpandGroupIds(IdSet& unitIds, const DataTable<UnitGroupData>* groups = nullptr);

}  // namespace Torka::BattleUtil
