// Rows of the game-data tables read by the rules shared with the battle. Fields are on the wire under
// their own names, in declaration order.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <string>

namespace Torka {

// The shared unit factions of one faction, as a comma list of unit-faction names.
struct SharedUnitFactionData
{
    Faction faction = Faction::none;
    std::string sharedFactions;

    OSTREL_RECORD(SharedUnitFactionData, (faction)(sharedFactions))
};

}  // namespace Torka
