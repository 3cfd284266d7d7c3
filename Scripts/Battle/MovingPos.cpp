#include "Scripts/Battle/MovingPos.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"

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
    if (Flag == Flags::MoveToOffset)
        throw OstrelLib::NotImplementedError("MovingPos.Pos: a follow offset needs the followed unit's box");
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
