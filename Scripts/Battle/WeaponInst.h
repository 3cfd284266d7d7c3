// A weapon in use at a level: its data row, its slot type and its attack values against each unit type.
//
// Instances are owned through std::shared_ptr by their holders (attack slots, squad weapons, spell cards,
// death attacks). Whatever outlives the call that was handed a weapon (a shot in flight, a death info, an
// attached effect) takes a share of that very instance, and the damage ramp tells instances apart by
// owner: two instances of equal value keep two ramps, and a freed instance is never mistaken for a new
// one at the same address.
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

class WeaponInst : public std::enable_shared_from_this<WeaponInst>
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

    // A share of this instance for a holder that outlives the call. InvalidOperationError naming the
    // weapon when no std::shared_ptr owns the instance.
    std::shared_ptr<WeaponInst> Share();
    // A handle that tells this instance from every other one, freed ones included, without keeping it
    // alive; the same error.
    std::weak_ptr<const WeaponInst> Handle() const;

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
