// Unit-type rules of the battle extensions: unit types as bits of a UnitTypeBits set.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>

namespace Torka::BattleExtension {

// Bit `type` (taken modulo 32) of bits is set.
constexpr bool Contains(UnitTypeBits bits, UnitType type)
{
    return ((static_cast<uint32_t>(bits) >> (static_cast<uint32_t>(type) & 31u)) & 1u) != 0;
}

// 1 << type (modulo 32).
constexpr UnitTypeBits ToBits(UnitType type)
{
    return static_cast<UnitTypeBits>(1u << (static_cast<uint32_t>(type) & 31u));
}

}  // namespace Torka::BattleExtension
