// A side and a set of unit types packed in one 32-bit value: the team in the high 16 bits, the
// UnitTypeBits in the low 16. 0 is the empty value.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>

namespace Torka {

struct TeamAndType
{
    int32_t Value = 0;

    static constexpr TeamAndType Make(BattleTeam team, UnitTypeBits typeBits)
    {
        return {static_cast<int32_t>((static_cast<uint32_t>(team) << 16) |
                                     (static_cast<uint32_t>(typeBits) & 0xFFFFu))};
    }
    static constexpr TeamAndType Empty() { return {}; }

    constexpr BattleTeam Team() const { return static_cast<BattleTeam>(static_cast<uint32_t>(Value) >> 16); }
    constexpr UnitTypeBits UnitType() const { return static_cast<UnitTypeBits>(Value & 0xFFFF); }
    constexpr bool IsEmpty() const { return Value == 0; }

    friend constexpr bool operator==(TeamAndType, TeamAndType) = default;
};

}  // namespace Torka
