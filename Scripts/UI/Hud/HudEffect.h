// Point and lane effects of the main HUD: a point gain flying from a unit, a lane effect laid on one
// side of the field (under the HUD's per-battle object). The effects' widgets come with the battle
// display screens.
#pragma once

#include "Scripts/BattleRender/IHud.h"

#include <functional>

namespace Host {
class Transform;
}

namespace Torka {

struct DeckItemSpawnInfo;

class HudEffect : public HudComponent
{
public:
    void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point);
    void ShowEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam, Host::Transform* container);
    // The points an item's use takes (isAdd false) or gives, shown under parent.
    void ShowVariationEffect(Host::Transform* parent, const DeckItemSpawnInfo& spawnInfo, bool isAdd,
                             std::function<void()> onFinish);
};

}  // namespace Torka
