// AIPathFinder: the one way-point search of a battle machine. There is no global path: a unit heads for
// its destination, and when something strictly heavier (or the central building) blocks the straight band,
// the search groups the blocker with the obstacles touching it, measures the directions the cluster covers
// as seen from the unit, and returns a corner of the widest free gap. It also owns the central building's
// box, answers line-of-sight and nearest-obstacle queries, and numbers every box of the battle.
//
// One finder serves every unit in turn on the simulation thread; its lists are scratch space reused by
// every search. Nothing of a search survives into the next one except through the caller's context.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Torka {

class ActorComp;
class BattleField;
class BattleMachine;

class AIPathFinder
{
public:
    // clang-format off
#define TORKA_AI_PATH_FINDER_LANE_LIST(X) X(None, 0) X(Left, 1) X(Right, 2)
    OSTREL_ENUM_IN_CLASS(Lane, int32_t, TORKA_AI_PATH_FINDER_LANE_LIST)
    // clang-format on

    // A way-point closer than this is reached.
    static constexpr OstrelLib::fixfloat WaypointArriveDist = OstrelLib::fixfloat::Half;
    // Half size of the square searched for obstacles.
    static constexpr OstrelLib::fixfloat BlockerSearchRadius = OstrelLib::fixfloat(20);
    // How close an obstacle must be to block a unit that does not yet see far blockers.
    static constexpr OstrelLib::fixfloat BlockerViewRadius = OstrelLib::fixfloat(6);
    // The narrow radius of the retry after a search found no way round (0.1 truncated, raw 6553).
    static constexpr OstrelLib::fixfloat PenetrateMoveRadius = OstrelLib::fixfloat::FromFloat(0.1f);

    // The way-point memory of one unit, owned by its steering.
    struct PathFindContext
    {
        int32_t LastBlockersHash = 0;  // the blocker cluster of the last search, 0 for none
        MovingPos LastWaypoint = MovingPos::Empty;
        bool LastCornersVertAxis = false;  // the last chosen gap's edge ran more along Y than along X
        bool CanSeeFarBlockers = false;    // once set, never cleared
        bool PenetrateMode = false;        // the last search needed the narrow retry
        // Read by debug drawing only; the search never writes them.
        OstrelLib::DVector2 BasePos;
        OstrelLib::DVector2 LeftPos;
        OstrelLib::DVector2 RightPos;
        OstrelLib::DVector2 PivotPos;
        std::vector<UnitBounds*> DebugBlockers;

        // Forgets the remembered way-point (on every change of destination); CanSeeFarBlockers stays.
        void ResetLastResult();
    };

    struct NearestBounds
    {
        UnitBounds* Bounds = nullptr;
        OstrelLib::fixfloat Distance;
    };

    // Collects the angular spans that obstacles cover as seen from the unit, and picks a corner of the
    // widest gap. Angles are absolute directions read as signed 16-bit numbers.
    class BoundViewAngle
    {
    public:
        // Obstacles reaching beyond X = +-MapBorderX close that side of the field (12 + Small).
        static constexpr OstrelLib::fixfloat MapBorderX = OstrelLib::fixfloat::FromValue(12 * 65536 + 65);
        // Corners closer to the viewer than WaypointArriveDist are ignored (raw 16384).
        static constexpr OstrelLib::fixfloat NearPointDistSq = WaypointArriveDist * WaypointArriveDist;
        // Shifts the cluster centre far to a side whose border it crosses.
        static constexpr OstrelLib::fixfloat MapEdgeShift = OstrelLib::fixfloat(10000);

        struct Span
        {
            int16_t Left = 0;   // the smaller angle
            int16_t Right = 0;  // the larger angle
            OstrelLib::DVector2 LeftVtx;
            OstrelLib::DVector2 RightVtx;

            // The gap from left's right edge to right's left edge.
            static Span InterSpace(const Span& left, const Span& right);
            friend bool operator==(const Span&, const Span&) = default;
        };

        void Prepare(const OstrelLib::DVector2& fromPos, OstrelLib::fixangle destDir,
                     const OstrelLib::DVector2& destPos, const UnitBounds* centerBound);
        // Adds the span of the box grown to half sizes (extent + sizeX, extent + sizeY); a span through
        // +-180 degrees is added as two spans meeting at 32767 and -32768.
        void AddBoundView(const UnitBounds& bound, OstrelLib::fixfloat extent, OstrelLib::fixfloat sizeX,
                          OstrelLib::fixfloat sizeY);
        // False when the cluster crosses both side borders, or the border on the unit's lane side while it
        // holds the central building.
        bool CheckLane(Lane lane) const;
        // The corner of the widest gap on the side away from the cluster's weighted centre. Updates the
        // context's gap orientation (and forgets its cluster hash when the orientation flipped).
        OstrelLib::DVector2 GetRoundCorner(ActorComp* source, PathFindContext& ctx);
        // Sorts the spans by their right angle (stable) and merges overlapping neighbours.
        void MergeSpans();
        // The widest gap between neighbouring spans, the wrap-around gap first; ties keep the earlier.
        // InvalidOperationError without spans.
        Span FindLargestOpenSpan() const;
        // The area-weighted centre of the added boxes, shifted by 10000 beyond each side border it crosses
        // unless ignoreMapEdge.
        OstrelLib::DVector2 GetAdjustedCenterPos(bool ignoreMapEdge) const;
        // The unit's position, moved sideways (across the destination direction) towards its squad's
        // path-finding pivot.
        OstrelLib::DVector2 GetPivotPos(ActorComp* source) const;

        const std::vector<Span>& Spans() const { return mVisibleSpan; }
        std::vector<Span>& Spans() { return mVisibleSpan; }
        const OstrelLib::DVector2& MinVtx() const { return mMinVtx; }
        const OstrelLib::DVector2& MaxVtx() const { return mMaxVtx; }
        bool IncludeCenter() const { return mIncludeCenter; }
        bool DestOverlapped() const { return mDestOverlapped; }

    private:
        std::vector<Span> mVisibleSpan;
        OstrelLib::DVector2 mFromPos;
        OstrelLib::fixangle mDestDir;
        OstrelLib::DVector2 mDestPos;
        OstrelLib::DVector2 mTotalPos;
        OstrelLib::fixfloat mTotalArea;
        UnitBounds::Vertices mBoundVtx{};  // scratch corners of the box being added
        OstrelLib::DVector2 mMinVtx = OstrelLib::DVector2::MaxValue;
        OstrelLib::DVector2 mMaxVtx = OstrelLib::DVector2::MinValue;
        const UnitBounds* mCenterBound = nullptr;
        bool mIncludeCenter = false;
        bool mDestOverlapped = false;
    };

    explicit AIPathFinder(BattleMachine* machine);

    // The ownerless box of the map's central building at the origin, direction 0.
    void SetCenterBuilding(OstrelLib::fixfloat width, OstrelLib::fixfloat height);
    UnitBounds* CenterBound() const
    {
        return mCenterBound.get();
    }

    // The next way-point of `source` towards `dest`: dest itself when nothing heavier blocks the band of
    // half width moveRadius, a Move point at a corner round the blocking cluster, or Empty when no way
    // round was found (also with the narrow retry). The same cluster at the same half-unit cells yields
    // the remembered way-point. destContainingBounds (may be none) is never a blocker.
    MovingPos FindWaypoint(ActorComp* source, const MovingPos& dest, const UnitBounds* destContainingBounds,
                           OstrelLib::fixfloat moveRadius, PathFindContext& ctx);
    // The gathered box nearest to pos (distance 0 at once for a box containing it), excluding the given
    // actor's; none and Sqrt(MaxValue) when nothing was gathered.
    NearestBounds QueryNearestBounds(const OstrelLib::DVector2& pos, OstrelLib::fixfloat range,
                                     int32_t steerWeight, const ActorComp* exclude);
    // True without a central building; otherwise the segment passes farther than the building's inner
    // radius from the origin.
    bool CheckLOS(const OstrelLib::DVector2& pos1, const OstrelLib::DVector2& pos2) const;
    // Distance from p to the segment s1-s2 (to s1 when the segment has zero length).
    static OstrelLib::fixfloat SegmentPointDist(const OstrelLib::DVector2& s1, const OstrelLib::DVector2& s2,
                                                const OstrelLib::DVector2& p);
    // The nearest gathered box of steer weight >= steerWeight that a swept ray hits before hitDist (which
    // starts at maxLength; hitNormal starts at dir); ties keep the earlier box; none when nothing is hit.
    UnitBounds* CollisionTest(const OstrelLib::DVector2& start, OstrelLib::fixangle dir,
                              OstrelLib::fixfloat maxLength, OstrelLib::fixfloat halfWidth,
                              int32_t steerWeight, OstrelLib::fixfloat& hitDist,
                              OstrelLib::fixangle& hitNormal) const;

    // The scratch list of the last search: the blocker cluster first.
    const std::vector<UnitBounds*>& ActiveBounds() const
    {
        return mBounds;
    }
    std::vector<UnitBounds*>& ActiveBounds()
    {
        return mBounds;
    }
    int32_t RelevantBounds() const
    {
        return mRelevantBounds;
    }
    // The owner's data-sheet steer type; building for an ownerless box.
    static SteerType GetSteerType(const UnitBounds& bound);
    // The owner's current speed; 0 for an ownerless box or one without steering.
    static OstrelLib::fixfloat GetBoundSpeed(const UnitBounds& bound);
    // The box has an owner whose steering is of the vehicle type and moving now.
    static bool IsMovingVehicle(const UnitBounds& bound);

    // The identity of the next box of this battle: 1, 2, 3 ... in creation order, the same on every client.
    int32_t NextBoundsSerial()
    {
        return ++mBoundsSerial;
    }

    // The steps of a search, in the order FindWaypoint runs them.

    // Empties the scratch list, then gathers the central building and the field's boxes of steer weight >=
    // steerWeight around fromPos.
    void PrepareBounds(const OstrelLib::DVector2& fromPos, OstrelLib::fixfloat radius, int32_t steerWeight);
    // Removes the boxes of actor1, actor2 and `bound` (each may be none), keeping the order of the rest.
    void ExcludeBounds(const ActorComp* actor1, const ActorComp* actor2 = nullptr,
                       const UnitBounds* bound = nullptr);
    // Index of the nearest considered box that the band hits, or -1 (also when it lies within 1 of the
    // band's end). Considered: the central building, everything when viewRange is 0, else the boxes within
    // viewRange of the start.
    int32_t VisibleTest(const OstrelLib::DVector2& start, OstrelLib::fixangle dir,
                        OstrelLib::fixfloat maxLength, OstrelLib::fixfloat viewRange,
                        OstrelLib::fixfloat halfWidth) const;
    // The side both the unit and its destination are on; the destination's side for a unit near the
    // centre line; None when they differ.
    static Lane StickToLane(const OstrelLib::DVector2& fromPos, const OstrelLib::DVector2& destPos);
    // Moves the box at sourceIndex to the end of the cluster and grows the cluster breadth-first with every
    // box overlapping a member within adjacentDist; returns where the new members begin.
    int32_t SortAdjacentBounds(int32_t sourceIndex, OstrelLib::fixfloat adjacentDist);
    // XOR over the cluster of (identity ^ floor(2 x pos.X) ^ floor(2 x pos.Y)); 0 for no cluster.
    int32_t HashRelevantBounds() const;
    MovingPos FindWaypointInternal(ActorComp* source, const MovingPos& dest,
                                   const UnitBounds* destContainingBounds, OstrelLib::fixfloat moveRadius,
                                   PathFindContext& ctx);
    // The corner round the cluster members from adjacentStart on, or none when the lane rule closes the way.
    std::optional<OstrelLib::DVector2>
    SelectRoundWay(ActorComp* source, int32_t adjacentStart, const OstrelLib::DVector2& fromPos,
                   OstrelLib::fixangle destDir, const OstrelLib::DVector2& destPos,
                   OstrelLib::fixfloat cornerMargin, Lane stickLane, PathFindContext& ctx);

    // The view collector of the last SelectRoundWay.
    const BoundViewAngle& ViewAngle() const
    {
        return mViewAngle;
    }

private:
    static constexpr std::size_t InitialBoundsCapacity = 32;
    // Up to this many boxes, clustering scans the list whole: cheaper than bucketing it.
    static constexpr int32_t PlainClusterBounds = 64;

    // The boxes of the scratch list from some position on, bucketed by the cell of their centre, so that
    // clustering visits only the boxes a member can reach; the few larger than any unit (the central
    // building) are gathered always. It follows the list through Swap, so that it always knows where each
    // box stands now.
    class BoundsCells
    {
    public:
        // Buckets the entries of `bounds` from `first` on.
        void Build(const std::vector<UnitBounds*>& bounds, int32_t first);
        // Takes the entry at pos out of the buckets: it has joined the cluster.
        void Remove(int32_t pos);
        // Swaps the entries at pos and end (end <= pos) and takes the one now at end out of the buckets.
        void Join(std::vector<UnitBounds*>& bounds, int32_t pos, int32_t end);
        // Appends the current positions of the bucketed boxes whose centre may lie within `reach` of pos
        // on both axes, and of the large ones (a superset; the caller tests them).
        void Gather(const OstrelLib::DVector2& pos, OstrelLib::fixfloat reach,
                    std::vector<int32_t>& out) const;
        // The largest outer radius of the boxes bucketed by position (at most Const::UnitMaxRadius).
        OstrelLib::fixfloat MaxRadius() const { return mMaxRadius; }

    private:
        // A cell is 4 units square (raw shift 18).
        static constexpr int32_t CellShift = OstrelLib::fixfloat::FRACTBITS + 2;
        int32_t CellX(OstrelLib::fixfloat x) const;
        int32_t CellY(OstrelLib::fixfloat y) const;
        int32_t CellOf(const UnitBounds& b) const;

        int32_t mFirst = 0;
        int32_t mMinX = 0;  // raw
        int32_t mMinY = 0;  // raw
        int32_t mSizeX = 0;
        int32_t mSizeY = 0;
        OstrelLib::fixfloat mMaxRadius;
        std::vector<int32_t> mCellStart;    // per cell, where its entries begin in mCellEntries
        std::vector<int32_t> mCellEnd;      // per cell, the end of its entries still bucketed
        std::vector<int32_t> mCellEntries;  // entry ids (their offsets from first at Build), cell by cell
        std::vector<int32_t> mCellOf;       // by entry id
        std::vector<int32_t> mSlotOf;       // by entry id: its index in mCellEntries
        std::vector<int32_t> mPosOf;        // by entry id: its current position in the list
        std::vector<int32_t> mIdAt;         // by position - first: the entry id standing there
    };

    BattleMachine* mBM;
    BattleField* mField;
    std::unique_ptr<UnitBounds> mCenterBound;
    std::vector<UnitBounds*> mBounds;
    int32_t mRelevantBounds = 0;
    BoundViewAngle mViewAngle;
    int32_t mBoundsSerial = 0;
    BoundsCells mCells;
    std::vector<int32_t> mNearby;  // scratch of SortAdjacentBounds
};

}  // namespace Torka
