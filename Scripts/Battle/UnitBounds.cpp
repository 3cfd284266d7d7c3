/*
 * Turns a box's half sizes, position and direction into overlap, push-apart and ray-hit answers in
 * fixed-point arithmetic. Each pair test or ray cast builds a frame matrix from the current
 * positions and directions, carries the needed corners of one box into the other frame, and
 * compares them there with an axis-aligned box or with the ray running up +Y. These tests read the
 * position and direction, not the stored world matrix, which serves the world and local
 * conversions; both Update forms keep the two in step. Sizes come from SetUnitBound, and a box has
 * to be placed by Update before its answers mean anything.
 */
#include "Scripts/Battle/UnitBounds.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/Component/ActorComp.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::DVector4;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

namespace {

// Lets the actor constructor fail with a named error instead of dereferencing null.
const UnitData& OwnerUnitData(const ActorComp* actor)
{
    if (actor == nullptr)
        throw OstrelLib::NullReferenceError("UnitBounds: no actor");
    if (actor->UnitData() == nullptr)
        throw OstrelLib::NullReferenceError("UnitBounds: actor " + actor->DebugName + " has no unit data");
    return *actor->UnitData();
}

}  // namespace

UnitBounds::UnitBounds(ActorComp* actor, int32_t identity) : mOwner(actor), mIdentity(identity)
{
    const UnitData& data = OwnerUnitData(actor);
    SetUnitBound(fixfloat::FromFloat(data.moveWidth), fixfloat::FromFloat(data.moveHeight));
}

UnitBounds::UnitBounds(fixfloat width, fixfloat height, int32_t identity) : mIdentity(identity)
{
    SetUnitBound(width, height);
}

// Rebuilds the corners from scratch, so any earlier ExpandVertices is lost. The corner order is a
// contract: BottomIndices and the hit-side numbers of the ray tests both count corners clockwise
// from the front left.
void UnitBounds::SetUnitBound(fixfloat width, fixfloat height)
{
    mSizeX = width * fixfloat::Half;
    mSizeY = height * fixfloat::Half;
    mRadius = LFixMath::Sqrt(mSizeX * mSizeX + mSizeY * mSizeY);
    mInnerRadius = LFixMath::Min(mSizeX, mSizeY);
    mLocalVertices = {DVector2(-mSizeX, mSizeY), DVector2(mSizeX, mSizeY), DVector2(mSizeX, -mSizeY),
                      DVector2(-mSizeX, -mSizeY)};
}

void UnitBounds::Update(const DVector2& pos, fixangle dir)
{
    mPos = pos;
    mDir = dir;
    mWorldMatrix = GetWorldMatrix(pos, dir);
}

// Enough for a box that moves without turning, and it spares the cosine and sine. After a turn the
// other form is needed, since mDir is not touched here.
void UnitBounds::Update(const DVector2& pos)
{
    mPos = pos;
    mWorldMatrix.Z = pos.X;
    mWorldMatrix.W = pos.Y;
}

// Repeated calls add up. The ray tests and the corner side of the separating-axis test see the
// grown corners, while the radius pre-checks, Contains and the box being tested against still use
// the old sizes.
void UnitBounds::ExpandVertices(fixfloat size)
{
    mLocalVertices[0] = mLocalVertices[0] + DVector2(-size, size);
    mLocalVertices[1] = mLocalVertices[1] + DVector2(size, size);
    mLocalVertices[2] = mLocalVertices[2] + DVector2(size, -size);
    mLocalVertices[3] = mLocalVertices[3] + DVector2(-size, -size);
}

int32_t UnitBounds::SteerWeight() const
{
    return mOwner == nullptr ? OwnerlessSteerWeight : static_cast<int32_t>(mOwner->Weight());
}

UnitBounds::Vertices UnitBounds::GetWorldVertices() const
{
    Vertices vtx;
    for (std::size_t i = 0; i < vtx.size(); ++i)
        vtx[i] = Transform(mWorldMatrix, mLocalVertices[i]);
    return vtx;
}

// Boxes that just touch count as overlapping: with half widths 1 and 1 and margin 0.5, an X offset
// of 2.5 passes and anything larger fails.
bool UnitBounds::IsOverlapToAlignedBounds(const UnitBounds& other, fixfloat margin) const
{
    const DVector2 d = mPos - other.mPos;
    if (d.X.Abs() > mSizeX + other.mSizeX + margin)
        return false;
    if (d.Y.Abs() > mSizeY + other.mSizeY + margin)
        return false;
    return true;
}

bool UnitBounds::IsOverlapTo(const UnitBounds& other, fixfloat margin) const
{
    const DVector2 d = mPos - other.mPos;
    if (d.LengthSq() > LFixMath::Square(mRadius + other.mRadius + margin))
        return false;
    // Each half checks only the side directions of its own box, so a rotated neighbour can pass
    // one half and still be separated by the other; both must agree.
    return TestSAT(other, margin) && other.TestSAT(*this, margin);
}

bool UnitBounds::IsOverlapTo(const UnitBounds& other, fixfloat margin, DVector2& resolveVec) const
{
    // Cleared first, so every false return leaves a zero push.
    resolveVec = DVector2::Zero;
    const DVector2 d = mPos - other.mPos;
    const fixfloat distSq = d.LengthSq();
    if (distSq > LFixMath::Square(mRadius + other.mRadius))
        return false;
    if (distSq.IsZero())
        return false;  // no direction to push
    fixfloat a;
    if (!TestSAT(other, margin, a))
        return false;
    fixfloat b;
    if (!other.TestSAT(*this, margin, b))
        return false;
    // Both distances are fractions of the centre offset, so they compare directly and the smaller
    // one already separates the boxes. For two aligned boxes of half size 1 with centres 1.5 apart
    // on Y, each half gives (1 - 0.5) / 1.5 = 1/3, and the push is 0.5.
    resolveVec = d * LFixMath::Min(a, b);
    return true;
}

bool UnitBounds::TestSAT(const UnitBounds& other, fixfloat margin) const
{
    fixfloat resolveDist;
    return TestSATCorners(other, margin, resolveDist, false);
}

bool UnitBounds::TestSAT(const UnitBounds& other, fixfloat margin, fixfloat& resolveDist) const
{
    return TestSATCorners(other, margin, resolveDist, true);
}

bool UnitBounds::TestSATCorners(const UnitBounds& other, fixfloat margin, fixfloat& resolveDist,
                                bool resolve) const
{
    resolveDist = fixfloat::Zero;
    const DVector4 m = GetFrameMatrix(other.mPos, other.mDir, mPos, mDir);
    // The relative direction alone tells which corners are extreme, so no search is needed: 30
    // degrees selects row 2, where corner 2 is lowest and corner 0 highest.
    const auto& b = BottomIndices[static_cast<std::size_t>(BottomRow(other.mDir, mDir))];
    const auto& v = other.mLocalVertices;
    const fixfloat ex = mSizeX + margin;
    const fixfloat ey = mSizeY + margin;
    // other's lowest, highest, leftmost and rightmost corners in this frame against the grown box.
    const fixfloat bottom = TransformY(m, v[static_cast<std::size_t>(b[0])]);
    if (bottom > ey)
        return false;
    const fixfloat top = TransformY(m, v[static_cast<std::size_t>(b[2])]);
    if (top < -ey)
        return false;
    const fixfloat left = TransformX(m, v[static_cast<std::size_t>(b[1])]);
    if (left > ex)
        return false;
    const fixfloat right = TransformX(m, v[static_cast<std::size_t>(b[3])]);
    if (right < -ex)
        return false;
    if (!resolve)
        return true;

    // How far along other's centre offset it must move to clear the grown box, on each axis.
    const DVector2 c = Transform(m, DVector2::Zero);
    // An axis with almost no centre offset keeps MaxValue, which avoids dividing by a near-zero
    // value and lets the other axis win the minimum.
    fixfloat ty = fixfloat::MaxValue;
    if (c.Y > fixfloat::Small)
        ty = (ey - bottom) / c.Y;
    else if (c.Y < -fixfloat::Small)
        ty = (-ey - top) / c.Y;
    fixfloat tx = fixfloat::MaxValue;
    if (c.X > fixfloat::Small)
        tx = (ex - left) / c.X;
    else if (c.X < -fixfloat::Small)
        tx = (-ex - right) / c.X;
    // Clearing one axis is enough to separate the boxes, hence the smaller value.
    resolveDist = LFixMath::Min(tx, ty);
    return true;
}

// In the ray's frame the ray is the line X = 0, so it can hit only if the leftmost and rightmost
// corners lie on either side of it. The lowest corner then decides which of the two near sides is
// crossed.
bool UnitBounds::RayTest(const DVector2& pos, fixangle dir, fixfloat& dist, fixangle& normalDir) const
{
    const DVector4 m = GetFrameMatrix(mPos, mDir, pos, dir);
    const auto& b = BottomIndices[static_cast<std::size_t>(BottomRow(mDir, dir))];
    dist = fixfloat::MaxValue;
    normalDir = fixangle::zero;

    const DVector2 va = Transform(m, mLocalVertices[static_cast<std::size_t>(b[1])]);
    if (va.X > fixfloat::Zero)
        return false;
    const DVector2 vb = Transform(m, mLocalVertices[static_cast<std::size_t>(b[3])]);
    if (vb.X < fixfloat::Zero)
        return false;
    const DVector2 p = Transform(m, mLocalVertices[static_cast<std::size_t>(b[0])]);

    int32_t hit = 0;
    if (p.X >= fixfloat::Zero) {
        const DVector2 e = p - va;
        // Interpolates along the side to X = 0: from va (-2, 5) to p (2, 3) the distance is 5 -
        // (-2 * -2) / 4 = 4. A zero e.X means the side runs along the ray, and its lower end is
        // taken.
        dist = e.X.IsZero() ? p.Y : va.Y - (va.X * e.Y) / e.X;
        hit = b[0];
    } else {
        const DVector2 e = p - vb;
        dist = e.X.IsZero() ? p.Y : vb.Y - (vb.X * e.Y) / e.X;
        hit = b[3];
    }
    // Side k starts at corner k and faces k quarter turns from the heading: 0 front, 1 right, 2
    // back, 3 left.
    normalDir = mDir + fixangle::D90 * hit;
    // A start inside the box has the near side behind it, so the result is false with a negative
    // dist and normalDir still set.
    return dist >= fixfloat::Zero;
}

bool UnitBounds::RaySweptTest(const DVector2& pos, fixangle dir, fixfloat halfWidth, fixfloat& dist,
                              fixangle& normalDir) const
{
    const DVector4 m = GetFrameMatrix(mPos, mDir, pos, dir);
    const auto& b = BottomIndices[static_cast<std::size_t>(BottomRow(mDir, dir))];
    dist = fixfloat::MaxValue;
    normalDir = fixangle::zero;

    const DVector2 va = Transform(m, mLocalVertices[static_cast<std::size_t>(b[1])]);
    if (va.X > halfWidth)
        return false;
    const DVector2 vb = Transform(m, mLocalVertices[static_cast<std::size_t>(b[3])]);
    if (vb.X < -halfWidth)
        return false;
    const DVector2 p = Transform(m, mLocalVertices[static_cast<std::size_t>(b[0])]);

    // Stay at the lowest corner's distance when the side runs parallel to the ray, where no slope
    // exists.
    fixfloat nearDist = p.Y;
    fixfloat farDist = p.Y;
    int32_t hit = 0;
    if (p.X >= fixfloat::Zero) {
        const DVector2 e = p - va;
        if (e.X.IsNonZero()) {
            const fixfloat k = e.Y / e.X;
            // The side is cut to the band's width before its two ends are measured. With va (-2,
            // 5), p (2, 3) and halfWidth 1, k is -0.5, farDist is 4.5 at X = -1 and nearDist is
            // 3.5 at X = 1.
            farDist = k * (va.X.Max(-halfWidth) - va.X) + va.Y;
            nearDist = k * (p.X.Min(halfWidth) - va.X) + va.Y;
        }
        hit = b[0];
    } else {
        const DVector2 e = p - vb;
        if (e.X.IsNonZero()) {
            const fixfloat k = e.Y / e.X;
            nearDist = k * (p.X.Max(-halfWidth) - vb.X) + vb.Y;
            farDist = k * (vb.X.Min(halfWidth) - vb.X) + vb.Y;
        }
        hit = b[3];
    }
    normalDir = mDir + fixangle::D90 * hit;

    if (nearDist > fixfloat::Zero) {
        dist = nearDist;
        return true;
    }
    if (farDist > fixfloat::Zero) {
        dist = fixfloat::Zero;  // the band already touches the box
        return true;
    }
    dist = farDist;
    return false;
}

DVector4 UnitBounds::GetWorldMatrix(const DVector2& pos, fixangle dir)
{
    return DVector4(LFixMath::Cos(dir), LFixMath::Sin(dir), pos.X, pos.Y);
}

DVector4 UnitBounds::GetFrameMatrix(const DVector2& fromPos, fixangle fromDir, const DVector2& toPos,
                                    fixangle toDir)
{
    // Rotating by the negated direction undoes the target frame's turn: seen from a frame facing
    // 90 degrees, a world offset of (3, 0) becomes (0, 3), straight ahead.
    const fixfloat c = LFixMath::Cos(-toDir);
    const fixfloat s = LFixMath::Sin(-toDir);
    const DVector2 d = fromPos - toPos;
    const fixfloat z = (d.X * c) + (d.Y * s);
    const fixfloat w = (-d.X * s) + (d.Y * c);
    const fixangle rel = fromDir - toDir;
    return DVector4(LFixMath::Cos(rel), LFixMath::Sin(rel), z, w);
}

}  // namespace Torka
