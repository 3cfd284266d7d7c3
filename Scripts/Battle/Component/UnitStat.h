// A unit's effect-adjusted HP, movement speed and main-weapon attack values as they would be for a
// player, computed on a bare actor without spawning anything.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Torka {

class BattlePlayer;
class SpawnData;
struct UnitData;

struct UnitStat
{
    // spawnData may be none. OutOfRangeError for a level below 1 or one without HP or attack entries;
    // NullReferenceError without player or unit data.
    UnitStat(BattlePlayer* player, std::shared_ptr<SpawnData> spawnData, const UnitData* unitData,
             int32_t level);

    int32_t HP = 0;                 // maximum HP at the level
    OstrelLib::fixfloat MoveSpeed;  //
    OstrelLib::fixfloat AtkSpeed;   // main weapon; 0 without one
    OstrelLib::fixfloat AtkRange;   // main weapon's maximum range; 0 without one
    // The main weapon's attack against infantry, light, heavy, building and object; none without one.
    std::optional<std::array<OstrelLib::fixfloat, 5>> Atk;
};

}  // namespace Torka
