#include "Scripts/Battle/CollisionHandler.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitBounds.h"

#include <algorithm>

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
    mField->GetColldingActors(mAllActors, mCollidingActors, mCollidingIndices);
    bool fast = BuildPairs();

    // Within one iteration every test reads only positions, headings, sizes, types and weights, which no
    // push changes (pushes are summed in wrapping additions until ApplyRepulse): the central building's
    // tests and the pairs may run in any order and give the same sums.
    const UnitBounds* center = mCenterBound ? mCenterBound->Bounds() : nullptr;
    for (int32_t i = 0; i < ResolveIteration; ++i) {
        if (i > 0) {
            fast = UpdatePositions();
            if (fast)
                SelectNear();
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
        if (fast) {
            for (std::size_t k = 0; k < mNearCount; ++k) {
                const IndexPair& pair = mPairs[static_cast<std::size_t>(mNear[k])];
                ResolvePair(*mSteers[static_cast<std::size_t>(pair.A)],
                            *mSteers[static_cast<std::size_t>(pair.B)]);
            }
        } else {
            for (std::size_t k = 0; k < mPairCount; ++k) {
                const IndexPair& pair = mPairs[k];
                ResolvePair(*mSteers[static_cast<std::size_t>(pair.A)],
                            *mSteers[static_cast<std::size_t>(pair.B)]);
            }
        }
        for (const auto& [a, b] : mPlainPairs)
            Resolve(a, b);
        const bool last = i == ResolveIteration - 1;
        for (ActorComp* a : mAllActors)
            if (a->mMoveSteer)
                a->mMoveSteer->ApplyRepulse(last);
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
    return actor->mParty && actor->mParty->mSpawnData ? actor->mParty->mSpawnData->Producer : nullptr;
}

}  // namespace

bool CollisionHandler::BuildPairs()
{
    const std::size_t n = mAllActors.size();
    mSteers.resize(n);
    mProducers.resize(n);
    mShapes.resize(n);
    mPositions.resize(n);
    mCenterApartRadius.resize(n);
    mChecks.resize(n);
    mPairCount = 0;
    mPlainPairs.clear();
    if (mKeyIndex.size() < KeyTableSize)
        mKeyIndex.resize(KeyTableSize, -1);
    const bool center = mCenterBound && mCenterBound->Bounds();
    const ApartShape centerShape = center ? GetApartShape(*mCenterBound) : ApartShape{};
    bool inRange = !center || IsInFastRange(mCenterBound->Bounds()->Pos());
    for (std::size_t j = 0; j < n; ++j) {
        ActorComp* a = mAllActors[j];
        // Resolve does nothing without both steerings, the ProcessXxx tests nothing without both boxes.
        mSteers[j] = a->mMoveSteer && a->mMoveSteer->Bounds() ? a->mMoveSteer : nullptr;
        mProducers[j] = ProducerOf(a);
        mChecks[j] = mSteers[j] && !mProducers[j] ? 0 : 1;
        if (mSteers[j]) {
            const DVector2& pos = mSteers[j]->Bounds()->Pos();
            inRange = inRange && IsInFastRange(pos);
            mPositions[j] = {pos.X.RawValue(), pos.Y.RawValue()};
            mShapes[j] = GetApartShape(*mSteers[j]);
            // The central building is always tested circle against circle.
            mCenterApartRadius[j] = center ? GetCircleApartRadius(mShapes[j], centerShape) : 0;
        }
        mKeyIndex[KeyTableIndex(a->FieldKey)] = static_cast<int32_t>(j);
    }

    // Outside the fast range the near list goes unused: zero centres keep its arithmetic exact.
    if (!inRange)
        std::fill(mPositions.begin(), mPositions.end(), RawPos{0, 0});

    // The candidates' loop works on plain arrays and locals and writes the pairs into a buffer sized for
    // all of them. It also selects the first iteration's near pairs, as SelectNear does.
    if (mPairs.size() < mCollidingActors.size()) {
        mPairs.resize(mCollidingActors.size());
        mNear.resize(mCollidingActors.size());
    }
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
    const int64_t cr = u.CollisionRadius().RawValue();
    const int64_t br = u.BoundingRadius().RawValue();
    const int64_t sx = u.SizeX().RawValue();
    const int64_t sy = u.SizeY().RawValue();
    const int64_t c = u.WorldMatrix().X.RawValue();
    const int64_t s = u.WorldMatrix().Y.RawValue();
    constexpr int64_t maxSize = int64_t{16} << 16;
    constexpr int64_t maxAxis = int64_t{1} << 17;
    constexpr int64_t unitSq = int64_t{1} << 32;
    const auto in = [](int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; };
    const bool bounded = in(cr, 0, maxSize) && in(br, 0, maxSize) && in(sx, 0, maxSize) && in(sy, 0, maxSize);
    const bool frameBounded = in(c, -maxAxis, maxAxis) && in(s, -maxAxis, maxAxis) &&
                              in((c * c + s * s) * 100, unitSq * 98, unitSq * 102);

    ApartShape shape;
    shape.Type = steer.SteerType() == SteerType2::human     ? ApartShape::HumanType
                 : steer.SteerType() == SteerType2::vehicle ? ApartShape::VehicleType
                                                            : ApartShape::OtherType;
    shape.Terms.fill(UnboundedTerm);
    if (!bounded)
        return shape;
    const int64_t hi = std::max(sx, sy);
    const int64_t lo = std::min(sx, sy);
    shape.Terms[ApartShape::CircleTerm] = static_cast<int32_t>(cr + ApartSlack / 2);
    shape.Terms[ApartShape::BoxBoxTerm] = static_cast<int32_t>(br + ApartSlack / 2);
    if (frameBounded)
        shape.Terms[ApartShape::BoxTerm] = static_cast<int32_t>((hi + (lo + 1) / 2 + 2) * 51 / 50 + 2);
    shape.Terms[ApartShape::BoxCircleTerm] = static_cast<int32_t>(br * 1443 / 1000 + 1);
    return shape;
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
    return actor->mParty && actor->mParty->mSpawnData && actor->mParty->mSpawnData->Producer == producer;
}

void CollisionHandler::Resolve(ActorComp* a, ActorComp* b)
{
    if (IsProducer(a, b) || IsProducer(b, a))
        return;
    MoveSteer* sa = a->mMoveSteer;
    MoveSteer* sb = b->mMoveSteer;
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
