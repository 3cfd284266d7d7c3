// The attack component of one weapon slot of an actor (slot 0, the main weapon). Each tick it updates
// whether its weapon is disabled, recharges the attack cooldown, refreshes its target every
// UpdateTargetTick ticks, turns its turret, steps its mount state and fires through
// AttackMethod::ExecuteAttack when cooldown, target and facing allow. It decides whom and when; the
// attack methods decide what a shot does.
//
// Mount states: tracking -> mount -> attack -> unmount -> tracking. Slot 0 with a mountSec above 0 mounts
// and unmounts through a timed step of the actor (which keeps the actor busy); every other change is
// immediate.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/QueryActorParam.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class BattleField;
class BattlePlayer;
class MoveComp;
class Turret;
class WeaponInst;
struct WeaponData;

class AttackComp : public BattleComponent
{
public:
    // clang-format off
#define TORKA_ATTACK_COMP_STATUS_LIST(X) X(tracking, 0) X(mount, 1) X(attack, 2) X(unmount, 3)
    OSTREL_ENUM_IN_CLASS(Status, int32_t, TORKA_ATTACK_COMP_STATUS_LIST)
    // clang-format on

    // A replacement target logic (the dog handler's dog). QueryTarget returns true to use the target it
    // gives back (which may be none), false to fall back on the standard query.
    class IAttackLogic
    {
    public:
        virtual ~IAttackLogic() = default;
        virtual bool QueryTarget(WeaponInst* weapon, OstrelLib::fixfloat atkRange, ActorComp*& target) = 0;
    };

    static constexpr int32_t UpdateTargetTick = 3;  // ticks between target queries
    static constexpr int32_t AlignThredhold = 900;  // raw fixangle, about 4.94 degrees: largest aim error

    friend struct AttackCompAccess;

    AttackComp();
    ~AttackComp() override;

    // The weapon of the slot (loaded), the field, the movement, the target countdown, activation (not for
    // a main building), the turret. NullReferenceError when the weapon id names no weapon.
    void Init() override;
    // Disable check, cooldown, then (unless deploying, deactivated or busy without sameTimeAtk) target
    // update, turret, mount state and firing.
    void Tick(float deltaTime) override;
    // The weapon slot: 0 main, 1 second, 2 third.
    virtual int32_t AtkCompIndex() const
    {
        return 0;
    }

    // Swaps the slot's weapon: a new instance and query; with affectCool a new cooldown (loaded with
    // fillCool); fire count and greedy flag reset; moving shot from the unit's entry for the slot; the
    // spawn request's attack override. The replaced instance stays alive with the component, since
    // scheduled shots and death records may still name it.
    void ChangeWeapon(const std::string& weaponId, bool fillCool, bool affectCool, bool checkMovingShot,
                      bool forceFireWeaponSound);
    // When the target is attackable: sets it and the greedy flag, then steps the mount state (ignoring
    // the facing for a weapon without mount time).
    void ChangeTarget(ActorComp* target, bool greedyTarget);
    // Re-queries at once with the current range, position and arc (not widened).
    void ForcedChangeTarget();
    // Static checks: a target of the weapon's types and side, not nearer than RangeMin.
    bool IsAttackableTarget(const ActorComp* target) const;
    // Alive and valid for the query; out of distance only counts when not strict and the target is greedy.
    bool IsValidTarget(const ActorComp* target, bool strictCheck) const;
    // Whether the target is valid now for the refreshed range, position and arc.
    bool CanAttackNow(const ActorComp* target);
    // The squared distance to the target exceeds (RangeMax + both hit radii) squared.
    bool CanApproachToTarget() const;
    void RefillAttackCool();
    void SetAttackLogic(IAttackLogic* logic)
    {
        mAttackLogic = logic;
    }
    void Activate();
    void Deactivate()
    {
        mActivated = false;
    }
    void UnmountWeaponImmediately();
    void SetPrepareState(bool preparing)
    {
        mPreparing = preparing;
    }

    // The condition bits of a weapon's target query.
    static QueryCondition AtkQueryCondition(const WeaponData& weapon);
    // A new query for an actor's weapon. Floats of the record are truncated to fixed point.
    static QueryActorParam GetAtkQueryParam(const ActorComp* actor, const WeaponData& weapon);
    // The same for a unit not yet made: no excepted actor, extra range + attackerRadius, the player's team.
    static QueryActorParam GetAtkQueryParam(const BattlePlayer* attackerPlayer,
                                            OstrelLib::fixfloat attackerRadius, const WeaponData& weapon);

    bool IsMainWeapon() const
    {
        return AtkCompIndex() == 0;
    }
    ActorComp* Target() const
    {
        return mTarget;
    }
    WeaponInst* Weapon() const
    {
        return mWeapon.get();
    }
    const Torka::WeaponData* WeaponData() const
    {
        return mWeaponData;
    }
    Torka::Turret* Turret() const
    {
        return mTurret.get();
    }
    const QueryActorParam& QueryParam() const
    {
        return mQueryParam;
    }
    bool IsMovingShot() const
    {
        return mMovingShot;
    }
    bool IsTargetLocked() const
    {
        return mStatus != Status::tracking;
    }
    bool IsDisabled() const
    {
        return mAtkDisabled;
    }
    bool IsPreparing() const
    {
        return mPreparing;
    }
    bool IsActivated() const
    {
        return mActivated;
    }
    Status CurrentStatus() const
    {
        return mStatus;
    }
    // The cooldown's current duration.
    OstrelLib::fixfloat AtkSpeed() const;
    // Current duration / base duration of the cooldown (fixed-point division).
    OstrelLib::fixfloat AtkSpeedRatio() const;
    int32_t FireCount() const
    {
        return mFireCount;
    }
    PointCooltime* AttackCool() const
    {
        return mAttackCool.get();
    }

protected:
    // The shared set-up of every slot.
    void InitSlot();

private:
    void CheckAtkDisable();
    void TickAttackCool();
    void UpdateTarget();
    // The half arc of the target query (0: no limit).
    OstrelLib::fixangle QueryAngleLimit() const;
    OstrelLib::fixangle QueryAngleCenter() const;
    void RotateTurret();
    void UpdateStatus(bool ignoreDirAlign);
    void ChangeWeaponMount(bool mount, bool immediate);
    void FinishWeaponMount(bool mount);
    bool IsDirAligned(const ActorComp* target) const;
    void FireWhenReady();
    std::unique_ptr<Torka::Turret> SetupTurret();
    AttackComp* MainAttackComp() const;

public:
    // --- State (in declaration order); tests and the squad's goal choice read it ---

    const Torka::WeaponData* mWeaponData = nullptr;
    std::shared_ptr<WeaponInst> mWeapon;  // shared with the shots and death infos that still name it
    std::unique_ptr<PointCooltime> mAttackCool;
    TickCooltime mTargetUpdateCool{UpdateTargetTick, true, false};  // held in place: read every tick
    ActorComp* mTarget = nullptr;                                   // not owned
    BattleField* mField = nullptr;
    OstrelLib::fixfloat mKeepAtkRemainSec;
    Torka::MoveComp* mMoveComp = nullptr;
    bool mMovingShot = false;
    Status mStatus = Status::tracking;
    bool mAtkDisabled = false;
    std::unique_ptr<Torka::Turret> mTurret;
    QueryActorParam mQueryParam;
    IAttackLogic* mAttackLogic = nullptr;  // not owned
    bool mActivated = false;
    bool mShootAnyDirection = false;
    bool mGreedyTarget = false;
    int32_t mFireCount = 0;
    bool mPreparing = false;
    bool mSecondRangeAttack = false;
};

}  // namespace Torka
