#include "Scripts/Battle/WeaponInst.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleExtension.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

WeaponInst::WeaponInst(WeaponType type, std::shared_ptr<const WeaponData> data, int32_t level)
    : type(type), data(std::move(data)), level(level)
{
    if (!this->data)
        throw OstrelLib::NullReferenceError("WeaponInst: no weapon data");
    const WeaponData& w = *this->data;
    if (!w.spawnUnit.empty())
        spawnParam.emplace(w.spawnUnit);
    const auto entry = static_cast<std::size_t>(std::max(0, level - 1));
    const std::vector<int32_t>* arrays[] = {&w.infantry, &w.light, &w.heavy, &w.building, &w.object};
    for (std::size_t t = 0; t < atkValues.size(); ++t) {
        if (entry >= arrays[t]->size())
            throw OstrelLib::OutOfRangeError(
                fmt::format("weapon {} has no {} attack for level {}", w.id,
                            OstrelLib::LEnum<UnitType>::ToString(static_cast<UnitType>(t)), level));
        atkValues[t] = (*arrays[t])[entry];
    }
}

int32_t WeaponInst::Atk(UnitType unitType) const
{
    const auto t = static_cast<uint32_t>(unitType);
    if (t >= atkValues.size())
        throw OstrelLib::OutOfRangeError(fmt::format("weapon {}: no attack for unit type {}", data->id, t));
    return atkValues[t];
}

bool WeaponInst::IsHealerWeapon() const
{
    return BattleExtension::IsHealerWeapon(*data);
}

}  // namespace Torka
