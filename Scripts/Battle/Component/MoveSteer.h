// The steering of one actor: the weight and type that decide whom it steers round and how collision
// pushes are shared. The way-point driving itself is added with the movement work.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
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
    // Weight from the unit's steerWeight2, type from that weight.
    explicit MoveSteer(ActorComp* actor);

    // human 10 -> human; light, middle, heavy (20, 30, 40) -> vehicle; building 50 -> rotateOnly for a
    // rotatable building, else fixed; anything else -> none.
    static SteerType2 GetSteerType(SteerWeight steerWeight, bool rotatableBuilding);

    ActorComp* Actor() const { return mActor; }
    Torka::SteerType2 SteerType() const { return mSteerType; }
    Torka::SteerWeight SteerWeight() const { return mSteerWeight; }

    ActorComp* mActor;
    Torka::SteerType2 mSteerType = SteerType2::none;
    Torka::SteerWeight mSteerWeight = SteerWeight::none;
};

}  // namespace Torka
