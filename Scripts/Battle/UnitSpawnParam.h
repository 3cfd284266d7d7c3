// A parsed spawn expression of cards, weapons and skills: groups separated by '+', each a choice of
// alternatives separated by '|', each an id with an optional "(parameter)" and an optional "*count".
// "A*2|B+C(x)" gives the items (A, 2, 2), (B, 1, 2), (C, 1, 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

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

    // The first parsed item, without drawing.
    UnitSpawnInfo GetFirstUnit() const;
    // Every parsed item in order of appearance.
    const std::vector<UnitSpawnInfo>& GetAllUnit() const { return mUnitSpawnInfos; }

private:
    std::vector<UnitSpawnInfo> mUnitSpawnInfos;
};

}  // namespace Torka
