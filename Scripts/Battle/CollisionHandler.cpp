/*
 * Separates overlapping actors by collecting pushes and applying them in rounds. ResolveCollision
 * asks the field once for all actors and their candidate partners, then walks the same lists in
 * each round. Each pair goes through Resolve to the circle or box test that suits the two steering
 * types, and the test adds its push to the steerings instead of moving anything itself. The
 * central building takes part as an extra steering owned by this class, outside the candidate
 * lists.
 */
#include "Scripts/Battle/CollisionHandler.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitBounds.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

CollisionHandler::CollisionHandler(BattleField* field) : mField(field) {}
// Defined here because the unique_ptr member needs the complete MoveSteer type, which the header
// only declares.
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

    for (int32_t i = 0; i < ResolveIteration; ++i) {
        // mCollidingIndices[j] is the exclusive end of actor j's run in mCollidingActors, and the
        // cursor carries on from the previous run. With ends 2, 2, 5, actor 0 has candidates 0 and
        // 1, actor 1 has none and actor 2 has 2 to 4. The cursor restarts in each round.
        std::size_t cursor = 0;
        for (std::size_t j = 0; j < mAllActors.size(); ++j) {
            ActorComp* a = mAllActors[j];
            if (mCenterBound && a->MoveSteer())
                ProcessCircleCircle(*a->MoveSteer(), *mCenterBound);
            const auto end = static_cast<std::size_t>(mCollidingIndices[j]);
            for (; cursor < end; ++cursor)
                Resolve(a, mCollidingActors[cursor]);
        }
        const bool last = i == ResolveIteration - 1;
        // Pushes are applied after the last pair of the round, so all pairs of a round are
        // measured at the same positions.
        for (ActorComp* a : mAllActors)
            if (a->MoveSteer())
                a->MoveSteer()->ApplyRepulse(last);
    }

    // Emptying the lists keeps no actor pointers beyond this call.
    mAllActors.clear();
    mCollidingActors.clear();
    mCollidingIndices.clear();
}

bool CollisionHandler::CheckCenterBoundCollision(const DVector2& pos, fixfloat checkRange) const
{
    if (!mCenterBound || !mCenterBound->Bounds())
        throw OstrelLib::NullReferenceError(
            "CollisionHandler.CheckCenterBoundCollision: no central building");
    const UnitBounds& center = *mCenterBound->Bounds();
    const fixfloat r = checkRange + center.CollisionRadius() / 2;
    // The comparison is strict: with a range of 1 and a radius of 4 the limit is 3, so a distance
    // of 3 is no collision.
    return (pos - center.Pos()).LengthSq() < r * r;
}

bool CollisionHandler::IsProducer(const ActorComp* actor, const ActorComp* producer)
{
    return actor->Party() && actor->Party()->mSpawnData && actor->Party()->mSpawnData->Producer == producer;
}

void CollisionHandler::Resolve(ActorComp* a, ActorComp* b)
{
    // Either of the two can be the producer, so both orders are checked.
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
    // The box test expects the vehicle first, hence the swapped arguments. Types other than human
    // and vehicle, such as rotateOnly, are treated as circles.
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
    // The shares are crossed so that the heavier one moves less: weights 3 and 1 give a 0.25 and b
    // 0.75 of the push.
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
    // The vector points from b to a and is as long as the overlap. Radii 2 and 3 with d = (4, 0)
    // give r = 5, a factor of 5/4 - 1 = 0.25 and a push of (1, 0).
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
    // Only local X is corrected, towards the side the circle is already on, and the circle takes
    // the whole push. With ex = 3, p.X = 2.5 gives 0.5 and p.X = -2.5 gives -0.5; a circle exactly
    // on the centre line goes to the negative side.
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
    // The overlap test fills v, which is applied as the push for a and reversed for b.
    const auto [shareA, shareB] = GetWeightProportion(a, b);
    a.AddRepulse(v * shareA, true);
    b.AddRepulse(v * -shareB, true);
}

}  // namespace Torka
