// Small battle-side rules shared by the battle and the lobby. BattleUtil is spread over several
// files by family; this one holds the time conversions, the team direction and the mapping expressions.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Torka::BattleUtil {

// Whole ticks of a duration: floor(seconds x 10), the product taken on the raw value (no overflow for
// durations below 3276.8 s; wraps beyond). 0.1 s (raw 6553) gives 0 ticks, 2.8 s gives 27, -0.05 s -1.
int32_t SecondToTick(OstrelLib::fixfloat seconds);

// The start of a frame in milliseconds: frame x 500, wrapping in 32 bits.
int32_t GetFrameTime(int32_t frame);

// The facing of a team: blue looks along +y (D0), every other team along -y (D180, raw 0x7FFF).
OstrelLib::fixangle GetTeamDir(BattleTeam team);

// A mapping expression: items separated by ',' or line feeds, each "key -> value" or "key => value".
// Items that do not give exactly two non-empty parts are ignored; a later key replaces an earlier one.
tsl::ordered_map<std::string, std::string> ParseMappingExpr(std::string_view text);

}  // namespace Torka::BattleUtil
