#include "Scripts/Battle/Component/DirectProjectileHit.h"

#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/CollisionHandler.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"

namespace Torka::DirectProjectileHit {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

bool TestHit(ActorComp* shooter, const DVector2& pos)
{
    if (!shooter)
        return false;
    BattleMachine& bm = shooter->BM();
    // The central building stops a shot first; a map without one has nothing there to hit.
    const CollisionHandler& collision = bm.Field().CollisionHandler();
    if (collision.CenterBound() && collision.CheckCenterBoundCollision(pos, HitRange))
        return true;
    const TargetFilter enemies = BattleExtension::Target(shooter->Team(), TargetTeam::enemy);
    const ActorComp* hit =
        bm.Field().QueryNearestActor(enemies, UnitTypeBits::armor, shooter, pos, fixfloat::Zero, HitRange,
                                     QueryCondition::ExcludeBase | QueryCondition::NotTargetable);
    return hit != nullptr;
}

bool Check(ActorComp* shooter, const DVector2& pos, WeaponInst* weapon)
{
    if (!TestHit(shooter, pos))
        return false;
    AttackMethod::DoSplashAttack(shooter, pos, weapon, BattleUtil::GetTeamDir(shooter->Team()));
    return true;
}

}  // namespace Torka::DirectProjectileHit
