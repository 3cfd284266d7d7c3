#include "Scripts/Battle/Component/AttackMethod.h"

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/WeaponInst.h"

namespace Torka {

namespace {
constexpr int32_t PendingAttackTag = 400;
}

// A single hit with the weapon's attack against the target's type: no preparation, projectiles, splash
// or on-hit effects yet.
void AttackMethod::ExecuteAttack(ActorComp* attacker, ActorComp* target, WeaponInst* weapon,
                                 bool /*movingShot*/)
{
    if (!attacker || !target || !weapon)
        return;
    attacker->BM().Renderer()->OnActorExecuteAttack(attacker, target, weapon);
    attacker->BM().Renderer()->OnActorFireWeapon(attacker, target, weapon);
    target->AddDamage(OstrelLib::fixfloat(weapon->Atk(target->UnitType())), attacker, weapon, attacker->Pos(),
                      attacker->Dir());
    attacker->BM().Renderer()->OnActorAttackUnit(attacker, target, weapon);
}

void AttackMethod::CancelPendingAttack(ActorComp* attacker)
{
    if (!attacker)
        return;
    attacker->Timer().Remove(PendingAttackTag);
    attacker->TimeAction().Remove(PendingAttackTag, false);
    if (AttackComp* main = attacker->Get<AttackComp>())
        main->SetPrepareState(false);
}

void AttackMethod::DoSplashAttack(ActorComp* attacker, const OstrelLib::DVector2& targetPos,
                                  WeaponInst* weapon)
{
    DoSplashAttack(attacker, targetPos, weapon, OstrelLib::fixangle());
}

// The splash itself comes with the area attacks; until then a landed projectile hurts nothing.
void AttackMethod::DoSplashAttack(ActorComp* /*attacker*/, const OstrelLib::DVector2& /*targetPos*/,
                                  WeaponInst* /*weapon*/, OstrelLib::fixangle /*atkAngle*/)
{
}

}  // namespace Torka
