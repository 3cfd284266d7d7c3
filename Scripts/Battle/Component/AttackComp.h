// The main attack component of an actor (weapon slot 0): target search, turret and firing. The slot's
// weapon work is added with the attack work; what is here is the slot, its current target, its mount state
// and its target query, as far as the movement reads them.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/QueryActorParam.h"

#include <cstdint>

namespace Torka {

class AttackComp : public BattleComponent
{
public:
    // clang-format off
#define TORKA_ATTACK_COMP_STATUS_LIST(X) X(tracking, 0) X(mount, 1) X(attack, 2) X(unmount, 3)
    OSTREL_ENUM_IN_CLASS(Status, int32_t, TORKA_ATTACK_COMP_STATUS_LIST)
    // clang-format on

    // The weapon slot: 0 main, 1 second, 2 third.
    virtual int32_t AtkCompIndex() const
    {
        return 0;
    }
    bool IsMainWeapon() const
    {
        return AtkCompIndex() == 0;
    }

    // The current target, or none.
    ActorComp* Target() const
    {
        return mTarget;
    }
    const QueryActorParam& QueryParam() const
    {
        return mQueryParam;
    }
    // The weapon is mounted or mounting: the status is not tracking.
    bool IsTargetLocked() const
    {
        return mStatus != Status::tracking;
    }
    // The squared distance between actor and target is greater than (RangeMax + both hit radii)^2, with
    // RangeMax as last written into the query. False without a target.
    bool CanApproachToTarget() const;
    // Takes the target and the greedy flag.
    void ChangeTarget(ActorComp* target, bool greedyTarget);

    ActorComp* mTarget = nullptr;
    Status mStatus = Status::tracking;
    QueryActorParam mQueryParam;
    bool mGreedyTarget = false;
};

}  // namespace Torka
