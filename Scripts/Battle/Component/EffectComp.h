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

    // Attaches the unit's and the spawn's own effects at creation.
    void AddSpawnEffects() {}

    // Stats as the attached effects change them, each from its unadjusted pivot value. No effect kind
    // gathers yet, so each answers its pivot.
    int32_t GetMaxHp(int32_t baseHp) const { return baseHp; }
    // The shield effects gathered onto the base HP, as the nearest integer.
    int32_t GetShieldHp(int32_t baseHp) const { return baseHp; }
    OstrelLib::fixfloat GetDeployTime(OstrelLib::fixfloat pivot) const { return pivot; }
    OstrelLib::fixfloat GetAppearTime(OstrelLib::fixfloat pivot) const { return pivot; }
    // A coma holds the actor at 1 HP and out of its squad's cluster.
    bool IsComa() const { return false; }
    // The actor may not move away from where it stands (it may still turn).
    bool GetNoBaseMove() const { return false; }
    // The actor carries an immuneTarget effect with the no-heal option.
    bool ImmuneHeal() const { return false; }
    // The unit types whose cloak the actor's effects let it see (a bit per UnitType).
    UnitTypeBits GetCloakDetect() const { return UnitTypeBits::none; }

private:
    OstrelLib::LSortedList<EffectType, EffectInst*> mEffects;
};

}  // namespace Torka
