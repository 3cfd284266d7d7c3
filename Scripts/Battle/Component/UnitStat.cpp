/*
 * Builds a temporary bare actor and asks its effect component to adjust the unit's raw datasheet
 * values. HP and movement speed come first, then the main weapon's figures if the unit has one.
 * The actor lives just as long as the constructor, so the results are copied into plain fields.
 */
#include "Scripts/Battle/Component/UnitStat.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/BareboneActor.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <fmt/format.h>

namespace Torka {

using OstrelLib::fixfloat;

UnitStat::UnitStat(BattlePlayer* player, std::shared_ptr<SpawnData> spawnData, const UnitData* unitData,
                   int32_t level)
{
    BareboneActor bare(player, std::move(spawnData), unitData, level);
    Torka::EffectComp& e = *bare.EffectComp();
    // Level 1 reads hp[0]. Testing for a level below 1 first keeps a negative index from being
    // cast to a huge unsigned one.
    if (level < 1 || static_cast<std::size_t>(level - 1) >= unitData->hp.size())
        throw OstrelLib::OutOfRangeError(
            fmt::format("UnitStat: unit {} has no hit points for level {}", unitData->id, level));
    HP = e.GetMaxHp(unitData->hp[static_cast<std::size_t>(level - 1)]);
    MoveSpeed = e.GetMoveSpeed(fixfloat::FromFloat(unitData->moveSpeed));
    const auto weapon =
        BattleUtil::GetWeaponInst(bare.Actor()->Datasheet(), unitData->weapon, level, WeaponType::main);
    // Leaves the attack speed and range at 0 and Atk empty.
    if (!weapon)
        return;
    std::array<fixfloat, 5> atk{};
    for (int32_t t = 0; t < 5; ++t) {
        const auto type = static_cast<UnitType>(t);
        atk[static_cast<std::size_t>(t)] = e.GetAtk(fixfloat(weapon->Atk(type)), type, weapon.get());
    }
    // Assigned once the array is complete, so Atk holds either all five values or nothing.
    Atk = atk;
    AtkSpeed = e.GetAtkSpeed(fixfloat::FromFloat(weapon->data->atkSpeed), weapon.get());
    AtkRange = e.GetAtkRange(fixfloat::FromFloat(weapon->data->atkRangeMax), weapon.get());
}

}  // namespace Torka
