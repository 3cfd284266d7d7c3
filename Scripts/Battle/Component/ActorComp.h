// One unit actor of a battle: the first component of its container. It holds the unit's identity and
// vital state (squad, position, facing, level, HP, shield, flags, team, player, unit data), owns the
// unit's two schedulers, and drives its life from creation through production and appearance to death.
//
// Life of an actor: created and initialised by its squad (not yet on the field); producing, while its
// deploy time runs on the player's timer or an entrance's; appearing, on the field with its appear step
// queued; active; dead, at HP 0, until the field removes it at the end of its tick.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/QueryActorParam.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class ActorParty;
class BattlePlayer;
class DamageAmplifier;
class DeathInfo;
class EffectComp;
class MapEntrance;
class MoveComp;
class MoveSteer;
class TimeAction;
class Timer;
class WeaponInst;

class ActorComp : public BattleComponent
{
    // Tests and benchmarks that build actors by hand.
    friend struct ActorCompAccess;

public:
    using Event = OstrelLib::LEvent<>;
    using DamageEventT = OstrelLib::LEvent<OstrelLib::fixfloat>;

    ActorComp();
    ~ActorComp() override;

    // --- Creation and life cycle ---

    // Stores the squad and the member's offset, then attaches the unit's other components in the fixed
    // order: effects, movement, main and second attack, life time, spawn on death, attack on death,
    // training camp (each optional one when the unit data names it).
    void Setup(ActorParty* party, const OstrelLib::DVector2& squadOffset);
    // Level, unit data, player and team from the squad's spawn request; the schedulers; the flags; the
    // spawn effects; HP and shield; position at the spawn point plus the squad offset. OutOfRangeError
    // when the unit data has no hit points for the level. An actor without a squad keeps its defaults.
    void Init() override;
    // Set-up of an actor that never enters the field (a bare actor's): a party of its own from the spawn
    // request when one is given, level, unit, player and team, schedulers, flags, spawn effects and HP.
    void BareboneInit(BattlePlayer* player, std::shared_ptr<SpawnData> spawnData,
                      const Torka::UnitData* unitData, int32_t level);
    // Raises SpawnEvent once (then drops its subscribers) and takes the steering from the movement.
    void PostInit();
    // Starts the deploy time of squad member `deployIndex`: the deploy time (effects applied; the
    // request's OverrideDeployTime when above 0) plus deployInterval x deployIndex seconds (the product
    // taken in float, then truncated); 0 for a re-supplied member. Appears at once for 0, else when the
    // time is up on a managed entrance's queue or on the player's timer.
    void StartProducing(int32_t deployIndex);
    // Ends production and enters the field: appear mode, renderer notices, untargetable while it
    // appears when the unit says so, drive-out, and the appear step on the actor's timed actions.
    void StartAppear();
    // Re-places a unit still deploying through a blocked entrance at the given entrance and queues it
    // there with its deploy time (no interval term). NullReferenceError without a request or entrance.
    void RestartDeploy(MapEntrance* entrance);
    // The actor's timer, its head timed step, then the squad's work when this actor leads it.
    void Tick(float deltaTime) override;

    // Stores the field key and names the actor "{team}_{unit id}_{spawn index}".
    void SetFieldKey(int32_t fieldKey, int32_t spawnIndex);
    void SetRenderData(void* renderData) { mRenderData = renderData; }

    // --- Damage, healing and death (ActorCompDamage.cpp) ---

    // A hit (atk > 0) or a heal (atk < 0) from an attack. Ignored entirely by an invincible actor. Raises
    // DamageEvent with atk; an instant kill of the attacker for the weapon's type kills at once; then the
    // repeated-hit ramp, damage reduction (with the bounce notices) or heal effects, the conversion
    // DamageFromAtk, the object-unit rule (only a damage of at least its HP counts) and AddDamageDirect.
    void AddDamage(OstrelLib::fixfloat atk, ActorComp* attacker, WeaponInst* weapon,
                   const OstrelLib::DVector2& attackPos, OstrelLib::fixangle firedAngle);
    // Whole damage points without modifiers (negative: a heal). Nothing at HP < 1. A shield of at least 1
    // takes the whole hit alone (excess lost, a heal may lift it above its maximum); otherwise HP is
    // clamped to 0..maximum and passed through the coma check. attrition keeps the last-damage tick.
    void AddDamageDirect(int32_t damage, ActorComp* attacker, WeaponInst* weapon,
                         const OstrelLib::DVector2& attackPos, bool attrition, bool isPlayHitEffect);
    // Heals (negative: hurts) by delta rounded halves up, without attacker, shield or last-damage tick.
    // Nothing at HP <= 0 or for a rounded delta of 0.
    void AddHp(OstrelLib::fixfloat delta);
    // Simulation mode only: HP and maximum HP = hp.
    void SetFullHP(int32_t hp);
    // Maximum HP + hp and HP + hp (no clamp; sums wrap in 32 bits).
    void IncreaseMaxHp(int32_t hp);
    // ceil(r - 0.01) in fixed point: (raw - 655 + 65535) >> 16, the sum wrapping in 32 bits.
    // 10.0 -> 10, 10.01 -> 10, 10.02 -> 11, raw 327 -> 0, -10.0 -> -10.
    static int32_t DamageFromAtk(OstrelLib::fixfloat r);
    Torka::DamageAmplifier& DamageAmplifier() const { return *mDamageAmplifier; }

    // --- Death ---

    // The actor attacked in this tick. A cloaked actor re-checks its cloak on the next tick and raises
    // the attack-while-cloaked event of its effects.
    void SetLastAttackTick();
    // Kills a living actor at once, without attacker or weapon. Nothing for a dead one.
    void MakeDeath(bool selfDestruction);
    // Called by the field when it removes the dead actor: the movement stops, the squad lets it go
    // (electing a new leader first), the death listeners run, the machine and the renderer are told.
    void OnDeath();

    // --- Position and facing ---

    // Stores both and tells the renderer; nothing when both are unchanged.
    void SetPos(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);
    // Faces the point (the angle of pos - mPos).
    void LookTo(const OstrelLib::DVector2& pos);
    // Turns the steering and the actor to `dir`.
    void LookTo(OstrelLib::fixangle dir);

    // --- Flags and targeting ---

    // True when any of the given bits is set.
    bool HasFlag(Torka::UnitFlag flag) const
    {
        return (static_cast<int32_t>(mUnitFlag) & static_cast<int32_t>(flag)) != 0;
    }
    void SetFlag(Torka::UnitFlag flag);
    void SetFlag(Torka::UnitFlag flag, bool set);
    void ClearFlag(Torka::UnitFlag flag);
    void SetInvincible(bool invincible) { SetFlag(UnitFlag::invincible, invincible); }
    // The cloak-detect bits that the actor's effects give contain the target's unit type.
    bool CanDetectCloak(const ActorComp* target) const;
    // Hidden from that team: another team than the actor's, while its cloak component holds it cloaked.
    bool IsCloakedTo(BattleTeam team) const;
    // The same for the viewer's team.
    bool IsCloakedTo(const ActorComp* viewer) const { return IsCloakedTo(viewer->Team()); }
    // Paired calls: the actor cannot be targeted while more enters than leaves were made.
    void SetNotTargetable(bool enter) { mNotTargetable += enter ? 1 : -1; }
    // Its timed-action queue holds a step (none before the queue exists).
    bool HaveTimeAction() const;
    // Its timed-action queue holds a step, or it is producing or appearing.
    bool IsBusy() const;

    // --- Squad ---

    // Not in a squad, or leading it.
    bool IsPrimaryMember() const;
    // In a squad and leading it.
    bool IsSquadLeader() const;
    // A new leader stands on the squad's point: its offset becomes zero.
    void OnBecameLeader() { mSquadOffset = OstrelLib::DVector2(); }

    // --- Effect hooks ---

    // The effect component calls these with the data id of each effect it attaches or detaches. Track
    // breaks and stops make the unit as heavy as a building for steering; the stop also makes it
    // rotate-only. Detaching restores the weight but not the steering type.
    void OnEffectAttach(const std::string& effectId);
    void OnEffectDetach(const std::string& effectId);

    // Drops the actor's own effect component (its Close runs) and uses `effect` from now on.
    void OverrideEffectComp(Torka::EffectComp* effect);
    void Break() {}
    void SetIsDozadiRid(bool flag) { mIsDozadiRid = flag; }
    void InvokeCompleteSpawnOnEngageEvent();

    // --- Read-outs ---

    const OstrelLib::DVector2& SquadOffset() const { return mSquadOffset; }
    const OstrelLib::DVector2& Pos() const { return mPos; }
    OstrelLib::fixangle Dir() const { return mDir; }
    int32_t Level() const { return mLevel; }
    int32_t HP() const { return mHP; }
    int32_t MaxHP() const { return mMaxHP; }
    // HP / maximum HP: raw HP x 65536 / maximum, truncated; a zero maximum gives 0.
    OstrelLib::fixfloat HPRatio() const;
    int32_t preHP() const { return mPreHP; }
    OstrelLib::fixfloat preHPRatio() const;
    int32_t Shield() const { return mShield; }
    int32_t MaxShield() const { return mMaxShield; }
    bool HaveShield() const { return mShield > 0; }
    bool IsFullHP() const { return mHP == mMaxHP; }
    bool IsAlive() const { return mHP > 0; }
    bool IsDead() const { return mHP <= 0; }
    bool IsDozadiRid() const { return mIsDozadiRid; }
    Torka::Timer& Timer() const { return *mTimer; }
    Torka::TimeAction& TimeAction() const { return *mTimeAction; }
    BattleTeam Team() const { return mTeam; }
    const Torka::UnitData* UnitData() const { return mUnitData; }
    Torka::UnitType UnitType() const;
    BattlePlayer* Player() const { return mPlayer; }
    // The player's own target filter: player index + 4. NullReferenceError without a player.
    TargetFilter PlayerFilter() const;
    Torka::EffectComp* EffectComp() const { return mEffectComp; }
    Torka::MoveComp* MoveComp() const { return mMoveComp; }
    Torka::MoveSteer* MoveSteer() const { return mMoveSteer; }
    // The unit's box; none until it is made.
    UnitBounds* Bounds() const { return mBounds.get(); }
    ActorParty* Party() const { return mParty; }
    // The unit's hitRadius, truncated to fixed point.
    OstrelLib::fixfloat HitRadius() const
    {
        return mUnitData ? OstrelLib::fixfloat::FromFloat(mUnitData->hitRadius) : OstrelLib::fixfloat::Zero;
    }
    // The steering's current weight (none before the steering exists).
    SteerWeight Weight() const { return mMoveSteer ? mMoveSteer->SteerWeight() : SteerWeight::none; }
    void* RenderData() const { return mRenderData; }
    int32_t LastDamageTick() const { return mLastDamageTick; }
    int32_t LastAttackTick() const { return mLastAttackTick; }
    const Torka::DeathInfo* DeathInfo() const { return mDeathInfo.get(); }
    Torka::UnitFlag UnitFlag() const { return mUnitFlag; }
    bool IsBaseBuilding() const { return HasFlag(UnitFlag::baseBuilding); }
    bool IsMainBase() const { return HasFlag(UnitFlag::mainBuilding); }
    bool IsBunker() const;
    bool IsHealer() const { return HasFlag(UnitFlag::healer); }
    bool IsDeploying() const { return HasFlag(UnitFlag::producing | UnitFlag::appearing); }
    bool IsBuilding() const { return UnitType() == Torka::UnitType::building; }
    bool IsRotatableBuilding() const { return HasFlag(UnitFlag::rotatableBuilding); }
    bool IsInvincible() const { return HasFlag(UnitFlag::invincible); }
    bool IsSuppliedMember() const { return HasFlag(UnitFlag::suppliedMember); }
    bool IsSupplier() const { return HasFlag(UnitFlag::supplier); }
    bool NotTargetable() const { return mNotTargetable > 0; }

    // --- Open state: the names of log lines and developer views, and the key the field assigns ---

    std::string DebugName;
    bool DebugSelected = false;
    int32_t FieldKey = 0;

private:
    // --- State (in declaration order) ---

    ActorParty* mParty = nullptr;
    OstrelLib::DVector2 mSquadOffset;
    OstrelLib::DVector2 mPos;
    OstrelLib::fixangle mDir;
    int32_t mLevel = 0;
    int32_t mHP = 0;
    int32_t mPreHP = 0;
    int32_t mMaxHP = 0;
    Torka::UnitFlag mUnitFlag = Torka::UnitFlag::none;
    int32_t mShield = 0;
    int32_t mMaxShield = 0;
    std::unique_ptr<Torka::Timer> mTimer;
    std::unique_ptr<Torka::TimeAction> mTimeAction;
    BattleTeam mTeam = BattleTeam::none;
    const Torka::UnitData* mUnitData = nullptr;
    BattlePlayer* mPlayer = nullptr;
    Torka::EffectComp* mEffectComp = nullptr;
    Torka::MoveComp* mMoveComp = nullptr;
    Torka::MoveSteer* mMoveSteer = nullptr;  // the movement component's steering; none without one
    std::unique_ptr<UnitBounds> mBounds;     // none until the unit's box is made
    void* mRenderData = nullptr;             // the presentation's own object; never read here
    int32_t mLastDamageTick = -10000;
    int32_t mLastAttackTick = -10000;
    std::unique_ptr<Torka::DeathInfo> mDeathInfo;
    int32_t mNotTargetable = 0;
    bool mIsDozadiRid = false;
    std::unique_ptr<ActorParty> mOwnParty;  // the party of a bare actor, which no squad owns
    std::unique_ptr<Torka::DamageAmplifier> mDamageAmplifier;

public:
    // Multicast events: subscribers run in the order they were added.
    Event SpawnEvent;  // raised once after initialisation, then cleared
    Event DeathEvent;  // raised when the dead actor is removed
    DamageEventT DamageEvent;
    Event ShieldDestroyEvent;
    Event CompleteSpawnOnEngageEvent;

private:
    // Presentation notices of a reduced hit: a bounce when damage <= originDamage x 1/2 x 1/2, else the
    // angled-armour bounce of a "Jagdtiger" whose "P_ArmorUp_Angle" condition last held.
    void RenderFx(OstrelLib::fixfloat damage, OstrelLib::fixfloat originDamage, ActorComp* attacker,
                  WeaponInst* weapon);
    // The tank-ace mode's damage text for hits of non-infantry attackers.
    void ShowDamageText(int32_t damage, ActorComp* attacker);
    // Quest statistics of human players for a kill with an attacker: base-building destructions for the
    // attacker's team, the unit kill when the dead actor's party has no member left.
    void RecordDailyQuestProgressOnDeath();
    void InitFlags();
    void InitSpawnPos();
    // The deploy time with the unit's effects, replaced by the request's override when above 0.
    OstrelLib::fixfloat DeployTime() const;
    const SpawnData* Spawn() const;
};

}  // namespace Torka
