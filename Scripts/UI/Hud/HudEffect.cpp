#include "Scripts/UI/Hud/HudEffect.h"

namespace Torka {

void HudEffect::ShowPointAcquiredEffect(ActorComp* /*actor*/, CostType /*costType*/, int32_t /*point*/) {}

void HudEffect::ShowEffectLane(float /*duration*/, GridArea /*gridArea*/, BattleTeam /*battleTeam*/,
                               Host::Transform* /*container*/)
{
}

}  // namespace Torka
