/*
 * Carries one attack from its start to its consequences. ExecuteAttack fires at once or schedules
 * the shot behind a preparation time, and FireWeapon then turns it into direct shots, projectiles,
 * a splash or a single-target hit. Both delayed paths raise the main attack component's prepare
 * state, lower it again before firing, and share a tag so that CancelPendingAttack can remove
 * them. Damage, on-hit effects and spawns are separate steps whose order matters, because effects
 * can kill or move units and each dice roll advances the battle's shared generator.
 */
#include "Scripts/Battle/Component/AttackMethod.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilRandom.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixRandom;

namespace {

fixfloat Fix(float value)
{
    return fixfloat::FromFloat(value);
}

// Dereferences the machine's renderer without a check, so a battle must have one set before any
// attack runs.
BattleRenderer& Renderer(const ActorComp* actor)
{
    return *actor->BM().Renderer();
}

// Uses the enum value as a bit position: with bits 0101, type 2 gives 5 >> 2 = 1 and matches,
// while type 1 gives 5 >> 1 = 2, whose lowest bit is 0, and does not. The type's value must stay
// below 32, the width of the shifted number.
bool UnitTypeIn(UnitTypeBits bits, UnitType type)
{
    return (static_cast<uint32_t>(bits) >> static_cast<uint32_t>(type) & 1u) != 0;
}

// Rolls each listed effect (probability 0 draws nothing) and attaches the successful ones whose type
// bits contain the target's unit type to every live member of the target's squad.
void AddListedEffects(ActorComp* attacker, ActorComp* target, const DVector2& attackPos, WeaponInst* weapon,
                      const std::vector<std::string>& ids, const std::vector<float>& probs,
                      const std::vector<UnitTypeBits>& targets)
{
    BattleMachine& bm = attacker->BM();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].empty())
            continue;
        // The three lists run in parallel by index. Where the probabilities are shorter than the
        // ids, the remaining effects count as probability 0.
        const fixfloat prob = i < probs.size() ? Fix(probs[i]) : fixfloat::Zero;
        // The roll comes before the unit type test, so an effect that does not suit the target can
        // still consume a draw. Swapping the two tests would shift the later draws of the battle.
        if (!LFixRandom::FixDice(bm.Random(), prob))
            continue;
        const UnitTypeBits bits = i < targets.size() ? targets[i] : UnitTypeBits::none;
        if (!UnitTypeIn(bits, target->UnitType()))
            continue;
        const EffectParam param(attacker, attackPos, weapon, fixfloat::Zero);
        // Only the target's own unit type was tested; it stands for the whole squad, and members
        // are not tested one by one.
        if (ActorParty* party = target->Party()) {
            // A copy: an attached effect may kill or move members.
            const std::vector<ActorComp*> members(party->Members().begin(), party->Members().end());
            // An effect given to an earlier member may have killed a later one that is still in
            // the copy, so life is checked again right before each attachment.
            for (ActorComp* member : members)
                if (member->IsAlive() && member->EffectComp())
                    member->EffectComp()->AddEffect(ids[i], param);
        } else if (target->IsAlive() && target->EffectComp()) {
            target->EffectComp()->AddEffect(ids[i], param);
        }
    }
}

// Runs once per FireWeapon call, the self effect before the self-destruction. For a burst that is
// the moment its shots are scheduled, not the moment they land.
void AfterFire(ActorComp* attacker, WeaponInst* weapon)
{
    AttackMethod::AddAttackerEffect(attacker, weapon);
    if (weapon->data->suicideEndAtk)
        attacker->MakeDeath(true);
}

void FireAtTarget(ActorComp* attacker, ActorComp* target, const DVector2& beforePos, WeaponInst* weapon);

}  // namespace

AttackComp* AttackMethod::MainAttackComp(const ActorComp* attacker)
{
    return attacker->Get<AttackComp>();
}

// ---- Values ----

bool AttackMethod::IsMovingShot(ActorComp* attacker, const WeaponInst* weapon, fixfloat& atkMultiplier)
{
    // Set first so that the early returns below leave a neutral multiplier behind.
    atkMultiplier = fixfloat::One;
    const Torka::UnitData* unit = attacker->UnitData();
    if (!attacker->MoveComp() || !unit)
        return false;
    // The weapon type is the index into the unit's movingShot list. A type beyond the end of the
    // list and an entry of 0 are treated alike: no moving shot.
    const auto index = static_cast<std::size_t>(static_cast<uint32_t>(weapon->type));
    if (index >= unit->movingShot.size() || unit->movingShot[index] == 0.0f)
        return false;
    // Written before the movement test, so a unit standing still gets false together with, say,
    // 0.5 in atkMultiplier. Callers must apply the multiplier only when the result is true, as
    // GetAtkValue does.
    atkMultiplier = Fix(unit->movingShot[index]);
    const MoveSteer* steer = attacker->MoveComp()->Steer();
    return steer != nullptr && steer->IsMoving();
}

fixfloat AttackMethod::GetAtkValue(ActorComp* attacker, WeaponInst* weapon, UnitType targetType)
{
    const fixfloat base(weapon->Atk(targetType));
    // Healing skips everything below: attack effects, the critical notice and the moving-shot
    // multiplier.
    if (weapon->IsHealerWeapon())
        return base;
    fixfloat value = base;
    if (!weapon->ignoreAtkEffect && attacker->EffectComp())
        value = attacker->EffectComp()->GetAtk(base, targetType, weapon);
    // Judged before the moving-shot multiplier: a base of 100 raised to 200 is reported as
    // critical even if a multiplier of 0.5 then brings the result back to 100. The notice is sent
    // from inside the calculation, so a splash can send it once for each unit it hits.
    if (value >= base * 2)
        Renderer(attacker).OnActorCriticalAttack(attacker);
    fixfloat multiplier;
    if (IsMovingShot(attacker, weapon, multiplier))
        return value * multiplier;
    return value;
}

// ---- Starting and firing ----

void AttackMethod::ExecuteAttack(ActorComp* attacker, ActorComp* target, WeaponInst* weapon, bool movingShot)
{
    if (!target)
        return;
    const fixfloat prepare = attacker->EffectComp()->GetPrepareSec(weapon);
    // Remembered now because the target may move during the preparation; under an attack hold,
    // FireWeapon aims at this spot.
    const DVector2 beforePos = target->Pos();
    BattleRenderer& renderer = Renderer(attacker);
    renderer.OnActorExecuteAttack(attacker, target, weapon);
    // Without a preparation time the prepare state is never raised and the renderer gets no
    // prepare notice.
    if (prepare <= fixfloat::Zero) {
        FireWeapon(attacker, target, beforePos, weapon);
        return;
    }
    renderer.OnActorPrepareWeapon(attacker, target, weapon);
    if (movingShot) {
        if (AttackComp* main = MainAttackComp(attacker))
            main->SetPrepareState(true);
        attacker->Timer().Add(
            prepare,
            [attacker, target, beforePos, held = weapon->Share()] {
                // The state is lowered before the shot, since the main component is looked up
                // afresh here and firing may destroy the attacker.
                if (AttackComp* main = MainAttackComp(attacker))
                    main->SetPrepareState(false);
                FireAtTarget(attacker, target, beforePos, held.get());
            },
            PendingAttackTag);
        return;
    }
    attacker->TimeAction().Add(PreparedAttack(attacker, target, beforePos, weapon), PendingAttackTag);
}

TimeAction::WaitSequence AttackMethod::PreparedAttack(ActorComp* attacker, ActorComp* target,
                                                      const DVector2& beforePos, WeaponInst* weapon)
{
    struct State
    {
        int32_t step = 0;
        fixfloat prepare;
    };
    // The lambda's call operator is const, so its progress lives behind a shared pointer; copies
    // of the routine advance the same step counter.
    auto state = std::make_shared<State>();
    return [state, attacker, target, beforePos, held = weapon->Share()]() -> std::optional<fixfloat> {
        WeaponInst* w = held.get();
        // The counter moves on before the step's body runs, so each call takes the next step: 0
        // prepares, 1 fires or cancels, and anything later ends the routine.
        switch (state->step++) {
        case 0: {
            // Read again here and kept, so that step 1 works with the same time that this step
            // yields as its wait.
            state->prepare = attacker->EffectComp()->GetPrepareSec(w);
            if (AttackComp* main = MainAttackComp(attacker))
                main->SetPrepareState(true);
            // Under a hold the aim point is already fixed at beforePos, so the landing place can
            // be announced before the shot.
            if (attacker->EffectComp()->GatherBool(EffectType::atkHold))
                ShowSplashAlarm(attacker, beforePos, w);
            return state->prepare;
        }
        case 1: {
            AttackComp* main = MainAttackComp(attacker);
            if (main)
                main->SetPrepareState(false);
            // Only a weapon with two or more projectiles withholds its fire from a dead or
            // comatose target; a single shot still goes off. The cancelled attack keeps the actor
            // busy for another preparation time.
            if (w->data->projectileCount >= 2 && (target->IsDead() || target->EffectComp()->IsComa())) {
                if (main)
                    main->RefillAttackCool();
                Renderer(attacker).OnActorCancelPreparedAttack(attacker, target, w);
                return state->prepare;
            }
            const fixfloat ratio = main ? main->AtkSpeedRatio() : fixfloat::One;
            // Computed before firing, so the weapon's self effect cannot alter it. With a fire
            // rate of 0.5, a ratio of 1 and 4 projectiles the burst takes 2 seconds; against a
            // preparation of 1.5 the actor stays busy for 2.
            const fixfloat burst = (Fix(w->data->projectileFireRate) * ratio) * w->data->projectileCount;
            FireAtTarget(attacker, target, beforePos, w);
            return std::max(burst, state->prepare);
        }
        default:
            return std::nullopt;
        }
    };
}

namespace {

void FireAtTarget(ActorComp* attacker, ActorComp* target, const DVector2& beforePos, WeaponInst* weapon)
{
    AttackMethod::FireWeapon(attacker, target, beforePos, weapon);
}

}  // namespace

void AttackMethod::FireWeapon(ActorComp* attacker, ActorComp* target, const DVector2& beforePos,
                              WeaponInst* weapon)
{
    if (!target)
        return;
    // Normally the aim follows the target to where it stands now. The aim point matters to
    // projectiles and splashes; the single-target branch below hits the target wherever it is,
    // even under a hold.
    const DVector2 aim = attacker->EffectComp()->GatherBool(EffectType::atkHold) ? beforePos : target->Pos();
    // The order of the tests decides: a weapon that is both direct and projectile fires direct
    // shots.
    if (weapon->IsDirect()) {
        ShootDirectProjectiles(attacker, weapon, aim);
    } else if (weapon->IsProjectile()) {
        ShootProjectiles(attacker, weapon, aim);
    } else {
        BattleRenderer& renderer = Renderer(attacker);
        renderer.OnActorFireWeapon(attacker, target, weapon);
        if (weapon->IsSplash()) {
            DoSplashAttack(attacker, aim, weapon, fixangle());
        } else {
            // Copied before any effect is attached, because an effect may move the target. The
            // after-damage effects and the spawn thus refer to the place of the hit.
            const DVector2 targetPos = target->Pos();
            // Attached first so that these effects are already in place when the damage is worked
            // out and taken.
            AddWeaponEffectBeforeDamage(attacker, target, targetPos, weapon);
            AddAttackDamage(attacker, target, weapon, attacker->Dir());
            AddWeaponEffect(attacker, target, targetPos, weapon);
            AddWeaponSpawn(attacker, targetPos, weapon);
            renderer.OnActorAttackUnit(attacker, target, weapon);
        }
    }
    AfterFire(attacker, weapon);
}

void AttackMethod::FireWeapon(ActorComp* attacker, const DVector2& targetPos, WeaponInst* weapon)
{
    if (weapon->IsDirect()) {
        ShootDirectProjectiles(attacker, weapon, targetPos);
    } else if (weapon->IsProjectile()) {
        ShootProjectiles(attacker, weapon, targetPos);
    } else if (weapon->IsSplash()) {
        Renderer(attacker).OnActorFireWeapon(attacker, nullptr, weapon);
        DoSplashAttack(attacker, targetPos, weapon);
    }
    AfterFire(attacker, weapon);
}

void AttackMethod::CancelPendingAttack(ActorComp* attacker)
{
    attacker->Timer().Remove(PendingAttackTag);
    attacker->TimeAction().Remove(PendingAttackTag, false);
    // The removed callbacks would have lowered this state themselves, so without this call the
    // component would stay in preparation.
    if (AttackComp* main = MainAttackComp(attacker))
        main->SetPrepareState(false);
}

void AttackMethod::ShowSplashAlarm(ActorComp* attacker, const DVector2& destPos, WeaponInst* weapon)
{
    if (weapon->IsDirect())
        return;
    const fixfloat speed = Fix(weapon->data->projectileSpeed);
    fixfloat flight;
    if (speed > fixfloat::Zero)
        flight = (destPos - attacker->Pos()).Length() / speed;
    // A distance of 10 at speed 5, with 0.5 extra flight time and a preparation of 1, gives 2 +
    // 0.5 + 1 = 3.5 seconds. A speed of 0 adds no travel time and avoids the division.
    const fixfloat total =
        flight + Fix(weapon->data->projectileTime) + attacker->EffectComp()->GetPrepareSec(weapon);
    Renderer(attacker).ShowSplashAlram(attacker, weapon->data, destPos, static_cast<float>(total));
}

// ---- Damage and effects ----

void AttackMethod::AddAttackDamage(ActorComp* attacker, ActorComp* target, WeaponInst* weapon,
                                   fixangle firedAngle)
{
    if (weapon->IsSupplyWeapon()) {
        SupplySquadMember(attacker, target, weapon);
        return;
    }
    target->AddDamage(GetAtkValue(attacker, weapon, target->UnitType()), attacker, weapon, attacker->Pos(),
                      firedAngle);
}

void AttackMethod::SupplySquadMember(ActorComp* attacker, ActorComp* target, WeaponInst* weapon)
{
    ActorParty* party = target->Party();
    if (!party || !party->IsSquad() || party->IsFullSquad())
        return;
    const fixfloat duration = Fix(weapon->data->supplySquadDeployTime);
    // Carries tag 0, so CancelPendingAttack does not remove a re-supply in progress. The party and
    // the supplier are held as plain pointers and must still exist when the callback runs.
    attacker->TimeAction().Add(
        duration, nullptr, [party, attacker] { party->SupplySquadMember(attacker); }, 0);
    Renderer(attacker).OnSupplyingSquadMember(attacker, party, duration);
}

void AttackMethod::AddWeaponEffectBeforeDamage(ActorComp* attacker, ActorComp* target,
                                               const DVector2& attackPos, WeaponInst* weapon)
{
    const WeaponData& d = *weapon->data;
    AddListedEffects(attacker, target, attackPos, weapon, d.beforeEffectId, d.beforeEffectProb,
                     d.beforeEffectTarget);
}

void AttackMethod::AddWeaponEffect(ActorComp* attacker, ActorComp* target, const DVector2& attackPos,
                                   WeaponInst* weapon)
{
    const WeaponData& d = *weapon->data;
    AddListedEffects(attacker, target, attackPos, weapon, d.effectId, d.effectProb, d.effectTarget);
}

void AttackMethod::AddAttackerEffect(ActorComp* attacker, WeaponInst* weapon)
{
    const WeaponData& d = *weapon->data;
    if (d.selfEffectId.empty())
        return;
    // The roll comes before the component check, so whether the attacker has an effect component
    // does not change the sequence of draws.
    if (LFixRandom::FixDice(attacker->BM().Random(), Fix(d.selfEffectProb)) && attacker->EffectComp())
        attacker->EffectComp()->AddEffect(d.selfEffectId, EffectParam());
}

void AttackMethod::AddWeaponSpawn(ActorComp* attacker, const DVector2& pos, WeaponInst* weapon)
{
    if (!weapon->spawnParam)
        return;
    BattleMachine& bm = attacker->BM();
    BattlePlayer* player = attacker->Player();
    for (const auto& info : weapon->spawnParam->GetUnits(bm)) {
        // An id that the datasheet does not know is skipped, and the other units of the list still
        // spawn.
        const auto unit = bm.Datasheet().UnitData.find(info.Id);
        if (unit == bm.Datasheet().UnitData.end())
            continue;
        // The spawned units belong to the attacker's player, take the weapon's level and face the
        // team's direction, whichever way the attacker was facing.
        auto spawn = std::make_shared<SpawnData>(player, unit->second.get(), weapon->level, info.Count);
        spawn->SetSpawnPos(pos, BattleUtil::GetTeamDir(player->Team()));
        bm.Command().EnqueueSpawn(std::move(spawn));
    }
}

}  // namespace Torka
