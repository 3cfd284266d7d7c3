// One player unit of the tank-ace mode: its unit, spawn effect and skills.
#pragma once

#include "Externals/OstrelLib/LReflect.h"

#include <string>
#include <vector>

namespace Torka {

struct ArcadePlayerData
{
    std::string id;
    std::string unitId;
    std::string spawnEffectId;
    std::vector<std::string> skillId;

    OSTREL_RECORD(ArcadePlayerData, (id)(unitId)(spawnEffectId)(skillId))
};

}  // namespace Torka
