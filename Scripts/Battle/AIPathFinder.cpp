#include "Scripts/Battle/AIPathFinder.h"

#include "Scripts/Battle/BattleMachine.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

AIPathFinder::AIPathFinder(BattleMachine* machine) : mBM(machine), mField(&machine->Field()) {}

void AIPathFinder::SetCenterBuilding(fixfloat width, fixfloat height)
{
    mCenterBound = std::make_unique<UnitBounds>(width, height, NextBoundsSerial());
    mCenterBound->Update(DVector2::Zero, OstrelLib::fixangle::zero);
}

bool AIPathFinder::CheckLOS(const DVector2& pos1, const DVector2& pos2) const
{
    if (!mCenterBound)
        return true;
    return SegmentPointDist(pos1, pos2, DVector2::Zero) > mCenterBound->InnerRadius();
}

fixfloat AIPathFinder::SegmentPointDist(const DVector2& s1, const DVector2& s2, const DVector2& p)
{
    const DVector2 v = s2 - s1;
    const DVector2 w = s1 - p;
    const fixfloat vv = v.Dot(v);
    if (vv.IsZero())
        return w.Length();
    const fixfloat t = LFixMath::Saturate(v.Dot(-w) / vv);
    return (w + v * t).Length();
}

}  // namespace Torka
