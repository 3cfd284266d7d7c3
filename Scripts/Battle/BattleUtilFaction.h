// The faction family of BattleUtil: the fixed faction tables, ally and opponent factions, the lobby's
// faction cycle and the two-letter faction prefix of unit and card ids.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <array>

namespace Torka::BattleUtil {

inline constexpr int32_t FactionCount = 4;
inline constexpr std::array<Alliance, 2> AllAlliances = {Alliance::AN, Alliance::AP};
inline constexpr std::array<Faction, 4> AllFactions = {Faction::US, Faction::GE, Faction::SU, Faction::GO};

}  // namespace Torka::BattleUtil
