// A weapon in use: its data at one level, with the attack values against each unit type read once and
// the parsed spawn expression of a weapon that spawns units.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Torka {

// clang-format off
#define TORKA_WEAPON_TYPE_LIST(X) X(main, 0) X(sub, 1) X(squad, 2) X(special, 3) X(none, 4)
OSTREL_ENUM(WeaponType, int32_t, TORKA_WEAPON_TYPE_LIST)
// clang-format on

class WeaponInst
{
public:
    // The attack values at entry max(0, level - 1) of each of the five attack arrays; OutOfRangeError
    // when an array is shorter. The spawn expression is parsed when `spawnUnit` is not empty.
    WeaponInst(WeaponType type, std::shared_ptr<const WeaponData> data, int32_t level);

    // The attack against a unit type. OutOfRangeError for a value outside the five types.
    int32_t Atk(UnitType unitType) const;

    bool IsProjectile() const { return data->projectileCount > 0; }
    bool IsSplash() const { return !data->splashRange.empty(); }
    bool IsHealerWeapon() const;
    bool IsSupplyWeapon() const { return data->supplySquadIds.has_value(); }
    bool IsMainWeapon() const { return type == WeaponType::main; }
    bool IsDirect() const { return data->atkType == AtkType::projectile_Direct; }

    WeaponType type;
    std::shared_ptr<const WeaponData> data;
    int32_t level;
    std::optional<UnitSpawnParam> spawnParam;  // none: the weapon spawns nothing
    int32_t turretIndex = -1;
    std::array<int32_t, 5> atkValues{};  // infantry, light, heavy, building, object
    bool ignoreAtkEffect = false;
    bool forceFireWeaponSound = false;
};

}  // namespace Torka
