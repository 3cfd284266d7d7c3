#include "Scripts/Battle/MovingPos.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/UnitBounds.h"

namespace Torka {

using OstrelLib::DVector2;

const MovingPos MovingPos::Empty{};
const MovingPos MovingPos::Stop{nullptr, DVector2(), Flags::Stop, OstrelLib::fixfloat(), DVector2()};

MovingPos MovingPos::Make(ActorComp* actor, Flags flag)
{
    if (!actor)
        return Empty;
    MovingPos pos;
    pos.Actor = actor;
    pos.Flag = flag;
    return pos;
}

MovingPos MovingPos::Make(const DVector2& vector, Flags flag)
{
    MovingPos pos;
    pos.Vector = vector;
    pos.Flag = flag;
    return pos;
}

MovingPos MovingPos::Make(Flags flag)
{
    MovingPos pos;
    pos.Flag = flag;
    return pos;
}

MovingPos MovingPos::Select(const DVector2& vector, ActorComp* actor, Flags flag)
{
    // Keeps both: the actor is followed while it is there, the point stays as the fallback.
    MovingPos pos = Make(vector, flag);
    pos.Actor = actor;
    return pos;
}

DVector2 MovingPos::Pos() const
{
    if (Flag == Flags::MoveToOffset) {
        // The offset is in the followed actor's own frame: its box carries it into field coordinates, so
        // the goal moves and turns with the actor.
        if (!Actor)
            throw OstrelLib::NullReferenceError("MovingPos.Pos: a MoveToOffset goal has no actor to follow");
        if (!Actor->Bounds())
            throw OstrelLib::NullReferenceError("MovingPos.Pos: the followed actor " + Actor->DebugName +
                                                " has no box (UnitBounds) for its follow offset");
        return Actor->Bounds()->ToWorld(FollowOffset);
    }
    return Actor ? Actor->Pos() : Vector;
}

bool MovingPos::IsTargetMoving() const
{
    return Actor && Actor->MoveSteer() && Actor->MoveSteer()->IsMoving();
}

bool MovingPos::Equals(const MovingPos& other) const
{
    if (Flag != other.Flag)
        return false;
    switch (Flag) {
    case Flags::RotateOnly:
    case Flags::Move:
        if (Actor)
            return Actor == other.Actor && ApproachDist == other.ApproachDist;
        return Vector == other.Vector;
    case Flags::MoveToOffset:
        return Actor == other.Actor && FollowOffset == other.FollowOffset;
    default:
        return true;
    }
}

}  // namespace Torka
