/*
 * Runs one weapon slot of an actor, from choosing a target through aiming and mounting to the
 * shot, and builds the query that decides who can be hit. InitSlot has to run first, since the
 * tick relies on the weapon, cooldown and field it sets. The steps of a tick share mTarget,
 * mStatus and mQueryParam: UpdateTarget fills the query and picks the target, RotateTurret and
 * UpdateStatus act on it, and FireWhenReady tests it against the query as last filled. The mount
 * state feeds back into the search, because it decides the arc and whether a current target is
 * kept.
 */
#include "Scripts/Battle/Component/AttackComp.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleExtensionWeapon.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/DogComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// The widening of a mounted slot's search arc while it keeps its target: raw 1000, about 5.5 degrees.
constexpr fixangle SearchArcMargin = fixangle::FromValue(1000);

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares Turret, and
// the unique_ptr member needs the complete type to delete it.
AttackComp::AttackComp() = default;

AttackComp::~AttackComp() = default;

// ---- Set-up ----

void AttackComp::Init()
{
    InitSlot();
}

void AttackComp::InitSlot()
{
    ActorComp* actor = Actor();
    const UnitData* unit = actor->UnitData();
    if (!unit)
        throw OstrelLib::NullReferenceError("AttackComp.Init: the actor has no unit data");
    // Has to come before SetupTurret, which reads mWeaponData and writes the turret index into
    // mWeapon. It also creates the cooldown, which the tick uses without a null test.
    ChangeWeapon(IsMainWeapon() ? unit->weapon : unit->secondWeapon, true, true, true, false);
    mField = &BM().Field();
    mMoveComp = actor->MoveComp();
    mTargetUpdateCool = TickCooltime(UpdateTargetTick, true, false);
    // A main base starts inactive: until Activate is called, its tick stops after the disable
    // check and the cooldown.
    mActivated = !actor->IsMainBase();
    mTurret = SetupTurret();
    // Needs the turret to be set up already. A unit that can't rotate and has no turret would
    // never line up with a target, so IsDirAligned accepts any direction for it.
    mShootAnyDirection = unit->rotateSpeed == 0.0f && !mTurret;
    if (mWeaponData->atkType == AtkType::animalAtk)
        Attach<DogComp>();
}

std::unique_ptr<Turret> AttackComp::SetupTurret()
{
    if (mWeaponData->turretPivot == TurretPivot::none)
        return nullptr;
    AttackComp* main = MainAttackComp();
    // Stays null while the main slot sets itself up, so a main turret has no parent. A later slot
    // gets the main turret as parent just when its pivot is TurretPivot::main.
    Torka::Turret* mainTurret = main && main != this ? main->Turret() : nullptr;
    Torka::Turret* parent = mWeaponData->turretPivot == TurretPivot::main ? mainTurret : nullptr;
    int32_t index = AtkCompIndex();
    // Without a main turret the later slots move down by one: slot 1 gets index 0 and slot 2 gets
    // index 1.
    if (index >= 1 && !mainTurret)
        --index;
    auto turret = std::make_unique<Torka::Turret>(Actor(), parent, mWeaponData, index, AtkCompIndex() == 2);
    mWeapon->turretIndex = index;
    return turret;
}

AttackComp* AttackComp::MainAttackComp() const
{
    return Actor()->Get<AttackComp>();
}

void AttackComp::ChangeWeapon(const std::string& weaponId, bool fillCool, bool affectCool,
                              bool checkMovingShot, bool forceFireWeaponSound)
{
    ActorComp* actor = Actor();
    const auto& weapons = BM().Datasheet().WeaponData;
    const auto found = weapons.find(weaponId);
    if (found == weapons.end() || !found->second)
        throw OstrelLib::NullReferenceError(
            fmt::format("AttackComp.ChangeWeapon: no weapon \"{}\"", weaponId));
    mWeaponData = found->second.get();
    mWeapon = std::make_shared<WeaponInst>(IsMainWeapon() ? WeaponType::main : WeaponType::sub, mWeaponData,
                                           actor->Level());
    // During set-up there is no turret yet and SetupTurret stores the index itself. On a later
    // swap the turret stays, so the new instance has to take over its index.
    if (mTurret)
        mWeapon->turretIndex = mTurret->TurretIndex();
    mQueryParam = GetAtkQueryParam(actor, *mWeaponData);
    // Without affectCool the old cooldown object carries on, with its charge and its base
    // duration. The first call for a slot must pass true, or there would be no cooldown at all.
    if (affectCool)
        mAttackCool =
            std::make_unique<PointCooltime>(fillCool ? 1 : 0, 1, fixfloat::FromFloat(mWeaponData->atkSpeed));
    mFireCount = 0;
    mGreedyTarget = false;
    const UnitData* unit = actor->UnitData();
    // Slots 1 and 2 both read entry 1. If the list is too short, the weapon gets no moving shot.
    const std::size_t entry = IsMainWeapon() ? 0 : 1;
    mMovingShot =
        checkMovingShot && unit && entry < unit->movingShot.size() && unit->movingShot[entry] > 0.0f;
    const SpawnData* spawn = actor->Party() ? actor->Party()->mSpawnData.get() : nullptr;
    if (spawn && !spawn->OverrideAtk.empty()) {
        // Copies no more values than both lists hold: two override values on a weapon with three
        // replace the first two and leave the third. ignoreAtkEffect is set for the whole weapon
        // even then.
        const std::size_t n = std::min(spawn->OverrideAtk.size(), mWeapon->atkValues.size());
        std::copy_n(spawn->OverrideAtk.begin(), n, mWeapon->atkValues.begin());
        mWeapon->ignoreAtkEffect = true;
    }
    mWeapon->forceFireWeaponSound = forceFireWeaponSound;
}

// ---- Queries ----

QueryCondition AttackComp::AtkQueryCondition(const Torka::WeaponData& weapon)
{
    // The bits add up, so a weapon that both heals and supplies gets both groups. One that does
    // neither, targets enemies, isn't highAngle and has no suicideEndAtk ends with NotTargetable,
    // LineOfSight and IncludeHitRadius.
    QueryCondition cond = QueryCondition::None;
    if (BattleExtension::IsHealerWeapon(weapon)) {
        cond = cond | QueryCondition::HealingTarget | QueryCondition::ExcludeFullHP;
        if (BattleExtension::Contains(weapon.targetTypes, UnitType::building))
            cond = cond | QueryCondition::ExcludeBase;
    }
    if (BattleExtension::IsSupplyWeapon(weapon))
        cond = cond | QueryCondition::SupplyMember | QueryCondition::ExcludeFullParty;
    if (weapon.targetTeam == TargetTeam::enemy)
        cond = cond | QueryCondition::NotTargetable;
    if (weapon.atkType != AtkType::highAngle)
        cond = cond | QueryCondition::LineOfSight;
    cond = cond | QueryCondition::IncludeHitRadius;
    if (weapon.suicideEndAtk)
        cond = cond | QueryCondition::ExactBounding;
    return cond;
}

namespace {

// Shared by both GetAtkQueryParam overloads. Position and arc are not set here, so a caller has to
// fill them in before using the query.
QueryActorParam MakeQueryParam(BattleTeam team, fixfloat radius, const Torka::WeaponData& weapon)
{
    QueryActorParam param;
    param.Condition = AttackComp::AtkQueryCondition(weapon);
    param.TypeBits = weapon.targetTypes;
    param.RangeMin = fixfloat::FromFloat(weapon.atkRangeMin);
    param.RangeMax = fixfloat::FromFloat(weapon.atkRangeMax);
    param.ExtraRange = fixfloat::FromFloat(weapon.extraAtkRange) + radius;
    param.TargetHp = fixfloat::FromFloat(weapon.targetHp);
    // Points into the weapon record instead of copying the ids, so the record must outlive the
    // query.
    param.FilterIds = weapon.supplySquadIds ? &*weapon.supplySquadIds : nullptr;
    param.TargetFilter = BattleExtension::Target(team, weapon.targetTeam);
    return param;
}

}  // namespace

QueryActorParam AttackComp::GetAtkQueryParam(const ActorComp* actor, const Torka::WeaponData& weapon)
{
    QueryActorParam param = MakeQueryParam(actor->Team(), actor->HitRadius(), weapon);
    // Keeps the unit from being found by its own query. The cast is there to fit the field's type.
    param.ExceptActor = const_cast<ActorComp*>(actor);
    return param;
}

QueryActorParam AttackComp::GetAtkQueryParam(const BattlePlayer* attackerPlayer, fixfloat attackerRadius,
                                             const Torka::WeaponData& weapon)
{
    if (!attackerPlayer)
        throw OstrelLib::NullReferenceError("AttackComp.GetAtkQueryParam: no player");
    return MakeQueryParam(attackerPlayer->Team(), attackerRadius, weapon);
}

bool AttackComp::IsAttackableTarget(const ActorComp* target) const
{
    if (!target)
        return false;
    if (!BattleExtension::Contains(mWeaponData->targetTypes, target->UnitType()))
        return false;
    if (!BattleExtension::CanTarget(Actor()->Team(), mWeaponData->targetTeam, target->Team()))
        return false;
    // Measured from centre to centre, without hit radii. There is no test for maximum range or hit
    // points here, so ChangeTarget can accept a target that is still out of reach.
    if (mQueryParam.RangeMin != fixfloat::Zero &&
        (target->Pos() - Actor()->Pos()).Length() < mQueryParam.RangeMin)
        return false;
    return true;
}

bool AttackComp::IsValidTarget(const ActorComp* target, bool strictCheck) const
{
    if (!target || target->HP() <= 0)
        return false;
    switch (mField->CheckActorValidity(target, mQueryParam)) {
    case QueryActorStatus::Valid:
        return true;
    case QueryActorStatus::InvalidDistance:
        // UpdateTarget asks without strictCheck and so holds on to a greedy target that is too far
        // away; FireWhenReady asks with it and holds fire until the target is in range.
        return !strictCheck && mGreedyTarget;
    default:
        return false;
    }
}

fixangle AttackComp::QueryAngleLimit() const
{
    if (!mTurret)
        return fixangle();
    // The main slot searches all round while tracking and is bound to its turret's arc from the
    // start of mounting. Slots 1 and 2 keep to their arc in every state.
    if (mStatus != Status::tracking || AtkCompIndex() != 0)
        return mTurret->AngleLimit();
    return fixangle();
}

fixangle AttackComp::QueryAngleCenter() const
{
    return mTurret ? mTurret->ParentDir() : Actor()->Dir();
}

// Not a pure question: it rewrites range, position and arc in mQueryParam, and later IsValidTarget
// calls use these values until the next refresh.
bool AttackComp::CanAttackNow(const ActorComp* target)
{
    ActorComp* actor = Actor();
    EffectComp& effects = *actor->EffectComp();
    mQueryParam.RangeMax = effects.GetAtkRange(fixfloat::FromFloat(mWeaponData->atkRangeMax), mWeapon.get());
    mQueryParam.ExtraRange =
        (effects.GetDisableExtraRange() ? fixfloat::Zero : fixfloat::FromFloat(mWeaponData->extraAtkRange)) +
        actor->HitRadius();
    mQueryParam.Pos = actor->Pos();
    mQueryParam.AngleCenter = QueryAngleCenter();
    mQueryParam.AngleLimit = QueryAngleLimit();
    return target && mField->CheckActorValidity(target, mQueryParam) == QueryActorStatus::Valid;
}

bool AttackComp::CanApproachToTarget() const
{
    if (!mTarget)
        return false;
    const ActorComp* actor = Actor();
    // Comparing squares avoids a square root. With RangeMax 5 and radii 0.5 and 1 the reach is
    // 6.5, so a distance of 7 (49 against 42.25) gives true and 6 (36) gives false.
    const fixfloat reach = mQueryParam.RangeMax + actor->HitRadius() + mTarget->HitRadius();
    return (mTarget->Pos() - actor->Pos()).LengthSq() > reach * reach;
}

// Bypasses the update countdown, the attack logic and the rule that a mounted weapon keeps its
// target. ExtraRange and TypeBits stay as last set, and the result replaces mTarget even when
// nothing is found.
void AttackComp::ForcedChangeTarget()
{
    ActorComp* actor = Actor();
    mQueryParam.RangeMax =
        actor->EffectComp()->GetAtkRange(fixfloat::FromFloat(mWeaponData->atkRangeMax), mWeapon.get());
    mQueryParam.Pos = actor->Pos();
    mQueryParam.AngleCenter = QueryAngleCenter();
    mQueryParam.AngleLimit = QueryAngleLimit();
    mTarget = mField->QueryNearestActor(mQueryParam);
}

void AttackComp::ChangeTarget(ActorComp* target, bool greedyTarget)
{
    if (!IsAttackableTarget(target))
        return;
    mTarget = target;
    // Must be set before UpdateStatus: a weapon without mount time can reach FinishWeaponMount
    // within that call, and its UpdateTarget would drop a distant target that isn't marked greedy
    // yet.
    mGreedyTarget = greedyTarget;
    UpdateStatus(mWeaponData->mountSec == 0.0f);
}

// ---- Cooldown and activation ----

fixfloat AttackComp::AtkSpeed() const
{
    return mAttackCool ? mAttackCool->Duration() : fixfloat::Zero;
}

fixfloat AttackComp::AtkSpeedRatio() const
{
    return mAttackCool ? mAttackCool->Duration() / mAttackCool->OrgDuration() : fixfloat::Zero;
}

void AttackComp::RefillAttackCool()
{
    mAttackCool->AddPoint(1);
}

void AttackComp::Activate()
{
    if (mActivated)
        return;
    mActivated = true;
    ChangeWeaponMount(true, false);
    // Activation mounts the weapon even without a target. This is the time it may then stay
    // mounted without one before UpdateStatus unmounts it.
    mKeepAtkRemainSec = fixfloat::FromFloat(mWeaponData->keepAtkSec);
}

void AttackComp::UnmountWeaponImmediately()
{
    if (mStatus == Status::tracking)
        return;
    mKeepAtkRemainSec = fixfloat::Zero;
    ChangeWeaponMount(false, true);
}

// ---- Tick ----

void AttackComp::Tick(float /*deltaTime*/)
{
    // These two steps come before the early returns, so a weapon also recharges while its actor is
    // deploying, inactive or busy. The disable check goes first because a disabled weapon must not
    // recharge in the same tick.
    CheckAtkDisable();
    TickAttackCool();
    ActorComp* actor = Actor();
    if (actor->IsDeploying() || !mActivated)
        return;
    if (actor->IsBusy() && !mWeaponData->sameTimeAtk) {
        mTargetUpdateCool.Clear();
        return;
    }
    UpdateTarget();
    RotateTurret();
    UpdateStatus(false);
    FireWhenReady();
}

void AttackComp::CheckAtkDisable()
{
    ActorComp* actor = Actor();
    const bool wasDisabled = mAtkDisabled;
    EffectComp* effects = actor->EffectComp();
    // A rebuilder holds fire while it has a fallen friend to rebuild.
    mAtkDisabled = effects && (effects->GetAtkDisable(mWeapon->type) || effects->GetRebuildTarget());
    // Goes on only in the tick in which the main weapon becomes disabled. Without the wasDisabled
    // test, the refund and the cancel below would repeat for as long as the disable lasts.
    if (!mAtkDisabled || wasDisabled || !IsMainWeapon())
        return;
    // FireWhenReady takes the cooldown point before the shot is carried out, so a shot cut off
    // while preparing gets its point back.
    if (mPreparing)
        RefillAttackCool();
    if (!actor->IsMainBase())
        AttackMethod::CancelPendingAttack(actor);
    BM().Renderer()->OnActorCancelPreparedAttack(actor, mTarget, mWeapon.get());
}

void AttackComp::TickAttackCool()
{
    if (mAtkDisabled)
        return;
    if (EffectComp* effects = Actor()->EffectComp())
        mAttackCool->AdjustDuration(effects->GetAtkSpeed(mAttackCool->OrgDuration(), mWeapon.get()));
    mAttackCool->Tick();
}

// The cases run from strongest to weakest, and the first that applies ends the update. Those above
// the countdown are checked in every call, so a moving assault drops its target at once, while the
// search itself waits for its turn.
void AttackComp::UpdateTarget()
{
    ActorComp* actor = Actor();
    if (mMoveComp && mMoveComp->AssaultingPos().HavePos()) {
        EffectComp* effects = actor->EffectComp();
        bool blocked = effects && effects->GetMovingShotDisable();
        const float threshold = BM().Datasheet().BattleCommonData
                                    ? BM().Datasheet().BattleCommonData->assualtMovingShotThreshold
                                    : 0.0f;
        // When the assault is aimed at an actor, a slow main weapon may not fire on the move. With
        // a threshold of 2, a current cooldown of 3 blocks it and one of 1.5 doesn't; a threshold
        // of 0 turns the rule off.
        if (mMoveComp->AssaultingPos().HaveActor() && IsMainWeapon() && threshold > 0.0f &&
            mAttackCool->Duration() > fixfloat::FromFloat(threshold))
            blocked = true;
        if (mMoveComp->IsMoving() && (!mMovingShot || blocked)) {
            mTarget = nullptr;
            return;
        }
    }
    if (mWeaponData->autoAttack) {
        mTarget = actor;
        return;
    }
    // The target was picked at the second weapon's range while the main weapon recharged. Now that
    // the main weapon is ready, it is dropped so that the next search uses the main weapon's own
    // range.
    if (IsMainWeapon() && mSecondRangeAttack && mAttackCool->Check(1)) {
        mTarget = nullptr;
        mSecondRangeAttack = false;
        return;
    }
    if (!mTargetUpdateCool.Tick())
        return;

    EffectComp& effects = *actor->EffectComp();
    fixfloat pivot = fixfloat::FromFloat(mWeaponData->atkRangeMax);
    // While the main weapon recharges, the search uses the second weapon's range: with ranges 8
    // and 3 the base is 3, before effects, and the unit picks targets that the second weapon can
    // reach.
    if (IsMainWeapon() && effects.GetSecondRangeCheck() && !mAttackCool->Check(1)) {
        if (const SecondAttackComp* second = actor->Get<SecondAttackComp>()) {
            mSecondRangeAttack = true;
            pivot = fixfloat::FromFloat(second->WeaponData()->atkRangeMax);
        }
    }
    mQueryParam.RangeMax = effects.GetAtkRange(pivot, mWeapon.get());
    mQueryParam.ExtraRange =
        (effects.GetDisableExtraRange() ? fixfloat::Zero : fixfloat::FromFloat(mWeaponData->extraAtkRange)) +
        actor->HitRadius();
    mQueryParam.Pos = actor->Pos();
    mQueryParam.TypeBits = effects.GetWeaponTarget(mWeaponData->targetTypes);
    mQueryParam.AngleCenter = QueryAngleCenter();
    fixangle limit = QueryAngleLimit();
    // Zero means no limit, so adding the margin to it would turn an all-round search into a narrow
    // arc.
    if (limit.NotZero())
        limit += SearchArcMargin;
    mQueryParam.AngleLimit = limit;

    // From the start of mounting, a valid target is kept even if a nearer one turns up. While
    // tracking, the search runs anew at each update.
    if (mStatus != Status::tracking && IsValidTarget(mTarget, false))
        return;
    if (mAttackLogic) {
        ActorComp* logicTarget = nullptr;
        if (mAttackLogic->QueryTarget(mWeapon.get(), mQueryParam.RangeMax, logicTarget)) {
            mTarget = logicTarget;
            return;
        }
    }
    if (actor->IsDozadiRid()) {
        // A living target is kept here even when it is out of range or arc. The strict test in
        // FireWhenReady still holds fire until it can be hit.
        if (mTarget && mTarget->HP() > 0)
            return;
        mTarget = mField->QueryNearestActor(mQueryParam);
        if (IsMainWeapon())
            BM().Renderer()->ShowTargetMark(mTarget);
        return;
    }
    ActorComp* previous = mTarget;
    mTarget = mField->QueryNearestActor(mQueryParam);
    // A squad that spawns on engagement stops its assault at its first target and fights.
    if (!previous && mTarget && mMoveComp && mMoveComp->SpawnOnEngage())
        mMoveComp->CancelAssault();
}

void AttackComp::RotateTurret()
{
    if (!mTurret)
        return;
    ActorComp* actor = Actor();
    EffectComp* effects = actor->EffectComp();
    // A weapon with mount time aims only in the attack state; one without aims in any state.
    const bool aim = (mWeaponData->mountSec <= 0.0f || mStatus == Status::attack) && !mAtkDisabled &&
                     !(effects && effects->GetHoldRotateTurret());
    std::optional<DVector2> dest;
    if (aim) {
        if (mTarget)
            dest = mTarget->Pos();
        else if (mMoveComp && mMoveComp->Steer() && mMoveComp->TargetPos().HavePos() &&
                 !mMoveComp->Steer()->IsBackwardMove())
            dest = mMoveComp->TargetPos().Pos();
    }
    mTurret->RotateToPos(dest);
}

void AttackComp::UpdateStatus(bool ignoreDirAlign)
{
    switch (mStatus) {
    case Status::tracking:
        // Leaving tracking takes a target that is already lined up. ignoreDirAlign skips both
        // tests, and its one use that passes true, in ChangeTarget, has just set a target.
        if (!ignoreDirAlign && !(mTarget && IsDirAligned(mTarget)))
            return;
        // IsDirAligned accepts any direction for such a unit, so nothing has turned it yet; it
        // faces the target before the mount begins.
        if (mShootAnyDirection && !mMovingShot && mWeaponData->mountSec > 0.0f && mTarget)
            Actor()->LookTo(mTarget->Pos());
        ChangeWeaponMount(true, false);
        return;
    case Status::attack:
        if (mTarget) {
            // Renewed in each tick with a target and counted down without one. A keepAtkSec of 0
            // becomes one tick, so the first tick without a target brings it to zero and unmounts
            // the weapon.
            mKeepAtkRemainSec = fixfloat::FromFloat(mWeaponData->keepAtkSec).Max(Const::TickDeltaTime);
            return;
        }
        mKeepAtkRemainSec -= Const::TickDeltaTime;
        if (mKeepAtkRemainSec <= fixfloat::Zero)
            ChangeWeaponMount(false, false);
        return;
    default:
        return;  // mount and unmount end with their timed step
    }
}

void AttackComp::ChangeWeaponMount(bool mount, bool immediate)
{
    ActorComp* actor = Actor();
    mStatus = mount ? Status::mount : Status::unmount;
    BM().Renderer()->OnActorWeaponMountChanged(actor, mWeapon.get(), mount, immediate);
    if (mWeaponData->mountSec > 0.0f && IsMainWeapon() && !immediate) {
        // The callback holds a plain this pointer, so the component has to live until the step
        // ends. Until then the state stays at mount or unmount, and UpdateStatus leaves it alone.
        actor->TimeAction().Add(
            fixfloat::FromFloat(mWeaponData->mountSec), nullptr, [this, mount] { FinishWeaponMount(mount); },
            0);
        return;
    }
    FinishWeaponMount(mount);
}

void AttackComp::FinishWeaponMount(bool mount)
{
    // Has to be set before UpdateTarget, which reads it: in attack a valid target is kept, while
    // in tracking a new search is made.
    mStatus = mount ? Status::attack : Status::tracking;
    mTargetUpdateCool.Clear();
    UpdateTarget();
}

bool AttackComp::IsDirAligned(const ActorComp* target) const
{
    const ActorComp* actor = Actor();
    // A unit that targets itself has no direction to aim in, so this has to be answered before the
    // angle is taken.
    if (target == actor || mShootAnyDirection)
        return true;
    const fixangle toTarget = (target->Pos() - actor->Pos()).Angle();
    // The turret's direction counts when there is one, so the body may face elsewhere while the
    // weapon fires.
    const fixangle facing = mTurret ? mTurret->WorldDir() : actor->Dir();
    return toTarget.IsSame(facing, AlignThredhold);
}

void AttackComp::FireWhenReady()
{
    if (mStatus != Status::attack || !mTarget || mAtkDisabled)
        return;
    ActorComp* actor = Actor();
    EffectComp* effects = actor->EffectComp();
    const bool movingShot = mMovingShot && !(effects && effects->GetMovingShotDisable());
    // A moving unit holds fire unless the weapon has a moving shot that no effect disables, or the
    // unit has secondWeaponUseAction.
    if (mMoveComp && mMoveComp->IsMoving() && !movingShot && !actor->UnitData()->secondWeaponUseAction)
        return;
    // Most ticks the weapon is not ready: the validity test only reads state, and it can only throw for
    // a target without a player (line of sight) or without a box (exact bounding), so for any other
    // target the cheap cool-down test may come first.
    const bool ready = mAttackCool->Check(1);
    if (!ready && mTarget->Player() && mTarget->Bounds())
        return;
    if (!mWeaponData->autoAttack && !IsValidTarget(mTarget, true))
        return;
    if (!ready)
        return;
    // A second or third weapon turns the body only while the main weapon has no target, so it
    // doesn't pull the unit away from the main weapon's aim.
    if (AtkCompIndex() >= 1 && mShootAnyDirection && !movingShot && mTarget != actor) {
        const AttackComp* main = MainAttackComp();
        if (!main || !main->Target())
            actor->LookTo(mTarget->Pos());
    }
    if (!IsDirAligned(mTarget))
        return;
    actor->SetLastAttackTick();
    // Taken before the shot, because the shot may call ChangeWeapon and replace the cooldown;
    // taking it afterwards would use up the new weapon's charge.
    mAttackCool->Consume(1);
    ++mFireCount;
    // Held to the end: the shot or its effects may change the slot's weapon.
    const std::shared_ptr<WeaponInst> held = mWeapon;
    WeaponInst* weapon = held.get();
    AttackMethod::ExecuteAttack(actor, mTarget, weapon, movingShot);
    if (!effects)
        return;
    // ChangeWeapon sets the count back to zero, so the first shot after a swap counts as a first
    // attack again.
    if (mFireCount == 1)
        effects->ActivateFirstAttack();
    effects->OnAttack();
    effects->UpdateWeaponUsage(weapon);
}

// ---- Second and third slots ----

void SecondAttackComp::Init()
{
    InitSlot();
    // Comes after InitSlot, which creates the turret and weapon data read here. The index test
    // leaves this step to slot 1.
    if (AtkCompIndex() == 1 && Turret() && WeaponData()->atkAngleCenter != 0)
        Attach<ThirdAttackComp>();
}

}  // namespace Torka
