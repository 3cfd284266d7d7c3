// The records of the battle data by their `_index`: decks, party rooms and battle records write a card,
// a commander category, a commander skill or a unit as that small integer. Built once the battle
// datasheet is filled and never changed afterwards; it also keeps each faction's commander categories.
#pragma once

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class DatasheetIndices
{
public:
    template <class Row> using IndexArray = std::vector<std::shared_ptr<Row>>;

    // Builds the four arrays from the datasheet's card, commander category, commander skill and unit
    // tables, then the commander categories of each of US, GE, SU and GO in category-table order.
    // DuplicateKeyError when two records of one table share an index; OutOfRangeError for a negative one.
    explicit DatasheetIndices(const BattleDatasheet& sheet);

    // The record at an index; none for an index that no record uses. OutOfRangeError for an index
    // outside the array (negative or beyond the largest index).
    std::shared_ptr<CardData> GetCardData(int32_t index) const { return At(mIndexToCardData, index); }
    std::shared_ptr<CmdrCategoryData> GetCmdrCategoryData(int32_t index) const
    {
        return At(mIndexToCmdrCategory, index);
    }
    std::shared_ptr<CmdrSkillData> GetCmdrSkillData(int32_t index) const
    {
        return At(mIndexToCmdrSKill, index);
    }
    std::shared_ptr<UnitData> GetUnitData(int32_t index) const { return At(mIndexToUnitData, index); }
    // The faction's commander categories in category-table order; none for a faction without an entry.
    const IndexArray<CmdrCategoryData>* GetFactionCmdrs(Faction faction) const
    {
        const auto it = mFactionToCmdrs.find(faction);
        return it == mFactionToCmdrs.end() ? nullptr : &it->second;
    }

    // The records of a table placed at their indices, in the table's order; as long as the largest index
    // plus one, with none where no record has the index. DuplicateKeyError "_index value is duplicated
    // for {i}" when an index is taken twice; OutOfRangeError for a negative index. Null rows are skipped.
    template <class Row, class IndexSelector>
    static IndexArray<Row> OrderData(const DataTable<Row>& table, IndexSelector indexSelector)
    {
        IndexArray<Row> list;
        list.reserve(table.size());
        for (const auto& entry : table) {
            const std::shared_ptr<Row>& row = entry.second;
            if (!row)
                continue;
            const int32_t i = indexSelector(*row);
            if (i < 0)
                throw OstrelLib::OutOfRangeError("_index value is negative for " + entry.first + ": " +
                                                 std::to_string(i));
            const auto slot = static_cast<std::size_t>(i);
            if (list.size() < slot + 1)
                list.resize(slot + 1);
            if (list[slot])
                throw OstrelLib::DuplicateKeyError("_index value is duplicated for " + std::to_string(i));
            list[slot] = row;
        }
        return list;
    }

    // Gives the records the indices 0, 1, 2 ... in the table's order. Null rows keep their number.
    template <class Row, class IndexSetter>
    static void SetIndex(DataTable<Row>& table, IndexSetter indexSetter)
    {
        int32_t index = 0;
        for (auto& entry : table) {
            if (entry.second)
                indexSetter(*entry.second, index);
            ++index;
        }
    }

private:
    template <class Row> static std::shared_ptr<Row> At(const IndexArray<Row>& array, int32_t index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= array.size())
            throw OstrelLib::OutOfRangeError("datasheet index " + std::to_string(index) +
                                             " is outside 0 .. " + std::to_string(array.size()) + " - 1");
        return array[static_cast<std::size_t>(index)];
    }

    IndexArray<CardData> mIndexToCardData;
    IndexArray<CmdrCategoryData> mIndexToCmdrCategory;
    IndexArray<CmdrSkillData> mIndexToCmdrSKill;
    IndexArray<UnitData> mIndexToUnitData;
    tsl::ordered_map<Faction, IndexArray<CmdrCategoryData>> mFactionToCmdrs;
};

}  // namespace Torka
