// What a finished battle pays one player, as its S_Finished reports it.
#pragma once

#include <cstdint>

namespace TorkaServer {

struct BattlePayout
{
    int32_t Gold = 0;
    int32_t MatchPoint = 0;  // the change of the skill score
    int32_t Medal = 0;
};

}  // namespace TorkaServer
