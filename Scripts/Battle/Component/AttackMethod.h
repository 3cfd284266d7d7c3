// The static attack operations that turn a fired weapon into shots, splashes and impact lines. These
// are the entry points that commander skills and spell cards call with a position; the shots themselves
// come with the attack code.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"

namespace Torka {

class ActorComp;
class WeaponInst;

class AttackMethod
{
public:
    // Fires the weapon from the attacker at a field position.
    static void FireWeapon(ActorComp* attacker, const OstrelLib::DVector2& targetPos, WeaponInst* weapon);
    // A line of impacts from the start point along the direction.
    static void DoDragAttack(ActorComp* shooter, const OstrelLib::DVector2& targetStartPos,
                             OstrelLib::fixangle targetDir, WeaponInst* weapon);
    // A line of impacts centred on the start point; the direction argument carries a length.
    static void DoDragAttackCenterSplash(ActorComp* shooter, const OstrelLib::DVector2& targetStartPos,
                                         OstrelLib::fixangle targetDir, WeaponInst* weapon);
};

}  // namespace Torka
