// A parsed spawn expression of cards, weapons and skills: groups separated by '+', each a choice of
// alternatives separated by '|', each an id with an optional "(parameter)" and an optional "*count".
// "A*2|B+C(x)" gives the items (A, 2, 2), (B, 1, 2), (C, 1, 1).
#pragma once

#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

class BattleMachine;

class UnitSpawnParam
{
public:
    struct UnitSpawnInfo
    {
        std::string Id;
        int32_t Count = 0;
        int32_t SiblingCount = 0;  // alternatives in the item's group
    };

    // Parses the expression; never raises.
    explicit UnitSpawnParam(std::string_view spawnExpr);

    // One item per group in group order, each chosen by RandIndex(alternatives of the group) of the
    // battle's generator: one draw per group, also for a group of one.
    std::vector<UnitSpawnInfo> GetUnits(BattleMachine& machine) const;
    // The first item of GetUnits (every group's draw is made), or an empty id with count 0.
    UnitSpawnInfo GetOneUnit(BattleMachine& machine) const;
    // The first parsed item, without drawing.
    UnitSpawnInfo GetFirstUnit() const;
    // Every parsed item in order of appearance.
    const std::vector<UnitSpawnInfo>& GetAllUnit() const { return mUnitSpawnInfos; }
    // Adds the id of every item, every alternative included.
    void GetUnitIds(IdSet& set) const;

private:
    std::vector<UnitSpawnInfo> mUnitSpawnInfos;
};

}  // namespace Torka
