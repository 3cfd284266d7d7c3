// The effects on one actor (or on a player's effect carrier), sorted by kind; effects of one kind stay
// in attach order.
#pragma once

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

private:
    OstrelLib::LSortedList<EffectType, EffectInst*> mEffects;
};

}  // namespace Torka
