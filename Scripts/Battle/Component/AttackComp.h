// The main attack component of an actor (weapon slot 0): target search, turret and firing. The slot's
// weapon work is added with the attack work; what is here is the slot and its current target.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleExtensionWeapon.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/QueryActorParam.h"

#include <cstdint>

namespace Torka {

class AttackComp : public BattleComponent
{
public:
    // The weapon slot: 0 main, 1 second, 2 third.
    virtual int32_t AtkCompIndex() const { return 0; }
    bool IsMainWeapon() const { return AtkCompIndex() == 0; }

    // The current target, or none.
    ActorComp* Target() const { return mTarget; }

    ActorComp* mTarget = nullptr;

    // ---- Slot state read and written by the attack operations (interim: the slot's weapon work
    // replaces this block with its cooldown, activation and query code) ----
    bool IsPreparing() const { return mPreparing; }
    void SetPrepareState(bool preparing) { mPreparing = preparing; }
    void RefillAttackCool() { ++mRefilledPoints; }
    // The cooldown's current duration over its base duration.
    OstrelLib::fixfloat AtkSpeedRatio() const { return mAtkSpeedRatio; }
    void Activate() { mActivated = true; }
    bool IsActivated() const { return mActivated; }

    // A new target query for an actor's weapon.
    static QueryActorParam GetAtkQueryParam(ActorComp* actor, const WeaponData& weapon)
    {
        QueryActorParam q;
        int32_t cond = 0;
        if (BattleExtension::IsHealerWeapon(weapon)) {
            cond |= 36;
            if ((static_cast<int32_t>(weapon.targetTypes) & (1 << static_cast<int32_t>(UnitType::building))) != 0)
                cond |= 16;
        }
        if (BattleExtension::IsSupplyWeapon(weapon))
            cond |= 768;
        if (weapon.targetTeam == TargetTeam::enemy)
            cond |= 2;
        if (weapon.atkType != AtkType::highAngle)
            cond |= 1;
        cond |= weapon.suicideEndAtk ? 192 : 64;
        q.Condition = static_cast<QueryCondition>(cond);
        q.ExceptActor = actor;
        q.TypeBits = weapon.targetTypes;
        q.RangeMin = OstrelLib::fixfloat::FromFloat(weapon.atkRangeMin);
        q.RangeMax = OstrelLib::fixfloat::FromFloat(weapon.atkRangeMax);
        q.ExtraRange = OstrelLib::fixfloat::FromFloat(weapon.extraAtkRange) + actor->HitRadius();
        q.TargetHp = OstrelLib::fixfloat::FromFloat(weapon.targetHp);
        q.FilterIds = weapon.supplySquadIds ? &*weapon.supplySquadIds : nullptr;
        q.TargetFilter = BattleExtension::Target(actor->Team(), weapon.targetTeam);
        return q;
    }

    bool mPreparing = false;
    bool mActivated = true;
    int32_t mRefilledPoints = 0;
    OstrelLib::fixfloat mAtkSpeedRatio = OstrelLib::fixfloat::One;
};

}  // namespace Torka
