// The damage core of an actor used until the full damage rules (instant kill, damage ramp, reductions,
// heals, coma) are in: the event, the rounding to whole points, the shield and the HP change.
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/DeathInfo.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

// Subscribers get the attack value before rounding, so they run even for a hit that then rounds to
// nothing. The loop takes its length up front and copies each subscriber, so one added during the
// event waits for the next hit.
void ActorComp::AddDamage(fixfloat atk, ActorComp* attacker, WeaponInst* weapon, const DVector2& attackPos,
                          fixangle /*firedAngle*/)
{
    if (IsInvincible())
        return;
    for (std::size_t i = 0, n = DamageEvent.size(); i < n; ++i) {
        const auto subscriber = DamageEvent[i];
        subscriber(atk);
    }
    // ceil(atk - 0.01) on raw values, in 64 bits.
    const auto damage = static_cast<int32_t>((int64_t{atk.RawValue()} - 655 + 65535) >> 16);
    // By the formula above, 10.005 gives 10 and 10.02 gives 11. Values from about -0.98 up to
    // 0.009 give 0 and end here.
    if (damage == 0)
        return;
    // An object takes no partial damage: with 50 HP a hit of 49 is ignored and one of 50 goes on.
    if (UnitType() == Torka::UnitType::object && (damage < 0 || damage < mHP))
        return;
    AddDamageDirect(damage, attacker, weapon, attackPos, false, true);
}

void ActorComp::AddDamageDirect(int32_t damage, ActorComp* attacker, WeaponInst* weapon,
                                const DVector2& attackPos, bool attrition, bool isPlayHitEffect)
{
    // A dead actor takes no further change, so the mDeathInfo of the killing blow is not
    // overwritten.
    if (mHP < 1)
        return;
    BattleMachine& bm = BM();
    if (mShield >= 1) {
        const int32_t old = mShield;
        // The shield takes the whole hit: shield 5 against damage 30 leaves shield 0 and HP
        // unchanged. The excess does not carry over, and mLastDamageTick stays as it was.
        mShield = static_cast<int32_t>(std::max<int64_t>(0, int64_t{mShield} - damage));
        bm.Renderer()->OnActorShieldChanged(this, old, mShield, attacker, weapon, isPlayHitEffect);
        if (mShield == 0)
            for (std::size_t i = 0, n = ShieldDestroyEvent.size(); i < n; ++i) {
                const auto subscriber = ShieldDestroyEvent[i];
                subscriber();
            }
        return;
    }
    const int32_t oldHP = mHP;
    mPreHP = mHP;
    mHP = static_cast<int32_t>(std::clamp<int64_t>(int64_t{mHP} - damage, 0, mMaxHP));
    if (!attrition)
        mLastDamageTick = bm.CurrentTick();
    if (mHP == 0) {
        mDeathInfo->Attacker = attacker;
        mDeathInfo->AttackPos = attackPos;
        mDeathInfo->AttackWeapon = weapon;
    }
    bm.Renderer()->OnActorHpChanged(this, oldHP, mHP, attacker, weapon, isPlayHitEffect);
}

void ActorComp::SetLastAttackTick()
{
    mLastAttackTick = BM().CurrentTick();
}

}  // namespace Torka
