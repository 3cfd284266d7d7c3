// Weapon tests of the battle extensions: what a weapon row does to the unit that carries it.
#pragma once

#include "Scripts/Share/BattleDatasheet.h"

namespace Torka::BattleExtension {

// The first-level attack value against infantry, light, heavy or building is negative (the weapon
// heals). Missing values count as not negative.
bool IsHealerWeapon(const WeaponData& weapon);
// The weapon lists squads it re-supplies.
bool IsSupplyWeapon(const WeaponData& weapon);

}  // namespace Torka::BattleExtension
