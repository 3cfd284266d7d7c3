/*
 * Finds the next way-point for a unit by testing the straight band to its destination against
 * nearby boxes and, when one blocks it, steering round the cluster that box belongs to. The search
 * gathers boxes into one shared scratch list, moves the blocking cluster to the front of it, turns
 * the cluster into angular spans seen from the unit, and picks a corner of the widest gap between
 * them. Each step relies on the list order and cluster size left by the step before, so gathering
 * has to come first. A hash of the cluster then decides whether the way-point remembered in the
 * caller's context is kept, which stops a unit from switching corners between searches. The same
 * list also serves the nearest-box and swept collision queries.
 */
#include "Scripts/Battle/AIPathFinder.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionSearch.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/CollisionHandler.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Const.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

namespace {

// Passes a null actor through as null bounds, so ExcludeBounds can be called with fewer than two
// actors.
const UnitBounds* BoundsOf(const ActorComp* actor)
{
    return actor ? actor->Bounds() : nullptr;
}

// The direction from `from` to `to`.
fixangle AngleTo(const DVector2& from, const DVector2& to)
{
    return (to - from).Angle();
}

// floor(2 x v): the raw value doubled (wrapping) and shifted arithmetically.
int32_t HalfUnitCell(fixfloat v)
{
    // The shift rounds towards minus infinity, so cells keep the same width across zero: 1.75
    // gives 3, and -0.25 gives -1 rather than 0. Doubling as unsigned keeps an overflow defined.
    return static_cast<int32_t>(static_cast<uint32_t>(v.RawValue()) * 2u) >> fixfloat::FRACTBITS;
}

// The signed 16-bit difference a - b.
int32_t AngleDiff(fixangle a, fixangle b)
{
    // The 16-bit wrap is what makes directions on either side of +-180 degrees comparable: raw
    // 30000 minus raw -30000 is 60000, which reads as -5536, a small turn and not nearly a full
    // one.
    return (a - b).RawValue();
}

}  // namespace

// ---- PathFindContext ----

void AIPathFinder::PathFindContext::ResetLastResult()
{
    // Zero can't match a later cluster, because FindWaypoint compares hashes only when the new one
    // is not 0.
    LastBlockersHash = 0;
    LastWaypoint = MovingPos::Empty;
    LastCornersVertAxis = false;
    PenetrateMode = false;
}

// ---- BoundViewAngle ----

AIPathFinder::BoundViewAngle::Span AIPathFinder::BoundViewAngle::Span::InterSpace(const Span& left,
                                                                                  const Span& right)
{
    // For the gap through +-180 degrees the resulting Left is numerically larger than Right, so a
    // width can't be had by plain subtraction; FindLargestOpenSpan computes it separately.
    return Span{left.Right, right.Left, left.RightVtx, right.LeftVtx};
}

void AIPathFinder::BoundViewAngle::Prepare(const DVector2& fromPos, fixangle destDir, const DVector2& destPos,
                                           const UnitBounds* centerBound)
{
    // The collector is reused by every search, so all sums and flags restart here. The corner
    // extremes start inverted, the minimum at MaxValue and the maximum at MinValue, so that the
    // first counted corner sets both.
    mVisibleSpan.clear();
    mTotalPos = DVector2::Zero;
    mTotalArea = fixfloat::Zero;
    mFromPos = fromPos;
    mDestDir = destDir;
    mDestPos = destPos;
    mCenterBound = centerBound;
    mMinVtx = DVector2::MaxValue;
    mMaxVtx = DVector2::MinValue;
    mIncludeCenter = false;
    mDestOverlapped = false;
}

void AIPathFinder::BoundViewAngle::AddBoundView(const UnitBounds& bound, fixfloat extent, fixfloat sizeX,
                                                fixfloat sizeY)
{
    // Corners are measured relative to the box centre's direction, not as absolute angles;
    // otherwise a box lying across +-180 degrees would get its edges from the wrong corners.
    const fixangle centreDir = AngleTo(mFromPos, bound.Pos());
    bound.GetWorldVertices(extent + sizeX, extent + sizeY, mBoundVtx);

    // The corners farthest round on either side of the centre's direction; corners within the near
    // distance of the viewer do not count.
    int32_t minDiff = 32767;
    int32_t maxDiff = -32768;
    fixangle minAng;
    fixangle maxAng;
    DVector2 minVtx;
    DVector2 maxVtx;
    for (const DVector2& v : mBoundVtx) {
        // A corner almost on top of the viewer has no useful direction. Skipping it also leaves it
        // out of the extremes that CheckLane and GetAdjustedCenterPos compare with the map
        // borders.
        if ((v - mFromPos).LengthSq() <= NearPointDistSq)
            continue;
        const fixangle ang = (v - mFromPos).Angle();
        const int32_t diff = AngleDiff(ang, centreDir);
        if (diff < minDiff) {
            minDiff = diff;
            minAng = ang;
            minVtx = v;
        }
        if (diff > maxDiff) {
            maxDiff = diff;
            maxAng = ang;
            maxVtx = v;
        }
        mMinVtx.TakeMin(v);
        mMaxVtx.TakeMax(v);
    }

    // The edges are compared as signed raw angles. A box from 32000 through the wrap to -32000
    // fails this test and becomes [32000, 32767] and [-32768, -32000]. A box with a single counted
    // corner has equal edges and also takes the second branch, where its two spans cover the full
    // circle.
    if (minAng < maxAng) {
        mVisibleSpan.push_back(Span{minAng.RawValue(), maxAng.RawValue(), minVtx, maxVtx});
    } else {
        // Through +-180 degrees (or every corner skipped): two spans meeting at the wrap.
        mVisibleSpan.push_back(Span{minAng.RawValue(), 32767, minVtx, minVtx});
        mVisibleSpan.push_back(Span{-32768, maxAng.RawValue(), maxVtx, maxVtx});
    }

    // The weight uses the sizes passed in, without extent, so a moving vehicle counts with its
    // shortened length.
    const fixfloat area = sizeX * sizeY;
    mTotalPos = mTotalPos + bound.Pos() * area;
    mTotalArea = mTotalArea + area;
    if (&bound == mCenterBound)
        mIncludeCenter = true;
    // Uses the same extent as the corners, so a destination inside the margin around a box counts
    // as overlapped. GetRoundCorner then leaves the map border out of its choice of side.
    if (bound.Contains(mDestPos, extent))
        mDestOverlapped = true;
}

bool AIPathFinder::BoundViewAngle::CheckLane(Lane lane) const
{
    // Example: a cluster reaching from X = -13 to 5 that holds the central building closes
    // Lane::Left but leaves Lane::Right and Lane::None open.
    const bool pastLeft = mMinVtx.X < -MapBorderX;
    const bool pastRight = mMaxVtx.X > MapBorderX;
    if (pastLeft && pastRight)
        return false;
    if (lane == Lane::Left && pastLeft && mIncludeCenter)
        return false;
    if (lane == Lane::Right && pastRight && mIncludeCenter)
        return false;
    return true;
}

// Merging has to come before the gap search, which takes the spans as sorted and disjoint. The gap
// search in turn comes before the centre is computed, so a call without boxes ends in its
// exception before the division by the total area.
DVector2 AIPathFinder::BoundViewAngle::GetRoundCorner(ActorComp* source, PathFindContext& ctx)
{
    MergeSpans();
    const Span gap = FindLargestOpenSpan();
    const DVector2 centre = GetAdjustedCenterPos(mDestOverlapped);
    const DVector2 pivot = GetPivotPos(source);

    // The line between the gap's two corners gives its orientation. A change from mostly X to
    // mostly Y, or back, means the way round has changed in kind, so the remembered way-point is
    // dropped even if the cluster hash is the same.
    const DVector2 edge = (gap.RightVtx - gap.LeftVtx).Normal();
    const bool vert = edge.X.Abs() < edge.Y.Abs();
    if (vert != ctx.LastCornersVertAxis)
        ctx.LastBlockersHash = 0;  // the search stores this way-point instead of the remembered one
    ctx.LastCornersVertAxis = vert;

    const fixangle a = AngleTo(pivot, centre);
    // Example: one span [-3000, 5000] and a destination at angle 0. The gap runs from 5000 round
    // to -3000, so its RightVtx is the corner at -3000 and its LeftVtx the one at 5000. A centre
    // at +1000 gives a positive difference and picks the corner at -3000, away from the cluster's
    // bulk. A difference of 0 picks LeftVtx.
    return AngleDiff(a, mDestDir) > 0 ? gap.RightVtx : gap.LeftVtx;
}

void AIPathFinder::BoundViewAngle::MergeSpans()
{
    // Sorting by right edge guarantees that a successor never ends before the current span, so
    // merging only has to settle the left edge. Going backwards, [0, 10], [5, 20], [18, 30] first
    // becomes [0, 10], [5, 30] and then [0, 30].
    OstrelLib::LExtenstion::InsertionSort(mVisibleSpan, [](const Span& span) { return span.Right; });
    // From the second last span down, each span absorbs an overlapping successor (which may have absorbed
    // its own successors already).
    for (auto index = static_cast<std::ptrdiff_t>(mVisibleSpan.size()) - 2; index >= 0; --index) {
        Span& cur = mVisibleSpan[static_cast<std::size_t>(index)];
        // Copied by value because the erase below destroys the element; the reference to the
        // current span stays valid, since it lies before the erased position.
        const Span next = mVisibleSpan[static_cast<std::size_t>(index) + 1];
        // Spans that just touch are merged too, so two halves sharing an edge leave no zero-width
        // gap between them.
        if (next.Left > cur.Right)
            continue;
        mVisibleSpan.erase(mVisibleSpan.begin() + index + 1);
        // The smaller left edge (the later span's on a tie) and the later span's right edge.
        if (cur.Left < next.Left) {
            cur.Right = next.Right;
            cur.RightVtx = next.RightVtx;
        } else {
            // The successor starts no later and ends no earlier, so it covers the current span
            // entirely and replaces it, corners included.
            cur = next;
        }
    }
}

AIPathFinder::BoundViewAngle::Span AIPathFinder::BoundViewAngle::FindLargestOpenSpan() const
{
    if (mVisibleSpan.empty())
        throw OstrelLib::InvalidOperationError("BoundViewAngle.FindLargestOpenSpan: no span");
    const Span& first = mVisibleSpan.front();
    const Span& last = mVisibleSpan.back();
    Span best = Span::InterSpace(last, first);
    // The wrap-around gap needs a full turn added: a single span [-3000, 5000] leaves -3000 - 5000
    // + 65535 = 57535. Spans that reach both -32768 and 32767 give exactly 0, so the artificial
    // cut at the wrap never counts as an opening.
    int32_t bestSize = first.Left - last.Right + 65535;
    for (std::size_t i = 1; i < mVisibleSpan.size(); ++i) {
        const int32_t size = mVisibleSpan[i].Left - mVisibleSpan[i - 1].Right;
        if (size > bestSize) {
            bestSize = size;
            best = Span::InterSpace(mVisibleSpan[i - 1], mVisibleSpan[i]);
        }
    }
    return best;
}

DVector2 AIPathFinder::BoundViewAngle::GetAdjustedCenterPos(bool ignoreMapEdge) const
{
    // Needs a non-zero total area, so at least one box must have been added since Prepare.
    DVector2 c = mTotalPos / mTotalArea;
    if (!ignoreMapEdge) {
        // The shift is so large that the direction to the centre points almost straight at the
        // crossed border, which makes GetRoundCorner choose the corner on the field side. Shifts
        // for both borders cancel out.
        if (mMaxVtx.X > MapBorderX)
            c.X = c.X + MapEdgeShift;
        if (mMinVtx.X < -MapBorderX)
            c.X = c.X - MapEdgeShift;
    }
    return c;
}

DVector2 AIPathFinder::BoundViewAngle::GetPivotPos(ActorComp* source) const
{
    // Only the sideways part of the squad's offset is used. A unit ahead of or behind the pivot
    // along the way to the destination keeps its own position, while members to the left and right
    // tend towards the same side of a cluster.
    const DVector2 right = DVector2::AngleVector(mDestDir + fixangle::D90);
    DVector2 p = source->Pos();
    const ActorParty* party = source->Party();
    if (party != nullptr && party->IsSquad())
        p = p + (party->GetPathFindingPivot(source) - source->Pos()).Project(right);
    // The steering's head offset is 0 for every unit, so no head term applies.
    return p;
}

// ---- AIPathFinder ----

AIPathFinder::AIPathFinder(BattleMachine* machine) : mBM(machine), mField(&machine->Field())
{
    mBounds.reserve(InitialBoundsCapacity);
}

void AIPathFinder::SetCenterBuilding(fixfloat width, fixfloat height)
{
    // The finder owns the box and the collision handler gets a plain pointer. Assigning a new box
    // destroys the old one, so the handler has to be given the new pointer each time.
    mCenterBound = std::make_unique<UnitBounds>(width, height, NextBoundsSerial());
    mCenterBound->Update(DVector2::Zero, fixangle::zero);
    mField->CollisionHandler().SetCenterBound(mCenterBound.get());
}

void AIPathFinder::PrepareBounds(const DVector2& fromPos, fixfloat radius, int32_t steerWeight)
{
    // Resetting the cluster size with the list keeps HashRelevantBounds from reading members of an
    // earlier search. The central building goes in first, whatever its distance or weight.
    mBounds.clear();
    mRelevantBounds = 0;
    if (mCenterBound)
        mBounds.push_back(mCenterBound.get());
    mField->GetSteerBounds(steerWeight, fromPos, radius, radius, mBounds);
}

void AIPathFinder::ExcludeBounds(const ActorComp* actor1, const ActorComp* actor2, const UnitBounds* bound)
{
    const UnitBounds* b1 = BoundsOf(actor1);
    const UnitBounds* b2 = BoundsOf(actor2);
    // The order of the remaining boxes matters, because the later scans resolve equal distances in
    // favour of the earlier box.
    std::erase_if(mBounds, [&](const UnitBounds* b) {
        return (b1 != nullptr && b == b1) || (b2 != nullptr && b == b2) || (bound != nullptr && b == bound);
    });
}

int32_t AIPathFinder::VisibleTest(const DVector2& start, fixangle dir, fixfloat maxLength, fixfloat viewRange,
                                  fixfloat halfWidth) const
{
    fixfloat best = maxLength;
    int32_t found = -1;
    const auto count = static_cast<int32_t>(mBounds.size());
    for (int32_t i = 0; i < count; ++i) {
        const UnitBounds* b = mBounds[static_cast<std::size_t>(i)];
        // The view range only limits which boxes may block; the list itself was gathered over a
        // wider area. Boxes beyond the range can still join a cluster in SortAdjacentBounds.
        const bool considered =
            b == mCenterBound.get() || viewRange.IsZero() || b->IsOverlapTo(start, viewRange);
        if (!considered)
            continue;
        fixfloat dist;
        fixangle normal;
        if (b->RaySweptTest(start, dir, halfWidth, dist, normal) && dist < best) {
            best = dist;
            found = i;
        }
    }
    // Example: with a band of length 10, a hit at 9.5 is ignored because only 0.5 remains, while a
    // hit at 8 is reported.
    if (found < 0 || maxLength - best < fixfloat::One)
        return -1;  // nothing, or a blocker within 1 of the destination
    return found;
}

AIPathFinder::Lane AIPathFinder::StickToLane(const DVector2& fromPos, const DVector2& destPos)
{
    // A destination at exactly X = 0 counts as right. From X = -5 to X = 3 the result is None;
    // from X = 0.5 to X = -4 it is Left, since the start is within 1 of the centre line.
    const Lane dest = destPos.X < fixfloat::Zero ? Lane::Left : Lane::Right;
    if (fromPos.X < -fixfloat::One)
        return dest == Lane::Left ? Lane::Left : Lane::None;
    if (fromPos.X > fixfloat::One)
        return dest == Lane::Right ? Lane::Right : Lane::None;
    return dest;
}

int32_t AIPathFinder::SortAdjacentBounds(int32_t sourceIndex, fixfloat adjacentDist)
{
    // The list is kept in three parts: earlier clusters, the new cluster [start, end), and the
    // rest. sourceIndex must lie in the rest, at or after mRelevantBounds; an index below that
    // would pull a box out of an earlier cluster.
    const int32_t start = mRelevantBounds;
    std::swap(mBounds.at(static_cast<std::size_t>(sourceIndex)), mBounds.at(static_cast<std::size_t>(start)));
    // Breadth first: each member in turn takes every later box that overlaps it to the cluster's end, in
    // list order. A short list is scanned whole. In a long one a box overlaps only within the radius
    // test's reach, so only the non-members bucketed near the member are tested; swapping the hits to
    // the end lowest position first leaves the list exactly as the scan of the whole rest does.
    int32_t end = start + 1;
    const auto count = static_cast<int32_t>(mBounds.size());
    if (count - start <= PlainClusterBounds) {
        for (int32_t member = start; member < end; ++member) {
            const UnitBounds& m = *mBounds[static_cast<std::size_t>(member)];
            // A hit is swapped with the first non-member. That box has already failed the test
            // against this member, so moving it back to j skips nothing.
            for (int32_t j = end; j < count; ++j) {
                if (m.IsOverlapTo(*mBounds[static_cast<std::size_t>(j)], adjacentDist)) {
                    std::swap(mBounds[static_cast<std::size_t>(j)], mBounds[static_cast<std::size_t>(end)]);
                    ++end;
                }
            }
        }
        mRelevantBounds = end;
        return start;
    }
    mCells.Build(mBounds, start);
    // The seed is already a member; left in its bucket, it would be gathered as its own neighbour.
    mCells.Remove(start);
    for (int32_t member = start; member < end; ++member) {
        // Example: with a member radius of 1, a largest bucketed radius of 2 and an adjacentDist
        // of 1, the reach is 4 plus the margin of 4096 raw, which is 1/16.
        const UnitBounds& m = *mBounds[static_cast<std::size_t>(member)];
        // A little beyond the radius test, so that no rounding leaves an overlapping box out.
        const fixfloat reach =
            (m.BoundingRadius() + mCells.MaxRadius() + adjacentDist).Abs() + fixfloat::FromValue(4096);
        mNearby.clear();
        mCells.Gather(m.Pos(), reach, mNearby);
        std::erase_if(mNearby, [&](int32_t j) {
            return !m.IsOverlapTo(*mBounds[static_cast<std::size_t>(j)], adjacentDist);
        });
        // Ascending order also keeps the collected positions valid: each Join disturbs only the
        // positions j and end, and neither is a hit still waiting to be joined.
        std::sort(mNearby.begin(), mNearby.end());
        for (const int32_t j : mNearby)
            mCells.Join(mBounds, j, end++);
    }
    mRelevantBounds = end;
    return start;
}

// ---- BoundsCells ----

int32_t AIPathFinder::BoundsCells::CellX(fixfloat x) const
{
    // The difference is taken in 64 bits because two raw coordinates can lie further apart than 32
    // bits hold. With the minimum at -10, x = -1 is 9 units in and falls into cell 2. Clamping
    // needs at least one cell, which holds whenever an entry was bucketed.
    const int64_t c = (static_cast<int64_t>(x.RawValue()) - mMinX) >> CellShift;
    return static_cast<int32_t>(std::clamp<int64_t>(c, 0, mSizeX - 1));
}

int32_t AIPathFinder::BoundsCells::CellY(fixfloat y) const
{
    const int64_t c = (static_cast<int64_t>(y.RawValue()) - mMinY) >> CellShift;
    return static_cast<int32_t>(std::clamp<int64_t>(c, 0, mSizeY - 1));
}

int32_t AIPathFinder::BoundsCells::CellOf(const UnitBounds& b) const
{
    if (b.BoundingRadius() > Const::UnitMaxRadius)
        return mSizeX * mSizeY;  // the cell of the large boxes, gathered always
    return CellX(b.Pos().X) + mSizeX * CellY(b.Pos().Y);
}

void AIPathFinder::BoundsCells::Build(const std::vector<UnitBounds*>& bounds, int32_t first)
{
    // Boxes far off the field share the edge cells rather than growing the table.
    constexpr int64_t MaxCells = 64;
    // Entry ids are offsets from this position and stay fixed, while list positions change with
    // each Join.
    mFirst = first;
    const auto count = static_cast<int32_t>(bounds.size());
    const int32_t n = std::max(count - first, 0);
    mMaxRadius = fixfloat::Zero;
    int32_t maxX = std::numeric_limits<int32_t>::min();
    int32_t maxY = std::numeric_limits<int32_t>::min();
    mMinX = std::numeric_limits<int32_t>::max();
    mMinY = std::numeric_limits<int32_t>::max();
    for (int32_t i = first; i < count; ++i) {
        const UnitBounds& b = *bounds[static_cast<std::size_t>(i)];
        mMinX = std::min(mMinX, b.Pos().X.RawValue());
        mMinY = std::min(mMinY, b.Pos().Y.RawValue());
        maxX = std::max(maxX, b.Pos().X.RawValue());
        maxY = std::max(maxY, b.Pos().Y.RawValue());
        // Oversized boxes are left out so that they don't inflate the reach of every query; they
        // have their own cell, which Gather always reads.
        if (b.BoundingRadius() <= Const::UnitMaxRadius)
            mMaxRadius = mMaxRadius.Max(b.BoundingRadius());
    }
    // Example: centres from X = -10 to 13 span 23 units, giving 23 / 4 = 5, plus 1, so 6 cells. An
    // empty range gives 0, which Gather takes as nothing to search.
    const auto cells = [&](int32_t lo, int32_t hi) {
        return n == 0 ? 0 : static_cast<int32_t>(std::min(((int64_t{hi} - lo) >> CellShift) + 1, MaxCells));
    };
    mSizeX = cells(mMinX, maxX);
    mSizeY = cells(mMinY, maxY);

    // Counting sort of the entries by cell; the large boxes' cell comes last.
    const auto cellCount = static_cast<std::size_t>(mSizeX * mSizeY) + 1;
    // One slot more than there are cells, so that counting into cell + 1 lets the running sum turn
    // counts into start indices. Counts of 2, 0 and 3 become starts 0, 2, 2 and a total of 5.
    mCellStart.assign(cellCount + 1, 0);
    mCellOf.resize(static_cast<std::size_t>(n));
    mSlotOf.resize(static_cast<std::size_t>(n));
    mCellEntries.resize(static_cast<std::size_t>(n));
    mPosOf.resize(static_cast<std::size_t>(n));
    mIdAt.resize(static_cast<std::size_t>(n));
    for (int32_t id = 0; id < n; ++id) {
        const int32_t cell = CellOf(*bounds[static_cast<std::size_t>(first + id)]);
        mCellOf[static_cast<std::size_t>(id)] = cell;
        ++mCellStart[static_cast<std::size_t>(cell) + 1];
        mPosOf[static_cast<std::size_t>(id)] = first + id;
        mIdAt[static_cast<std::size_t>(id)] = id;
    }
    for (std::size_t c = 1; c < mCellStart.size(); ++c)
        mCellStart[c] += mCellStart[c - 1];
    // The ends begin at the starts and advance as entries are placed, so after the loop they mark
    // the end of each cell: 2, 2 and 5 in the same example.
    mCellEnd.assign(mCellStart.begin(), mCellStart.end() - 1);
    for (int32_t id = 0; id < n; ++id) {
        const int32_t slot = mCellEnd[static_cast<std::size_t>(mCellOf[static_cast<std::size_t>(id)])]++;
        mCellEntries[static_cast<std::size_t>(slot)] = id;
        mSlotOf[static_cast<std::size_t>(id)] = slot;
    }
}

void AIPathFinder::BoundsCells::Remove(int32_t pos)
{
    const int32_t id = mIdAt[static_cast<std::size_t>(pos - mFirst)];
    const int32_t slot = mSlotOf[static_cast<std::size_t>(id)];
    // The cell's last live entry fills the hole, so removal takes constant time but doesn't keep
    // the order within the cell. It must run once per entry, because a second call would drop
    // another entry from the live range.
    const int32_t last = --mCellEnd[static_cast<std::size_t>(mCellOf[static_cast<std::size_t>(id)])];
    const int32_t moved = mCellEntries[static_cast<std::size_t>(last)];
    mCellEntries[static_cast<std::size_t>(slot)] = moved;
    mSlotOf[static_cast<std::size_t>(moved)] = slot;
}

void AIPathFinder::BoundsCells::Join(std::vector<UnitBounds*>& bounds, int32_t pos, int32_t end)
{
    std::swap(bounds[static_cast<std::size_t>(pos)], bounds[static_cast<std::size_t>(end)]);
    // These are references into the table, so after the swap idA is the entry now at pos and idB
    // the one at end. The displaced box keeps its bucket, since only its list position changed.
    // When pos equals end, only the removal has an effect.
    int32_t& idA = mIdAt[static_cast<std::size_t>(pos - mFirst)];
    int32_t& idB = mIdAt[static_cast<std::size_t>(end - mFirst)];
    std::swap(idA, idB);
    mPosOf[static_cast<std::size_t>(idA)] = pos;
    mPosOf[static_cast<std::size_t>(idB)] = end;
    Remove(end);
}

void AIPathFinder::BoundsCells::Gather(const DVector2& pos, fixfloat reach, std::vector<int32_t>& out) const
{
    // With no cells there is nothing to clamp to, and the cell lookups below would be invalid.
    if (mSizeX == 0)
        return;
    const auto gatherCell = [&](std::size_t cell) {
        for (int32_t e = mCellStart[cell]; e < mCellEnd[cell]; ++e)
            out.push_back(mPosOf[static_cast<std::size_t>(mCellEntries[static_cast<std::size_t>(e)])]);
    };
    gatherCell(static_cast<std::size_t>(mSizeX * mSizeY));
    // The query goes through the same clamping as the entries, so boxes beyond the table's last
    // cell are still found in the edge cells. Positions come out in cell order, which is why the
    // caller sorts them.
    const int32_t x1 = CellX(pos.X - reach);
    const int32_t x2 = CellX(pos.X + reach);
    for (int32_t cy = CellY(pos.Y - reach); cy <= CellY(pos.Y + reach); ++cy)
        for (int32_t cx = x1; cx <= x2; ++cx)
            gatherCell(static_cast<std::size_t>(cx + mSizeX * cy));
}

int32_t AIPathFinder::HashRelevantBounds() const
{
    // XOR makes the hash independent of the order of the members. A box with hash code 5 at (1.3,
    // -0.2) lies in cells 2 and -1 and contributes 5 ^ 2 ^ -1 = -8; it can move within those
    // half-unit cells without changing the result.
    int32_t h = 0;
    for (int32_t i = 0; i < mRelevantBounds; ++i) {
        const UnitBounds* b = mBounds[static_cast<std::size_t>(i)];
        h ^= b->GetHashCode() ^ HalfUnitCell(b->Pos().X) ^ HalfUnitCell(b->Pos().Y);
    }
    return h;
}

MovingPos AIPathFinder::FindWaypointInternal(ActorComp* source, const MovingPos& dest,
                                             const UnitBounds* destContainingBounds, fixfloat moveRadius,
                                             PathFindContext& ctx)
{
    // Twice the radius is the unit's full width, so boxes with a narrower gap between them are
    // treated as one obstacle.
    const fixfloat adjacentDist = moveRadius * 2;
    const DVector2 from = source->Pos();
    const DVector2 destPos = dest.Pos();
    const fixangle destDir = AngleTo(from, destPos);
    const Lane lane = StickToLane(from, destPos);
    const fixfloat viewRange = ctx.CanSeeFarBlockers ? fixfloat::Zero : BlockerViewRadius;

    // The added 1 turns the gathering's "at least this weight" into strictly heavier, so units of
    // equal weight don't block each other here.
    PrepareBounds(from, BlockerSearchRadius, static_cast<int32_t>(source->Weight()) + 1);
    ExcludeBounds(source, dest.Actor, destContainingBounds);

    const int32_t i = VisibleTest(from, destDir, (destPos - from).Length(), viewRange, moveRadius);
    // The cluster is still empty at this point, so FindWaypoint sees hash 0 and clears the
    // remembered blockers.
    if (i < 0)
        return dest;

    const int32_t start = SortAdjacentBounds(i, adjacentDist);
    std::optional<DVector2> corner =
        SelectRoundWay(source, start, from, destDir, destPos, moveRadius, lane, ctx);
    if (!corner)
        return MovingPos::Empty;

    // The way to the corner once more: a blocker outside the cluster adds its own cluster.
    const fixangle d2 = AngleTo(from, *corner);
    const int32_t i2 = VisibleTest(from, d2, (*corner - from).Length(), viewRange, moveRadius);
    // Covers two cases at once: -1 for a clear way, and a member of the first cluster, which the
    // corner was already chosen to get round. Only a box outside that cluster starts a second one.
    if (i2 >= mRelevantBounds) {
        const int32_t start2 = SortAdjacentBounds(i2, adjacentDist);
        const std::optional<DVector2> corner2 =
            SelectRoundWay(source, start2, from, d2, destPos, moveRadius, Lane::None, ctx);
        // If the second cluster offers no way round, the first corner stands. The second corner is
        // not tested again, and both clusters remain in the list for the hash.
        if (corner2)
            corner = corner2;
    }
    return MovingPos::Make(*corner, MovingPos::Flags::Move);
}

MovingPos AIPathFinder::FindWaypoint(ActorComp* source, const MovingPos& dest,
                                     const UnitBounds* destContainingBounds, fixfloat moveRadius,
                                     PathFindContext& ctx)
{
    if (source == nullptr)
        throw OstrelLib::NullReferenceError("AIPathFinder.FindWaypoint: no source actor");
    ctx.PenetrateMode = false;
    MovingPos pos = FindWaypointInternal(source, dest, destContainingBounds, moveRadius, ctx);
    // The retry gathers everything afresh, so the hash below describes the clusters of whichever
    // search ran last.
    if (pos.IsEmpty()) {
        ctx.PenetrateMode = true;
        pos = FindWaypointInternal(source, dest, destContainingBounds, PenetrateMoveRadius, ctx);
    }

    const int32_t h = HashRelevantBounds();
    if (h != 0) {
        // Keeps the unit on its earlier corner while the blockers are unchanged, even though this
        // search may have picked another one. An earlier result without a position is not reused.
        if (h == ctx.LastBlockersHash && ctx.LastWaypoint.HavePos()) {
            pos = ctx.LastWaypoint;
        } else {
            ctx.LastBlockersHash = h;
            ctx.LastWaypoint = pos;
        }
        // The central building sits at the origin, where both half-unit cells are 0, so a cluster
        // of it alone hashes to exactly its own hash code.
        const bool centerAlone = mCenterBound && h == mCenterBound->GetHashCode();
        if (!centerAlone) {
            // From the next search on, the view range passed to VisibleTest is 0, so every
            // gathered box can block. The central building alone doesn't trigger this, as it is
            // considered at any distance anyway.
            ctx.CanSeeFarBlockers = true;
            if (ActorParty* party = source->Party())
                party->CanSeeFarBlockers();
        }
    } else {
        ctx.LastBlockersHash = 0;
        ctx.LastWaypoint = pos;
    }
    return pos;
}

std::optional<DVector2> AIPathFinder::SelectRoundWay(ActorComp* source, int32_t adjacentStart,
                                                     const DVector2& fromPos, fixangle destDir,
                                                     const DVector2& destPos, fixfloat cornerMargin,
                                                     Lane stickLane, PathFindContext& ctx)
{
    // With the narrow radius of the retry, corners still stand half a unit off the box instead of
    // about 0.1.
    const fixfloat extent = LFixMath::Max(fixfloat::Half, cornerMargin);
    mViewAngle.Prepare(fromPos, destDir, destPos, mCenterBound.get());
    const int32_t end = mRelevantBounds;
    for (int32_t i = adjacentStart; i < end; ++i) {
        const UnitBounds& bound = *mBounds.at(static_cast<std::size_t>(i));
        // A moving vehicle's box is viewed one unit long each way, whatever its length.
        const fixfloat sizeY = IsMovingVehicle(bound) ? fixfloat::One : bound.SizeY();
        mViewAngle.AddBoundView(bound, extent, bound.SizeX(), sizeY);
    }
    // Can only be asked once all boxes are added, since it depends on the extremes of the whole
    // cluster.
    if (!mViewAngle.CheckLane(stickLane))
        return std::nullopt;
    return mViewAngle.GetRoundCorner(source, ctx);
}

AIPathFinder::NearestBounds AIPathFinder::QueryNearestBounds(const DVector2& pos, fixfloat range,
                                                             int32_t steerWeight, const ActorComp* exclude)
{
    // Overwrites the shared list and cluster size, so the results of an earlier search must be
    // read before this call.
    PrepareBounds(pos, range, steerWeight);
    ExcludeBounds(exclude);
    fixfloat best = fixfloat::MaxValue;
    UnitBounds* nearest = nullptr;
    for (UnitBounds* b : mBounds) {
        const fixfloat d = b->GetDistanceSqToPoint(pos);
        if (d < fixfloat::Small)
            return {b, fixfloat::Zero};  // pos lies in (or on) the box
        if (d < best) {
            best = d;
            nearest = b;
        }
    }
    // Squared distances are compared in the loop, so a single root is enough.
    return {nearest, LFixMath::Sqrt(best)};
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
    // Example: for a segment from (0, 0) to (10, 0) and p = (3, 4), t is 30 / 100 = 0.3 and the
    // distance 4. For p = (13, 4), t is 1.3, cut to 1, and the distance to the end point is 5.
    const fixfloat t = LFixMath::Saturate(v.Dot(-w) / vv);
    return (w + v * t).Length();
}

UnitBounds* AIPathFinder::CollisionTest(const DVector2& start, fixangle dir, fixfloat maxLength,
                                        fixfloat halfWidth, int32_t steerWeight, fixfloat& hitDist,
                                        fixangle& hitNormal) const
{
    // Tests the list as the last gathering left it and collects nothing itself. The central
    // building has to pass the weight check here like any other box.
    hitDist = maxLength;
    hitNormal = dir;
    UnitBounds* hit = nullptr;
    for (UnitBounds* b : mBounds) {
        if (b->SteerWeight() < steerWeight)
            continue;
        fixfloat dist;
        fixangle normal;
        if (b->RaySweptTest(start, dir, halfWidth, dist, normal) && dist < hitDist) {
            hit = b;
            hitDist = dist;
            hitNormal = normal;
        }
    }
    return hit;
}

SteerType AIPathFinder::GetSteerType(const UnitBounds& bound)
{
    const ActorComp* owner = bound.Owner();
    if (owner == nullptr)
        return SteerType::building;
    // An owner without a data sheet yields none, which keeps it distinct from an ownerless box.
    return owner->UnitData() ? owner->UnitData()->steerType : SteerType::none;
}

fixfloat AIPathFinder::GetBoundSpeed(const UnitBounds& bound)
{
    const ActorComp* owner = bound.Owner();
    if (owner == nullptr || owner->MoveSteer() == nullptr)
        return fixfloat::Zero;
    return owner->MoveSteer()->Speed();
}

bool AIPathFinder::IsMovingVehicle(const UnitBounds& bound)
{
    // A vehicle that has stopped no longer qualifies, so SelectRoundWay measures it with its full
    // length again.
    const ActorComp* owner = bound.Owner();
    const Torka::MoveSteer* steer = owner ? owner->MoveSteer() : nullptr;
    return steer != nullptr && steer->SteerType() == SteerType2::vehicle && steer->IsMoving();
}

}  // namespace Torka
