#include "Scripts/Battle/Component/AttackMethod.h"

namespace Torka {

// The projectiles, splashes and impact lines are laid by the attack code; until it exists a shot hits
// nothing.

void AttackMethod::FireWeapon(ActorComp* /*attacker*/, const OstrelLib::DVector2& /*targetPos*/,
                              WeaponInst* /*weapon*/)
{
}

void AttackMethod::DoDragAttack(ActorComp* /*shooter*/, const OstrelLib::DVector2& /*targetStartPos*/,
                                OstrelLib::fixangle /*targetDir*/, WeaponInst* /*weapon*/)
{
}

void AttackMethod::DoDragAttackCenterSplash(ActorComp* /*shooter*/,
                                            const OstrelLib::DVector2& /*targetStartPos*/,
                                            OstrelLib::fixangle /*targetDir*/, WeaponInst* /*weapon*/)
{
}

}  // namespace Torka
