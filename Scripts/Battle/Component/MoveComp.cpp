#include "Scripts/Battle/Component/MoveComp.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"

namespace Torka {

using OstrelLib::DVector2;

MoveComp::MoveComp() = default;
MoveComp::~MoveComp() = default;

void MoveComp::Init()
{
    mSteer = std::make_unique<MoveSteer>(mActor);
    mAttackComp = Get<Torka::AttackComp>();
}

void MoveComp::SetAppearMove(bool move)
{
    if (move)
        mAppearMove =
            MovingPos::Make(mActor->mPos + DVector2::AngleVector(mActor->mDir) * 8, MovingPos::Flags::Move);
    else
        mAppearMove = MovingPos::Empty;
    if (mSteer)
        mSteer->SetStraightMode(move);
}

void MoveComp::ResetMoving()
{
    if (!mSteer)
        return;
    mSteer->mIsMoving = false;
    mSteer->mCurrSpeed = OstrelLib::fixfloat::Zero;
}

const MovingPos& MoveComp::TargetPos() const
{
    if (!mSteer)
        throw OstrelLib::NullReferenceError("MoveComp.TargetPos: the movement is not initialised");
    return mSteer->DestPos();
}

}  // namespace Torka
