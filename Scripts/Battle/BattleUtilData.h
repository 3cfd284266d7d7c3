// BattleUtil: look-ups in the loaded battle datasheet (the process-wide game data).
#pragma once

#include "Scripts/Battle/WeaponInst.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Torka {
struct WeaponData;
}

namespace Torka::BattleUtil {

// The weapon row; none for an empty id, an id the datasheet lacks, or while no game data is loaded.
const WeaponData* GetWeaponData(std::string_view id);

// A new weapon instance of the row at the level; none where GetWeaponData gives none. OutOfRangeError
// when the row has no attack values for the level.
std::unique_ptr<WeaponInst> GetWeaponInst(std::string_view id, int32_t level, WeaponType type);

}  // namespace Torka::BattleUtil
