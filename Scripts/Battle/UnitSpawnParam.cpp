/*
 * Flattens a spawn expression into one list of items and later walks that list group by group to
 * draw units. No group boundaries are stored: each item carries the size of its group, which
 * GetUnits uses both as the range of the draw and as the step to the next group. Drawing leaves
 * the list unchanged, so one instance can serve many draws.
 */
#include "Scripts/Battle/UnitSpawnParam.h"

#include "Scripts/Battle/BattleMachine.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"

namespace Torka {

UnitSpawnParam::UnitSpawnParam(std::string_view spawnExpr)
{
    for (const auto group : OstrelLib::LExtenstion::Split(spawnExpr, '+')) {
        const auto alternatives = OstrelLib::LExtenstion::Split(group, '|');
        for (const auto alternative : alternatives) {
            const auto star = alternative.find('*');
            const auto left = OstrelLib::LExtenstion::TrimAsciiBlanks(alternative.substr(0, star));
            // A count that ParseInt cannot read falls back to 1, just like a missing one.
            const int32_t count =
                star == std::string_view::npos
                    ? 1
                    : OstrelLib::LNumberParse::ParseInt<int32_t>(alternative.substr(star + 1)).value_or(1);
            // Drops the parameter: "C(x)*3" has left "C(x)" and id "C".
            const auto id = OstrelLib::LExtenstion::TrimAsciiBlanks(left.substr(0, left.find('(')));
            mUnitSpawnInfos.push_back({std::string(id), count, static_cast<int32_t>(alternatives.size())});
        }
    }
}

std::vector<UnitSpawnParam::UnitSpawnInfo> UnitSpawnParam::GetUnits(BattleMachine& machine) const
{
    std::vector<UnitSpawnInfo> units;
    std::size_t start = 0;
    while (start < mUnitSpawnInfos.size()) {
        const int32_t siblings = mUnitSpawnInfos[start].SiblingCount;
        const int32_t pick = machine.Random().RandIndex(siblings);
        units.push_back(mUnitSpawnInfos.at(start + static_cast<std::size_t>(pick)));
        // For "A*2|B+C(x)" start runs 0, 2, 3: one draw between A and B, then one for C alone.
        start += static_cast<std::size_t>(siblings);
    }
    return units;
}

UnitSpawnParam::UnitSpawnInfo UnitSpawnParam::GetOneUnit(BattleMachine& machine) const
{
    const auto units = GetUnits(machine);
    return units.empty() ? UnitSpawnInfo{} : units.front();
}

void UnitSpawnParam::GetUnitIds(IdSet& set) const
{
    for (const auto& item : mUnitSpawnInfos)
        set.insert(item.Id);
}

UnitSpawnParam::UnitSpawnInfo UnitSpawnParam::GetFirstUnit() const
{
    return mUnitSpawnInfos.front();  // parsing always yields at least one item
}

}  // namespace Torka
