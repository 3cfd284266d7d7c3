#include "Scripts/Battle/Component/MoveSteer.h"

#include "Scripts/Battle/Component/ActorComp.h"

namespace Torka {

using OstrelLib::fixfloat;

MoveSteer::MoveSteer(ActorComp* actor) : mActor(actor)
{
    mPos = actor->mPos;
    mDir = actor->mDir;
    mSteerWeight = actor->mUnitData ? actor->mUnitData->steerWeight2 : SteerWeight::none;
    mSteerType = GetSteerType(mSteerWeight, actor->IsRotatableBuilding());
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

void MoveSteer::ChangeWeight(Torka::SteerWeight weight)
{
    if (weight != SteerWeight::none)
        mSteerWeight = weight;
    else
        mSteerWeight = mActor && mActor->mUnitData ? mActor->mUnitData->steerWeight2 : SteerWeight::none;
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
    if (straight && mActor && mActor->mUnitData)
        mCurrSpeed = fixfloat::FromFloat(mActor->mUnitData->moveSpeed);
}

}  // namespace Torka
