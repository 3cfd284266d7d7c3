// The steering of one actor: a working position and heading that follow the destination the movement
// component gives it, and the weight and type that decide whom it steers round and how collision pushes
// are shared. The way-point driving itself is added with the movement work.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>

namespace Torka {

class ActorComp;

// clang-format off
#define TORKA_STEER_TYPE2_LIST(X) X(none, 0) X(fixed, 1) X(human, 2) X(vehicle, 3) X(rotateOnly, 4)
OSTREL_ENUM(SteerType2, int32_t, TORKA_STEER_TYPE2_LIST)
// clang-format on

class MoveSteer
{
public:
    // Weight from the unit's steerWeight2, type from that weight; position and heading from the actor.
    explicit MoveSteer(ActorComp* actor);

    // human 10 -> human; light, middle, heavy (20, 30, 40) -> vehicle; building 50 -> rotateOnly for a
    // rotatable building, else fixed; anything else -> none.
    static SteerType2 GetSteerType(SteerWeight steerWeight, bool rotatableBuilding);

    // A weight other than none replaces the current one; none restores the unit's own. The type stays.
    void ChangeWeight(SteerWeight weight);
    // A type other than none replaces the current one; none derives it again from the current weight.
    void ChangeSteerType(SteerType2 type);
    // Straight-ahead driving of an appearing unit; switching it on sets the speed at once to the unit's
    // base moveSpeed (truncated to fixed point).
    void SetStraightMode(bool straight);

    ActorComp* Actor() const { return mActor; }
    const MovingPos& DestPos() const { return mDestPos; }
    OstrelLib::fixfloat Speed() const { return mCurrSpeed; }
    bool IsMoving() const { return mIsMoving; }
    bool IsStraightMove() const { return mStraightMove; }
    Torka::SteerType2 SteerType() const { return mSteerType; }
    Torka::SteerWeight SteerWeight() const { return mSteerWeight; }
    bool IsFixed() const { return mSteerType == SteerType2::fixed || mSteerType == SteerType2::rotateOnly; }
    AIPathFinder::PathFindContext& PathFindContext() { return mPathFindContext; }

    ActorComp* mActor;
    OstrelLib::DVector2 mPos;  // working position of the current tick
    OstrelLib::fixangle mDir;  // working heading
    OstrelLib::fixfloat mCurrSpeed;
    MovingPos mDestPos;
    Torka::SteerType2 mSteerType = SteerType2::none;
    Torka::SteerWeight mSteerWeight = SteerWeight::none;
    bool mIsMoving = false;
    bool mStraightMove = false;
    AIPathFinder::PathFindContext mPathFindContext;  // the unit's way-point memory
};

}  // namespace Torka
