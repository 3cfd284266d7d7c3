// Where a player's commands go: the battle HUD's touches and the battle AI's decisions both issue them
// through one of these, so they reach the battle the same way.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"

#include <cstdint>

namespace Torka {

class ActorComp;

class IBattleUserInput
{
public:
    virtual ~IBattleUserInput() = default;
    virtual void UseCard(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                         ActorComp* markActor, int32_t entranceIndex, int32_t extData) = 0;
    virtual void UseSkill(int32_t deckIndex, OstrelLib::DVector2 pos, OstrelLib::fixangle dir,
                          ActorComp* actor, int32_t entranceIndex) = 0;
    virtual void SendEmoticon(int32_t emoticon) = 0;
};

}  // namespace Torka
