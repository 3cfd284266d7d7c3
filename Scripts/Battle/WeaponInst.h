// A weapon in use at a level: its data row, its slot type and its attack values against each unit type.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Torka {

// clang-format off
#define TORKA_WEAPON_TYPE_LIST(X) X(main, 0) X(sub, 1) X(squad, 2) X(special, 3) X(none, 4)
OSTREL_ENUM(WeaponType, int32_t, TORKA_WEAPON_TYPE_LIST)

// Bit n stands for WeaponType n (main, sub, squad).
#define TORKA_WEAPON_TYPE_BITS_LIST(X) X(none, 0) X(weapon, 1) X(secondWeapon, 2) X(squadWeapon, 4) X(all, 7)
OSTREL_ENUM(WeaponTypeBits, int32_t, TORKA_WEAPON_TYPE_BITS_LIST)
// clang-format on

struct WeaponData;
class UnitSpawnParam;

class WeaponInst
{
public:
    // Attack values from entry max(0, level - 1) of each attack array; the spawn expression parsed from
    // the data's spawnUnit when it has one. OutOfRangeError when an attack array is shorter than that.
    WeaponInst(WeaponType type, const WeaponData* data, int32_t level);

    // The attack against a unit type; OutOfRangeError for a value outside the five types.
    int32_t Atk(UnitType unitType) const;

    bool IsProjectile() const;
    bool IsSplash() const;
    bool IsHealerWeapon() const;
    bool IsSupplyWeapon() const;
    bool IsMainWeapon() const { return type == WeaponType::main; }
    bool IsDirect() const;

    WeaponType type = WeaponType::none;
    const WeaponData* data = nullptr;  // a datasheet row; never none
    int32_t level = 0;
    std::shared_ptr<UnitSpawnParam> spawnParam;
    int32_t turretIndex = -1;
    std::array<int32_t, 5> atkValues{};  // infantry, light, heavy, building, object
    bool ignoreAtkEffect = false;
    bool forceFireWeaponSound = false;
};

}  // namespace Torka
