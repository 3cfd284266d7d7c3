#include "Scripts/Battle/CollisionHandler.h"

#include "Externals/OstrelLib/LBitTwiddle.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitBounds.h"

#include <algorithm>
#include <climits>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

CollisionHandler::CollisionHandler(BattleField* field) : mField(field) {}
CollisionHandler::~CollisionHandler() = default;

void CollisionHandler::SetCenterBound(UnitBounds* bound)
{
    mCenterBound = std::make_unique<MoveSteer>(bound, SteerWeight::building);
}

void CollisionHandler::ResolveCollision()
{
    mAllActors.clear();
    mCollidingActors.clear();
    mCollidingIndices.clear();
    mPairCount = 0;
    mPlainPairs.clear();
    // Within one iteration the pushes depend only on which grid-candidate pairs are near and which side
    // of each is first: far pairs push nothing, and pushes are summed in wrapping additions until
    // ApplyRepulse. The fast path lists the near ones straight from the box centres; the plain path takes
    // every candidate from the field and tests each.
    bool listed = GatherSteerings() && ReadSteerings();
    bool fast = listed;
    if (listed) {
        FindNearPairs(false);
    } else {
        mAllActors.clear();
        mField->GetColldingActors(mAllActors, mCollidingActors, mCollidingIndices);
        fast = BuildPairs();
    }

    // Within one iteration every test reads only positions, headings, sizes, types and weights, which no
    // push changes (pushes are summed in wrapping additions until ApplyRepulse): the central building's
    // tests and the pairs may run in any order and give the same sums.
    const UnitBounds* center = mCenterBound ? mCenterBound->Bounds() : nullptr;
    for (int32_t i = 0; i < ResolveIteration; ++i) {
        if (i > 0) {
            fast = UpdatePositions();
            if (listed && fast) {
                FindNearPairs(true);
            } else if (listed) {
                ListCandidatePairs();
                listed = false;
            } else if (fast) {
                SelectNear();
            }
        }
        if (center) {
            const int32_t cx = center->Pos().X.RawValue();
            const int32_t cy = center->Pos().Y.RawValue();
            for (std::size_t j = 0; j < mSteers.size(); ++j) {
                const int64_t r = mCenterApartRadius[j];
                if (mSteers[j] && (!fast || RawDistanceSq(mPositions[j].X, mPositions[j].Y, cx, cy) < r * r))
                    ProcessCircleCircle(*mSteers[j], *mCenterBound);
            }
        }
        // The fast path's pairs are all near; the plain path's near ones are listed in mNear while every
        // centre lies inside the fast range.
        if (listed || !fast) {
            for (std::size_t k = 0; k < mPairCount; ++k) {
                const IndexPair& pair = mPairs[k];
                ResolveIndexed(static_cast<std::size_t>(pair.A), static_cast<std::size_t>(pair.B));
            }
        } else {
            for (std::size_t k = 0; k < mNearCount; ++k) {
                const IndexPair& pair = mPairs[static_cast<std::size_t>(mNear[k])];
                ResolveIndexed(static_cast<std::size_t>(pair.A), static_cast<std::size_t>(pair.B));
            }
        }
        for (const auto& [a, b] : mPlainPairs)
            Resolve(a, b);
        const bool last = i == ResolveIteration - 1;
        for (ActorComp* a : mAllActors)
            if (a->MoveSteer())
                a->MoveSteer()->ApplyRepulse(last);
    }

    mAllActors.clear();
    mCollidingActors.clear();
    mCollidingIndices.clear();
    mPairCount = 0;
    mPlainPairs.clear();
}

namespace {

// The table entry of a field key (slot + group x 256 + ...): group x 64 + slot for the 64 slots of a
// group. Other keys share entries, which the check of the found actor tells apart.
constexpr std::size_t KeyTableSize = 256 * 64;
std::size_t KeyTableIndex(int32_t key)
{
    const auto k = static_cast<uint32_t>(key);
    return ((k >> 2) & 0x3FC0u) | (k & 0x3Fu);
}

const ActorComp* ProducerOf(const ActorComp* actor)
{
    return actor->Party() && actor->Party()->mSpawnData ? actor->Party()->mSpawnData->Producer : nullptr;
}

}  // namespace

bool CollisionHandler::ReadSteerings()
{
    const std::size_t n = mAllActors.size();
    mSteers.resize(n);
    mProducers.resize(n);
    mShapes.resize(n);
    mPositions.resize(n);
    mCenterApartRadius.resize(n);
    mChecks.resize(n);
    mReach.resize(n);
    mPartnerTerms.resize(n);
    const bool center = mCenterBound && mCenterBound->Bounds();
    const ApartShape centerShape = center ? GetApartShape(*mCenterBound) : ApartShape{};
    bool inRange = !center || IsInFastRange(mCenterBound->Bounds()->Pos());
    for (std::size_t j = 0; j < n; ++j) {
        ActorComp* a = mAllActors[j];
        // Resolve does nothing without both steerings, the ProcessXxx tests nothing without both boxes.
        mSteers[j] = a->MoveSteer() && a->MoveSteer()->Bounds() ? a->MoveSteer() : nullptr;
        mProducers[j] = ProducerOf(a);
        mChecks[j] = mSteers[j] && !mProducers[j] ? 0 : 1;
        if (mSteers[j]) {
            const DVector2& pos = mSteers[j]->Bounds()->Pos();
            inRange = inRange && IsInFastRange(pos);
            mPositions[j] = {pos.X.RawValue(), pos.Y.RawValue()};
            ReadShape(*mSteers[j], j);
            // The central building is always tested circle against circle.
            mCenterApartRadius[j] = center ? GetCircleApartRadius(mShapes[j], centerShape) : 0;
        }
    }
    return inRange;
}

bool CollisionHandler::BuildPairs()
{
    const std::size_t n = mAllActors.size();
    mPairCount = 0;
    mPlainPairs.clear();
    const bool inRange = ReadSteerings();
    if (mKeyIndex.size() < KeyTableSize)
        mKeyIndex.resize(KeyTableSize, -1);
    for (std::size_t j = 0; j < n; ++j)
        mKeyIndex[KeyTableIndex(mAllActors[j]->FieldKey)] = static_cast<int32_t>(j);

    // Outside the fast range the near list goes unused: zero centres keep its arithmetic exact.
    if (!inRange)
        std::fill(mPositions.begin(), mPositions.end(), RawPos{0, 0});

    // The candidates' loop works on plain arrays and locals and writes the pairs into a buffer sized for
    // all of them. It also selects the first iteration's near pairs, as SelectNear does.
    if (mPairs.size() < mCollidingActors.size())
        mPairs.resize(mCollidingActors.size());
    if (mNear.size() < mCollidingActors.size())
        mNear.resize(mCollidingActors.size());
    IndexPair* const pairs = mPairs.data();
    int32_t* const nearList = mNear.data();
    ActorComp* const* const all = mAllActors.data();
    ActorComp* const* const candidates = mCollidingActors.data();
    const int32_t* const keyIndex = mKeyIndex.data();
    MoveSteer* const* const steers = mSteers.data();
    const ActorComp* const* const producers = mProducers.data();
    const ApartShape* const shapes = mShapes.data();
    const RawPos* const positions = mPositions.data();
    const uint8_t* const checks = mChecks.data();
    std::size_t pairCount = 0;
    std::size_t nearCount = 0;
    std::size_t cursor = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const auto end = static_cast<std::size_t>(mCollidingIndices[j]);
        if (!steers[j]) {
            cursor = end;
            continue;
        }
        ActorComp* const a = all[j];
        const bool checkA = checks[j] != 0;
        const ApartShape& shapeA = shapes[j];
        const RawPos pa = positions[j];
        for (; cursor < end; ++cursor) {
            ActorComp* const b = candidates[cursor];
            // The table keeps entries of earlier ticks: an index counts only where it names b.
            const auto index =
                static_cast<std::size_t>(static_cast<uint32_t>(keyIndex[KeyTableIndex(b->FieldKey)]));
            if (index >= n || all[index] != b) {
                mPlainPairs.emplace_back(a, b);
                continue;
            }
            // IsProducer either way round, or a missing steering or box: Resolve would do nothing. Both
            // hold for the whole pass, which runs no other code before its last commit.
            if ((checkA || checks[index] != 0) &&
                (producers[j] == b || producers[index] == a || !steers[index]))
                continue;
            const int32_t r = GetApartRadius(shapeA, shapes[index]);
            const RawPos pb = positions[index];
            nearList[nearCount] = static_cast<int32_t>(pairCount);
            nearCount += RawDistanceSq(pa.X, pa.Y, pb.X, pb.Y) < int64_t{r} * r ? 1 : 0;
            pairs[pairCount++] = {static_cast<int32_t>(j), static_cast<int32_t>(index), r};
        }
        cursor = end;
    }
    mPairCount = pairCount;
    mNearCount = nearCount;
    return inRange;
}

bool CollisionHandler::GatherSteerings()
{
    // The same actors in the same order as BattleField::GetColldingActors, and the same rectangles.
    using Grid = BattleField::Grid;
    mAreas.clear();
    mSlots.clear();
    for (const BattleField::ActorGroup& group : mField->Groups()) {
        for (uint64_t steer = group.FilterSteer(); steer != 0;
             steer = OstrelLib::LBitTwiddle::ClearLSB(steer)) {
            const auto slot = static_cast<std::size_t>(OstrelLib::LBitTwiddle::CountTrailingZeroes(steer));
            ActorComp* a = group.mActors[slot];
            if (!a->Bounds())
                return false;
            mAllActors.push_back(a);
            mSlots.push_back(group.GroupIndex() * BattleField::ActorGroup::ActorsPerGroup +
                             static_cast<int32_t>(slot));
            const fixfloat reach = a->Bounds()->BoundingRadius() + Const::UnitMaxRadius;
            const OstrelLib::LInt4 rect = Grid::GetRange(a->Pos(), reach, reach);
            // A recorded cell is a table index cx + 7 cy + 8 with cx in 0..5; 0 records none.
            const int32_t cell = group.mGridCells[slot] - Grid::Base;
            const bool recorded = cell >= 0;
            mAreas.push_back({rect.X, rect.Y, rect.Z, rect.W, recorded ? cell % Grid::Stride : -1,
                              recorded ? cell / Grid::Stride : -1});
        }
    }
    return true;
}

namespace {

// Sorts by the interval's low end (biased to unsigned), then by index.
uint64_t SweepKey(int32_t low, std::size_t index)
{
    return (uint64_t{static_cast<uint32_t>(low) ^ 0x80000000u} << 32) | index;
}

}  // namespace

void CollisionHandler::FindNearPairs(bool again)
{
    const std::size_t n = mAllActors.size();
    const CandidateArea* const areas = mAreas.data();
    const ActorComp* const* const producers = mProducers.data();
    const uint8_t* const checks = mChecks.data();
    ActorComp* const* const all = mAllActors.data();
    // Keeps the near pair (i, k), i before k in group and slot order, where k is i's grid candidate and
    // the producer checks pass (both have a steering and a box here). The buffer is sized below for every
    // pair that can be kept.
    IndexPair* pairs = nullptr;
    std::size_t pairCount = 0;
    const auto keep = [&](std::size_t i, std::size_t k, int32_t r) {
        const CandidateArea& a = areas[i];
        const CandidateArea& b = areas[k];
        if (b.CellX < a.X1 || b.CellX > a.X2 || b.CellY < a.Y1 || b.CellY > a.Y2)
            return;
        if ((checks[i] != 0 || checks[k] != 0) && (producers[i] == all[k] || producers[k] == all[i]))
            return;
        pairs[pairCount++] = {static_cast<int32_t>(i), static_cast<int32_t>(k), r};
    };

    // The sweep order: the steerings of bounded shape by the low end of their reach interval along y,
    // sorted by insertion from a nearly sorted start. The first iteration starts from the last pass's
    // order of the slots with the steerings new to it after them (fully sorted first when too many are
    // new), a later one from the last order with the keys of the new centres. The keys are distinct, so
    // every start gives the same order.
    const RawPos* const positions = mPositions.data();
    const ApartShape* const shapes = mShapes.data();
    if (!again) {
        // The pass's reaches and partner terms come with the shapes (ReadSteerings).
        const std::size_t slotCount = mField->Groups().size() * BattleField::ActorGroup::ActorsPerGroup;
        mSlotIndex.assign(slotCount, -1);
        mSweepKeys.clear();
        mWide.clear();
        std::size_t bounded = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (!mSteers[j])
                continue;
            if (mReach[j] >= UnboundedTerm) {
                mWide.push_back(static_cast<int32_t>(j));
            } else {
                mSlotIndex[static_cast<std::size_t>(mSlots[j])] = static_cast<int32_t>(j);
                ++bounded;
            }
        }
        for (const int32_t slot : mLastOrder) {
            if (static_cast<std::size_t>(slot) >= slotCount)
                continue;
            int32_t& index = mSlotIndex[static_cast<std::size_t>(slot)];
            if (index < 0)
                continue;
            const auto j = static_cast<std::size_t>(index);
            mSweepKeys.push_back(SweepKey(positions[j].Y - mReach[j], j));
            index = -1;
        }
        const std::size_t known = mSweepKeys.size();
        for (std::size_t j = 0; j < n && mSweepKeys.size() < bounded; ++j)
            if (mSteers[j] && mReach[j] < UnboundedTerm &&
                mSlotIndex[static_cast<std::size_t>(mSlots[j])] >= 0)
                mSweepKeys.push_back(SweepKey(positions[j].Y - mReach[j], j));
        if (bounded - known > bounded / 4)
            std::sort(mSweepKeys.begin(), mSweepKeys.end());
    } else {
        for (uint64_t& key : mSweepKeys) {
            const auto j = static_cast<std::size_t>(key & 0xFFFFFFFFu);
            key = SweepKey(positions[j].Y - mReach[j], j);
        }
    }
    for (std::size_t a = 1; a < mSweepKeys.size(); ++a) {
        const uint64_t key = mSweepKeys[a];
        std::size_t b = a;
        for (; b > 0 && mSweepKeys[b - 1] > key; --b)
            mSweepKeys[b] = mSweepKeys[b - 1];
        mSweepKeys[b] = key;
    }

    // Sweep along y: every pair whose reach intervals overlap is met once (a pair is near only within the
    // sum of the two reaches on both axes), tested on x, then exactly. Centres inside the fast range and
    // bounded terms (below 27 units) keep every sum below 2^24.
    const std::size_t m = mSweepKeys.size();
    mSweep.resize(m);
    mSweepLow.resize(m + 1);
    mSweepHigh.resize(m);
    mSweepXHigh.resize(m);
    mSweepWidth.resize(m);
    SweepEntry* const sweep = mSweep.data();
    int32_t* const low = mSweepLow.data();
    int32_t* const high = mSweepHigh.data();
    uint32_t* const xHigh = mSweepXHigh.data();
    uint32_t* const widths = mSweepWidth.data();
    mLastOrder.resize(m);
    for (std::size_t a = 0; a < m; ++a) {
        const auto j = static_cast<std::size_t>(mSweepKeys[a] & 0xFFFFFFFFu);
        const int32_t reach = mReach[j];
        mLastOrder[a] = mSlots[j];
        low[a] = positions[j].Y - reach;
        high[a] = positions[j].Y + reach;
        xHigh[a] = static_cast<uint32_t>(positions[j].X + reach);
        widths[a] = static_cast<uint32_t>(2 * reach - 1);
        sweep[a] = {positions[j].X, positions[j].Y, static_cast<int32_t>(j), shapes[j].Type,
                    mPartnerTerms[j]};
    }
    // A sentinel low end that stops every scan.
    low[m] = INT32_MAX;

    // The entries whose intervals overlap that of entry a follow it up to the first low end at or above
    // its high end; those within the reach sum e on x are collected branch-free as (a, b), a's after the
    // earlier ones: |dx| < e in one unsigned comparison, dx + e - 1 < 2 e - 1 (e >= 1 and dx + e far from
    // wrapping), written as (xb + rb) - (xa - ra + 1) < (2 rb - 1) + 2 ra.
    std::size_t hitCount = 0;
    for (std::size_t a = 0; a < m; ++a) {
        if (mHits.size() < hitCount + m - a)
            mHits.resize(2 * (hitCount + m - a));
        uint64_t* const hits = mHits.data();
        const int32_t ha = high[a];
        const auto xa =
            static_cast<uint32_t>(sweep[a].X - mReach[static_cast<std::size_t>(sweep[a].Index)] + 1);
        const uint32_t wa = widths[a] + 1;
        const uint64_t first = uint64_t{a} << 32;
        for (std::size_t b = a + 1; low[b] < ha; ++b) {
            hits[hitCount] = first | b;
            hitCount += xHigh[b] - xa < widths[b] + wa ? 1 : 0;
        }
    }
    if (mPairs.size() < hitCount + mWide.size() * n)
        mPairs.resize(hitCount + mWide.size() * n);
    pairs = mPairs.data();
    // The exact distance test of every collected pair, in collection order, writes each pair (lower index
    // first) and keeps the near ones by advancing the count: the outcome is data-dependent, a branch on
    // it would often be mispredicted. The producer and cell checks then filter the near pairs in place.
    const uint64_t* const hits = mHits.data();
    std::size_t nearCount = 0;
    for (std::size_t h = 0; h < hitCount; ++h) {
        const SweepEntry& sa = sweep[hits[h] >> 32];
        const SweepEntry& sb = sweep[hits[h] & 0xFFFFFFFFu];
        const int32_t r =
            sa.Terms[static_cast<std::size_t>(sb.Type)] + sb.Terms[static_cast<std::size_t>(sa.Type)];
        const int32_t swap = (sa.Index ^ sb.Index) & -static_cast<int32_t>(sb.Index < sa.Index);
        pairs[nearCount] = {sa.Index ^ swap, sb.Index ^ swap, r};
        nearCount += RawDistanceSq(sa.X, sa.Y, sb.X, sb.Y) < int64_t{r} * r ? 1 : 0;
    }
    for (std::size_t t = 0; t < nearCount; ++t) {
        const IndexPair pair = pairs[t];
        keep(static_cast<std::size_t>(pair.A), static_cast<std::size_t>(pair.B), pair.ApartRadius);
    }

    // A steering of unbounded shape is tested against every other one.
    for (const int32_t w : mWide) {
        const auto iw = static_cast<std::size_t>(w);
        for (std::size_t j = 0; j < n; ++j) {
            if (j == iw || !mSteers[j] || (j < iw && mReach[j] >= UnboundedTerm))
                continue;
            const std::size_t i = std::min(iw, j);
            const std::size_t k = std::max(iw, j);
            const int32_t r = GetApartRadius(shapes[i], shapes[k]);
            if (RawDistanceSq(positions[i].X, positions[i].Y, positions[k].X, positions[k].Y) <
                int64_t{r} * r)
                keep(i, k, r);
        }
    }
    mPairCount = pairCount;
}

void CollisionHandler::ListCandidatePairs()
{
    const std::size_t n = mAllActors.size();
    mPairs.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!mSteers[i])
            continue;
        const CandidateArea& a = mAreas[i];
        for (std::size_t k = i + 1; k < n; ++k) {
            const CandidateArea& b = mAreas[k];
            if (!mSteers[k] || b.CellX < a.X1 || b.CellX > a.X2 || b.CellY < a.Y1 || b.CellY > a.Y2)
                continue;
            if ((mChecks[i] != 0 || mChecks[k] != 0) &&
                (mProducers[i] == mAllActors[k] || mProducers[k] == mAllActors[i]))
                continue;
            mPairs.push_back(
                {static_cast<int32_t>(i), static_cast<int32_t>(k), GetApartRadius(mShapes[i], mShapes[k])});
        }
    }
    mPairCount = mPairs.size();
    mNearCount = 0;
}

bool CollisionHandler::UpdatePositions()
{
    const UnitBounds* center = mCenterBound ? mCenterBound->Bounds() : nullptr;
    bool inRange = !center || IsInFastRange(center->Pos());
    for (std::size_t j = 0; j < mSteers.size(); ++j) {
        if (!mSteers[j])
            continue;
        const DVector2& pos = mSteers[j]->Bounds()->Pos();
        inRange = inRange && IsInFastRange(pos);
        mPositions[j] = {pos.X.RawValue(), pos.Y.RawValue()};
    }
    return inRange;
}

void CollisionHandler::SelectNear()
{
    // Branch-free compaction: every index is written, and kept by advancing the count.
    std::size_t near = 0;
    const IndexPair* pairs = mPairs.data();
    const RawPos* positions = mPositions.data();
    int32_t* nearList = mNear.data();
    for (std::size_t k = 0; k < mPairCount; ++k) {
        const IndexPair& pair = pairs[k];
        const RawPos& pa = positions[pair.A];
        const RawPos& pb = positions[pair.B];
        const int64_t r = pair.ApartRadius;
        nearList[near] = static_cast<int32_t>(k);
        near += RawDistanceSq(pa.X, pa.Y, pb.X, pb.Y) < r * r ? 1 : 0;
    }
    mNearCount = near;
}

// Why ResolvePair pushes nothing from the apart radius on (d the centre offset, |d| exact, raw units;
// inside the fast range coordinates differ by less than 96, so no sum of the exact tests wraps):
// - circle-circle, r = CR a + CR b: each rounded square is at least its exact value - 1/2, so with
//   |d| >= r + 4096 the test's |d|^2 >= (r + 4096)^2 / 65536 - 1 > r^2 / 65536 + 1/2 >= r x r, and the
//   test |d|^2 < r x r fails;
// - box-box: the same against (BR a + BR b)^2, the radius pre-check of the resolving UnitBounds::IsOverlapTo;
// - box-circle, ex = SizeX + r, ey = SizeY + r with r = BR(circle): inside the grown box the local point
//   has |p| < |(ex, ey)| <= |(SizeX, SizeY)| + r sqrt 2 <= hi + lo / 2 + r sqrt 2; ToLocal rounds each
//   coordinate by at most 1, and |d| = |p exact| / k with k^2 = Cos^2 + Sin^2 >= 0.98, so
//   |d| < (hi + lo / 2 + 2) x 1.0102 + r x 1.4287, which the two terms exceed.
CollisionHandler::ApartShape CollisionHandler::GetApartShape(const MoveSteer& steer)
{
    const UnitBounds& u = *steer.Bounds();
    ApartShape shape =
        GetSizeShape(TypeOf(steer), u.CollisionRadius().RawValue(), u.BoundingRadius().RawValue(),
                     u.SizeX().RawValue(), u.SizeY().RawValue());
    if (!IsFrameBounded(u.WorldMatrix()))
        shape.Terms[ApartShape::BoxTerm] = UnboundedTerm;
    return shape;
}

int32_t CollisionHandler::TypeOf(const MoveSteer& steer)
{
    return steer.SteerType() == SteerType2::human     ? ApartShape::HumanType
           : steer.SteerType() == SteerType2::vehicle ? ApartShape::VehicleType
                                                      : ApartShape::OtherType;
}

bool CollisionHandler::IsFrameBounded(const OstrelLib::DVector4& worldMatrix)
{
    const int64_t c = worldMatrix.X.RawValue();
    const int64_t s = worldMatrix.Y.RawValue();
    constexpr int64_t maxAxis = int64_t{1} << 17;
    constexpr int64_t unitSq = int64_t{1} << 32;
    const auto in = [](int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; };
    return in(c, -maxAxis, maxAxis) && in(s, -maxAxis, maxAxis) &&
           in((c * c + s * s) * 100, unitSq * 98, unitSq * 102);
}

CollisionHandler::ApartShape CollisionHandler::GetSizeShape(int32_t type, int64_t cr, int64_t br, int64_t sx,
                                                            int64_t sy)
{
    constexpr int64_t maxSize = int64_t{16} << 16;
    const auto in = [](int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; };
    const bool bounded = in(cr, 0, maxSize) && in(br, 0, maxSize) && in(sx, 0, maxSize) && in(sy, 0, maxSize);

    ApartShape shape;
    shape.Type = type;
    shape.Terms.fill(UnboundedTerm);
    if (!bounded)
        return shape;
    const int64_t hi = std::max(sx, sy);
    const int64_t lo = std::min(sx, sy);
    shape.Terms[ApartShape::CircleTerm] = static_cast<int32_t>(cr + ApartSlack / 2);
    shape.Terms[ApartShape::BoxBoxTerm] = static_cast<int32_t>(br + ApartSlack / 2);
    shape.Terms[ApartShape::BoxTerm] = static_cast<int32_t>((hi + (lo + 1) / 2 + 2) * 51 / 50 + 2);
    shape.Terms[ApartShape::BoxCircleTerm] = static_cast<int32_t>(br * 1443 / 1000 + 1);
    return shape;
}

void CollisionHandler::ReadShape(const MoveSteer& steer, std::size_t j)
{
    // GetApartShape in the same steps, its size part and what the sweep derives from it looked up by the
    // exact inputs.
    const UnitBounds& u = *steer.Bounds();
    const int32_t type = TypeOf(steer);
    const int32_t cr = u.CollisionRadius().RawValue();
    const int32_t br = u.BoundingRadius().RawValue();
    const int32_t sx = u.SizeX().RawValue();
    const int32_t sy = u.SizeY().RawValue();
    const uint32_t hash =
        (static_cast<uint32_t>(sx) * 0x9E3779B1u ^ static_cast<uint32_t>(sy) * 0x85EBCA77u ^
         static_cast<uint32_t>(br) ^ static_cast<uint32_t>(cr) * 3u ^ static_cast<uint32_t>(type)) >>
        (32 - ShapeCacheBits);
    ShapeCacheEntry& entry = mShapeCache[hash];
    if (!entry.Valid || entry.CR != cr || entry.BR != br || entry.SX != sx || entry.SY != sy ||
        entry.Type != type) {
        entry = {cr, br, sx, sy, type, true, GetSizeShape(type, cr, br, sx, sy), 0, {}};
        SetSweepTerms(entry.Shape, entry.Reach, entry.PartnerTerms);
    }
    mShapes[j] = entry.Shape;
    if (IsFrameBounded(u.WorldMatrix())) {
        mReach[j] = entry.Reach;
        mPartnerTerms[j] = entry.PartnerTerms;
    } else {
        mShapes[j].Terms[ApartShape::BoxTerm] = UnboundedTerm;
        SetSweepTerms(mShapes[j], mReach[j], mPartnerTerms[j]);
    }
}

void CollisionHandler::SetSweepTerms(const ApartShape& shape, int32_t& reach,
                                     std::array<int32_t, 3>& partnerTerms)
{
    reach = GetReach(shape);
    partnerTerms = {GetPartnerTerm(shape, ApartShape::OtherType),
                    GetPartnerTerm(shape, ApartShape::HumanType),
                    GetPartnerTerm(shape, ApartShape::VehicleType)};
}

namespace {

// The term of each side by the pair's types (a x 3 + b): human with vehicle tests a circle against a box,
// two vehicles box against box, every other pair circle against circle.
using Shape = CollisionHandler::ApartShape;
constexpr std::array<std::size_t, 9> TermOfA{Shape::CircleTerm, Shape::CircleTerm, Shape::CircleTerm,
                                             Shape::CircleTerm, Shape::CircleTerm, Shape::BoxCircleTerm,
                                             Shape::CircleTerm, Shape::BoxTerm,    Shape::BoxBoxTerm};
constexpr std::array<std::size_t, 9> TermOfB{Shape::CircleTerm, Shape::CircleTerm,    Shape::CircleTerm,
                                             Shape::CircleTerm, Shape::CircleTerm,    Shape::BoxTerm,
                                             Shape::CircleTerm, Shape::BoxCircleTerm, Shape::BoxBoxTerm};

}  // namespace

int32_t CollisionHandler::GetApartRadius(const ApartShape& a, const ApartShape& b)
{
    const auto kind = static_cast<std::size_t>(a.Type * 3 + b.Type);
    return a.Terms[static_cast<std::size_t>(TermOfA[kind])] +
           b.Terms[static_cast<std::size_t>(TermOfB[kind])];
}

int32_t CollisionHandler::GetPartnerTerm(const ApartShape& shape, int32_t partnerType)
{
    const auto type = static_cast<std::size_t>(shape.Type);
    const auto partner = static_cast<std::size_t>(partnerType);
    return shape.Terms[static_cast<std::size_t>(TermOfA[type * 3 + partner])];
}

int32_t CollisionHandler::GetReach(const ApartShape& shape)
{
    return std::max({GetPartnerTerm(shape, ApartShape::OtherType),
                     GetPartnerTerm(shape, ApartShape::HumanType),
                     GetPartnerTerm(shape, ApartShape::VehicleType)});
}

bool CollisionHandler::CheckCenterBoundCollision(const DVector2& pos, fixfloat checkRange) const
{
    if (!mCenterBound || !mCenterBound->Bounds())
        throw OstrelLib::NullReferenceError(
            "CollisionHandler.CheckCenterBoundCollision: no central building");
    const UnitBounds& center = *mCenterBound->Bounds();
    const fixfloat r = checkRange + center.CollisionRadius() / 2;
    return (pos - center.Pos()).LengthSq() < r * r;
}

bool CollisionHandler::IsProducer(const ActorComp* actor, const ActorComp* producer)
{
    return actor->Party() && actor->Party()->mSpawnData && actor->Party()->mSpawnData->Producer == producer;
}

void CollisionHandler::Resolve(ActorComp* a, ActorComp* b)
{
    if (IsProducer(a, b) || IsProducer(b, a))
        return;
    MoveSteer* sa = a->MoveSteer();
    MoveSteer* sb = b->MoveSteer();
    if (!sa || !sb)
        return;
    ResolvePair(*sa, *sb);
}

void CollisionHandler::ResolvePair(MoveSteer& a, MoveSteer& b)
{
    const SteerType2 ta = a.SteerType();
    const SteerType2 tb = b.SteerType();
    if (ta == SteerType2::human && tb == SteerType2::vehicle)
        ProcessBoxCircle(b, a);
    else if (ta == SteerType2::vehicle && tb == SteerType2::human)
        ProcessBoxCircle(a, b);
    else if (ta == SteerType2::vehicle && tb == SteerType2::vehicle)
        ProcessBoxBox(a, b);
    else
        ProcessCircleCircle(a, b);
}

void CollisionHandler::ResolveIndexed(std::size_t i, std::size_t k)
{
    // ResolvePair's rule by the types read for the pass: the shape's type names the same three classes
    // (human, vehicle, any other), and no steering type changes during the pass.
    MoveSteer& a = *mSteers[i];
    MoveSteer& b = *mSteers[k];
    constexpr int32_t human = ApartShape::HumanType;
    constexpr int32_t vehicle = ApartShape::VehicleType;
    switch (mShapes[i].Type * 3 + mShapes[k].Type) {
    case human * 3 + vehicle:
        ProcessBoxCircle(b, a);
        break;
    case vehicle * 3 + human:
        ProcessBoxCircle(a, b);
        break;
    case vehicle * 3 + vehicle:
        ProcessBoxBox(a, b);
        break;
    default:
        ProcessCircleCircle(a, b);
        break;
    }
}

std::pair<fixfloat, fixfloat> CollisionHandler::GetWeightProportion(const MoveSteer& a, const MoveSteer& b)
{
    if (a.IsFixed())
        return {fixfloat::Zero, fixfloat::One};
    if (b.IsFixed())
        return {fixfloat::One, fixfloat::Zero};
    const fixfloat wa =
        fixfloat(static_cast<int32_t>(a.SteerWeight())) + (a.Bounds() ? a.Bounds()->Area() : fixfloat::Zero);
    const fixfloat wb =
        fixfloat(static_cast<int32_t>(b.SteerWeight())) + (b.Bounds() ? b.Bounds()->Area() : fixfloat::Zero);
    const fixfloat sum = wa + wb;
    return {wb / sum, wa / sum};
}

void CollisionHandler::ProcessCircleCircle(MoveSteer& a, MoveSteer& b)
{
    if (!a.Bounds() || !b.Bounds())
        return;
    const DVector2 d = a.Bounds()->Pos() - b.Bounds()->Pos();
    const fixfloat r = a.Bounds()->CollisionRadius() + b.Bounds()->CollisionRadius();
    const fixfloat lenSq = d.LengthSq();
    if (!(lenSq < r * r))
        return;
    const fixfloat len = LFixMath::Sqrt(lenSq);
    if (len == fixfloat::Zero)
        return;  // coincident centres give no direction to push
    const DVector2 v = d * (r / len - fixfloat::One);
    const auto [shareA, shareB] = GetWeightProportion(a, b);
    a.AddRepulse(v * shareA, false);
    b.AddRepulse(v * -shareB, false);
}

void CollisionHandler::ProcessBoxCircle(MoveSteer& box, MoveSteer& circle)
{
    if (!box.Bounds() || !circle.Bounds())
        return;
    const UnitBounds& bb = *box.Bounds();
    const fixfloat r = circle.Bounds()->BoundingRadius();
    const DVector2 p = bb.ToLocal(circle.Bounds()->Pos());
    const fixfloat ex = bb.SizeX() + r;
    const fixfloat ey = bb.SizeY() + r;
    if (!(-ex < p.X && p.X < ex && -ey < p.Y && p.Y < ey))
        return;
    const fixfloat m = p.X > fixfloat::Zero ? ex - p.X : -ex - p.X;
    circle.AddRepulse(DVector2::AngleVector(bb.Dir() + fixangle::D90) * m, false);
}

void CollisionHandler::ProcessBoxBox(MoveSteer& a, MoveSteer& b)
{
    if (!a.Bounds() || !b.Bounds())
        return;
    DVector2 v;
    if (!a.Bounds()->IsOverlapTo(*b.Bounds(), BoxMargin, v))
        return;
    const auto [shareA, shareB] = GetWeightProportion(a, b);
    a.AddRepulse(v * shareA, true);
    b.AddRepulse(v * -shareB, true);
}

}  // namespace Torka
