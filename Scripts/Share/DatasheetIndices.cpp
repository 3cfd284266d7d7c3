/*
 * Places the datasheet's rows at their `_index` through OrderData, then groups the commander
 * categories by faction. The arrays and the datasheet share the same row objects, so only pointers
 * are copied.
 */
#include "Scripts/Share/DatasheetIndices.h"

#include "Scripts/Battle/BattleUtilFaction.h"

namespace Torka {

DatasheetIndices::DatasheetIndices(const BattleDatasheet& sheet)
    : mIndexToCardData(OrderData(sheet.CardData, [](const CardData& r) { return r._index; })),
      mIndexToCmdrCategory(
          OrderData(sheet.CmdrCategoryData, [](const CmdrCategoryData& r) { return r._index; })),
      mIndexToCmdrSKill(OrderData(sheet.CmdrSkillData, [](const CmdrSkillData& r) { return r._index; })),
      mIndexToUnitData(OrderData(sheet.UnitData, [](const UnitData& r) { return r._index; }))
{
    for (const Faction faction : BattleUtil::AllFactions) {
        IndexArray<CmdrCategoryData> cmdrs;
        for (const auto& [category, row] : sheet.CmdrCategoryData)
            if (row && row->faction == faction)
                cmdrs.push_back(row);
        // Added even when empty, so GetFactionCmdrs gives an empty array, not null, for a listed
        // faction without categories.
        mFactionToCmdrs.emplace(faction, std::move(cmdrs));
    }
}

}  // namespace Torka
