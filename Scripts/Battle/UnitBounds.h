// UnitBounds: the oriented collision box of one battle actor, or the ownerless box of the map's central
// building. Steering moves it, the way-point search casts swept rays at it, collision resolution separates
// pairs of boxes, and area queries ask it for distances and containment.
//
// Frames: the local +Y axis is the heading, local +X points to its right. A frame (p, d) has the matrix
// (Cos d, Sin d, p.X, p.Y) and maps a local point (x, y) to ((x c + y s) + p.X, (-x s + y c) + p.Y). Every
// product is fixfloat's rounded product and the order of operations is fixed: lockstep clients must agree
// to the bit.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LFixMath.h"

#include <array>
#include <cstdint>

namespace Torka {

class ActorComp;

class UnitBounds
{
public:
    using Vertices = std::array<OstrelLib::DVector2, 4>;

    // Vertex orders of the separating-axis and ray tests, one row per quarter of relative direction
    // (BottomRow): element 0 is the lowest vertex in the other frame, 2 the highest, 1 the leftmost and 3
    // the rightmost.
    static constexpr std::array<std::array<int32_t, 4>, 4> BottomIndices{{
        {0, 1, 2, 3},
        {3, 0, 1, 2},
        {2, 3, 0, 1},
        {1, 2, 3, 0},
    }};
    // The float 0.45 truncated (raw 29491): the smallest collision radius of any box.
    static constexpr OstrelLib::fixfloat MinCollisionRadius = OstrelLib::fixfloat::FromFloat(0.45f);
    // The steering weight of a box without owner (the central building).
    static constexpr int32_t OwnerlessSteerWeight = 100;

    // The actor's box: its unit data's moveWidth and moveHeight, truncated to fixfloat; its identity is a
    // serial of the actor's battle machine (AIPathFinder::NextBoundsSerial). NullReferenceError without an
    // actor or unit data.
    UnitBounds(ActorComp* actor, int32_t identity);
    // An ownerless box with the given identity (a non-zero serial of the battle machine).
    UnitBounds(OstrelLib::fixfloat width, OstrelLib::fixfloat height, int32_t identity);
    // A box is referred to by address and known by its identity: it is never copied.
    UnitBounds(const UnitBounds&) = delete;
    UnitBounds& operator=(const UnitBounds&) = delete;

    // Half sizes width x 0.5 and height x 0.5 (rounded products), outer radius Sqrt(sx^2 + sy^2), inner
    // radius min(sx, sy), and the four local corners (-sx, +sy), (+sx, +sy), (+sx, -sy), (-sx, -sy).
    void SetUnitBound(OstrelLib::fixfloat width, OstrelLib::fixfloat height);
    // Position, direction and the whole world matrix.
    void Update(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);
    // Position and the translation of the matrix only: the cosine and sine of the old direction stay.
    void Update(const OstrelLib::DVector2& pos);
    // Moves every local corner outward by `size` on both axes; the half sizes and radii stay.
    void ExpandVertices(OstrelLib::fixfloat size);

    OstrelLib::fixfloat BoundingRadius() const { return mRadius; }
    OstrelLib::fixfloat InnerRadius() const { return mInnerRadius; }
    // max(0.45 truncated, inner radius).
    OstrelLib::fixfloat CollisionRadius() const { return MinCollisionRadius.Max(mInnerRadius); }
    ActorComp* Owner() const { return mOwner; }
    const OstrelLib::DVector2& Pos() const { return mPos; }
    OstrelLib::fixfloat SizeX() const { return mSizeX; }
    OstrelLib::fixfloat SizeY() const { return mSizeY; }
    OstrelLib::fixangle Dir() const { return mDir; }
    const OstrelLib::DVector4& WorldMatrix() const { return mWorldMatrix; }
    const Vertices& LocalVertices() const { return mLocalVertices; }
    // (SizeX x SizeY) x 4: the product rounded, then multiplied as an integer (wraps).
    OstrelLib::fixfloat Area() const { return (mSizeX * mSizeY) * 4; }
    // The owner's steering weight; 100 for a box without owner.
    int32_t SteerWeight() const;
    // The identity of the box for the way-point memory: a serial given in creation order from 1 by the
    // battle machine, fixed for the box's life and the same on every client.
    int32_t GetHashCode() const { return mIdentity; }

    // The four local corners in world coordinates, in local order.
    Vertices GetWorldVertices() const;
    // The world corners of a box of the given half sizes in this box's frame, in the local order.
    void GetWorldVertices(OstrelLib::fixfloat sizeX, OstrelLib::fixfloat sizeY, Vertices& vtx) const
    {
        vtx[0] = Transform(mWorldMatrix, OstrelLib::DVector2(-sizeX, sizeY));
        vtx[1] = Transform(mWorldMatrix, OstrelLib::DVector2(sizeX, sizeY));
        vtx[2] = Transform(mWorldMatrix, OstrelLib::DVector2(sizeX, -sizeY));
        vtx[3] = Transform(mWorldMatrix, OstrelLib::DVector2(-sizeX, -sizeY));
    }
    OstrelLib::DVector2 ToLocal(const OstrelLib::DVector2& world) const
    {
        return InverseTransform(mWorldMatrix, world);
    }
    OstrelLib::DVector2 ToWorld(const OstrelLib::DVector2& local) const
    {
        return Transform(mWorldMatrix, local);
    }

    // Squared distance from the point to the box (0 inside): the local point's offset to its clamp onto
    // the box, squared with rounded products.
    OstrelLib::fixfloat GetDistanceSqToPoint(const OstrelLib::DVector2& world) const
    {
        const OstrelLib::DVector2 l = ToLocal(world);
        const OstrelLib::fixfloat cx = l.X.Clamp(-mSizeX, mSizeX) - l.X;
        const OstrelLib::fixfloat cy = l.Y.Clamp(-mSizeY, mSizeY) - l.Y;
        return cx * cx + cy * cy;
    }
    // Strictly inside: a point on an edge is outside.
    bool Contains(const OstrelLib::DVector2& pos) const
    {
        const OstrelLib::DVector2 l = ToLocal(pos);
        return -mSizeX < l.X && l.X < mSizeX && -mSizeY < l.Y && l.Y < mSizeY;
    }
    // Strictly inside the box grown by `extent` on both axes.
    bool Contains(const OstrelLib::DVector2& pos, OstrelLib::fixfloat extent) const
    {
        const OstrelLib::DVector2 l = ToLocal(pos);
        const OstrelLib::fixfloat ex = mSizeX + extent;
        const OstrelLib::fixfloat ey = mSizeY + extent;
        return -ex < l.X && l.X < ex && -ey < l.Y && l.Y < ey;
    }
    // The circle touches or overlaps the box: GetDistanceSqToPoint(pos) <= radius x radius.
    bool IsOverlapTo(const OstrelLib::DVector2& pos, OstrelLib::fixfloat radius) const
    {
        return GetDistanceSqToPoint(pos) <= radius * radius;
    }
    // Overlap of the two boxes as if both were axis-aligned (directions ignored), within the margin.
    bool IsOverlapToAlignedBounds(const UnitBounds& other,
                                  OstrelLib::fixfloat margin = OstrelLib::fixfloat::Zero) const;
    // Oriented overlap within the margin: a radius pre-check widened by the margin, then both halves of the
    // separating-axis test. Boxes with identical centres overlap.
    bool IsOverlapTo(const UnitBounds& other, OstrelLib::fixfloat margin = OstrelLib::fixfloat::Zero) const;
    // The resolving overlap of box-box collision: on overlap, resolveVec = (this centre - other centre) x
    // the smaller of the two half tests' resolve distances. The radius pre-check has no margin, and boxes
    // with identical centres never resolve (there is no direction to push).
    bool IsOverlapTo(const UnitBounds& other, OstrelLib::fixfloat margin,
                     OstrelLib::DVector2& resolveVec) const;
    // One half of the separating-axis test: other's extreme corners against this box grown by the margin.
    bool TestSAT(const UnitBounds& other, OstrelLib::fixfloat margin) const;
    // The same; on success also how far along the centre line other must move to clear this box (as a
    // fraction of its centre offset in this frame); 0 on failure.
    bool TestSAT(const UnitBounds& other, OstrelLib::fixfloat margin, OstrelLib::fixfloat& resolveDist) const;
    // A ray from pos along dir: true when it hits the box at dist >= 0; normalDir is the direction of the
    // hit side. A miss leaves dist at MaxValue and normalDir at 0 unless the hit lies behind the start.
    bool RayTest(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, OstrelLib::fixfloat& dist,
                 OstrelLib::fixangle& normalDir) const;
    // A ray of half width halfWidth: true when its band reaches the box ahead of the start (dist 0 when the
    // band already overlaps it); a box wholly behind the start gives false with a negative dist.
    bool RaySweptTest(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir, OstrelLib::fixfloat halfWidth,
                      OstrelLib::fixfloat& dist, OstrelLib::fixangle& normalDir) const;
    // The BottomIndices row for a box of direction a examined in the frame of direction b:
    // (int16(a - b) >> 14) + 2.
    static constexpr int32_t BottomRow(OstrelLib::fixangle a, OstrelLib::fixangle b)
    {
        return ((a - b).RawValue() >> 14) + 2;
    }

    // (Cos dir, Sin dir, pos.X, pos.Y).
    static OstrelLib::DVector4 GetWorldMatrix(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);
    // The matrix carrying points of the frame (fromPos, fromDir) into the frame (toPos, toDir).
    static OstrelLib::DVector4 GetFrameMatrix(const OstrelLib::DVector2& fromPos, OstrelLib::fixangle fromDir,
                                              const OstrelLib::DVector2& toPos, OstrelLib::fixangle toDir);
    // m applied to a point: ((x m.X + y m.Y) + m.Z, (-x m.Y + y m.X) + m.W). The one-coordinate forms give
    // exactly that coordinate.
    static constexpr OstrelLib::DVector2 Transform(const OstrelLib::DVector4& m, const OstrelLib::DVector2& v)
    {
        return OstrelLib::DVector2(TransformX(m, v), TransformY(m, v));
    }
    static constexpr OstrelLib::fixfloat TransformX(const OstrelLib::DVector4& m,
                                                    const OstrelLib::DVector2& v)
    {
        return ((v.X * m.X) + (v.Y * m.Y)) + m.Z;
    }
    static constexpr OstrelLib::fixfloat TransformY(const OstrelLib::DVector4& m,
                                                    const OstrelLib::DVector2& v)
    {
        return ((-v.X * m.Y) + (v.Y * m.X)) + m.W;
    }
    // The inverse of m: with d = v - (m.Z, m.W), ((d.X m.X - d.Y m.Y), (d.X m.Y + d.Y m.X)).
    static constexpr OstrelLib::DVector2 InverseTransform(const OstrelLib::DVector4& m,
                                                          const OstrelLib::DVector2& v)
    {
        return OstrelLib::DVector2(InverseTransformX(m, v), InverseTransformY(m, v));
    }
    static constexpr OstrelLib::fixfloat InverseTransformX(const OstrelLib::DVector4& m,
                                                           const OstrelLib::DVector2& v)
    {
        const OstrelLib::fixfloat dx = v.X - m.Z;
        const OstrelLib::fixfloat dy = v.Y - m.W;
        return (dx * m.X) - (dy * m.Y);
    }
    static constexpr OstrelLib::fixfloat InverseTransformY(const OstrelLib::DVector4& m,
                                                           const OstrelLib::DVector2& v)
    {
        const OstrelLib::fixfloat dx = v.X - m.Z;
        const OstrelLib::fixfloat dy = v.Y - m.W;
        return (dx * m.Y) + (dy * m.X);
    }

private:
    // Both forms of TestSAT; resolveDist is computed only with resolve.
    bool TestSATCorners(const UnitBounds& other, OstrelLib::fixfloat margin, OstrelLib::fixfloat& resolveDist,
                        bool resolve) const;

    OstrelLib::fixfloat mSizeX;
    OstrelLib::fixfloat mSizeY;
    OstrelLib::fixfloat mRadius;
    OstrelLib::fixfloat mInnerRadius;
    Vertices mLocalVertices{};
    OstrelLib::fixangle mDir;
    OstrelLib::DVector2 mPos;
    OstrelLib::DVector4 mWorldMatrix;
    ActorComp* mOwner = nullptr;  // not owned; none for the central building
    int32_t mIdentity = 0;
};

}  // namespace Torka
