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

private:
    OstrelLib::LSortedList<EffectType, EffectInst*> mEffects;
};

}  // namespace Torka
