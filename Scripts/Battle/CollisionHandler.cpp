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
#include <cstdlib>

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
    mEntries.clear();
    mField->GetCollisionEntries(mEntries);
    ReadSteerings();

    // Within one iteration every test reads only positions, headings, sizes, types and weights, which no
    // push changes (pushes are summed in wrapping additions until ApplyRepulse): the central building's
    // tests and the pairs may run in any order and give the same sums.
    for (int32_t i = 0; i < ResolveIteration; ++i) {
        if (mCenterBound)
            for (MoveSteer* steer : mSteers)
                if (steer)
                    ProcessCircleCircle(*steer, *mCenterBound);
        if (AllInFastRange())
            ResolveNearPairs();
        else
            ResolveCandidates();
        const bool last = i == ResolveIteration - 1;
        for (const BattleField::CollisionEntry& entry : mEntries)
            if (MoveSteer* steer = entry.Actor->MoveSteer())
                steer->ApplyRepulse(last);
    }
    mEntries.clear();
    mSteers.clear();
    mSweep.clear();
}

void CollisionHandler::ReadSteerings()
{
    const std::size_t n = mEntries.size();
    mSteers.resize(n);
    mShapes.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        // Sizes, frames and steering types stay the same for the whole pass: the pushes move boxes only.
        MoveSteer* steer = mEntries[j].Actor->MoveSteer();
        mSteers[j] = steer && steer->Bounds() ? steer : nullptr;
        if (mSteers[j])
            mShapes[j] = GetApartShape(*steer);
    }
}

bool CollisionHandler::AllInFastRange() const
{
    for (const MoveSteer* steer : mSteers)
        if (steer && !IsInFastRange(steer->Bounds()->Pos()))
            return false;
    return true;
}

void CollisionHandler::ResolveCandidates()
{
    for (std::size_t j = 0; j < mEntries.size(); ++j)
        for (std::size_t k = j + 1; k < mEntries.size(); ++k)
            if (BattleField::IsCollisionCandidate(mEntries[j], mEntries[k]))
                Resolve(mEntries[j].Actor, mEntries[k].Actor);
}

void CollisionHandler::ResolveNearPairs()
{
    // A sweep along y over the intervals centre +- reach, in the order of their low ends: the steerings of
    // a pair that can push lie closer than their two reaches on both axes. Of those, the pairs nearer than
    // their apart radius that are collision candidates are resolved, the earlier entry first.
    mSweep.clear();
    for (std::size_t j = 0; j < mSteers.size(); ++j) {
        if (!mSteers[j])
            continue;
        const DVector2& pos = mSteers[j]->Bounds()->Pos();
        const int64_t reach = Reach(mShapes[j]);
        mSweep.push_back({pos.Y.RawValue() - reach, pos.X.RawValue(), pos.Y.RawValue(), reach, j});
    }
    std::sort(mSweep.begin(), mSweep.end(), [](const SweepEntry& a, const SweepEntry& b) {
        return a.Low < b.Low || (a.Low == b.Low && a.Index < b.Index);
    });
    const std::size_t count = mSweep.size();
    for (std::size_t a = 0; a < count; ++a) {
        const SweepEntry& p = mSweep[a];
        const int64_t high = p.Y + p.Reach;
        for (std::size_t b = a + 1; b < count && mSweep[b].Low < high; ++b) {
            const SweepEntry& q = mSweep[b];
            if (std::abs(p.X - q.X) >= p.Reach + q.Reach)
                continue;
            const std::size_t first = std::min(p.Index, q.Index);
            const std::size_t second = std::max(p.Index, q.Index);
            const int64_t r = GetApartRadius(mShapes[first], mShapes[second]);
            const int64_t dx = p.X - q.X;
            const int64_t dy = p.Y - q.Y;
            if (dx * dx + dy * dy >= r * r)
                continue;
            if (BattleField::IsCollisionCandidate(mEntries[first], mEntries[second]))
                Resolve(mEntries[first].Actor, mEntries[second].Actor);
        }
    }
}

int64_t CollisionHandler::Reach(const ApartShape& shape)
{
    return std::max(std::max(shape.Circle, shape.BoxBox), std::max(shape.Box, shape.BoxCircle));
}

namespace {

// The box's rotation part is close to a rotation (Cos^2 + Sin^2 within 2% of 1), as every table rotation
// is; a box never placed has none.
bool IsFrameBounded(const OstrelLib::DVector4& worldMatrix)
{
    const int64_t c = worldMatrix.X.RawValue();
    const int64_t s = worldMatrix.Y.RawValue();
    constexpr int64_t maxAxis = int64_t{1} << 17;
    constexpr int64_t unitSq = int64_t{1} << 32;
    const auto in = [](int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; };
    return in(c, -maxAxis, maxAxis) && in(s, -maxAxis, maxAxis) &&
           in((c * c + s * s) * 100, unitSq * 98, unitSq * 102);
}

}  // namespace

// Each term covers its side of an exact test with room for the rounding of its squares and products:
// circles push only when their centres lie closer than the two collision radii, boxes only within the two
// outer radii (the resolving test's pre-check), and a circle lies in a box's rectangle grown by the
// circle's outer radius r only within hi + lo / 2 + r x sqrt 2 of the box centre (hi and lo the larger
// and smaller half size), a box frame stretching lengths by at most 1%. Half sizes and radii above 16
// are left to the exact tests.
CollisionHandler::ApartShape CollisionHandler::GetApartShape(const MoveSteer& steer)
{
    const UnitBounds& u = *steer.Bounds();
    const int64_t cr = u.CollisionRadius().RawValue();
    const int64_t br = u.BoundingRadius().RawValue();
    const int64_t sx = u.SizeX().RawValue();
    const int64_t sy = u.SizeY().RawValue();
    constexpr int64_t maxSize = int64_t{16} << 16;
    const auto in = [](int64_t v) { return 0 <= v && v <= maxSize; };

    ApartShape shape;
    shape.Human = steer.SteerType() == SteerType2::human;
    shape.Vehicle = steer.SteerType() == SteerType2::vehicle;
    if (!in(cr) || !in(br) || !in(sx) || !in(sy))
        return shape;
    const int64_t hi = std::max(sx, sy);
    const int64_t lo = std::min(sx, sy);
    shape.Circle = static_cast<int32_t>(cr + ApartSlack / 2);
    shape.BoxBox = static_cast<int32_t>(br + ApartSlack / 2);
    if (IsFrameBounded(u.WorldMatrix()))
        shape.Box = static_cast<int32_t>((hi + (lo + 1) / 2 + 2) * 51 / 50 + 2);
    shape.BoxCircle = static_cast<int32_t>(br * 1443 / 1000 + 1);
    return shape;
}

int32_t CollisionHandler::GetApartRadius(const ApartShape& a, const ApartShape& b)
{
    // The test ResolvePair gives the pair.
    if (a.Human && b.Vehicle)
        return a.BoxCircle + b.Box;
    if (a.Vehicle && b.Human)
        return a.Box + b.BoxCircle;
    if (a.Vehicle && b.Vehicle)
        return a.BoxBox + b.BoxBox;
    return a.Circle + b.Circle;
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
