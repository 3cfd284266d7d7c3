// The view tables of the battle presentation that the data sheets carry.
#pragma once

#include "Externals/OstrelLib/LReflect.h"

#include <string>

namespace Torka {

// How one unit id is drawn: its model asset below "CH/" and the scales of its meshes.
struct UnitRenderData
{
    std::string id;
    std::string asset;
    std::string additionalAsset;
    std::string spawnUnitAsset;
    float scale = 1;
    float scale2 = 1;
    float scale3 = 1;
    bool mine = false;
    float soldierScale = 1;

    OSTREL_RECORD(UnitRenderData,
                  (id)(asset)(additionalAsset)(spawnUnitAsset)(scale)(scale2)(scale3)(mine)(soldierScale))
};

}  // namespace Torka
