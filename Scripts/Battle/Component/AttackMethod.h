// The static attack operations that carry out one attack of a weapon. Only the calls the attack
// component and the projectile hit need are here so far: starting an attack, dropping pending ones, and
// the splash that a landed projectile does.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"

namespace Torka {

class ActorComp;
class WeaponInst;

class AttackMethod
{
public:
    // Starts one attack of the weapon at the target; nothing without a target.
    static void ExecuteAttack(ActorComp* attacker, ActorComp* target, WeaponInst* weapon, bool movingShot);
    // Drops the attacker's prepared, unfired attacks (tag 400 on its timer and timed steps) and clears the
    // preparing flag of its main attack component. The cooldown point is not given back here.
    static void CancelPendingAttack(ActorComp* attacker);
    // The splash of the weapon at a position, with attack angle 0.
    static void DoSplashAttack(ActorComp* attacker, const OstrelLib::DVector2& targetPos, WeaponInst* weapon);
    static void DoSplashAttack(ActorComp* attacker, const OstrelLib::DVector2& targetPos, WeaponInst* weapon,
                               OstrelLib::fixangle atkAngle);
};

}  // namespace Torka
