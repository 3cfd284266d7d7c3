#include "Scripts/UI/Hud/HudEffect.h"

namespace Torka {

void HudEffect::ShowPointAcquiredEffect(ActorComp* /*actor*/, CostType /*costType*/, int32_t /*point*/) {}

void HudEffect::ShowEffectLane(float /*duration*/, GridArea /*gridArea*/, BattleTeam /*battleTeam*/,
                               Host::Transform* /*container*/)
{
}

// The point-change effect comes with the battle display widgets.
void HudEffect::ShowVariationEffect(Host::Transform* /*parent*/, const DeckItemSpawnInfo& /*spawnInfo*/,
                                    bool /*isAdd*/, std::function<void()> /*onFinish*/)
{
}

}  // namespace Torka
