// UnitBounds: the oriented collision box of one battle actor, or the ownerless box of the map's central
// building. The battle field's area queries ask it for distances and overlaps.
//
// Frames: the local +Y axis is the heading, local +X points to its right. A frame (p, d) has the matrix
// (Cos d, Sin d, p.X, p.Y) and maps a local point (x, y) to ((x c + y s) + p.X, (-x s + y c) + p.Y). Every
// product is fixfloat's rounded product and the order of operations is fixed: lockstep clients must agree
// to the bit.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"

#include <cstdint>

namespace Torka {

class ActorComp;

class UnitBounds
{
public:
    // An ownerless box with the given identity (a non-zero serial of the battle machine).
    UnitBounds(OstrelLib::fixfloat width, OstrelLib::fixfloat height, int32_t identity);
    // The box of an actor: its unit's moveWidth and moveHeight, truncated to fixed point.
    UnitBounds(ActorComp* actor, int32_t identity);
    // A box is referred to by address and known by its identity: it is never copied.
    UnitBounds(const UnitBounds&) = delete;
    UnitBounds& operator=(const UnitBounds&) = delete;

    // Half sizes width x 0.5 and height x 0.5 (rounded products), outer radius Sqrt(sx^2 + sy^2), inner
    // radius min(sx, sy).
    void SetUnitBound(OstrelLib::fixfloat width, OstrelLib::fixfloat height);
    // Position, direction and the whole world matrix.
    void Update(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);

    OstrelLib::fixfloat BoundingRadius() const { return mRadius; }
    OstrelLib::fixfloat InnerRadius() const { return mInnerRadius; }
    ActorComp* Owner() const { return mOwner; }
    const OstrelLib::DVector2& Pos() const { return mPos; }
    OstrelLib::fixfloat SizeX() const { return mSizeX; }
    OstrelLib::fixfloat SizeY() const { return mSizeY; }
    OstrelLib::fixangle Dir() const { return mDir; }
    int32_t GetHashCode() const { return mIdentity; }

    OstrelLib::DVector2 ToLocal(const OstrelLib::DVector2& world) const;
    // Squared distance from the point to the box (0 inside): the local point's offset to its clamp onto
    // the box, squared with rounded products.
    OstrelLib::fixfloat GetDistanceSqToPoint(const OstrelLib::DVector2& world) const;
    // The circle touches or overlaps the box: GetDistanceSqToPoint(pos) <= radius x radius.
    bool IsOverlapTo(const OstrelLib::DVector2& pos, OstrelLib::fixfloat radius) const;

    // (Cos dir, Sin dir, pos.X, pos.Y).
    static OstrelLib::DVector4 GetWorldMatrix(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);
    // The inverse of m: with d = v - (m.Z, m.W), ((d.X m.X - d.Y m.Y), (d.X m.Y + d.Y m.X)).
    static OstrelLib::DVector2 InverseTransform(const OstrelLib::DVector4& m, const OstrelLib::DVector2& v);

private:
    OstrelLib::fixfloat mSizeX;
    OstrelLib::fixfloat mSizeY;
    OstrelLib::fixfloat mRadius;
    OstrelLib::fixfloat mInnerRadius;
    OstrelLib::fixangle mDir;
    OstrelLib::DVector2 mPos;
    OstrelLib::DVector4 mWorldMatrix;
    ActorComp* mOwner = nullptr;  // not owned; none for the central building
    int32_t mIdentity = 0;
};

}  // namespace Torka
