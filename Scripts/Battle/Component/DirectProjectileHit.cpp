#include "Scripts/Battle/Component/DirectProjectileHit.h"

#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/UnitBounds.h"

namespace Torka::DirectProjectileHit {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

namespace {

// |pos - centre|^2 < (checkRange + collision radius / 2)^2; false while the map has no central building.
bool HitsCenterBuilding(const BattleMachine& bm, const DVector2& pos, fixfloat checkRange)
{
    const UnitBounds* center = bm.PathFinder().CenterBound();
    if (!center)
        return false;
    const fixfloat reach = checkRange + center->CollisionRadius() / 2;
    return (pos - center->Pos()).LengthSq() < reach * reach;
}

}  // namespace

bool TestHit(ActorComp* shooter, const DVector2& pos)
{
    if (!shooter)
        return false;
    BattleMachine& bm = shooter->BM();
    if (HitsCenterBuilding(bm, pos, HitRange))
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
