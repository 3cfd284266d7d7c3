/*
 * Drives one actor towards its destination in fixed-point steps, or only turns it, depending on
 * its steer type. SetDestination stores the goal; Tick then refreshes the way-point when its
 * cool-down fires, works out speeds and distances, turns, sets the speed, moves a working copy of
 * position and heading, and updates the bounding box. The actor itself is not moved by Tick:
 * ApplyRepulse adds the collision push to the working copy and commits it on the last iteration.
 * Rush, death-blow, straight and backward modes change how single steps behave.
 */
#include "Scripts/Battle/Component/MoveSteer.h"

#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/UnitBounds.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

namespace {

// The least forward progress forced in penetrate mode (0.1, raw 6553).
constexpr fixfloat PenetrateMinProgress = fixfloat::FromValue(6553);
// Where an appearing unit drives in straight mode: this far ahead along its heading.
constexpr fixfloat StraightWaypointAhead = fixfloat(2);

// Yields zero without an actor or unit data, so callers need no null check of their own.
inline fixfloat UnitFloat(const ActorComp* actor, float UnitData::*field)
{
    return actor && actor->UnitData() ? fixfloat::FromFloat(actor->UnitData()->*field) : fixfloat::Zero;
}

}  // namespace

// An actor without a player gets no path finder, and its battle machine is not asked for one;
// UpdateWaypoint then heads straight for the destination.
MoveSteer::MoveSteer(ActorComp* actor) : mActor(actor)
{
    mBounds = actor->Bounds();
    mPathFinder = actor->Player() ? &actor->BM().PathFinder() : nullptr;
    mPos = actor->Pos();
    mDir = actor->Dir();
    mSteerWeight = actor->UnitData() ? actor->UnitData()->steerWeight2 : SteerWeight::none;
    mSteerType = GetSteerType(mSteerWeight, actor->IsRotatableBuilding());
}

// Steering for a bare box without an actor: the fixed type makes SetDestination, Tick and
// ApplyRepulse return before they need one.
MoveSteer::MoveSteer(UnitBounds* bounds, Torka::SteerWeight steerWeight)
    : mBounds(bounds), mSteerType(SteerType2::fixed), mSteerWeight(steerWeight)
{
    if (bounds) {
        mPos = bounds->Pos();
        mDir = bounds->Dir();
    }
}

SteerType2 MoveSteer::GetSteerType(Torka::SteerWeight steerWeight, bool rotatableBuilding)
{
    switch (static_cast<int32_t>(steerWeight)) {
    case 10:
        return SteerType2::human;
    case 20:
    case 30:
    case 40:
        return SteerType2::vehicle;
    case 50:
        return rotatableBuilding ? SteerType2::rotateOnly : SteerType2::fixed;
    default:
        return SteerType2::none;
    }
}

// Passing none restores the unit's own weight. The steer type is not recomputed here;
// ChangeSteerType(none) derives it from the current weight.
void MoveSteer::ChangeWeight(Torka::SteerWeight weight)
{
    if (weight != SteerWeight::none)
        mSteerWeight = weight;
    else
        mSteerWeight = mActor && mActor->UnitData() ? mActor->UnitData()->steerWeight2 : SteerWeight::none;
}

void MoveSteer::ChangeSteerType(SteerType2 type)
{
    if (type != SteerType2::none)
        mSteerType = type;
    else
        mSteerType = GetSteerType(mSteerWeight, mActor && mActor->IsRotatableBuilding());
}

void MoveSteer::SetStraightMode(bool straight)
{
    mStraightMove = straight;
    mWaypointCool.Clear();
    // Straight driving starts at the unit's full base speed, skipping the slow start; UpdateSpeed
    // later limits it to the current maximum.
    if (straight)
        mCurrSpeed = UnitFloat(mActor, &UnitData::moveSpeed);
}

// --- Destination and way-points ---

void MoveSteer::SetDestination(const MovingPos& dest, const UnitBounds* containingBounds)
{
    if (mSteerType == SteerType2::none || mSteerType == SteerType2::fixed)
        return;
    MovingPos goal = dest;
    // Converted before the comparison below, because mDestPos holds the converted goal; comparing
    // the raw one would make a repeated Move goal look new.
    if (mSteerType == SteerType2::rotateOnly && goal.IsMove())
        goal.Flag = MovingPos::Flags::RotateOnly;
    if (goal.IsEmpty())
        return;
    mDestContainingBounds = containingBounds;
    // The containing bounds are refreshed even for an unchanged goal, but the search result and
    // cool-down are kept, so handing in the same goal again does not restart the path search.
    if (goal.Equals(mDestPos))
        return;
    mDestPos = goal;
    ResetWaypoint();
}

void MoveSteer::ResetWaypoint()
{
    mWaypointCool.Clear();
    mPathFindContext.ResetLastResult();
}

// Runs before UpdateVariables, so mMaxSpeed is still the value of the previous tick. A unit with
// zero maximum speed gets the destination itself, which spares a path search it could not follow
// but still gives it a direction to turn to.
void MoveSteer::UpdateWaypoint()
{
    if (!mDestPos.HavePos() || mDestPos.Flag == MovingPos::Flags::RotateOnly) {
        mWaypointPos = mDestPos;
        return;
    }
    if (mMaxSpeed == fixfloat::Zero)
        mWaypointPos = mDestPos;
    else if (mStraightMove)
        mWaypointPos =
            MovingPos::Make(mActor->Pos() + DVector2::AngleVector(mActor->Dir()) * StraightWaypointAhead,
                            MovingPos::Flags::Move);
    else if (mPathFinder && mBounds)
        mWaypointPos = mPathFinder->FindWaypoint(mActor, mDestPos, mDestContainingBounds,
                                                 mBounds->InnerRadius(), mPathFindContext);
    else
        mWaypointPos = mDestPos;  // no search without a battle machine or a box
}

void MoveSteer::Tick()
{
    if (mSteerType == SteerType2::none || mSteerType == SteerType2::fixed)
        return;
    if (mWaypointCool.Tick())
        UpdateWaypoint();
    UpdateVariables();
    Rotate();
    UpdateSpeed();
    Move();
    ApplyBounds();
}

void MoveSteer::UpdateVariables()
{
    mPos = mActor->Pos();
    mDir = mActor->Dir();

    const fixfloat moveSpeed = UnitFloat(mActor, &UnitData::moveSpeed);
    const fixfloat rotateSpeed = UnitFloat(mActor, &UnitData::rotateSpeed);
    Torka::EffectComp* effect = mActor->EffectComp();
    if (effect) {
        fixfloat max = effect->GetMoveSpeed(moveSpeed);
        const bool sync = effect->GetEffectInst(EffectType::syncSpeed) != nullptr;
        if (sync)
            max = effect->GetSyncMoveSpeed(moveSpeed, max);
        mMaxSpeed = max;
        // Turning slows in proportion to the synchronised speed: a base speed of 4 cut to 3 passes
        // a ratio of 0.75.
        mRotateSpeed = sync ? effect->GetSyncRotateSpeed(rotateSpeed, mMaxSpeed / moveSpeed)
                            : effect->GetRotateSpeed(rotateSpeed);
    } else {
        mMaxSpeed = moveSpeed;
        mRotateSpeed = rotateSpeed;
    }
    // Applied after the rotate speed is derived, so an override changes driving speed without
    // changing the turn rate.
    if (mOverrideMaxSpeed > fixfloat::Zero)
        mMaxSpeed = mOverrideMaxSpeed;

    if (mWaypointPos.HavePos()) {
        const DVector2 d = mWaypointPos.Pos() - mPos;
        mWaypointDist = d.Length();
        mWaypointDir = d.Angle();
        // Distance is measured to the edge of the approach circle: 5 away with an approach
        // distance of 2 counts as 3, and anywhere inside the circle counts as 0, which is an
        // arrival.
        if (mWaypointPos.ApproachDist > fixfloat::Zero)
            mWaypointDist = (mWaypointDist - mWaypointPos.ApproachDist).Max(fixfloat::Zero);
        mIsLastWay = mWaypointPos.Equals(mDestPos);
        CheckWaypointArrival();
    } else {
        mWaypointDir = fixangle::zero;
        mWaypointDist = fixfloat::Zero;
        mIsLastWay = false;
    }
}

// Reaching the last way-point turns it into Stop, unless it follows a moving target, which may
// move off again. Reaching an earlier one drops the search result, so the next search starts
// afresh. As this runs inside UpdateVariables, the turn and speed steps of the same tick already
// see the change.
void MoveSteer::CheckWaypointArrival()
{
    if (mIsLastWay) {
        if (mWaypointDist < LastWayArriveDist && !mWaypointPos.IsTargetMoving())
            mWaypointPos = MovingPos::Stop;
    } else if (mWaypointDist < AIPathFinder::WaypointArriveDist) {
        ResetWaypoint();
    }
}

// --- Turning, speed and the move ---

void MoveSteer::Rotate()
{
    if (!mWaypointPos.HavePos())
        return;
    const bool humanWalking = mSteerType == SteerType2::human && mDestPos.IsMove();
    // A walking human, or a unit without a turn rate, faces the way-point at once. Others turn by
    // at most one step: 90 degrees per second over a 0.1 s tick gives 9 degrees.
    if ((humanWalking && mRotateSpeed > fixfloat::Zero) || mRotateSpeed <= fixfloat::Zero) {
        mDir = mWaypointDir;
        return;
    }
    const fixangle step = fixangle::degree(mRotateSpeed * Const::TickDeltaTime);
    // In reverse the rear must point at the way-point, so the heading aimed for is the opposite
    // one.
    const fixangle aim = mBackwardMove ? mWaypointDir + fixangle::D180 : mWaypointDir;
    mDir = mDir.RotateTo(aim, step);
}

bool MoveSteer::DecelerationDisabled() const
{
    return mActor && mActor->EffectComp() && mActor->EffectComp()->GetDecelerationDisable();
}

// Speed at which the vehicle can still curve onto the way-point. The arc's radius is half the
// distance divided by the sine of the heading error: 4 away at 30 degrees gives 2 / 0.5 = 4. The
// radius is capped, more tightly for larger errors, then multiplied by the turn rate in radians. A
// nearly straight heading takes a radius of 10 to avoid dividing by a sine near zero.
fixfloat MoveSteer::GetVehicleTurnSpeed() const
{
    const fixangle d = (mWaypointDir - mDir).Abs();
    const fixfloat radius = d.IsNearlyZero()
                                ? fixfloat(10)
                                : fixfloat::FromValue(mWaypointDist.RawValue() / 2) / LFixMath::Sin(d);
    const fixfloat cap = LFixMath::Lerp(fixfloat(5), fixfloat::One, d.Ratio());
    return LFixMath::Clamp(radius.Min(cap) * LFixMath::DegToRad(mRotateSpeed), fixfloat::Zero, mMaxSpeed);
}

void MoveSteer::UpdateSpeed()
{
    fixfloat slowStart = UnitFloat(mActor, &UnitData::slowStart);
    if (mActor->EffectComp())
        slowStart = mActor->EffectComp()->GetSlowStart(slowStart);
    // slowStart is the time in seconds from standstill to full speed: with a maximum of 4, a
    // slowStart of 2 and a 0.1 s tick, the speed grows by 0.2 per tick.
    const fixfloat a =
        slowStart > fixfloat::Zero ? (mMaxSpeed / slowStart) * Const::TickDeltaTime : ImmediateAccel;

    // Tested before the way-point, so a death blow keeps accelerating even when there is nowhere
    // left to go.
    if (mDeathBlow) {
        mCurrSpeed = (mCurrSpeed + a).Min(mMaxSpeed);
        return;
    }
    if (mRushMode) {
        // Off course, the speed closes in on the turn speed from either side without crossing it:
        // at 2.1 with a turn speed of 2 and a step of 0.2 it becomes 2, not 1.9.
        const fixfloat turn = GetVehicleTurnSpeed();
        if (mDir.IsSame(mWaypointDir, AlignEpsilon))
            mCurrSpeed = (mCurrSpeed + a).Min(mMaxSpeed);
        else if (turn > mCurrSpeed)
            mCurrSpeed = (mCurrSpeed + a).Min(turn);
        else
            mCurrSpeed = (mCurrSpeed - a).Max(turn);
        return;
    }
    if (!IsWaypointMove()) {
        mCurrSpeed = fixfloat::Zero;
        return;
    }
    const fixangle aim = mBackwardMove ? mWaypointDir + fixangle::D180 : mWaypointDir;
    switch (mSteerType) {
    case SteerType2::human:
        mCurrSpeed = mMaxSpeed;
        break;
    case SteerType2::vehicle:
        // While misaligned a vehicle only brakes, at twice the acceleration, or holds its speed;
        // it gains speed once aligned. One that starts from rest therefore turns on the spot
        // first. An effect that disables deceleration lets it accelerate through the turn.
        if (!mDir.IsSame(aim, AlignEpsilon) && !DecelerationDisabled()) {
            const fixfloat turn = GetVehicleTurnSpeed();
            if (turn < mCurrSpeed)
                mCurrSpeed = (mCurrSpeed - a * 2).Max(fixfloat::Zero);
        } else {
            mCurrSpeed = (mCurrSpeed + a).Min(mMaxSpeed);
        }
        break;
    default:  // rotateOnly keeps its speed
        break;
    }
}

void MoveSteer::Move()
{
    if (mSteerType == SteerType2::rotateOnly || mCurrSpeed <= MinMoveSpeed)
        return;
    mMoveDist = mCurrSpeed * Const::TickDeltaTime;
    // Keeps the step from overshooting: at speed 4 a 0.1 s tick covers 0.4, but with 0.25 left
    // only 0.25 is moved. A death blow drives on past the point.
    if (!mDeathBlow)
        mMoveDist = mMoveDist.Min(mWaypointDist);
    if (mMoveDist > fixfloat::Zero) {
        const DVector2 step = DVector2::AngleVector(mDir) * mMoveDist;
        mPos = mBackwardMove ? mPos - step : mPos + step;
    }
    mCollidingRepulse = DVector2::Zero;
}

void MoveSteer::ApplyBounds()
{
    // Moving means having a way-point to drive to and a non-zero maximum speed, so a vehicle still
    // turning on the spot counts as moving, not rotating. The actor still holds its old heading
    // here, which is why comparing against it reveals a turn.
    const bool moving = IsWaypointMove() && mMaxSpeed > fixfloat::Zero;
    const bool rotating = !moving && mDir != mActor->Dir();
    ChangeMovingState(moving, rotating);
    if (!mActor->IsBuilding() && mBounds)
        mBounds->Update(mPos, mDir);
    if (!moving && !mDeathBlow)
        mCurrSpeed = fixfloat::Zero;
}

// The flags are stored even without a renderer; the renderer hears only of changes, so calling
// this every tick with the same state is cheap.
void MoveSteer::ChangeMovingState(bool moving, bool rotating)
{
    const bool movingChanged = mIsMoving != moving;
    const bool rotatingChanged = mIsRotating != rotating;
    mIsMoving = moving;
    mIsRotating = rotating;
    if (!movingChanged && !rotatingChanged)
        return;  // nothing to tell the renderer
    BattleRenderer* renderer = mActor && mActor->Player() ? mActor->BM().Renderer() : nullptr;
    if (!renderer)
        return;
    if (movingChanged)
        renderer->OnActorMovingChanged(mActor, moving);
    if (rotatingChanged)
        renderer->OnActorRotatingChanged(mActor, rotating, moving);
}

// --- Driving modes ---

void MoveSteer::SetBusy()
{
    // A deploying unit keeps its speed while busy. The working position and heading fall back to
    // the actor's, which discards any step not yet committed.
    if (!mActor->IsDeploying())
        mCurrSpeed = fixfloat::Zero;
    ChangeMovingState(false, false);
    mPos = mActor->Pos();
    mDir = mActor->Dir();
}

void MoveSteer::ResetMoving()
{
    mIsMoving = false;
    mIsRotating = false;
    mCurrSpeed = fixfloat::Zero;
}

void MoveSteer::SetRushMode(bool rush)
{
    mRushMode = rush;
    mBackwardMove = false;
}

void MoveSteer::SetDeathBlow(bool /*rush*/)
{
    mDeathBlow = true;
    mBackwardMove = false;
}

// Ignored during rush or death blow, which both drive forwards. Entering or leaving reverse first
// drops the speed to zero, unless an effect disables deceleration; a forward call while already
// driving forwards keeps it.
void MoveSteer::SetBackwardMove(bool backward)
{
    if (mDeathBlow || mRushMode)
        return;
    if ((backward || mBackwardMove) && !DecelerationDisabled())
        mCurrSpeed = fixfloat::Zero;
    mBackwardMove = backward;
}

// --- Collision interface ---

DVector2 MoveSteer::ClampRepulseDir(const DVector2& v, fixangle centerDir, fixangle clampAngle)
{
    // A zero vector has no direction to constrain. Otherwise only the direction changes and the
    // length of the push is kept.
    if (v == DVector2::Zero)
        return v;
    const fixangle angle = v.Angle();
    const fixangle clamped = angle.InverseConstrain(centerDir, clampAngle);
    if (clamped == angle)
        return v;
    return DVector2::AngleVector(clamped) * v.Length();
}

// Called once per collision iteration. Earlier iterations shift only the box, so the next one
// works with the pushed position; the last one writes position and heading to the actor. The push
// is cleared each time so that it is not applied twice.
void MoveSteer::ApplyRepulse(bool lastIteration)
{
    if (mSteerType == SteerType2::none || mSteerType == SteerType2::fixed || !mActor)
        return;
    mPos = mPos + mCollidingRepulse;
    if (lastIteration) {
        if (mPathFindContext.PenetrateMode && mMoveDist > fixfloat::Zero) {
            const DVector2 heading = DVector2::AngleVector(mDir);
            // Progress is measured along the heading from the actor's old position. If a step of
            // 0.4 was pushed back to 0.02, the minimum is 0.1 and 0.08 is added, leaving any
            // sideways push intact. A step shorter than 0.1 needs only its own length.
            const fixfloat f = (mPos - mActor->Pos()).Dot(heading);
            const fixfloat m = PenetrateMinProgress.Min(mMoveDist);
            if (f < m)
                mPos = mPos + heading * (m - f);
        }
        mPosDelta = mPos - mActor->Pos();
        mActor->SetPos(mPos, mDir);
    } else if (mBounds) {
        mBounds->Update(mPos);
    }
    mCollidingRepulse = DVector2::Zero;
}

// Without a path finder the result is a default one, so callers must cope with finding no box.
AIPathFinder::NearestBounds MoveSteer::QueryNearestBounds(const DVector2& pos)
{
    if (!mPathFinder)
        return {};
    return mPathFinder->QueryNearestBounds(pos, Const::UnitMaxRadius, 20, mActor);
}

}  // namespace Torka
