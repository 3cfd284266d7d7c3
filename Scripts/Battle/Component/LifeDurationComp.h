// The component of a unit with a limited life: it loses its maximum HP evenly over its life time.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class LifeDurationComp : public BattleComponent
{
public:
    // life = the effect-adjusted lifeDuration + lifeDurationAdd x level (raw times the level);
    // per tick = (maximum HP / life) x 0.1 s, both fixed-point operations rounded to nearest (a zero life
    // gives 0). Runs after the actor's Init, so the maximum HP is known.
    void Init() override;
    // Nothing while deploying or invincible. Otherwise the per-tick loss accumulates and its whole
    // points are taken as attrition damage from the actor itself.
    void Tick(float deltaTime) override;

    OstrelLib::fixfloat DamagePerTick() const { return mDamagePerTick; }

    OstrelLib::fixfloat mDamagePerTick;
    OstrelLib::fixfloat mDamageAccumulated;
};

}  // namespace Torka
