// The weapon a whole squad shares besides its members' own: each time its single cooldown point is
// ready it picks, among the squad's free members, the shooter and the target and attacks on that
// member's behalf. Owned by the party, ticked inside the leader's tick.
#pragma once

#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/QueryActorParam.h"
#include "Scripts/Battle/WeaponInst.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Torka {

class ActorComp;
class ActorParty;

class SquadWeapon
{
public:
    // The weapon of the leader's squadWeapon at the leader's level, a full cooldown of one point and the
    // target query from the leader. Without a weapon record the object stays inert.
    explicit SquadWeapon(ActorParty* party);
    ~SquadWeapon();

    // Nothing without leader or weapon or while the leader is dead. Forgets dead targets; while the
    // leader's effects disable the squad weapon the cooldown restarts; otherwise the cooldown follows the
    // leader's attack speed, recharges one tick and, with its point ready, the weapon fires.
    void Tick();
    // Fires once when a shooter and a target are found; false otherwise.
    bool AttackSquadWeapon();
    // The preferred target (given at creation) decides alone; else the last target while a free member
    // can hit it; else the nearest target over all free members (the earlier member wins ties).
    ActorComp* FindAppropriateTarget(ActorComp*& shooter);
    // A firing member that dies before its shot gives the cooldown point back.
    void ResetOnDeath(ActorComp* member);
    void RefillAttackCool() { mCooltime.AddPoint(1); }
    // Swaps the weapon for newWeaponId's record at the leader's level (nothing but the old id when it
    // names none); with affectCool a new cooldown, full with fillCool, empty without. The fire count stays.
    void ChangeSquadWeapon(const std::string& newWeaponId, bool fillCool, bool affectCool,
                           bool forceFireWeaponSound, std::string& oldWeaponID);

    WeaponInst* Weapon() const { return mWeapon.get(); }
    int32_t FireCount() const { return mFireCount; }
    const PointCooltime& Cooltime() const { return mCooltime; }
    ActorComp* FiringActor() const { return mFiringActor; }
    ActorComp* LastAttackTarget() const { return mLastAttackTarget; }

    ActorParty* mParty;
    std::shared_ptr<WeaponInst> mWeapon;  // shared with the shots and death infos that still name it
    PointCooltime mCooltime{1, 1, OstrelLib::fixfloat::Zero};
    ActorComp* mFiringActor = nullptr;
    ActorComp* mLastAttackTarget = nullptr;
    QueryActorParam mQueryParam;
    ActorComp* mPriorTarget = nullptr;
    int32_t mFireCount = 0;
};

}  // namespace Torka
