// The pairwise collision pass of the battle field's steering actors, run once per field tick after the
// actor loop and before queued spawns become actors. Twice it pushes every overlapping pair of the field's
// collision candidates apart (shared by weight) and applies each steering's summed push; the second
// application commits every steering's position and heading to its actor. The pairs that can push are
// found by a sweep over the box centres, each held to the field's candidate rule; a pair whose centres lie
// at least its apart radius apart would push nothing. With a centre outside the fast range every
// candidate pair takes the exact tests.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/BattleField.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Torka {

class ActorComp;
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

    // Exceeds any centre distance inside the fast range; a sum of two stays far from wrapping.
    static constexpr int32_t UnboundedTerm = 1 << 29;
    // What the apart radius of a pair is made of: one term of each steering, chosen by the test the pair
    // takes (raw units). A box too large, or with a frame too far from a rotation, keeps UnboundedTerm in
    // every term it could give.
    struct ApartShape
    {
        int32_t Circle = UnboundedTerm;     // circle-circle: the collision radius
        int32_t BoxBox = UnboundedTerm;     // box-box: the outer radius
        int32_t Box = UnboundedTerm;        // the box of box-circle
        int32_t BoxCircle = UnboundedTerm;  // the circle of box-circle: its outer radius
        bool Human = false;
        bool Vehicle = false;
    };
    // 1/16 (raw 4096): the margin that covers the rounding of the exact tests' squares.
    static constexpr int32_t ApartSlack = 4096;
    // The steering must have a box.
    static ApartShape GetApartShape(const MoveSteer& steer);
    // The centre distance (raw) at and beyond which ResolvePair of the two steerings pushes nothing, for
    // centres inside the fast range.
    static int32_t GetApartRadius(const ApartShape& a, const ApartShape& b);
    // Centres strictly inside +-48: no squared distance of two of them wraps in the exact tests.
    static bool IsInFastRange(const OstrelLib::DVector2& pos)
    {
        constexpr int32_t limit = 48 << 16;
        return -limit < pos.X.RawValue() && pos.X.RawValue() < limit && -limit < pos.Y.RawValue() &&
               pos.Y.RawValue() < limit;
    }
    // |a - b|^2 of raw coordinates in exact integers; the coordinates must differ by less than 2^31.
    static int64_t RawDistanceSq(const OstrelLib::DVector2& a, const OstrelLib::DVector2& b)
    {
        const int64_t dx = int64_t{a.X.RawValue()} - b.X.RawValue();
        const int64_t dy = int64_t{a.Y.RawValue()} - b.Y.RawValue();
        return dx * dx + dy * dy;
    }

private:
    void Resolve(ActorComp* a, ActorComp* b);
    // The steerings with a box and their shapes, indexed like mEntries.
    void ReadSteerings();
    // Every steering's box centre lies inside the fast range.
    bool AllInFastRange() const;
    // One iteration's pairs by the plain rule: every entry against each of its collision candidates.
    void ResolveCandidates();
    // The same pairs as far as they can push, found from the box centres; needs AllInFastRange.
    void ResolveNearPairs();
    // The largest term of the shape: no apart radius of it exceeds its reach plus the partner's.
    static int64_t Reach(const ApartShape& shape);
    // The producer named in the other actor's spawn data.
    static bool IsProducer(const ActorComp* actor, const ActorComp* producer);
    static void ProcessCircleCircle(MoveSteer& a, MoveSteer& b);
    static void ProcessBoxCircle(MoveSteer& box, MoveSteer& circle);
    static void ProcessBoxBox(MoveSteer& a, MoveSteer& b);

    BattleField* mField;
    std::unique_ptr<MoveSteer> mCenterBound;

    // Per-tick scratch: the field's collision entries and, indexed like them, the steering when it has a
    // box (else none) and its shape; the sweep's box centres and reaches, in the order of the low ends.
    std::vector<BattleField::CollisionEntry> mEntries;
    std::vector<MoveSteer*> mSteers;
    std::vector<ApartShape> mShapes;
    struct SweepEntry
    {
        int64_t Low;  // Y - Reach
        int64_t X;
        int64_t Y;
        int64_t Reach;
        std::size_t Index;
    };
    std::vector<SweepEntry> mSweep;
};

}  // namespace Torka
