// Queries over the game-data tables shared by the lobby and the account model.
#pragma once

#include "Scripts/Share/GameDataTables.h"

namespace Torka::DataUtil {

// goldRush, gemRush and aceRush: the events that hand out goods for destroyed buildings.
constexpr bool IsRushEvent(EventModeType type)
{
    return type == EventModeType::goldRush || type == EventModeType::gemRush ||
           type == EventModeType::aceRush;
}

}  // namespace Torka::DataUtil
