/*
 * Chooses where a unit should go, hands that goal to the steering and finds out when it has
 * arrived. Each tick ages the running assault, walks down a fixed ranking of goals, passes the
 * winner to MoveSteer and then tests arrival. The goals live in separate fields, and the methods
 * that set one clear the fields that would compete with it. Choosing a goal also records the
 * blocking box near an assault or deploy point, which the arrival test of the same tick reads, so
 * that order must stay. Init creates the steering and has to come first.
 */
#include "Scripts/Battle/Component/MoveComp.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/DogComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/Share/BattleDatasheet.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

namespace {

// How near a point goal must be to count as reached: 3 for an assault on a point, 1 for
// MoveDozadiRid. Goals that are actors use the weapon's range instead.
constexpr fixfloat PointAssaultRange = fixfloat(3);
constexpr fixfloat DozadiRidPointRange = fixfloat(1);
constexpr fixfloat HealerApproachExtra = fixfloat::Half;
constexpr fixfloat CurveRowScale = fixfloat::FromFloat(1.5f);
// The assembly stops once the last committed move is shorter than 0.1 (squared length below raw 655).
constexpr fixfloat AssembleStopDistSq = fixfloat::FromValue(655);
// Arrival margins of a goal inside a blocking box: vehicles 0.5, others 0.2 (raw 13107).
constexpr fixfloat VehicleBoundsMargin = fixfloat::Half;
// Raw values are in 1/65536, so 0.2 is 13107.
constexpr fixfloat OtherBoundsMargin = fixfloat::FromValue(13107);
// The home row lies at y = -13 for blue and y = 13 for the other team. A returning unit stops 2
// short of it.
constexpr fixfloat ReturnToBaseY = fixfloat(13);
constexpr fixfloat ReturnToBaseStop = fixfloat(2);
// A missing weapon gives a range of 0, which counts as arrived only when the distance to the
// target is less than its hit radius.
fixfloat AssaultRangeOf(const WeaponData* w)
{
    const float range = w ? w->atkRangeMax + w->extraAtkRange : 0.0f;
    return fixfloat::FromFloat(range) * MoveComp::AssaultRangeRatio;
}

}  // namespace

// Both are defined here, where MoveSteer is a complete type, because the owning pointer to it
// needs that to destroy it.
MoveComp::MoveComp() = default;
MoveComp::~MoveComp() = default;

void MoveComp::Init()
{
    // Without a player there is no field, and the searches for visible targets and for the enemy
    // base then find nothing.
    mField = mActor->Player() ? &BM().Field() : nullptr;
    mSteer = std::make_unique<MoveSteer>(mActor);
    // Throttles the last stages of GetTargetPos, so the field search need not run every tick.
    mUpdateTargetCool = TickCooltime(3, true, false);
    mAttackComp = Get<Torka::AttackComp>();
    // Has to come last: it may start an assault at once, and AssaultTo already reads mAttackComp.
    InitSpawnMarking();
}

// Turns the mark given at deployment into the first goal. An actor mark becomes an assault on that
// actor. A point becomes an assault if the unit brings follow-up units, and otherwise a plain
// deploy mark, which ranks lower and lets the unit fight on the way.
void MoveComp::InitSpawnMarking()
{
    const SpawnData* spawn = mActor->Party() ? mActor->Party()->mSpawnData.get() : nullptr;
    const UnitData* unit = mActor->UnitData();
    if (!spawn || !unit)
        return;
    const MovingPos dm = spawn->DeployMarking;
    if (!unit->spawnOnEngageUnit.empty())
        mSpawnOnEngage = true;
    if (dm.HavePos()) {
        if (dm.HaveActor()) {
            AssaultTo(dm, std::string(), false);
            return;
        }
        // The squad offset keeps the members apart, so they do not all head for the same point.
        const MovingPos p = MovingPos::Make(dm.Vector + mActor->SquadOffset(), MovingPos::Flags::Move);
        if (!unit->spawnOnArriveUnit.empty()) {
            AssaultTo(p, std::string(), false);
            // These must follow AssaultTo, which sets the general point range and, through
            // CancelAssault, can clear the spawn flag.
            mAssaultRange = SpawnOnArriveRange;
            mSpawnOnArrive = true;
            // Arrival takes precedence: a unit that has both kinds of follow-up spawns them on
            // arrival only.
            mSpawnOnEngage = false;
        } else if (!mSpawnOnEngage) {
            mDeployMarking = p;
        } else {
            AssaultTo(p, std::string(), false);
        }
    } else if (spawn->ByRespawn && mActor->EffectComp() && mActor->EffectComp()->HaveEffect("P_Cloak_13")) {
        // There is no mark to reach, so listeners waiting for the arrival are told straight away.
        RaiseArriveDeployMarking();
    }
}

void MoveComp::Tick(float /*deltaTime*/)
{
    if (!mAttackComp)
        return;
    // A time action holds the unit in place, and its assault time stands still meanwhile. The
    // appear move is exempt, so a unit can drive into the field while such an action runs.
    if (mActor->HaveTimeAction() && !mAppearMove.HavePos()) {
        mSteer->SetBusy();
        return;
    }
    // Goes before the choice of goal, so an assault that has just lost its target or run out of
    // time is not followed for another tick.
    UpdateAssaultStatus();
    const MovingPos goal = GetTargetPos();
    // A distance of 0 means that the goal lies inside a blocking box. The steering is then told
    // which box it is.
    const UnitBounds* containing = mArriveCheckBounds && mArriveCheckBounds->Distance == fixfloat::Zero
                                       ? mArriveCheckBounds->Bounds
                                       : nullptr;
    mSteer->SetDestination(goal, containing);
    mSteer->Tick();
    // A deploying unit already gets a destination, but cannot arrive anywhere until it is out.
    if (!mActor->IsDeploying())
        CheckArrival();
}

// --- Goal choice ---

void MoveComp::UpdateAssaultStatus()
{
    if (mAssaultPos.IsEmpty())
        return;
    const ActorComp* target = mAssaultPos.Actor;
    // A target that is dead, in coma or cloaked to this unit ends the assault. Point goals have no
    // actor and end by time or arrival.
    const bool lost = target && (target->IsDead() || target->IsCloakedTo(mActor) ||
                                 (target->EffectComp() && target->EffectComp()->IsComa()));
    bool end = lost;
    // A time of 0 means no limit, because the countdown is entered only when it starts above 0.
    if (mAssaultTime > fixfloat::Zero) {
        mAssaultTime -= Const::TickDeltaTime;
        end = lost || mAssaultTime <= fixfloat::Zero;
    }
    if (end)
        CancelAssault();

    // Skipped after a cancel above, since CancelAssault clears the flag.
    if (mAssaultUseCurve) {
        const DVector2 q = mActor->Pos();
        const DVector2 c = mAssaultCurvePos;
        // Bends the path: far from the goal row the unit drives straight ahead, and it closes in
        // sideways as the row gets nearer. For a goal at (4, 10) and a unit at x = 0, y = -5 gives
        // t = 1 and a goal x of 0, while y = 2.5 gives t = 0.5 and x = 2.
        const fixfloat t = LFixMath::Saturate((((q.Y - c.Y) / c.Y) / CurveRowScale).Abs());
        mAssaultPos.Vector = DVector2(LFixMath::Lerp(c.X, q.X, t), c.Y);
    }
}

// The order of the returns is the ranking. Movement logic, appear move, assembly, assault and
// rebuilding come before the unit's own target; then follow the party's target, the deploy mark,
// the leader's goal, a visible enemy, patrol and the enemy base. A unit with preferViewTarget
// looks for visible enemies before its deploy mark.
MovingPos MoveComp::GetTargetPos()
{
    // The stop time is kept aside and cleared, so any branch that finds a goal ends the standing
    // period. Only the two branches without a goal put it back.
    const int32_t s = mLastStoppedTick;
    mArriveCheckBounds.reset();
    mLastStoppedTick = 0;

    if (mMoveLogic) {
        MovingPos logic = mMoveLogic->GetTargetPos();
        if (logic.IsValid())
            return logic;
    }
    if (mAppearMove.HavePos())
        return mAppearMove;
    if (mAssemblePos.IsValid()) {
        // An assembled unit holds its place but still turns towards a target that its weapon has.
        if (mAssemblePos.IsStop()) {
            const MovingPos a = GetAttackTargetPos();
            if (a.HavePos())
                return MovingPos::Make(a.Pos(), MovingPos::Flags::RotateOnly);
        }
        return mAssemblePos;
    }
    if (mAssaultPos.IsValid()) {
        // Noted for this tick's arrival test: a point inside or close to a blocking box may be
        // impossible to reach exactly.
        if (mAssaultPos.HavePos())
            mArriveCheckBounds = mSteer->QueryNearestBounds(mAssaultPos.Pos());
        return mAssaultPos;
    }
    if (const Torka::EffectComp* effects = mActor->EffectComp())
        if (ActorComp* rebuild = effects->GetRebuildTarget())
            return MovingPos::Make(rebuild, MovingPos::Flags::Move);
    ActorParty* party = mActor->Party();
    {
        const MovingPos a = GetAttackTargetPos();
        if (a.IsValid()) {
            // Engaging calls up the squad's follow-up units; the squad fights on either way.
            if (mSpawnOnEngage && party)
                party->DoSpawnOnEngage(mActor);
            return a;
        }
    }
    if (party) {
        const MovingPos p = party->GetPartyAttackTarget(mActor);
        if (p.IsValid()) {
            const fixfloat rangeMin = mAttackComp->QueryParam().RangeMin;
            // A weapon with a minimum range must not drive right up to the party's target. The
            // goal is moved back towards the unit by that range plus the diagonal of the target's
            // move size: for 5 and a size of 3 x 4 it lies 5 + 5 = 10 from the target.
            if (p.HavePos() && rangeMin != fixfloat::Zero) {
                const DVector2 pos = p.Pos();
                const UnitData* tu = p.Actor ? p.Actor->UnitData() : nullptr;
                const DVector2 size =
                    tu ? DVector2(fixfloat::FromFloat(tu->moveWidth), fixfloat::FromFloat(tu->moveHeight))
                       : DVector2::Zero;
                const DVector2 away = (mActor->Pos() - pos).Normal();
                return MovingPos::Make(pos + away * (rangeMin + size.Length()), MovingPos::Flags::Move);
            }
            return p;
        }
    }
    // Such a unit searches on each tick that gets this far; the others wait for the cooldown
    // below.
    const bool preferView = mActor->UnitData() && mActor->UnitData()->preferViewTarget;
    if (preferView) {
        const MovingPos v = GetVisibleTargetPos();
        if (v.IsValid())
            return v;
    }
    if (mDeployMarking.IsValid()) {
        if (mDeployMarking.HavePos())
            mArriveCheckBounds = mSteer->QueryNearestBounds(mDeployMarking.Pos());
        return mDeployMarking;
    }
    if (party) {
        const MovingPos l = party->GetPartyLeaderTarget(mActor);
        if (l.IsValid())
            return l;
    }
    // Between two searches the goal is empty, but the standing period goes on, so the stop time is
    // restored.
    if (!mUpdateTargetCool.Tick()) {
        mLastStoppedTick = s;
        return MovingPos::Empty;
    }
    if (!preferView) {
        const MovingPos v = GetVisibleTargetPos();
        if (v.IsValid())
            return v;
    }
    // A stored patrol point counts only while an effect grants patrolling.
    if (mPatrolPos.IsValid() && mActor->EffectComp() && mActor->EffectComp()->GetPatrol())
        return mPatrolPos;
    {
        const MovingPos e = GetEnemyBase();
        if (e.IsValid())
            return e;
    }
    // Holds the first tick of standing still and has to be set before GetReturnToBase, which
    // measures from it. It is kept during the walk home too, so that walk is not broken off after
    // one step.
    mLastStoppedTick = s != 0 ? s : BM().CurrentTick();
    const MovingPos r = GetReturnToBase();
    return r.IsValid() ? r : MovingPos::Stop;
}

MovingPos MoveComp::GetAttackTargetPos()
{
    // Separates "no opinion" from "stay": Empty lets GetTargetPos try lower-ranked goals, while
    // Stop ends the search and holds the unit.
    if (!mAttackComp)
        return MovingPos::Empty;
    ActorComp* target = mAttackComp->Target();
    if (target) {
        if (mAttackComp->CanApproachToTarget())
            return MovingPos::Make(target, MovingPos::Flags::Move);
        const Torka::Turret* turret = mAttackComp->Turret();
        // A turret that can bear on the locked target by itself leaves the hull at rest. Otherwise
        // the hull has to turn.
        if (turret && mAttackComp->IsTargetLocked() && turret->CheckAngleLimit(target))
            return MovingPos::Stop;
        return MovingPos::Make(target, MovingPos::Flags::RotateOnly);
    }
    // A lock without a target still holds the unit in place.
    return mAttackComp->IsTargetLocked() ? MovingPos::Stop : MovingPos::Empty;
}

QueryActorParam MoveComp::GetViewQueryParam() const
{
    // Takes over whom the weapon may attack, but looks as far as the unit's view range instead of
    // the weapon's range.
    const QueryActorParam& atk = mAttackComp->QueryParam();
    QueryActorParam q;
    // The two bits that leave out full-health actors and parties are removed, so a healer also
    // follows comrades who need nothing yet.
    q.Condition = static_cast<QueryCondition>(
        static_cast<int32_t>(atk.Condition) &
        ~static_cast<int32_t>(QueryCondition::ExcludeFullHP | QueryCondition::ExcludeFullParty));
    q.ExceptActor = mActor;
    q.TargetFilter = atk.TargetFilter;
    q.TypeBits = atk.TypeBits;
    q.RangeMin = atk.RangeMin;
    q.TargetHp = atk.TargetHp;
    q.FilterIds = atk.FilterIds;
    q.RangeMax = mActor->UnitData() ? fixfloat::FromFloat(mActor->UnitData()->viewRange) : fixfloat::Zero;
    q.ExtraRange = mActor->HitRadius();
    // The view query has no aiming angle of its own; both angle fields are zero whatever the
    // weapon's query holds.
    q.AngleCenter = OstrelLib::fixangle::zero;
    q.AngleLimit = OstrelLib::fixangle::zero;
    return q;
}

MovingPos MoveComp::GetVisibleTargetPos()
{
    if (!mField || !mAttackComp)
        return MovingPos::Empty;
    // Built on the first call and reused; later calls here refresh just the position.
    if (!mQueryParam)
        mQueryParam = GetViewQueryParam();
    mQueryParam->Pos = mActor->Pos();
    ActorComp* n = mField->QueryNearestActor(*mQueryParam);
    if (!n)
        return MovingPos::Empty;
    MovingPos goal = MovingPos::Make(n, MovingPos::Flags::Move);
    // A healer stops beside the other unit: radii of 1 and 1.5 give an approach distance of 1 +
    // 1.5 + 0.5 = 3.
    if (mActor->IsHealer()) {
        const fixfloat own = mActor->Bounds() ? mActor->Bounds()->BoundingRadius() : fixfloat::Zero;
        const fixfloat other = n->Bounds() ? n->Bounds()->BoundingRadius() : fixfloat::Zero;
        goal.ApproachDist = own + other + HealerApproachExtra;
    } else if (mActor->IsSupplier()) {
        // A supplier stays one unit inside its weapon's reach, so a maximum range of 6 gives a
        // distance of 5.
        const WeaponData* w = MainWeaponData();
        goal.ApproachDist = (w ? fixfloat::FromFloat(w->atkRangeMax) : fixfloat::Zero) - fixfloat::One;
    }
    return goal;
}

MovingPos MoveComp::GetEnemyBase()
{
    const WeaponData* w = MainWeaponData();
    // Units whose weapon is meant for allies do not march on the enemy base.
    if ((w && w->targetTeam == TargetTeam::ally) || !mField)
        return MovingPos::Empty;
    ActorComp* base = mField->FindEnemyBase(mActor);
    if (!base)
        return MovingPos::Empty;
    // With this effect the unit faces the base without driving to it.
    const bool noBaseMove = mActor->EffectComp() && mActor->EffectComp()->GetNoBaseMove();
    return MovingPos::Make(base, noBaseMove ? MovingPos::Flags::RotateOnly : MovingPos::Flags::Move);
}

MovingPos MoveComp::GetReturnToBase() const
{
    // Only healers and suppliers go home when idle; others remain where they stopped.
    if (!mActor->IsHealer() && !mActor->IsSupplier())
        return MovingPos::Empty;
    if (mLastStoppedTick <= 0 || BM().CurrentTick() - mLastStoppedTick <= ReturnToBaseTicks)
        return MovingPos::Empty;
    const DVector2 home(fixfloat::Zero, mActor->Team() == BattleTeam::blue ? -ReturnToBaseY : ReturnToBaseY);
    DVector2 d = mActor->Pos() - home;
    // Normalize returns the old length and leaves a unit vector in d. For blue at (0, -3), d is
    // (0, 10): 10 exceeds 2, so the goal is 2 away from home on the unit's side, at (0, -11).
    if (d.Normalize() > ReturnToBaseStop)
        return MovingPos::Make(home + d * ReturnToBaseStop, MovingPos::Flags::Move);
    return MovingPos::Empty;
}

// --- Assaults ---

void MoveComp::AssaultTo(const MovingPos& assaultPos, const std::string& effectId,
                         bool extendAtkRangeByEffect)
{
    // The short form: the longest duration, no effect on arrival and no waiting at the goal.
    AssaultTo(assaultPos, effectId, MaxAssaultDuration, std::string(), false, extendAtkRangeByEffect);
}

void MoveComp::AssaultTo(MovingPos assaultPos, const std::string& effectId, fixfloat maxDuration,
                         const std::string& arriveEffectId, bool stopUntilTimeout,
                         bool extendAtkRangeByEffect)
{
    // An actor with this component takes no assault orders, and whatever goal it has stays
    // untouched.
    if (Get<DogComp>())
        return;
    // Ends the old assault with its effects before the new values are written. This happens even
    // if the new order is turned down below.
    CancelAssault();
    const WeaponData* w = MainWeaponData();
    const bool actorTarget = assaultPos.HaveActor();
    if (actorTarget) {
        ActorComp* target = assaultPos.Actor;
        // Nothing to do for a dead target or for the one the main slot is already fighting.
        if (target->IsDead() || (mAttackComp && mAttackComp->Target() == target))
            return;
        // The weapon cannot hit this type of unit, so the order becomes a drive to where the
        // target stands now. The arrival range still comes from the weapon, as actorTarget was
        // read before.
        if (w && !BattleExtension::Contains(w->targetTypes, target->UnitType()))
            assaultPos = MovingPos::Make(target->Pos(), MovingPos::Flags::Move);
    }
    mAssaultPos = assaultPos;
    mAssaultTime = maxDuration;
    mAssaultRangeByEffect = extendAtkRangeByEffect;
    mAssaultRange = actorTarget ? AssaultRangeOf(w) : PointAssaultRange;
    mDeployMarking = MovingPos::Empty;
    // The assembly goal outranks an assault in GetTargetPos and would hide the new order if it
    // stayed.
    mAssemblePos = MovingPos::Empty;
    if (!effectId.empty() && mActor->EffectComp()) {
        mActor->EffectComp()->AddEffect(effectId, EffectParam());
        // Remembered so that the effect can be taken off again when the assault ends or reaches
        // its waiting stage.
        mAssaultEffectId = effectId;
    }
    mAssaultArriveEffectId = arriveEffectId;
    mStopUntilAssaultTime = stopUntilTimeout;
    if (stopUntilTimeout)
        mAssaultAimLinePos = mAssaultPos.Vector;
}

void MoveComp::CancelAssault()
{
    // Before the early return, so the aim line comes back even when there is no assault to cancel.
    mShowAimLine = true;
    if (mAssaultPos.IsEmpty())
        return;
    mAssaultPos = MovingPos::Empty;
    mAssaultTime = fixfloat::Zero;
    mAssaultUseCurve = false;
    mAssaultCurvePos = DVector2::Zero;
    mStopUntilAssaultTime = false;
    mAssaultTimeWaiting = false;
    mAssaultAimLinePos.reset();
    mUpdateTargetCool.Clear();
    if (mActor->EffectComp()) {
        if (!mAssaultEffectId.empty())
            mActor->EffectComp()->RemoveEffect(mAssaultEffectId, false);
        // Attached however the assault ends: by arrival, by timeout, through the loss of its
        // target or through a new order.
        if (!mAssaultArriveEffectId.empty())
            mActor->EffectComp()->AddEffect(mAssaultArriveEffectId, EffectParam());
    }
    mAssaultEffectId.clear();
    mAssaultArriveEffectId.clear();
    // AssaultTo comes through here too, so a caller that wants the flag sets it after starting the
    // assault.
    mSpawnOnArrive = false;
    if (mSteer)
        mSteer->SetBackwardMove(false);
}

void MoveComp::CurvedAssault()
{
    // Must be called after AssaultTo, because it copies the goal just set and a new order clears
    // the curve. The copy is needed since mAssaultPos itself is rewritten each tick.
    mAssaultCurvePos = mAssaultPos.Vector;
    mAssaultUseCurve = true;
}

void MoveComp::MoveDozadiRid(const MovingPos& markingPos)
{
    MoveDozadiRid(markingPos, MaxAssaultDuration);
}

void MoveComp::MoveDozadiRid(MovingPos markingPos, fixfloat maxDuration)
{
    // Uses the same goal, time and range fields as AssaultTo, but adds no effects and no waiting
    // stage. It also accepts the target that the main slot is already fighting.
    CancelAssault();
    const WeaponData* w = MainWeaponData();
    const bool actorTarget = markingPos.HaveActor();
    if (actorTarget) {
        ActorComp* target = markingPos.Actor;
        if (target->IsDead())
            return;
        if (w && !BattleExtension::Contains(w->targetTypes, target->UnitType()))
            markingPos = MovingPos::Make(target->Pos(), MovingPos::Flags::Move);
    }
    mDeployMarking = MovingPos::Empty;
    mAssaultPos = markingPos;
    mAssemblePos = MovingPos::Empty;
    mAssaultTime = maxDuration;
    mAssaultRange = actorTarget ? AssaultRangeOf(w) : DozadiRidPointRange;
    mAssaultArriveEffectId.clear();
    mStopUntilAssaultTime = false;
}

// --- Arrival ---

void MoveComp::CheckArrival()
{
    // An assault hides the deploy mark in GetTargetPos, so its arrival is tested first and the
    // mark only without one.
    if (mAssaultPos.IsValid())
        CheckAssaultPosArrival();
    else if (mDeployMarking.HavePos())
        CheckDeployMarkArrival();
}

void MoveComp::CheckAssaultPosArrival()
{
    // Runs down the pause between two DozadiRidArrive events that StopDozadiRid sets.
    mMoveTime -= TickSeconds;
    // While the unit waits at its goal the distance test is left out, and the code below turns it
    // towards its target anew each tick.
    if (!mAssaultTimeWaiting) {
        bool arrived;
        if (mAssaultPos.HaveActor()) {
            const ActorComp* target = mAssaultPos.Actor;
            if (mActor->UnitData() && mActor->UnitData()->id == "GE_Goliath") {
                // This unit arrives when its weapon can attack the target at once, whatever the
                // assault range says.
                arrived = mAttackComp->CanAttackNow(target);
            } else {
                // The target's distance to the actor, less its hit radius, within the assault range.
                fixfloat range = mAssaultRange;
                if (mAssaultRangeByEffect && mActor->EffectComp())
                    range = mActor->EffectComp()->GetAtkRange(range, mAttackComp->Weapon());
                // At a distance of 7 from a target with hit radius 1, a range of 6.5 counts as
                // arrived, since 6 is less than 6.5.
                arrived = (target->Pos() - mActor->Pos()).Length() - target->HitRadius() < range;
            }
        } else if (mAssaultPos.HavePos()) {
            arrived = CheckPointArrival(mAssaultPos.Vector, mAssaultRange);
        } else {
            arrived = true;  // a Stop target has nowhere to go
        }
        if (!arrived)
            return;
    }
    // Units with this effect stop here and keep a Stop goal instead of ending the assault.
    if (ArriveStop()) {
        StopDozadiRid();
        return;
    }
    RaiseArriveDeployMarking();

    // The waiting stage: the assault effect is removed on arrival, but the assault stays in force
    // until UpdateAssaultStatus runs its time out and cancels it, which attaches the arrival
    // effect.
    if (mStopUntilAssaultTime && mAssaultTime > fixfloat::Zero) {
        mAssaultUseCurve = false;
        mAssaultTimeWaiting = true;
        mSteer->SetBackwardMove(false);
        mAssaultAimLinePos.reset();
        mShowAimLine = false;
        if (!mAssaultEffectId.empty() && mActor->EffectComp())
            mActor->EffectComp()->RemoveEffect(mAssaultEffectId, false);
        mAssaultEffectId.clear();
        // Faces the main slot's target, else the enemy base. With neither, the goal is the unit's
        // own position.
        DVector2 face = mActor->Pos();
        if (mAttackComp && mAttackComp->Target())
            face = mAttackComp->Target()->Pos();
        else if (ActorComp* base = mField ? mField->FindEnemyBase(mActor) : nullptr)
            face = base->Pos();
        mAssaultPos = MovingPos::Make(face, MovingPos::Flags::RotateOnly);
        return;
    }

    // Read before the goal is overwritten with Stop, which no longer carries the actor.
    ActorComp* target = mAssaultPos.Actor;
    mAssaultPos = MovingPos::Stop;
    if (target) {
        // The main slot takes the assault target greedily; the other two are only offered it.
        if (mAttackComp)
            mAttackComp->ChangeTarget(target, true);
        if (auto* second = Get<SecondAttackComp>())
            second->ChangeTarget(target, false);
        if (auto* third = Get<ThirdAttackComp>())
            third->ChangeTarget(target, false);
    }
    // A squad that spawns here waits at the point until its units are out.
    if (ActorParty* party = mActor->Party()) {
        if (mSpawnOnArrive) {
            // On failure the goal stays Stop, which counts as arrived, so the spawn is tried again
            // next tick until it succeeds or the assault time is over.
            if (!party->DoSpawnOnArrive(mActor))
                return;
        } else if (mSpawnOnEngage && !party->DoSpawnOnEngage(mActor)) {
            return;
        }
    }
    CancelAssault();
}

void MoveComp::CheckDeployMarkArrival()
{
    // At least 1, so units with a small hit radius need not hit the mark exactly.
    const fixfloat range = mActor->HitRadius().Max(fixfloat::One);
    if (!CheckPointArrival(mDeployMarking.Pos(), range))
        return;
    // The Stop goal set here keeps the unit in place once the mark itself is gone.
    if (ArriveStop())
        StopDozadiRid();
    // Clears the mark and informs this unit's listeners before the party is told.
    SetDeployMarkArrived();
    if (ActorParty* party = mActor->Party())
        party->DeployMarkArrived();
}

bool MoveComp::CheckPointArrival(const DVector2& pos, fixfloat withinRange)
{
    const UnitBounds* own = mActor->Bounds();
    if (mArriveCheckBounds && mArriveCheckBounds->Bounds && own) {
        const UnitBounds& b = *mArriveCheckBounds->Bounds;
        const fixfloat d = mArriveCheckBounds->Distance;
        const bool vehicle = mSteer && mSteer->SteerType() == SteerType2::vehicle;
        // The goal is inside a blocking box, or within 1 of it for a vehicle, so touching the box
        // with the margin is enough.
        if ((vehicle ? d <= fixfloat::One : d <= fixfloat::Zero) && !ArriveStop())
            return b.IsOverlapTo(*own, vehicle ? VehicleBoundsMargin : OtherBoundsMargin);
        // Between 1 and 2 from the box a vehicle must cover the point with its own bounds.
        if (vehicle && d <= fixfloat(2))
            return own->Contains(pos);
        // Too close to the box for the unit's body to reach the point, so the range grows by what
        // is lacking: a radius of 2 at a distance of 0.5 adds 1.5.
        if (d < own->BoundingRadius())
            withinRange += own->BoundingRadius() - d;
    }
    return (pos - mActor->Pos()).LengthSq() < withinRange * withinRange;
}

void MoveComp::StopDozadiRid()
{
    // Already standing; the arrival event is not raised again for the same stop.
    if (mAssaultPos.IsStop())
        return;
    // At most one event per atkSpeed of the main weapon, even if new orders make the unit arrive
    // more often.
    if (mMoveTime <= 0.0f) {
        DozadiRidArrive.Raise();
        const WeaponData* w = MainWeaponData();
        mMoveTime = w ? w->atkSpeed : 0.0f;
    }
    mAssaultPos = MovingPos::Stop;
}

void MoveComp::RaiseArriveDeployMarking()
{
    // Listeners are dropped after the call, so each hears of one arrival only.
    ArriveDeployMarking.Raise();
    ArriveDeployMarking.Clear();
}

// --- Other goal setters ---

void MoveComp::SetDeployMarking(const DVector2& pos)
{
    mDeployMarking = MovingPos::Make(pos, MovingPos::Flags::Move);
}

void MoveComp::SetDeployMarkArrived()
{
    // Without a mark there is no arrival to report, so repeated calls raise nothing.
    if (!mDeployMarking.IsValid())
        return;
    mDeployMarking = MovingPos::Empty;
    RaiseArriveDeployMarking();
}

void MoveComp::SetPatrolPos(const DVector2& pos)
{
    mPatrolPos = MovingPos::Make(pos, MovingPos::Flags::Move);
}

void MoveComp::SetAssemblePos(const MovingPos& pos)
{
    mAssemblePos = pos;
    // An empty position just releases the unit from assembly and leaves its other goals alone.
    if (pos.IsEmpty())
        return;
    CancelAssault();
    mDeployMarking = MovingPos::Empty;
}

void MoveComp::UpdateAssemblePos()
{
    if (mAssemblePos.IsStop() || !mSteer)
        return;
    // Waits until the unit has practically stopped moving, then fixes it where it stands instead
    // of letting it push on towards the exact spot.
    if (!(mSteer->PosDelta().LengthSq() < AssembleStopDistSq))
        return;
    mAssemblePos = MovingPos::Stop;
    // A unit with no turning speed cannot be turned by steering, so it is set to face its team's
    // direction at once.
    if (mActor->UnitData() && mActor->UnitData()->rotateSpeed == 0.0f)
        mActor->LookTo(BattleUtil::GetTeamDir(mActor->Team()));
}

// Drives the unit 8 units straight ahead of its present direction. The goal outranks most others
// and stays until this is called with false.
void MoveComp::SetAppearMove(bool move)
{
    if (move)
        mAppearMove =
            MovingPos::Make(mActor->Pos() + DVector2::AngleVector(mActor->Dir()) * 8, MovingPos::Flags::Move);
    else
        mAppearMove = MovingPos::Empty;
    if (mSteer)
        mSteer->SetStraightMode(move);
}

void MoveComp::SetDeathBlow()
{
    // The goals are cleared directly, without CancelAssault, so no arrival effect is attached at
    // the start of the charge.
    mAssaultPos = MovingPos::Empty;
    mDeployMarking = MovingPos::Empty;
    if (mSteer) {
        mSteer->mDeathBlow = true;
        mSteer->mBackwardMove = false;
    }
}

void MoveComp::ChangeSpawnOnArrivePos(const DVector2& pos)
{
    // Moves the goal of a running spawn-on-arrive assault; its range and remaining time stay as
    // they are.
    if (mSpawnOnArrive && IsAssaulting())
        mAssaultPos = MovingPos::Make(pos, MovingPos::Flags::Move);
}

void MoveComp::ResetMoving()
{
    if (mSteer)
        mSteer->ResetMoving();
}

// --- Read-outs ---

const WeaponData* MoveComp::MainWeaponData() const
{
    // Reads the weapon of the unit's data, so a weapon mounted by an effect does not change the
    // ranges and target types used here. Null also stands for an id that the datasheet does not
    // hold.
    if (!mActor->UnitData() || mActor->UnitData()->weapon.empty() || !mActor->Player())
        return nullptr;
    const auto& weapons = Datasheet().WeaponData;
    const auto found = weapons.find(mActor->UnitData()->weapon);
    return found == weapons.end() ? nullptr : found->second.get();
}

bool MoveComp::ArriveStop() const
{
    return mActor->EffectComp() && mActor->EffectComp()->GetArriveStop();
}

fixfloat MoveComp::Speed() const
{
    return mSteer ? mSteer->Speed() : fixfloat::Zero;
}

bool MoveComp::IsMoving() const
{
    return mSteer && mSteer->IsMoving();
}

const MovingPos& MoveComp::TargetPos() const
{
    // The steering exists only from Init on. A reference cannot express "none", hence the
    // exception.
    if (!mSteer)
        throw OstrelLib::NullReferenceError("MoveComp.TargetPos: the movement is not initialised");
    return mSteer->DestPos();
}

}  // namespace Torka
