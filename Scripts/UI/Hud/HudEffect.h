// Point and lane effects of the main HUD: a point gain flying from a unit, a lane effect laid on one
// side of the field (under the HUD's per-battle object). The effects' widgets come with the battle
// display screens.
#pragma once

#include "Scripts/BattleRender/IHud.h"

namespace Host {
class Transform;
}

namespace Torka {

class HudEffect : public HudComponent
{
public:
    void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point);
    void ShowEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam, Host::Transform* container);
};

}  // namespace Torka
