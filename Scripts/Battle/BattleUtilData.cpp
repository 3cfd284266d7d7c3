/*
 * Finds weapon rows by id in the datasheet passed in and builds weapon instances from them.
 */
#include "Scripts/Battle/BattleUtilData.h"

#include "Scripts/Share/BattleDatasheet.h"

#include <string>

namespace Torka::BattleUtil {

const WeaponData* GetWeaponData(const BattleDatasheet& sheet, std::string_view id)
{
    if (id.empty())
        return nullptr;
    const auto found = sheet.WeaponData.find(std::string(id));
    // The datasheet keeps ownership, so the pointer is valid only while the sheet holds the row. A
    // stored null row also reads as missing.
    return found == sheet.WeaponData.end() ? nullptr : found->second.get();
}

std::shared_ptr<WeaponInst> GetWeaponInst(const BattleDatasheet& sheet, std::string_view id, int32_t level,
                                          WeaponType type)
{
    const WeaponData* data = GetWeaponData(sheet, id);
    if (!data)
        return nullptr;
    return std::make_shared<WeaponInst>(type, data, level);
}

}  // namespace Torka::BattleUtil
