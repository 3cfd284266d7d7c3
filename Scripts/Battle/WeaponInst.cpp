/*
 * Builds a weapon from its data row and answers questions about it. The constructor copies the
 * attack values of one level, so Atk is a plain array read, while the kind queries go back to the
 * row, which must therefore outlive the weapon. Share and Handle work only once a std::shared_ptr
 * owns the instance, so not from inside the constructor.
 */
#include "Scripts/Battle/WeaponInst.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleExtensionWeapon.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

WeaponInst::WeaponInst(WeaponType type_, const WeaponData* data_, int32_t level_)
    : type(type_), data(data_), level(level_)
{
    // The other methods dereference data without a test and rely on this check.
    if (!data)
        throw OstrelLib::NullReferenceError("WeaponInst: no weapon data");
    if (!data->spawnUnit.empty())
        spawnParam = std::make_shared<UnitSpawnParam>(data->spawnUnit);
    // Levels 0 and 1 both read entry 0; level 3 reads entry 2.
    const auto index = static_cast<std::size_t>(std::max(0, level - 1));
    // The order must match the numeric values of UnitType, because Atk indexes the copied values
    // by the enum.
    const std::vector<int32_t>* arrays[] = {&data->infantry, &data->light, &data->heavy, &data->building,
                                            &data->object};
    for (std::size_t t = 0; t < atkValues.size(); ++t) {
        if (index >= arrays[t]->size())
            throw OstrelLib::OutOfRangeError(
                fmt::format("weapon {} has no {} attack for level {}", data->id,
                            OstrelLib::LEnum<UnitType>::ToString(static_cast<UnitType>(t)), level));
        atkValues[t] = (*arrays[t])[index];
    }
}

int32_t WeaponInst::Atk(UnitType unitType) const
{
    // A negative value becomes a large unsigned one, so the single comparison below rejects both
    // ends.
    const auto index = static_cast<uint32_t>(unitType);
    if (index >= atkValues.size())
        throw OstrelLib::OutOfRangeError(fmt::format("WeaponInst.Atk: no unit type {}", index));
    return atkValues[index];
}

bool WeaponInst::IsProjectile() const
{
    return data->projectileCount > 0;
}

bool WeaponInst::IsSplash() const
{
    return !data->splashRange.empty();
}

bool WeaponInst::IsHealerWeapon() const
{
    return BattleExtension::IsHealerWeapon(*data);
}

bool WeaponInst::IsSupplyWeapon() const
{
    return BattleExtension::IsSupplyWeapon(*data);
}

bool WeaponInst::IsDirect() const
{
    return data->atkType == AtkType::projectile_Direct;
}

std::shared_ptr<WeaponInst> WeaponInst::Share()
{
    // Unlike shared_from_this, lock returns an empty pointer when there is no owner, which leaves
    // room for an error that names the weapon.
    std::shared_ptr<WeaponInst> share = weak_from_this().lock();
    if (!share)
        throw OstrelLib::InvalidOperationError(
            fmt::format("WeaponInst.Share: weapon {} is not held by a shared owner", data->id));
    return share;
}

std::weak_ptr<const WeaponInst> WeaponInst::Handle() const
{
    std::weak_ptr<const WeaponInst> handle = weak_from_this();
    if (handle.expired())
        throw OstrelLib::InvalidOperationError(
            fmt::format("WeaponInst.Handle: weapon {} is not held by a shared owner", data->id));
    return handle;
}

}  // namespace Torka
