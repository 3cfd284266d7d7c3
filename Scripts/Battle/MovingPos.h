// A movement goal: what an actor should do (stop, turn, move, keep an offset) and where, either a fixed
// point or another actor whose current position is the goal.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixFloat.h"

#include <cstdint>

namespace Torka {

class ActorComp;

struct MovingPos
{
    // clang-format off
#define TORKA_MOVING_POS_FLAGS_LIST(X) X(None, 0) X(Stop, 1) X(RotateOnly, 2) X(Move, 3) X(MoveToOffset, 4)
    OSTREL_ENUM_IN_CLASS(Flags, int32_t, TORKA_MOVING_POS_FLAGS_LIST)
    // clang-format on

    ActorComp* Actor = nullptr;
    OstrelLib::DVector2 Vector;
    Flags Flag = Flags::None;
    OstrelLib::fixfloat ApproachDist;
    OstrelLib::DVector2 FollowOffset;

    static const MovingPos Empty;
    static const MovingPos Stop;

    // Following an actor; Empty when there is none.
    static MovingPos Make(ActorComp* actor, Flags flag);
    static MovingPos Make(const OstrelLib::DVector2& pos, Flags flag);
    static MovingPos Make(Flags flag);
    // Keeps both the point and the actor; the goal follows the actor when there is one.
    static MovingPos Select(const OstrelLib::DVector2& pos, ActorComp* actor, Flags flag);

    // The goal's position. MoveToOffset: the follow offset carried from the followed actor's box frame
    // into field coordinates (UnitBounds::ToWorld), NullReferenceError without an actor or without its
    // box. Otherwise the actor's position when there is one, else the vector.
    OstrelLib::DVector2 Pos() const;

    bool IsEmpty() const
    {
        return Flag == Flags::None;
    }
    bool IsValid() const
    {
        return Flag != Flags::None;
    }
    bool IsStop() const
    {
        return Flag == Flags::Stop;
    }
    bool IsMove() const
    {
        return static_cast<int32_t>(Flag) > static_cast<int32_t>(Flags::RotateOnly);
    }
    bool HavePos() const
    {
        return static_cast<int32_t>(Flag) > static_cast<int32_t>(Flags::Stop);
    }
    bool HaveVector() const
    {
        return HavePos() && Actor == nullptr;
    }
    bool HaveActor() const
    {
        return Actor != nullptr;
    }
    // The followed actor's steering is moving.
    bool IsTargetMoving() const;

    // The same flag, and for RotateOnly and Move the same actor and approach distance (with an actor) or
    // the same vector (without); for MoveToOffset the same actor and follow offset; None and Stop always.
    bool Equals(const MovingPos& other) const;
};

}  // namespace Torka
