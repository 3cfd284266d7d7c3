// Point and lane effects of the battle HUDs: the point-change effect at a hand item when its cost is
// spent, point icons flying from a unit (or from the total-war refill) to the point gauges, and the lane
// effect laid on one side of the field.
#pragma once

#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Scripts/BattleRender/IHud.h"

#include <functional>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

struct DeckItemSpawnInfo;

class HudEffect : public HudComponent
{
public:
    void Begin() override;
    // Destroys the live point-change effects.
    void Finish() override;

    // The points an item's use takes (isAdd false) or gives, shown under parent; nothing (and no onFinish)
    // for a MaxPoint of 0 or less.
    void ShowVariationEffect(Host::Transform* parentTrans, const DeckItemSpawnInfo& spawnInfo, bool isAdd,
                             std::function<void()> onFinish);
    // A point icon flying from the unit to the point gauge of its team.
    void ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t point);
    // The same from a fixed start in the container, always with the first clip.
    void ShowPointAcquiredEffect(ActorComp* actor, CostType costType);
    void ShowEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam, Host::Transform* parent);

    // "Widgets/VariationEffectFlying" in the HUD's UI container at start, playing its first or second
    // clip, flying to the gauge pulse of the cost type and team, or to (0, 620, 0) without one; on
    // arrival the pulse ticks with the "getMpCp" sound. The effect's object, or none.
    static Host::SceneObject* FlyPointIcon(IHud& hud, CostType costType, BattleTeam team, bool firstClip,
                                           Host::Vector3 start);

    std::size_t LiveEffectCount() const;

private:
    std::vector<Host::Ref<Host::SceneObject>> mGainEffectList;
    bool mBegun = false;
};

}  // namespace Torka
