// The spatial queries of the battle field: the coarse grid narrows the candidates to the cells of a
// rectangle, then exact fixed-point tests (squared distances, boxes, conditions) decide.
#include "Scripts/Battle/BattleField.h"

#include "Externals/OstrelLib/LBitTwiddle.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/UnitBounds.h"

#include <algorithm>
#include <string>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LBitTwiddle;
using OstrelLib::LFixMath;
using OstrelLib::LInt4;

namespace {

const UnitBounds& BoundsOf(const ActorComp* actor)
{
    if (!actor->mBounds)
        throw OstrelLib::NullReferenceError("BattleField: actor " + actor->DebugName + " has no bounds");
    return *actor->mBounds;
}

bool IsFullSquad(const ActorComp* actor)
{
    return actor->mParty && actor->mParty->IsFullSquad();
}

int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The grid reach of a parameter query around its centre.
fixfloat QueryReach(const QueryActorParam& param, fixfloat range)
{
    fixfloat reach = range + param.ExtraRange;
    if (HasCondition(param.Condition, QueryCondition::IncludeHitRadius))
        reach += Const::UnitMaxRadius;
    return reach;
}

// The largest d² to which both penalties can be added without wrapping.
constexpr fixfloat MaxUnwrappedDistSq = fixfloat::FromValue(fixfloat::MaxValue.RawValue() - 4000 * 65536);

// The score of a candidate that passed both tests: d², plus 2000 for a full-HP healing target and 2000
// for a full squad with SupplyMember (wrapping sums).
fixfloat PassedScore(const ActorComp* actor, const QueryActorParam& param, fixfloat distSq)
{
    fixfloat score = distSq;
    if (HasCondition(param.Condition, QueryCondition::HealingTarget) && actor->IsFullHP())
        score += fixfloat(2000);
    if (HasCondition(param.Condition, QueryCondition::SupplyMember) && IsFullSquad(actor))
        score += fixfloat(2000);
    return score;
}

// Whether a candidate can reach a throw in the tests (no box with ExactBounding, no player for the line
// of sight): its score is then taken in the plain order, so an error is raised exactly as there.
bool NeedsPlainOrder(const ActorComp* actor, const QueryActorParam& param)
{
    const QueryCondition c = param.Condition;
    return (HasCondition(c, QueryCondition::ExactBounding) && !actor->mBounds) ||
           (HasCondition(c, QueryCondition::LineOfSight) && !actor->mPlayer);
}

// CheckActorDistance with the values that depend only on the query taken once: a query tests many
// candidates. CheckActorDistance itself runs through it, so the two cannot drift apart.
class DistanceRule
{
public:
    explicit DistanceRule(const QueryActorParam& param)
        : mParam(param), mRangeMax(param.RangeMax + param.ExtraRange),
          mRangeMaxSq(LFixMath::Square(mRangeMax)), mNone(param.Condition == QueryCondition::None),
          mHitRadius(HasCondition(param.Condition, QueryCondition::IncludeHitRadius)),
          mExact(HasCondition(param.Condition, QueryCondition::ExactBounding)),
          mRangeMin(param.RangeMin > fixfloat::Zero), mAngle(param.AngleLimit != fixangle::zero)
    {
    }

    bool Passes(const ActorComp* actor, fixfloat distSq) const
    {
        if (mNone)
            return distSq <= mRangeMaxSq;
        const fixfloat r = mHitRadius ? actor->HitRadius() : fixfloat::Zero;
        if (mExact) {
            if (!BoundsOf(actor).IsOverlapTo(mParam.Pos, mRangeMax))
                return false;
        } else {
            // Square(mRangeMax + 0) is mRangeMaxSq.
            if (distSq > (r == fixfloat::Zero ? mRangeMaxSq : LFixMath::Square(mRangeMax + r)))
                return false;
            if (mRangeMin && distSq < LFixMath::Square(LFixMath::Max(fixfloat::Zero, mParam.RangeMin + r)))
                return false;
        }
        if (mAngle && !(actor->mPos - mParam.Pos).Angle().WithinLimit(mParam.AngleCenter, mParam.AngleLimit))
            return false;
        return true;
    }

private:
    const QueryActorParam& mParam;
    fixfloat mRangeMax;
    fixfloat mRangeMaxSq;
    bool mNone;
    bool mHitRadius;
    bool mExact;
    bool mRangeMin;
    bool mAngle;
};

// For a candidate without NeedsPlainOrder, with distSq its squared distance to Pos: EvaluateActorScore's
// value whenever that is 0 or more, otherwise some negative value; for the queries that only ask whether a
// score is >= 0. Most candidates of the grid rectangle fail the distance, so the cheap distance test runs
// before the conditions (line of sight, effect look-ups); both only read state.
fixfloat SelectionScore(const ActorComp* actor, const QueryActorParam& param, const DistanceRule& distance,
                        fixfloat distSq)
{
    if (!distance.Passes(actor, distSq) || !BattleField::CheckActorCondition(actor, param, distSq))
        return -fixfloat::One;
    return PassedScore(actor, param, distSq);
}

// The nearest rule over candidates offered in list order: the lowest score >= 0 wins, the first of equal
// scores stays.
class NearestSearch
{
public:
    explicit NearestSearch(const QueryActorParam& param) : mParam(param), mDistance(param) {}

    void Offer(ActorComp* actor)
    {
        fixfloat score;
        if (NeedsPlainOrder(actor, mParam)) {
            score = BattleField::EvaluateActorScore(actor, mParam);
        } else {
            // A score is d² plus at most two penalties of 2000; for d² in 0 .. MaxValue - 4000 no sum
            // wraps, so the score is at least d², and a d² not below the best cannot be strictly below it.
            const fixfloat distSq = (actor->mPos - mParam.Pos).LengthSq();
            if (distSq >= mBestScore && distSq >= fixfloat::Zero && distSq <= MaxUnwrappedDistSq)
                return;
            score = SelectionScore(actor, mParam, mDistance, distSq);
        }
        if (score >= fixfloat::Zero && score < mBestScore) {
            mBestScore = score;
            mBest = actor;
        }
    }
    ActorComp* Best() const { return mBest; }

private:
    const QueryActorParam& mParam;
    DistanceRule mDistance;
    ActorComp* mBest = nullptr;
    fixfloat mBestScore = fixfloat::MaxValue;
};

// False for an empty rectangle; OutOfRangeError for a non-empty one reaching outside the grid.
bool IsUsableRect(const LInt4& rect)
{
    if (BattleField::Grid::IsEmpty(rect))
        return false;
    if (rect.X < 0 || rect.Y < 0 || rect.Z >= BattleField::Grid::SizeX || rect.W >= BattleField::Grid::SizeY)
        throw OstrelLib::OutOfRangeError("BattleField.GetActorsOnGrid: cells " + rect.ToString() +
                                         " reach outside the 6 x 12 grid");
    return true;
}

}  // namespace

void BattleField::CountQuery(const LInt4& rect)
{
    auto& stat = mBM->Stat();
    stat.QueryActors = WrapAdd(stat.QueryActors, 1);
    stat.QueryActorsGrid = WrapAdd(stat.QueryActorsGrid, (rect.Z - rect.X + 1) * (rect.W - rect.Y + 1));
}

void BattleField::GetActorsOnGrid(TargetFilter targetFilter, UnitTypeBits typeBits, const LInt4& rect,
                                  ActorList& list)
{
    if (!IsUsableRect(rect))
        return;
    for (const ActorGroup& group : mGroups) {
        const uint64_t m = group.Filter(targetFilter, typeBits);
        if (m != 0)
            group.GetActors(m & group.GatherGrid(rect.X, rect.Y, rect.Z, rect.W), list);
    }
    CountQuery(rect);
}

void BattleField::GetActorsOnGrid(TargetFilter targetFilter, UnitTypeBits typeBits, const DVector2& pos,
                                  fixfloat extentX, fixfloat extentY, ActorList& list)
{
    GetActorsOnGrid(targetFilter, typeBits, Grid::GetRange(pos, extentX, extentY), list);
}

void BattleField::GetActorsOnArea(TargetFilter targetFilter, UnitTypeBits typeBits, GridArea area,
                                  ActorList& list)
{
    GetActorsOnGrid(targetFilter, typeBits, Grid::GetArea(area), list);
}

void BattleField::GetSteerBounds(int32_t steerWeight, const DVector2& pos, fixfloat extentX, fixfloat extentY,
                                 std::vector<UnitBounds*>& list) const
{
    const LInt4 rect = Grid::GetRange(pos, extentX, extentY);
    if (Grid::IsEmpty(rect))
        return;
    for (const ActorGroup& group : mGroups) {
        for (uint64_t bits = group.AllBits() & group.GatherGrid(rect.X, rect.Y, rect.Z, rect.W); bits != 0;
             bits = LBitTwiddle::ClearLSB(bits)) {
            if (UnitBounds* bounds =
                    SteerBoundsOf(group.GetActor(LBitTwiddle::CountTrailingZeroes(bits)), steerWeight))
                list.push_back(bounds);
        }
    }
}

UnitBounds* BattleField::SteerBoundsOf(const ActorComp* actor, int32_t steerWeight)
{
    // ActorComp::Weight, read here without the call: the steering's weight, none without steering.
    const Torka::MoveSteer* steer = actor->MoveSteer();
    if (static_cast<int32_t>(steer ? steer->SteerWeight() : SteerWeight::none) < steerWeight)
        return nullptr;
    if (!actor->mBounds)
        BoundsOf(actor);  // throws
    return actor->mBounds.get();
}

void BattleField::QueryActorsAtPos(TargetFilter targetFilter, UnitTypeBits typeBits, const DVector2& pos,
                                   fixfloat range, bool exactBound, ActorList& list)
{
    const fixfloat reach = exactBound ? range + Const::UnitMaxRadius : range;
    GetActorsOnGrid(targetFilter, typeBits, pos, reach, reach, list);
    const fixfloat rangeSq = range * range;
    // The same entries go as by a walk from the last to the first: the test reads nothing the removal
    // changes.
    std::erase_if(list, [&](const ActorComp* actor) {
        if (exactBound)
            return !BoundsOf(actor).IsOverlapTo(pos, range);
        return (actor->mPos - pos).LengthSq() > rangeSq;
    });
}

int32_t BattleField::CountActorsAtPos(TargetFilter targetFilter, UnitTypeBits typeBits, const DVector2& pos,
                                      fixfloat range, const ActorComp* exceptActor, const IdSet* unitIds)
{
    ActorList list = mBM->AcquireActorList();
    GetActorsOnGrid(targetFilter, typeBits, pos, range, range, list);
    const fixfloat rangeSq = range * range;
    int32_t count = 0;
    for (const ActorComp* actor : list) {
        if (actor == exceptActor)
            continue;
        if (unitIds && (!actor->mUnitData || !unitIds->contains(actor->mUnitData->id)))
            continue;
        if ((actor->mPos - pos).LengthSq() <= rangeSq)
            ++count;
    }
    mBM->ReleaseActorList(std::move(list));
    return count;
}

void BattleField::QueryActors(const QueryActorParam& param, ActorList& list)
{
    const fixfloat reach = QueryReach(param, param.RangeMax);
    GetActorsOnGrid(param.TargetFilter, param.TypeBits, param.Pos, reach, reach, list);
    FilterActors(list, param);
}

ActorComp* BattleField::QueryNearestActor(const QueryActorParam& param)
{
    return QueryNearestActor(param, param.RangeMax);
}

ActorComp* BattleField::QueryNearestActor(const QueryActorParam& param, fixfloat reachRange)
{
    // The candidates GetActorsOnGrid would gather, offered in its order (group, then slot) straight from
    // the slot masks instead of through a list; the statistics count the same rectangle. Scoring reads no
    // statistics, so counting first changes nothing.
    const fixfloat reach = QueryReach(param, reachRange);
    const LInt4 rect = Grid::GetRange(param.Pos, reach, reach);
    if (!IsUsableRect(rect))
        return nullptr;
    CountQuery(rect);
    NearestSearch search(param);
    for (const ActorGroup& group : mGroups) {
        const uint64_t m = group.Filter(param.TargetFilter, param.TypeBits);
        if (m == 0)
            continue;
        for (uint64_t bits = m & group.GatherGrid(rect.X, rect.Y, rect.Z, rect.W); bits != 0;
             bits = LBitTwiddle::ClearLSB(bits))
            search.Offer(group.GetActor(LBitTwiddle::CountTrailingZeroes(bits)));
    }
    return search.Best();
}

ActorComp* BattleField::QueryNearestActor(TargetFilter targetFilter, UnitTypeBits typeBits,
                                          ActorComp* exceptActor, const DVector2& pos, fixfloat rangeMin,
                                          fixfloat rangeMax, QueryCondition condition)
{
    // ExtraRange, TargetHp, FilterIds and UnitFlags of the field's own parameter are never written, so
    // they keep their zero values.
    mTempParam.TargetFilter = targetFilter;
    mTempParam.TypeBits = typeBits;
    mTempParam.ExceptActor = exceptActor;
    mTempParam.Pos = pos;
    mTempParam.RangeMin = rangeMin;
    mTempParam.RangeMax = rangeMax;
    mTempParam.Condition = condition;
    mTempParam.AngleCenter = fixangle::zero;
    mTempParam.AngleLimit = fixangle::zero;
    return QueryNearestActor(mTempParam);
}

QueryActorStatus BattleField::CheckActorValidity(const ActorComp* actor, const QueryActorParam& param) const
{
    const fixfloat score = EvaluateActorScore(actor, param);
    if (score >= fixfloat::Zero)
        return QueryActorStatus::Valid;
    return score == -fixfloat::One ? QueryActorStatus::InvalidDistance : QueryActorStatus::InvalidCondition;
}

fixfloat BattleField::EvaluateActorScore(const ActorComp* actor, const QueryActorParam& param)
{
    const fixfloat distSq = (actor->mPos - param.Pos).LengthSq();
    if (!CheckActorCondition(actor, param, distSq))
        return fixfloat(-2);
    if (!CheckActorDistance(actor, param, distSq))
        return fixfloat(-1);
    return PassedScore(actor, param, distSq);
}

bool BattleField::CheckActorCondition(const ActorComp* actor, const QueryActorParam& param, fixfloat distSq)
{
    if (actor == param.ExceptActor)
        return false;
    const QueryCondition c = param.Condition;
    if (c == QueryCondition::None)
        return true;
    if (HasCondition(c, QueryCondition::ExcludeFullHP) && actor->IsFullHP())
        return false;
    if (HasCondition(c, QueryCondition::HealingTarget) &&
        (actor->IsHealer() || (actor->mEffectComp && actor->mEffectComp->ImmuneHeal())))
        return false;
    if (HasCondition(c, QueryCondition::ExcludeFullParty) && IsFullSquad(actor))
        return false;
    if (HasCondition(c, QueryCondition::NotTargetable) && actor->NotTargetable())
        return false;
    if (HasCondition(c, QueryCondition::ExcludeBase) && actor->IsBaseBuilding())
        return false;
    if (param.UnitFlags != UnitFlag::none &&
        (static_cast<int32_t>(param.UnitFlags) & static_cast<int32_t>(actor->mUnitFlag)) == 0)
        return false;
    if (param.TargetHp != fixfloat::Zero) {
        const fixfloat ratio = actor->HPRatio();
        if (param.TargetHp > fixfloat::Zero ? ratio < param.TargetHp : ratio > -param.TargetHp)
            return false;
    }
    if (param.FilterIds && (!actor->mUnitData || !param.FilterIds->contains(actor->mUnitData->id)))
        return false;
    if (HasCondition(c, QueryCondition::CloakDetector)) {
        const fixfloat view = fixfloat::FromFloat(actor->mUnitData ? actor->mUnitData->viewRange : 0.0f);
        if (!actor->CanDetectCloak(param.ExceptActor) || LFixMath::Square(view) < distSq)
            return false;
    }
    if (HasCondition(c, QueryCondition::LineOfSight) &&
        !actor->BM().PathFinder().CheckLOS(actor->mPos, param.Pos))
        return false;
    return true;
}

bool BattleField::CheckActorDistance(const ActorComp* actor, const QueryActorParam& param, fixfloat distSq)
{
    // Within RangeMax + ExtraRange: of the centre, or with IncludeHitRadius grown by the hit radius, or with
    // ExactBounding of the box; not nearer than a RangeMin above 0 (grown by the hit radius); inside a
    // non-zero sector. Condition None tests the centre distance only.
    return DistanceRule(param).Passes(actor, distSq);
}

void BattleField::FilterActors(ActorList& list, const QueryActorParam& param)
{
    const DistanceRule distance(param);
    std::erase_if(list, [&](const ActorComp* actor) {
        if (NeedsPlainOrder(actor, param))
            return EvaluateActorScore(actor, param) < fixfloat::Zero;
        return SelectionScore(actor, param, distance, (actor->mPos - param.Pos).LengthSq()) < fixfloat::Zero;
    });
}

ActorComp* BattleField::FindNearestActor(const ActorList& list, const QueryActorParam& param)
{
    NearestSearch search(param);
    for (ActorComp* actor : list)
        search.Offer(actor);
    return search.Best();
}

ActorComp* BattleField::FindEnemyBase(const ActorComp* actor) const
{
    if (!actor->mPlayer)
        throw OstrelLib::NullReferenceError("FindEnemyBase: actor " + actor->DebugName + " has no player");
    const BattlePlayTeam* enemy = actor->mPlayer->PlayTeam().OpponentPlayTeam();
    if (!enemy || !enemy->LeftBunker() || !enemy->RightBunker() || !enemy->MainBase())
        throw OstrelLib::NullReferenceError("FindEnemyBase: the opposing team of " + actor->DebugName +
                                            " has no main base or bunker");
    if (actor->mPos.X <= fixfloat::Zero && enemy->LeftBunker()->IsAlive())
        return enemy->LeftBunker();
    if (actor->mPos.X >= fixfloat::Zero && enemy->RightBunker()->IsAlive())
        return enemy->RightBunker();
    if (enemy->MainBase()->IsAlive())
        return enemy->MainBase();
    return nullptr;
}

void BattleField::GetColldingActors(ActorList& allActors, ActorList& candidates,
                                    std::vector<int32_t>& candIndices) const
{
    for (std::size_t g = 0; g < mGroups.size(); ++g) {
        const ActorGroup& group = mGroups[g];
        for (uint64_t steer = group.FilterSteer(); steer != 0; steer = LBitTwiddle::ClearLSB(steer)) {
            const int32_t slot = LBitTwiddle::CountTrailingZeroes(steer);
            ActorComp* a = group.GetActor(slot);
            allActors.push_back(a);
            const fixfloat reach = BoundsOf(a).BoundingRadius() + Const::UnitMaxRadius;
            const LInt4 rect = Grid::GetRange(a->mPos, reach, reach);
            if (!Grid::IsEmpty(rect)) {
                const uint64_t above = slot == 63 ? 0 : ~uint64_t{0} << static_cast<uint32_t>(slot + 1);
                group.GetActors(group.FilterSteer() & above &
                                    group.GatherGrid(rect.X, rect.Y, rect.Z, rect.W),
                                candidates);
                for (std::size_t h = g + 1; h < mGroups.size(); ++h) {
                    const ActorGroup& later = mGroups[h];
                    later.GetActors(later.FilterSteer() & later.GatherGrid(rect.X, rect.Y, rect.Z, rect.W),
                                    candidates);
                }
            }
            candIndices.push_back(static_cast<int32_t>(candidates.size()));
        }
    }
}

}  // namespace Torka
