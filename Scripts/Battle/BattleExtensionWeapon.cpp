/*
 * Reads healing from the sign of the attack values and re-supplying from whether the squad list is
 * present at all, so a present but empty list counts.
 */
#include "Scripts/Battle/BattleExtensionWeapon.h"

namespace Torka::BattleExtension {

namespace {
bool FirstIsNegative(const std::vector<int32_t>& values)
{
    return !values.empty() && values.front() < 0;
}
}  // namespace

bool IsHealerWeapon(const WeaponData& weapon)
{
    return FirstIsNegative(weapon.infantry) || FirstIsNegative(weapon.light) ||
           FirstIsNegative(weapon.heavy) || FirstIsNegative(weapon.building);
}

bool IsSupplyWeapon(const WeaponData& weapon)
{
    return weapon.supplySquadIds.has_value();
}

}  // namespace Torka::BattleExtension
