// One player command as it travels on the wire and in replays: a card or commander skill, its target,
// the marked actor and the entrance chosen.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"

#include <cstdint>

namespace Torka {

struct CmdData
{
    bool IsSkill = false;     // true: commander skill; false: card
    int32_t PlayerIndex = 0;  // 0 to 3 (the wire carries 0 to 7)
    int32_t ItemIndex = 0;    // card: deck position 0 to 3; skill: skill slot
    OstrelLib::DVector2 TargetPos;
    int32_t MarkActorIndex = 0;  // field key of a marked actor, 0 for none
    int32_t EntranceIndex = 0;
    OstrelLib::fixangle Dir;
    int32_t ExtData = 0;  // mirror card: the card index it copies

    friend bool operator==(const CmdData&, const CmdData&) = default;
};

}  // namespace Torka
