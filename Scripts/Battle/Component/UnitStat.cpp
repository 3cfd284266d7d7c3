#include "Scripts/Battle/Component/UnitStat.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <fmt/format.h>

namespace Torka {

using OstrelLib::fixfloat;

// No effect kind gathers yet, so the values are the unit's and its main weapon's own.
UnitStat::UnitStat(BattlePlayer* player, std::shared_ptr<SpawnData> /*spawnData*/, const UnitData* unitData,
                   int32_t level)
{
    if (!player || !unitData)
        throw OstrelLib::NullReferenceError("UnitStat: no player or unit data");
    if (level < 1 || static_cast<std::size_t>(level - 1) >= unitData->hp.size())
        throw OstrelLib::OutOfRangeError(
            fmt::format("UnitStat: unit {} has no HP for level {}", unitData->id, level));
    HP = unitData->hp[static_cast<std::size_t>(level - 1)];
    MoveSpeed = fixfloat::FromFloat(unitData->moveSpeed);
    const auto weapon = BattleUtil::GetWeaponInst(unitData->weapon, level, WeaponType::main);
    if (!weapon)
        return;
    std::array<fixfloat, 5> atk{};
    for (int32_t t = 0; t < 5; ++t)
        atk[static_cast<std::size_t>(t)] = fixfloat(weapon->Atk(static_cast<UnitType>(t)));
    Atk = atk;
    AtkSpeed = fixfloat::FromFloat(weapon->data->atkSpeed);
    AtkRange = fixfloat::FromFloat(weapon->data->atkRangeMax);
}

}  // namespace Torka
