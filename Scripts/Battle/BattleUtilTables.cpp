/*
 * Answers look-ups in the process-wide game data and rewrites unit group ids in a caller's set.
 * The two look-ups treat absent data, an absent row and a null row alike and fall back to a
 * default, whereas the group expansion throws when it has neither a table argument nor a loaded
 * datasheet.
 */
#include "Scripts/Battle/BattleUtilTables.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/TorkaGameData.h"

#include <memory>
#include <vector>

namespace Torka::BattleUtil {

int32_t GetArenaMapIndex(ArenaType arena)
{
    const auto& gameData = GetGameData();
    if (!gameData)
        return 1;
    const auto it = gameData->ArenaMapData.find(arena);
    return it == gameData->ArenaMapData.end() || !it->second ? 1 : it->second->mapIndex;
}

std::string GetUnitAsset(int32_t skinId, const std::string& defaultAsset)
{
    const auto& gameData = GetGameData();
    if (skinId == 0 || !gameData)
        return defaultAsset;
    const auto it = gameData->SkinData.find(skinId);
    return it == gameData->SkinData.end() || !it->second ? defaultAsset : it->second->asset;
}

void ExpandGroupIds(IdSet& unitIds, const DataTable<UnitGroupData>* groups)
{
    if (!groups) {
        const auto& gameData = GetGameData();
        if (!gameData || !gameData->BattleDatasheet)
            throw OstrelLib::NullReferenceError("ExpandGroupIds: no battle datasheet is loaded");
        groups = &gameData->BattleDatasheet->UnitGroupData;
    }
    // Matches are gathered before anything is changed, because erasing or inserting could upset
    // the walk over the same set. With group A = {x, y}, the set {A, z} becomes {x, y, z}.
    std::vector<std::shared_ptr<UnitGroupData>> found;
    for (const std::string& id : unitIds) {
        const auto it = groups->find(id);
        if (it != groups->end() && it->second)
            found.push_back(it->second);
    }
    for (const auto& group : found) {
        unitIds.erase(group->id);
        if (group->unitIdSet)
            for (const std::string& unitId : *group->unitIdSet)
                unitIds.insert(unitId);
    }
}

}  // namespace Torka::BattleUtil
