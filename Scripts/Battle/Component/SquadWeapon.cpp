/*
 * Fires one shared weapon through whichever squad member is free and best placed. Tick gates on
 * the leader and runs the cooldown, then AttackSquadWeapon asks FindAppropriateTarget for a
 * shooter and target and executes the attack. Construction and weapon swaps prepare the target
 * query from the leader, and each search completes it per member. The firing member is remembered
 * through the weapon's preparation time, which is how ResetOnDeath knows whether a shot is to be
 * refunded.
 */
#include "Scripts/Battle/Component/SquadWeapon.h"

#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <vector>

namespace Torka {

using OstrelLib::fixfloat;

namespace {

// The leader's assault target when it is an actor of a unit type the weapon can target, else none.
ActorComp* AssaultTarget(const ActorComp* leader, const WeaponData& weapon)
{
    const MoveComp* move = leader->MoveComp();
    if (!move)
        return nullptr;
    ActorComp* target = move->AssaultingPos().Actor;
    return target && BattleExtension::Contains(weapon.targetTypes, target->UnitType()) ? target : nullptr;
}

}  // namespace

SquadWeapon::SquadWeapon(ActorParty* party) : mParty(party)
{
    ActorComp* leader = party->Leader();
    if (!leader)
        return;
    mWeapon = BattleUtil::GetWeaponInst(leader->Datasheet(), leader->UnitData()->squadWeapon, leader->Level(),
                                        WeaponType::squad);
    if (!mWeapon)
        return;
    // Starts with its one point filled, so the first shot needs a target but no wait.
    mCooltime = PointCooltime(1, 1, fixfloat::FromFloat(mWeapon->data->atkSpeed));
    mQueryParam = AttackComp::GetAtkQueryParam(leader, *mWeapon->data);
    mPriorTarget = AssaultTarget(leader, *mWeapon->data);
}

SquadWeapon::~SquadWeapon() = default;

void SquadWeapon::Tick()
{
    ActorComp* leader = mParty->Leader();
    if (!leader || !mWeapon || leader->IsDead())
        return;
    // Both targets are raw pointers kept between ticks, so dead ones are dropped before the search
    // can use them.
    if (mPriorTarget && mPriorTarget->IsDead())
        mPriorTarget = nullptr;
    if (mLastAttackTarget && mLastAttackTarget->IsDead())
        mLastAttackTarget = nullptr;
    EffectComp& effects = *leader->EffectComp();
    if (effects.GetAtkDisable(WeaponType::squad)) {
        mCooltime.Restart();
        return;
    }
    // Derived from the original duration rather than the adjusted one, so attack speed effects do
    // not compound from tick to tick.
    mCooltime.AdjustDuration(effects.GetAtkSpeed(mCooltime.OrgDuration(), mWeapon.get()));
    mCooltime.Tick();
    // A search that finds nothing leaves the point in place, so it is repeated each tick until a
    // shot is fired.
    if (mCooltime.Check(1))
        AttackSquadWeapon();
}

ActorComp* SquadWeapon::FindAppropriateTarget(ActorComp*& shooter)
{
    shooter = nullptr;
    ActorComp* leader = mParty->Leader();
    BattleField& field = leader->BM().Field();
    // The range follows the leader's effects and is the same for the whole search, while position
    // and target types are set for each member below.
    mQueryParam.RangeMax =
        leader->EffectComp()->GetAtkRange(fixfloat::FromFloat(mWeapon->data->atkRangeMax), mWeapon.get());
    fixfloat best = fixfloat::MaxValue;
    ActorComp* found = nullptr;
    for (ActorComp* member : mParty->Members()) {
        if (member->IsDead() || member->IsBusy())
            continue;
        mQueryParam.Pos = member->Pos();
        mQueryParam.TypeBits = member->EffectComp()->GetWeaponTarget(mWeapon->data->targetTypes);
        // The first free member settles this either way. In reach, the target is used up and later
        // searches choose freely; out of reach, nothing is fired and the target stays preferred
        // for the next search.
        if (mPriorTarget && mPriorTarget->IsAlive()) {
            if (field.CheckActorValidity(mPriorTarget, mQueryParam) == QueryActorStatus::Valid) {
                shooter = member;
                ActorComp* target = mPriorTarget;
                mPriorTarget = nullptr;
                return target;
            }
            return nullptr;
        }
        // Outranks a nearer enemy already noted for an earlier member, since returning here
        // discards found and replaces the shooter.
        if (mLastAttackTarget && mLastAttackTarget->IsAlive() &&
            field.CheckActorValidity(mLastAttackTarget, mQueryParam) == QueryActorStatus::Valid) {
            shooter = member;
            return mLastAttackTarget;
        }
        if (ActorComp* nearest = field.QueryNearestActor(mQueryParam)) {
            const fixfloat distSq = (nearest->Pos() - member->Pos()).LengthSq();
            // Squared distances order the same way as real ones: at 5 and then 3 units, 25 is
            // replaced by 9. Target and shooter change together so that they stay a pair.
            if (distSq < best) {
                best = distSq;
                found = nearest;
                shooter = member;
            }
        }
    }
    return found;
}

bool SquadWeapon::AttackSquadWeapon()
{
    ActorComp* shooter = nullptr;
    ActorComp* target = FindAppropriateTarget(shooter);
    if (!target || !shooter)
        return false;
    ActorComp* leader = mParty->Leader();
    mLastAttackTarget = target;
    if (!leader->EffectComp()->GetAtkHold())
        shooter->LookTo(target->Pos());
    // Held to the end: the shot or its effects may change the squad weapon.
    const std::shared_ptr<WeaponInst> weapon = mWeapon;
    AttackMethod::ExecuteAttack(shooter, target, weapon.get(), false);
    if (mFireCount == 1)
        shooter->EffectComp()->ActivateFirstAttack();
    mCooltime.Restart();
    shooter->SetLastAttackTick();
    // Must be set before the timer is added: a preparation time of zero ticks runs the clearing
    // action at once, and setting it afterwards would leave the member marked.
    mFiringActor = shooter;
    shooter->Timer().Add(
        fixfloat::FromFloat(weapon->data->prepareSec), [this] { mFiringActor = nullptr; }, 0);
    ++mFireCount;
    // A copy: the usage event may change the squad.
    const std::vector<ActorComp*> members(mParty->Members().begin(), mParty->Members().end());
    for (ActorComp* member : members)
        if (member->IsAlive())
            member->EffectComp()->UpdateWeaponUsage(weapon.get());
    return true;
}

void SquadWeapon::ResetOnDeath(ActorComp* member)
{
    // The null test matters because mFiringActor is null between shots, and a null member would
    // otherwise match it and earn a point.
    if (member == nullptr || member != mFiringActor)
        return;
    mFiringActor = nullptr;
    mCooltime.AddPoint(1);
}

void SquadWeapon::ChangeSquadWeapon(const std::string& newWeaponId, bool fillCool, bool affectCool,
                                    bool forceFireWeaponSound, std::string& oldWeaponID)
{
    // Written before the early returns, so the caller receives the old id even when the swap does
    // not happen.
    oldWeaponID = mWeapon ? mWeapon->data->id : std::string();
    ActorComp* leader = mParty->Leader();
    if (!leader)
        return;
    std::shared_ptr<WeaponInst> weapon =
        BattleUtil::GetWeaponInst(leader->Datasheet(), newWeaponId, leader->Level(), WeaponType::squad);
    if (!weapon)
        return;
    weapon->forceFireWeaponSound = forceFireWeaponSound;
    mWeapon = std::move(weapon);
    if (affectCool)
        mCooltime = PointCooltime(fillCool ? 1 : 0, 1, fixfloat::FromFloat(mWeapon->data->atkSpeed));
    mQueryParam = AttackComp::GetAtkQueryParam(leader, *mWeapon->data);
    // A pending preferred target survives the swap unless the leader is now assaulting one the new
    // weapon can hit.
    if (ActorComp* target = AssaultTarget(leader, *mWeapon->data))
        mPriorTarget = target;
}

}  // namespace Torka
