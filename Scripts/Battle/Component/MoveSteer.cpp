#include "Scripts/Battle/Component/MoveSteer.h"

#include "Scripts/Battle/Component/ActorComp.h"

namespace Torka {

MoveSteer::MoveSteer(ActorComp* actor) : mActor(actor)
{
    mSteerWeight = actor->mUnitData ? actor->mUnitData->steerWeight2 : SteerWeight::none;
    mSteerType = GetSteerType(mSteerWeight, actor->HasFlag(UnitFlag::rotatableBuilding));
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

}  // namespace Torka
