// The steering of one actor: it keeps a way-point towards the destination the movement component gives
// it, turns towards it at the unit's rotate speed, accelerates and brakes, advances a working position and
// keeps the actor's box in step. It never writes the actor's position itself: the collision pass adds its
// pushes to the working position and commits position and heading on its last iteration.
//
// Speeds are field units per second, rotate speeds degrees per second; one tick advances a speed s by
// s x Const::TickDeltaTime (a rounded fixfloat product).
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>

namespace Torka {

class ActorComp;
class UnitBounds;

// clang-format off
#define TORKA_STEER_TYPE2_LIST(X) X(none, 0) X(fixed, 1) X(human, 2) X(vehicle, 3) X(rotateOnly, 4)
OSTREL_ENUM(SteerType2, int32_t, TORKA_STEER_TYPE2_LIST)
// clang-format on

class MoveSteer
{
public:
    // Clamp angle of a box-box push: it may not point into this cone ahead of the unit.
    static constexpr OstrelLib::fixangle RepulseClampAngle = OstrelLib::fixangle(0x2AAA);
    // A speed at or below this does not move the unit (0.01, raw 655).
    static constexpr OstrelLib::fixfloat MinMoveSpeed = OstrelLib::fixfloat::FromValue(655);
    // The final way-point is reached closer than this (0.1, raw 6553).
    static constexpr OstrelLib::fixfloat LastWayArriveDist = OstrelLib::fixfloat::FromValue(6553);
    // Acceleration per tick of a unit without slow start: full speed at once.
    static constexpr OstrelLib::fixfloat ImmediateAccel = OstrelLib::fixfloat(100);
    // Alignment tolerance of the speed rules, about one degree.
    static constexpr int32_t AlignEpsilon = 182;

    // Weight from the unit's steerWeight2, type from that weight; position and heading from the actor; the
    // actor's box; the way-point search of the actor's battle machine (none while it has no player).
    explicit MoveSteer(ActorComp* actor);
    // A fixed steering for an ownerless box (the central building).
    MoveSteer(UnitBounds* bounds, Torka::SteerWeight steerWeight);

    // human 10 -> human; light, middle, heavy (20, 30, 40) -> vehicle; building 50 -> rotateOnly for a
    // rotatable building, else fixed; anything else -> none.
    static SteerType2 GetSteerType(Torka::SteerWeight steerWeight, bool rotatableBuilding);

    // Ignored by the none and fixed types; rotateOnly takes a Move or MoveToOffset goal as RotateOnly. An
    // Empty destination keeps the previous one. A changed destination resets the way-point, so the search
    // runs again in the next Tick.
    void SetDestination(const MovingPos& dest, const UnitBounds* containingBounds);
    // Way-point refresh, variables, turning, speed, the move of the working position and the box.
    void Tick();

    // Holds the unit in place during a timed action: speed 0 unless still deploying, not moving or
    // rotating, working position and heading from the actor.
    void SetBusy();
    // The next Tick searches a new way-point; the remembered way-point is forgotten.
    void ResetWaypoint();
    // Not moving, not rotating, speed 0, without renderer notices.
    void ResetMoving();
    void SetRushMode(bool rush);
    bool RushMode() const { return mRushMode; }
    // The argument is not used: death-blow driving is switched on.
    void SetDeathBlow(bool rush);
    // Ignored during death-blow or rush driving. Switching to or from reverse stops the unit unless its
    // effects disable deceleration.
    void SetBackwardMove(bool backward);
    // Straight-ahead driving of an appearing unit; switching it on sets the speed at once to the unit's
    // base moveSpeed (truncated to fixed point).
    void SetStraightMode(bool straight);
    void SetOverrideMaxSpeed(OstrelLib::fixfloat speed) { mOverrideMaxSpeed = speed; }
    bool IsMaxSpeedOverrided() const { return mOverrideMaxSpeed > OstrelLib::fixfloat::Zero; }
    void OverrideDir(OstrelLib::fixangle dir) { mDir = dir; }
    // A weight other than none replaces the current one; none restores the unit's own. The type stays.
    void ChangeWeight(Torka::SteerWeight weight);
    // A type other than none replaces the current one; none derives it again from the current weight.
    void ChangeSteerType(SteerType2 type);

    // Collision interface. With clampDir the push is first kept out of the 60-degree cone ahead of the
    // working heading; the push is added to this iteration's sum.
    void AddRepulse(const OstrelLib::DVector2& dt, bool clampDir)
    {
        mCollidingRepulse =
            mCollidingRepulse + (clampDir ? ClampRepulseDir(dt, mDir, RepulseClampAngle) : dt);
    }
    // A zero vector unchanged; otherwise a push whose angle lies in the cone (centerDir - clampAngle - 2,
    // centerDir + clampAngle) is turned to the nearer edge, keeping its length.
    static OstrelLib::DVector2 ClampRepulseDir(const OstrelLib::DVector2& v, OstrelLib::fixangle centerDir,
                                               OstrelLib::fixangle clampAngle);
    // Adds the iteration's sum to the working position. The last iteration commits position and heading to
    // the actor (with the forced forward progress of penetrate mode); earlier ones move only the box.
    // The none and fixed types do nothing and keep their sum.
    void ApplyRepulse(bool lastIteration);

    // The nearest blocking box around pos (within Const::UnitMaxRadius, weight 20 and up, not the
    // actor's own).
    AIPathFinder::NearestBounds QueryNearestBounds(const OstrelLib::DVector2& pos);

    ActorComp* Actor() const { return mActor; }
    UnitBounds* Bounds() const { return mBounds; }
    OstrelLib::fixfloat MaxSpeed() const { return mMaxSpeed; }
    OstrelLib::fixfloat Speed() const { return mCurrSpeed; }
    const MovingPos& DestPos() const { return mDestPos; }
    const MovingPos& WaypointPos() const { return mWaypointPos; }
    bool IsMoving() const { return mIsMoving; }
    bool IsRotating() const { return mIsRotating; }
    bool IsBackwardMove() const { return mBackwardMove; }
    bool BackwardMove() const { return mBackwardMove; }
    bool IsStraightMove() const { return mStraightMove; }
    Torka::SteerType2 SteerType() const { return mSteerType; }
    Torka::SteerWeight SteerWeight() const { return mSteerWeight; }
    const OstrelLib::DVector2& PosDelta() const { return mPosDelta; }
    bool IsFixed() const { return mSteerType == SteerType2::fixed || mSteerType == SteerType2::rotateOnly; }
    OstrelLib::fixfloat HeadOffset() const { return OstrelLib::fixfloat::Zero; }
    AIPathFinder::PathFindContext& PathFindContext() { return mPathFindContext; }
    const OstrelLib::DVector2& CollidingRepulse() const { return mCollidingRepulse; }
    OstrelLib::fixfloat MoveDist() const { return mMoveDist; }

    // --- State (in declaration order) ---

    ActorComp* mActor = nullptr;  // none for the central building's steering
    UnitBounds* mBounds = nullptr;
    AIPathFinder* mPathFinder = nullptr;
    // Read for every neighbour by the box gathering and the collision pass: kept on the first cache line.
    Torka::SteerType2 mSteerType = SteerType2::none;
    Torka::SteerWeight mSteerWeight = SteerWeight::none;
    OstrelLib::DVector2 mPos;  // working position of the current tick
    OstrelLib::fixangle mDir;  // working heading
    OstrelLib::DVector2 mPosDelta;
    OstrelLib::fixfloat mCurrSpeed;
    OstrelLib::fixfloat mMaxSpeed;
    OstrelLib::fixfloat mRotateSpeed;
    MovingPos mDestPos;
    MovingPos mWaypointPos;
    TickCooltime mWaypointCool{10, true, false};
    OstrelLib::fixfloat mWaypointDist;
    OstrelLib::fixangle mWaypointDir;
    OstrelLib::fixfloat mMoveDist;
    OstrelLib::DVector2 mCollidingRepulse;
    bool mIsLastWay = false;
    bool mIsMoving = false;
    bool mIsRotating = false;
    bool mDeathBlow = false;
    bool mRushMode = false;
    bool mStraightMove = false;
    OstrelLib::fixfloat mOverrideMaxSpeed;
    bool mBackwardMove = false;
    AIPathFinder::PathFindContext mPathFindContext;  // the unit's way-point memory
    const UnitBounds* mDestContainingBounds = nullptr;

private:
    void UpdateWaypoint();
    void UpdateVariables();
    void CheckWaypointArrival();
    void Rotate();
    void UpdateSpeed();
    void Move();
    void ApplyBounds();
    void ChangeMovingState(bool moving, bool rotating);
    // The speed at which a vehicle can follow the turn towards its way-point.
    OstrelLib::fixfloat GetVehicleTurnSpeed() const;
    bool DecelerationDisabled() const;
    bool IsWaypointMove() const { return mWaypointPos.IsMove(); }
};

}  // namespace Torka
