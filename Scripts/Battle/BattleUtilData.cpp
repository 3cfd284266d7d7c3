#include "Scripts/Battle/BattleUtilData.h"

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"

#include <string>

namespace Torka::BattleUtil {

const WeaponData* GetWeaponData(std::string_view id)
{
    if (id.empty())
        return nullptr;
    const auto& gameData = GetGameData();
    if (!gameData || !gameData->BattleDatasheet)
        return nullptr;
    const auto& weapons = gameData->BattleDatasheet->WeaponData;
    const auto found = weapons.find(std::string(id));
    return found == weapons.end() ? nullptr : found->second.get();
}

std::unique_ptr<WeaponInst> GetWeaponInst(std::string_view id, int32_t level, WeaponType type)
{
    const WeaponData* data = GetWeaponData(id);
    if (!data)
        return nullptr;
    return std::make_unique<WeaponInst>(type, data, level);
}

}  // namespace Torka::BattleUtil
