// BattleUtil: weapon look-ups in a battle's datasheet. The battle passes its own (the machine's), so
// that nothing in the simulation depends on what the process has loaded.
#pragma once

#include "Scripts/Battle/WeaponInst.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Torka {
struct BattleDatasheet;
struct WeaponData;
}  // namespace Torka

namespace Torka::BattleUtil {

// The weapon row of the datasheet; none for an empty id or an id the datasheet lacks.
const WeaponData* GetWeaponData(const BattleDatasheet& sheet, std::string_view id);

// A new weapon instance of the row at the level; none where GetWeaponData gives none. OutOfRangeError
// when the row has no attack values for the level. Shared: shots in flight keep their weapon alive.
std::shared_ptr<WeaponInst> GetWeaponInst(const BattleDatasheet& sheet, std::string_view id, int32_t level,
                                          WeaponType type);

}  // namespace Torka::BattleUtil
