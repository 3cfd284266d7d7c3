// The attack operations of the battle: preparing and firing a weapon, the attack value with its
// modifiers, on-hit effects, weapon spawns, squad re-supply, bursts of projectiles, direct-fire shots,
// splash rings and cones, and the drag attacks of skills and spell cards. No state of its own: what an
// attack carries between ticks lives in scheduled actions.
//
// Scheduling: prepared attacks and the later shots of a burst carry tag 400 (PendingAttackTag) and are
// dropped by CancelPendingAttack; projectile flights run on the shooter's player's timer and drag
// impacts on the shooter's timer, both with tag 0, and always land. Actions scheduled across ticks hold a
// share of the weapon instance they were given (WeaponInst::Share), so a shot lands with that very
// instance, on its damage ramp, even when its holder has replaced it meanwhile. Every weapon passed to
// these operations is therefore held by a std::shared_ptr.
//
// Every random number comes from the battle's generator; the order of the draws is part of the lockstep
// state.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <memory>

namespace Torka {

class ActorComp;
class AttackComp;
class WeaponInst;

class AttackMethod
{
public:
    // The tag of prepared attacks and of burst shots not yet fired.
    static constexpr int32_t PendingAttackTag = 400;

    AttackMethod() = delete;

    // ---- Starting and firing ----

    // Starts one attack at the target: at once without a preparation time, else after it, on the
    // attacker's timer with movingShot (the actor keeps moving) or as a prepared step of its timed
    // actions (the actor is busy). Nothing without a target.
    static void ExecuteAttack(ActorComp* attacker, ActorComp* target, WeaponInst* weapon, bool movingShot);
    // The two-step routine of a prepared attack, run by the attacker's timed actions: it yields the
    // preparation time, then fires (or, for a multi-shot weapon whose target died or fell into a coma,
    // gives the cooldown point back) and yields the time the burst keeps the actor busy.
    static TimeAction::WaitSequence PreparedAttack(ActorComp* attacker, ActorComp* target,
                                                   const OstrelLib::DVector2& beforePos, WeaponInst* weapon);
    // Fires at a target (or at beforePos under an attack hold), then the self effect and the
    // self-destruction of the weapon. Nothing without a target.
    static void FireWeapon(ActorComp* attacker, ActorComp* target, const OstrelLib::DVector2& beforePos,
                           WeaponInst* weapon);
    // Fires at a position (skills, spell cards, effects, death attacks); a weapon without projectiles
    // and splash hits nothing but still applies its self effect and self-destruction.
    static void FireWeapon(ActorComp* attacker, const OstrelLib::DVector2& targetPos, WeaponInst* weapon);
    // Drops every pending attack (tag 400) of the attacker's timer and timed actions without running
    // them, and clears the preparing state of its main attack component.
    static void CancelPendingAttack(ActorComp* attacker);
    // Warns the presentation where a held attack will land and in how many seconds (flight, extra flight
    // time and preparation). Nothing for a direct-fire weapon.
    static void ShowSplashAlarm(ActorComp* attacker, const OstrelLib::DVector2& destPos, WeaponInst* weapon);

    // ---- Values and effects ----

    // The weapon's attack against the unit type: the whole level value, through the attacker's attack
    // effects (not for a healer weapon or one that ignores them), times the moving-shot multiplier while
    // it applies. An effect-raised value of at least twice the base is reported as a critical attack.
    static OstrelLib::fixfloat GetAtkValue(ActorComp* attacker, WeaponInst* weapon, UnitType targetType);
    // Whether the attacker shoots on the move with a multiplier for this weapon's type (the unit's
    // movingShot entry, truncated); the multiplier is 1 when no such entry applies.
    static bool IsMovingShot(ActorComp* attacker, const WeaponInst* weapon,
                             OstrelLib::fixfloat& atkMultiplier);
    // Damages the target with the attack value (or, for a supply weapon, re-supplies its squad).
    static void AddAttackDamage(ActorComp* attacker, ActorComp* target, WeaponInst* weapon,
                                OstrelLib::fixangle firedAngle);
    // Starts a re-supply of the target's squad (the supplier busy for the weapon's supply deploy time);
    // nothing for a single unit or a full squad.
    static void SupplySquadMember(ActorComp* attacker, ActorComp* target, WeaponInst* weapon);
    // The weapon's before-damage / after-damage effects on every live member of the target's squad, one
    // dice roll per listed effect (probability 0 draws nothing).
    static void AddWeaponEffectBeforeDamage(ActorComp* attacker, ActorComp* target,
                                            const OstrelLib::DVector2& attackPos, WeaponInst* weapon);
    static void AddWeaponEffect(ActorComp* attacker, ActorComp* target, const OstrelLib::DVector2& attackPos,
                                WeaponInst* weapon);
    // The weapon's effect on its own user, by its probability.
    static void AddAttackerEffect(ActorComp* attacker, WeaponInst* weapon);
    // Queues the units the weapon spawns where it hits (spawned after this tick's field update).
    static void AddWeaponSpawn(ActorComp* attacker, const OstrelLib::DVector2& pos, WeaponInst* weapon);

    // ---- Projectiles and areas ----

    // A burst of projectileCount shots, interval projectileFireRate x attack speed ratio; the first
    // projectileSpreadGuarantee land on the aim point, the others spread (two draws each, at once).
    static void ShootProjectiles(ActorComp* shooter, WeaponInst* weapon,
                                 const OstrelLib::DVector2& targetPos);
    // One projectile: its splash lands after the flight time on the shooter's player's timer.
    static void AddProjectile(ActorComp* shooter, const OstrelLib::DVector2& destPos, WeaponInst* weapon,
                              OstrelLib::fixangle flyingDir, ProjectileStartLocation projStartType);
    // A burst of direct-fire shots (every one spread, two draws each), fired on the shooter's timer.
    static void ShootDirectProjectiles(ActorComp* shooter, WeaponInst* weapon,
                                       const OstrelLib::DVector2& targetPos);
    // One direct-fire shot: the machine's shot list flies it from the shooter's position toward destPos
    // (DirectProjectileHit), holding a share of the weapon; then the renderer notice.
    static void AddDirectProjectiles(ActorComp* shooter, const OstrelLib::DVector2& destPos,
                                     WeaponInst* weapon);
    // The splash: every candidate of the team filter and damage types that the first overlapping ring
    // reaches (within the cone, when the weapon has one) takes the ring's share of the attack value with
    // the on-hit effects before and after; then the weapon spawn and the renderer notice. Nothing for a
    // weapon without splash radii.
    static void DoSplashAttack(ActorComp* attacker, const OstrelLib::DVector2& targetPos, WeaponInst* weapon);
    static void DoSplashAttack(ActorComp* attacker, const OstrelLib::DVector2& targetPos, WeaponInst* weapon,
                               OstrelLib::fixangle atkAngle);
    // The fired angle of a splash hit: from the centre to the target for a high-angle weapon, else the
    // world direction of the attacker's main turret, or without one the attacker's facing.
    static OstrelLib::fixangle GetAttackingAngle(ActorComp* attacker, ActorComp* target,
                                                 const OstrelLib::DVector2& splashCenter,
                                                 const WeaponInst* weapon);
    // A line of projectileCount impacts from targetStartPos along targetDir, spaced
    // projectileSpreadRadius / projectileCount, every projectileFireRate seconds. No draws. Only for a
    // weapon with projectiles and splash radii.
    static void DoDragAttack(ActorComp* shooter, const OstrelLib::DVector2& targetStartPos,
                             OstrelLib::fixangle targetDir, WeaponInst* weapon);
    // A line of impacts centred on targetStartPos along the shooter team's facing, at 0, -1, +1, -2, +2
    // ... steps; targetDir carries the step as a length (raw / 10 as a float, at most 5). Two draws per
    // impact. Only for a weapon with projectiles and splash radii.
    static void DoDragAttackCenterSplash(ActorComp* shooter, const OstrelLib::DVector2& targetStartPos,
                                         OstrelLib::fixangle targetDir, WeaponInst* weapon);

    // The attacker's main (slot 0) attack component, or none.
    static AttackComp* MainAttackComp(const ActorComp* attacker);
};

}  // namespace Torka
