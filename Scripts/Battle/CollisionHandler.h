// The pairwise collision pass of the battle field's steering actors, run once per field tick after the
// actor loop and before queued spawns become actors. Twice it pushes every overlapping pair of grid
// candidates apart (shared by weight) and applies each steering's summed push; the second application
// commits every steering's position and heading to its actor. The pairs that can push are found by a sweep
// over the box centres; with a centre outside the fast range, every candidate the field lists is tested.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LTuple.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Torka {

class ActorComp;
class BattleField;
class MoveSteer;
class UnitBounds;

class CollisionHandler
{
public:
    // Push-and-apply iterations per tick.
    static constexpr int32_t ResolveIteration = 2;
    // Margin of the resolving box-box overlap test (0.1, raw 6553).
    static constexpr OstrelLib::fixfloat BoxMargin = OstrelLib::fixfloat::FromValue(6553);

    explicit CollisionHandler(BattleField* field);
    ~CollisionHandler();

    // The central building's box wrapped in a fixed steering of building weight; every steering actor is
    // tested against it first in both iterations.
    void SetCenterBound(UnitBounds* bound);
    // The tick's resolution; the scratch lists are empty again afterwards.
    void ResolveCollision();
    // |pos - centre|^2 < (checkRange + the central box's collision radius / 2)^2. NullReferenceError
    // while no central building is set.
    bool CheckCenterBoundCollision(const OstrelLib::DVector2& pos, OstrelLib::fixfloat checkRange) const;

    // The push shares (of a, of b): a fixed one takes none; otherwise each weight is the steering weight
    // plus the box area, and a receives wb / (wa + wb), b wa / (wa + wb).
    static std::pair<OstrelLib::fixfloat, OstrelLib::fixfloat> GetWeightProportion(const MoveSteer& a,
                                                                                   const MoveSteer& b);

    MoveSteer* CenterBound() const { return mCenterBound.get(); }

    // The pair rule without the producer exception, by the two steering types: human with vehicle
    // ProcessBoxCircle (the vehicle is the box), two vehicles ProcessBoxBox, any other pair
    // ProcessCircleCircle.
    static void ResolvePair(MoveSteer& a, MoveSteer& b);

    // Far-pair rejection ahead of the exact tests. It rests on bounded values: box centres strictly inside
    // +-48 (IsInFastRange), half sizes and both radii in 0..16 and, for the box of a box-circle pair, a
    // frame rotation with Cos^2 + Sin^2 in 0.98..1.02.
    //
    // The apart radius of a pair is the sum of one term of each steering's shape, chosen by the kind of
    // the pair's test: a circle (circle-circle), a box of box-box, the box or the circle of box-circle.
    // Terms (raw), fixed for a whole pass:
    // - circle: CollisionRadius + ApartSlack / 2;
    // - box-box: BoundingRadius + ApartSlack / 2;
    // - box of box-circle: (hi + ceil(lo / 2) + 2) x 51 / 50 + 2, hi and lo the larger and smaller half
    //   size;
    // - circle of box-circle: BoundingRadius x 1443 / 1000 + 1.
    // A shape outside the bounds has UnboundedTerm for every term (and for the box term when its frame
    // is outside them).
    struct ApartShape
    {
        // Indices of Terms.
        static constexpr std::size_t CircleTerm = 0;
        static constexpr std::size_t BoxBoxTerm = 1;
        static constexpr std::size_t BoxTerm = 2;
        static constexpr std::size_t BoxCircleTerm = 3;
        // Values of Type: the steering type as the pair rule sees it.
        static constexpr int32_t OtherType = 0;
        static constexpr int32_t HumanType = 1;
        static constexpr int32_t VehicleType = 2;

        std::array<int32_t, 4> Terms{};
        int32_t Type = OtherType;
    };
    // Exceeds any centre distance inside the fast range; a sum of two stays far from wrapping.
    static constexpr int32_t UnboundedTerm = 1 << 29;
    // 1/16 (raw 4096): the margin that covers the rounding of the exact tests' squares.
    static constexpr int32_t ApartSlack = 4096;
    // The steering must have a box.
    static ApartShape GetApartShape(const MoveSteer& steer);
    // The centre distance (raw) at and beyond which ResolvePair of the two steerings pushes nothing, for
    // centres inside the fast range.
    static int32_t GetApartRadius(const ApartShape& a, const ApartShape& b);
    // The term the shape gives to a pair with a steering of partnerType (a value of ApartShape::Type):
    // GetApartRadius(a, b) = GetPartnerTerm(a, b.Type) + GetPartnerTerm(b, a.Type), either way round.
    static int32_t GetPartnerTerm(const ApartShape& shape, int32_t partnerType);
    // The largest partner term: GetApartRadius(a, b) never exceeds GetReach(a) + GetReach(b).
    static int32_t GetReach(const ApartShape& shape);
    // The same for ProcessCircleCircle, whatever the types (the central building's test).
    static int32_t GetCircleApartRadius(const ApartShape& a, const ApartShape& b)
    {
        return a.Terms[ApartShape::CircleTerm] + b.Terms[ApartShape::CircleTerm];
    }
    static bool IsInFastRange(const OstrelLib::DVector2& pos)
    {
        constexpr int32_t limit = 48 << 16;
        return -limit < pos.X.RawValue() && pos.X.RawValue() < limit && -limit < pos.Y.RawValue() &&
               pos.Y.RawValue() < limit;
    }
    // |a - b|^2 of raw coordinates in exact integers; the coordinates must differ by less than 2^31.
    static int64_t RawDistanceSq(int32_t ax, int32_t ay, int32_t bx, int32_t by)
    {
        const int64_t dx = int64_t{ax} - bx;
        const int64_t dy = int64_t{ay} - by;
        return dx * dx + dy * dy;
    }

private:
    struct IndexPair
    {
        int32_t A;
        int32_t B;
        int32_t ApartRadius;
    };
    struct RawPos
    {
        int32_t X;
        int32_t Y;
    };
    // A steering's side of the field grid's candidate rule: the rectangle of cells its later candidates
    // must have been recorded in (empty when X2 < X1 or Y2 < Y1), and the cell its own slot was recorded
    // in at the grid's rebuild (-1, -1 for none).
    struct CandidateArea
    {
        int32_t X1;
        int32_t Y1;
        int32_t X2;
        int32_t Y2;
        int32_t CellX;
        int32_t CellY;
    };
    // What the sweep's exact test reads of a steering.
    struct SweepEntry
    {
        int32_t X;
        int32_t Y;
        int32_t Index;
        int32_t Type;
        std::array<int32_t, 3> Terms;  // by partner type
    };

    void Resolve(ActorComp* a, ActorComp* b);
    // ResolvePair of the steerings at these indices.
    void ResolveIndexed(std::size_t i, std::size_t k);
    // The plain path: the tick's steerings, shapes, box centres and index pairs, from the field's
    // candidate lists, with the first iteration's SelectNear; false when a centre lies outside the fast
    // range.
    bool BuildPairs();
    // The steerings and their per-pass values (steering, producer, shape, box centre, central radius)
    // of mAllActors; false when a centre lies outside the fast range.
    bool ReadSteerings();
    // The fast path's start: every steering actor in group and slot order into mAllActors, with its
    // candidate area; false (the list left partial) at one without a box, for which the field's own
    // gathering raises its error.
    bool GatherSteerings();
    // Lists exactly the near grid-candidate pairs that pass the producer and steering checks, in no
    // particular order. Needs every centre inside the fast range; again: a later iteration of the same
    // pass, which starts from the last sweep order.
    void FindNearPairs(bool again);
    // Lists every grid-candidate pair that passes the producer and steering checks (the plain rule's
    // pairs), for a second iteration with a centre outside the fast range.
    void ListCandidatePairs();
    // Reads this iteration's box centres; false when one (or the central building's) lies outside the
    // fast range.
    bool UpdatePositions();
    // Tests every pair at this iteration's positions: the first mNearCount entries of mNear are the
    // indices (into mPairs) of those closer than their apart radius.
    void SelectNear();
    // mShapes[j] = GetApartShape(steer) with its sweep terms mReach[j] and mPartnerTerms[j]; all but the
    // frame's check come from mShapeCache, keyed by every value they are computed from.
    void ReadShape(const MoveSteer& steer, std::size_t j);
    // GetReach and GetPartnerTerm by partner type.
    static void SetSweepTerms(const ApartShape& shape, int32_t& reach, std::array<int32_t, 3>& partnerTerms);
    // The steering type as ApartShape::Type.
    static int32_t TypeOf(const MoveSteer& steer);
    // The box's rotation is within the bounds of the box term (Cos^2 + Sin^2 in 0.98..1.02).
    static bool IsFrameBounded(const OstrelLib::DVector4& worldMatrix);
    // GetApartShape of a box of these raw radii and half sizes with its rotation inside the bounds.
    static ApartShape GetSizeShape(int32_t type, int64_t cr, int64_t br, int64_t sx, int64_t sy);
    // The producer named in the other actor's spawn data.
    static bool IsProducer(const ActorComp* actor, const ActorComp* producer);
    static void ProcessCircleCircle(MoveSteer& a, MoveSteer& b);
    static void ProcessBoxCircle(MoveSteer& box, MoveSteer& circle);
    static void ProcessBoxBox(MoveSteer& a, MoveSteer& b);

    BattleField* mField;
    std::vector<ActorComp*> mAllActors;
    std::vector<ActorComp*> mCollidingActors;
    std::vector<int32_t> mCollidingIndices;
    std::unique_ptr<MoveSteer> mCenterBound;

    // Per-tick scratch, indexed like mAllActors: the steering (none when the actor cannot collide, having
    // no steering or no box), its shape, its box centre in this iteration and its apart radius from the
    // central building. The pairs name actors by index; a candidate that could not be indexed keeps the
    // plain rule (mPlainPairs).
    std::vector<MoveSteer*> mSteers;
    std::vector<const ActorComp*> mProducers;
    std::vector<uint8_t> mChecks;  // 1 when a pair needs the producer and steering checks
    std::vector<ApartShape> mShapes;
    std::vector<RawPos> mPositions;
    std::vector<int32_t> mCenterApartRadius;
    std::vector<IndexPair> mPairs;  // the first mPairCount entries count
    std::size_t mPairCount = 0;
    std::vector<int32_t> mNear;
    std::size_t mNearCount = 0;
    std::vector<std::pair<ActorComp*, ActorComp*>> mPlainPairs;
    std::vector<int32_t> mKeyIndex;  // group x 64 + slot -> index in mAllActors
    // The fast path's scratch: candidate areas indexed like mAllActors, the steerings of unbounded shape,
    // and the sweep's keys and entries in sweep order.
    std::vector<CandidateArea> mAreas;
    std::vector<int32_t> mReach;                        // GetReach, for the pass (ReadSteerings)
    std::vector<std::array<int32_t, 3>> mPartnerTerms;  // GetPartnerTerm by partner type, likewise
    std::vector<int32_t> mWide;
    std::vector<int32_t> mSlots;      // by index: group x 64 + slot (GatherSteerings)
    std::vector<int32_t> mSlotIndex;  // by group x 64 + slot: the index of its bounded steering, -1 for none
    std::vector<int32_t> mLastOrder;  // the slots (group x 64 + slot) in the last sweep order
    std::vector<uint64_t> mSweepKeys;
    std::vector<SweepEntry> mSweep;
    std::vector<int32_t> mSweepLow;  // the reach interval along y, one more entry: a sentinel
    std::vector<int32_t> mSweepHigh;
    std::vector<uint32_t> mSweepXHigh;  // x + reach, as unsigned
    std::vector<uint32_t> mSweepWidth;  // 2 reach - 1, as unsigned
    std::vector<uint64_t> mHits;        // the sweep positions a << 32 | b of each pair to test exactly
    // GetSizeShape and its sweep terms by their exact inputs, direct-mapped, kept across ticks.
    struct ShapeCacheEntry
    {
        int32_t CR;
        int32_t BR;
        int32_t SX;
        int32_t SY;
        int32_t Type;
        bool Valid;
        ApartShape Shape;
        int32_t Reach;
        std::array<int32_t, 3> PartnerTerms;
    };
    static constexpr int ShapeCacheBits = 6;
    std::array<ShapeCacheEntry, std::size_t{1} << ShapeCacheBits> mShapeCache{};
};

}  // namespace Torka
