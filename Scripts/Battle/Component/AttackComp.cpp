#include "Scripts/Battle/Component/AttackComp.h"

#include "Scripts/Battle/Component/ActorComp.h"

namespace Torka {

using OstrelLib::fixfloat;

bool AttackComp::CanApproachToTarget() const
{
    if (!mTarget)
        return false;
    const fixfloat reach = mQueryParam.RangeMax + mActor->HitRadius() + mTarget->HitRadius();
    return (mTarget->Pos() - mActor->Pos()).LengthSq() > reach * reach;
}

void AttackComp::ChangeTarget(ActorComp* target, bool greedyTarget)
{
    if (!target)
        return;
    mTarget = target;
    mGreedyTarget = greedyTarget;
}

}  // namespace Torka
