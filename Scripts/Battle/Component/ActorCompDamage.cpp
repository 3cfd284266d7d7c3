// Hit points and shield of an actor: hits and heals from attacks, direct damage, healing without
// attacker, and the quest statistics of a death. Every client computes the same battle and compares the
// summed HP, so the order of the steps and every rounding here is part of the lockstep state.
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/Battle/Component/DamageAmplifier.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/DeathInfo.h"
#include "Scripts/Battle/WeaponInst.h"

#include <fmt/compile.h>

#include <algorithm>
#include <string_view>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// fixfloat(0.01), truncated.
constexpr int32_t DamageMarginRaw = 655;

// The 32-bit negation, wrapping for INT32_MIN.
int32_t NegateWrap(int32_t n)
{
    // Subtracting as unsigned keeps the overflow defined: 12 gives -12, and INT32_MIN comes back
    // as itself.
    return static_cast<int32_t>(0u - static_cast<uint32_t>(n));
}

int32_t ClampHp(int64_t hp, int32_t maxHp)
{
    // Callers pass a 64-bit sum, so extreme damage cannot wrap before the clamp. A negative
    // maximum is raised to 0 because std::clamp needs its upper bound at or above the lower.
    return static_cast<int32_t>(std::clamp<int64_t>(hp, 0, std::max(0, maxHp)));
}

}  // namespace

int32_t ActorComp::DamageFromAtk(fixfloat r)
{
    // Adding 65535 before the flooring shift rounds towards positive infinity for both signs, so a
    // hit is rounded up and a heal down in size: -10.5 becomes -10. The unsigned sum makes the
    // wrap well defined.
    const uint32_t sum = static_cast<uint32_t>(r.RawValue()) - DamageMarginRaw + 65535u;
    return static_cast<int32_t>(sum) >> 16;
}

void ActorComp::AddDamage(fixfloat atk, ActorComp* attacker, WeaponInst* weapon, const DVector2& attackPos,
                          fixangle firedAngle)
{
    if (IsInvincible())
        return;
    // Subscribers get the raw attack value, before amplifier, reduction or rounding, and also for
    // hits that end up costing nothing.
    DamageEvent.Raise(atk);
    if (attacker && weapon && attacker->EffectComp() &&
        attacker->EffectComp()->GetInstantKill(weapon->type)) {
        MakeDeath(false);
        return;
    }
    // A squad waiting to call up units on engagement does so when it is hit.
    if (mMoveComp && mMoveComp->SpawnOnEngage() && mParty)
        mParty->DoSpawnOnEngage(this);

    BattleMachine& bm = BM();
    // From here on the sign of the adjusted value, not of atk, decides between damage and heal.
    const fixfloat a = mDamageAmplifier ? mDamageAmplifier->AdjustAtk(atk, weapon, bm.CurrentTick()) : atk;
    fixfloat r;
    if (a > fixfloat::Zero) {
        r = mEffectComp ? mEffectComp->GetReduceDamage(a, attacker, weapon, firedAngle) : a;
        RenderFx(r, a, attacker, weapon);
    } else if (a < fixfloat::Zero) {
        r = mEffectComp ? mEffectComp->GetHeal(a, attacker, weapon) : a;
    }
    // Rounding comes after all modifiers. A reduced hit of raw 655 still gives 0 and ends here,
    // raw 656 already costs a whole point, and a heal of 0.5 is lost.
    const int32_t damage = DamageFromAtk(r);
    if (damage == 0)
        return;
    if (UnitType() == Torka::UnitType::object && damage < mHP)
        return;  // an object takes only a lethal hit; a heal is below its HP as well
    ShowDamageText(damage, attacker);
    AddDamageDirect(damage, attacker, weapon, attackPos, false, true);
}

void ActorComp::RenderFx(fixfloat damage, fixfloat originDamage, ActorComp* attacker, WeaponInst* weapon)
{
    bool angledArmor = false;
    // The match relies on DebugName containing the unit id, so changing the format that
    // SetFieldKey writes also changes which actors get this notice.
    if (damage < originDamage && DebugName.find("Jagdtiger") != std::string::npos && mEffectComp) {
        const auto found = mEffectComp->EffectDic().find("P_ArmorUp_Angle");
        if (found != mEffectComp->EffectDic().end()) {
            const EffectCondition* cond = found->second->Condition();
            angledArmor = cond && cond->CheckedResult();
        }
    }
    const fixfloat half = fixfloat::FromValue(32768);
    BattleRenderer* renderer = BM().Renderer();
    // The limit is a quarter of the unreduced damage: of 100, a remainder of 25 bounces while 26
    // can only count as angled armour.
    if (damage <= originDamage * half * half)
        renderer->OnActorBounceAttack(this, attacker, weapon);
    else if (angledArmor)
        renderer->OnActorBounceAttackByAngledArmor(this, attacker, weapon);
}

void ActorComp::ShowDamageText(int32_t damage, ActorComp* attacker)
{
    BattleMachine& bm = BM();
    if (bm.IsDozadiRidMode() && attacker && attacker->UnitType() != Torka::UnitType::infantry)
        bm.Renderer()->ShowDamageText(this, damage);
}

void ActorComp::AddDamageDirect(int32_t damage, ActorComp* attacker, WeaponInst* weapon,
                                const DVector2& attackPos, bool attrition, bool isPlayHitEffect)
{
    // An actor already at 0 HP takes no further hits, so a later one in the same tick cannot
    // replace the recorded killer.
    if (mHP < 1)
        return;
    BattleMachine& bm = BM();
    // With shield 5, a hit of 20 leaves shield 0 and HP untouched, and a heal of 10 leaves shield
    // 15. This path returns before mPreHP and mLastDamageTick are written.
    if (mShield >= 1) {
        const int32_t oldShield = mShield;
        mShield = static_cast<int32_t>(std::max<int64_t>(0, int64_t{mShield} - damage));
        bm.Renderer()->OnActorShieldChanged(this, oldShield, mShield, attacker, weapon, isPlayHitEffect);
        // Raised after the new shield is stored, so subscribers already read 0.
        if (mShield == 0)
            ShieldDestroyEvent.Raise();
        return;
    }
    const int32_t oldHP = mHP;
    mPreHP = mHP;
    const int32_t h = ClampHp(int64_t{mHP} - damage, mMaxHP);
    // The coma check receives the clamped and the previous HP, and its result is what counts. The
    // death test below must therefore read mHP, not h.
    mHP = mEffectComp ? mEffectComp->CheckComaState(h, oldHP) : h;
    if (!attrition)
        mLastDamageTick = bm.CurrentTick();
    // Filled before the renderer hears of the change; RecordDailyQuestProgressOnDeath later takes
    // the killer from here.
    if (mHP == 0 && mDeathInfo) {
        mDeathInfo->Attacker = attacker;
        mDeathInfo->AttackPos = attackPos;
        mDeathInfo->AttackWeapon = weapon ? weapon->Share() : nullptr;
    }
    bm.Renderer()->OnActorHpChanged(this, oldHP, mHP, attacker, weapon, isPlayHitEffect);
    bm.Debug().LogCompiled(BattleDebug::Type::Normal, bm.CurrentTick(),
                           FMT_COMPILE("[{}] Damage: {} > {} ({}) / {} ({})"), std::string_view(DebugName),
                           oldHP, mHP, NegateWrap(damage),
                           attacker ? std::string_view(attacker->DebugName) : std::string_view(),
                           weapon ? std::string_view(weapon->data->id) : std::string_view("none"));
}

void ActorComp::AddHp(fixfloat delta)
{
    if (mHP <= 0)
        return;
    // The sign is opposite to AddDamageDirect: positive heals. 2.5 becomes 3, while -0.5 becomes 0
    // and does nothing.
    const int32_t d = delta.Round();
    if (d == 0)
        return;
    const int32_t oldHP = mHP;
    const int32_t h = ClampHp(int64_t{mHP} + d, mMaxHP);
    mHP = mEffectComp ? mEffectComp->CheckComaState(h, oldHP) : h;
    BattleMachine& bm = BM();
    bm.Renderer()->OnActorHpChanged(this, oldHP, mHP, nullptr, nullptr, true);
    bm.Debug().LogCompiled(BattleDebug::Type::Normal, bm.CurrentTick(),
                           FMT_COMPILE("[{}] AddHp: {} > {} ({})"), std::string_view(DebugName), oldHP, mHP,
                           d);
}

void ActorComp::SetFullHP(int32_t hp)
{
    BattleMachine& bm = BM();
    if (!bm.SimulationMode())
        return;
    const int32_t oldHP = mHP;
    mHP = mMaxHP = hp;
    bm.Renderer()->OnActorHpChanged(this, oldHP, mHP, nullptr, nullptr, true);
}

void ActorComp::IncreaseMaxHp(int32_t hp)
{
    const int32_t oldHP = mHP;
    mMaxHP = static_cast<int32_t>(static_cast<uint32_t>(mMaxHP) + static_cast<uint32_t>(hp));
    // Both values grow by the same amount, so the missing HP stays equal: 40 of 100 plus 20 gives
    // 60 of 120.
    mHP = static_cast<int32_t>(static_cast<uint32_t>(mHP) + static_cast<uint32_t>(hp));
    BM().Renderer()->DozadiRidHpChanged(this, oldHP, mHP, nullptr, nullptr);
}

void ActorComp::SetLastAttackTick()
{
    // Stored before the cloak is updated, so that the update already finds this attack's tick.
    mLastAttackTick = BM().CurrentTick();
    CloakComp* cloak = Get<CloakComp>();
    if (!cloak || !cloak->IsCloaked())
        return;
    cloak->UpdateNow();
    if (mEffectComp)
        mEffectComp->ActivateCloakAttack();
}

void ActorComp::RecordDailyQuestProgressOnDeath()
{
    // Deaths without a recorded attacker count for no one.
    if (!mDeathInfo || !mDeathInfo->Attacker)
        return;
    BattlePlayer* attackerPlayer = mDeathInfo->Attacker->Player();
    if (!attackerPlayer)
        return;
    if (IsBaseBuilding()) {
        const TowerType tower = IsBunker() ? TowerType::side : TowerType::main;
        // Each human on the attacker's team is credited, even when the attacker's own player is an
        // AI.
        for (BattlePlayer* member : attackerPlayer->PlayTeam().Members())
            if (!member->IsAI())
                member->QuestCounter().AddTowerDestructionCount(tower, 1);
    }
    // Unlike a base building, a kill counts only for the attacker's own player, and a squad counts
    // once, when its last member is dead.
    if (!attackerPlayer->IsAI() && (!mParty || mParty->IsAllDead()) && mUnitData)
        attackerPlayer->QuestCounter().AddUnitKillsCount(mUnitData->id, 1);
}

}  // namespace Torka
