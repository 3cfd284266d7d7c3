// The effects on one actor (or on a player's effect carrier), sorted by kind; effects of one kind stay
// in attach order.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Share/BattleDataEnums.h"

namespace Torka {

class EffectInst;

class EffectComp : public BattleComponent
{
public:
    // The first attached effect of that kind, or none.
    EffectInst* GetEffectInst(EffectType type) const { return mEffects.Get(type); }

    // No effect kind gathers yet, so these answer as for an actor without effects.
    // The actor carries an immuneTarget effect with the no-heal option.
    bool ImmuneHeal() const { return false; }
    // The unit types whose cloak the actor's effects let it see (a bit per UnitType).
    UnitTypeBits GetCloakDetect() const { return UnitTypeBits::none; }
    // Seconds per MP point: the pivot clamped to 0.1 (raw 6553) .. 100.
    OstrelLib::fixfloat GetRecoveryMp(OstrelLib::fixfloat pivot)
    {
        return pivot.Clamp(OstrelLib::fixfloat::FromValue(6553), OstrelLib::fixfloat(100));
    }
    // The maximum MP: the pivot, at least 1.
    int32_t GetMaxMp(int32_t pivot) { return pivot < 1 ? 1 : pivot; }
    // A card's MP cost: the pivot clamped to 1 .. 100.
    int32_t GetCostMp(int32_t pivot, UnitType /*cardUnitType*/) { return pivot < 1 ? 1 : (pivot > 100 ? 100 : pivot); }

private:
    OstrelLib::LSortedList<EffectType, EffectInst*> mEffects;
};

}  // namespace Torka
