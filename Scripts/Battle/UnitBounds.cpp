#include "Scripts/Battle/UnitBounds.h"

#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/Component/ActorComp.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::DVector4;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

UnitBounds::UnitBounds(fixfloat width, fixfloat height, int32_t identity) : mIdentity(identity)
{
    SetUnitBound(width, height);
}

UnitBounds::UnitBounds(ActorComp* actor, int32_t identity) : mOwner(actor), mIdentity(identity)
{
    const Torka::UnitData* unit = actor ? actor->mUnitData : nullptr;
    SetUnitBound(fixfloat::FromFloat(unit ? unit->moveWidth : 0.0f),
                 fixfloat::FromFloat(unit ? unit->moveHeight : 0.0f));
}

void UnitBounds::SetUnitBound(fixfloat width, fixfloat height)
{
    mSizeX = width * fixfloat::Half;
    mSizeY = height * fixfloat::Half;
    mRadius = LFixMath::Sqrt(mSizeX * mSizeX + mSizeY * mSizeY);
    mInnerRadius = LFixMath::Min(mSizeX, mSizeY);
}

void UnitBounds::Update(const DVector2& pos, fixangle dir)
{
    mPos = pos;
    mDir = dir;
    mWorldMatrix = GetWorldMatrix(pos, dir);
}

DVector2 UnitBounds::ToLocal(const DVector2& world) const
{
    return InverseTransform(mWorldMatrix, world);
}

fixfloat UnitBounds::GetDistanceSqToPoint(const DVector2& world) const
{
    const DVector2 l = ToLocal(world);
    const fixfloat cx = l.X.Clamp(-mSizeX, mSizeX) - l.X;
    const fixfloat cy = l.Y.Clamp(-mSizeY, mSizeY) - l.Y;
    return cx * cx + cy * cy;
}

bool UnitBounds::IsOverlapTo(const DVector2& pos, fixfloat radius) const
{
    return GetDistanceSqToPoint(pos) <= radius * radius;
}

DVector4 UnitBounds::GetWorldMatrix(const DVector2& pos, fixangle dir)
{
    return DVector4(LFixMath::Cos(dir), LFixMath::Sin(dir), pos.X, pos.Y);
}

DVector2 UnitBounds::InverseTransform(const DVector4& m, const DVector2& v)
{
    const fixfloat dx = v.X - m.Z;
    const fixfloat dy = v.Y - m.W;
    return DVector2((dx * m.X) - (dy * m.Y), (dx * m.Y) + (dy * m.X));
}

}  // namespace Torka
