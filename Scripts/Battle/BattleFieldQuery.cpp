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

// Turns a missing bounds pointer into a NullReferenceError that names the actor, so callers may
// use the returned reference without a test of their own.
const UnitBounds& BoundsOrThrow(const ActorComp* actor)
{
    if (!actor->Bounds())
        throw OstrelLib::NullReferenceError("BattleField: actor " + actor->DebugName + " has no bounds");
    return *actor->Bounds();
}

// An actor without a party counts as not full, so ExcludeFullParty does not reject it and
// SupplyMember adds no penalty to it.
bool IsFullSquad(const ActorComp* actor)
{
    return actor->Party() && actor->Party()->IsFullSquad();
}

// The sum goes through unsigned because signed overflow is undefined. At the limit it wraps
// instead: 2147483647 + 1 gives -2147483648.
int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The grid reach of a parameter query around its centre.
fixfloat QueryReach(const QueryActorParam& param, fixfloat range)
{
    fixfloat reach = range + param.ExtraRange;
    // CheckActorDistance later widens the limit by the actor's own hit radius. That radius is
    // unknown until the candidates are gathered, so the constant stands in for it; a unit with a
    // larger hit radius could be missed here.
    if (HasCondition(param.Condition, QueryCondition::IncludeHitRadius))
        reach += Const::UnitMaxRadius;
    return reach;
}

// False for an empty rectangle; OutOfRangeError for a non-empty one reaching outside the grid.
bool IsUsableRect(const LInt4& rect)
{
    // Tested before the limits, so an empty rectangle is a quiet "nothing to do" even if its
    // corners lie outside the grid.
    if (BattleField::Grid::IsEmpty(rect))
        return false;
    // Z and W are inclusive far corners, hence the >= tests: on a 6 x 12 grid the last accepted
    // values are Z = 5 and W = 11.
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
    // Both corners belong to the rectangle, so X 1 to 3 and Y 2 to 5 count as 3 * 4 = 12 cells.
    stat.QueryActorsGrid = WrapAdd(stat.QueryActorsGrid, (rect.Z - rect.X + 1) * (rect.W - rect.Y + 1));
}

// Intersects two bit masks per group, the slots that pass the team and type filter and the slots
// in the rectangle's cells, and collects the actors left over. The list is not cleared first, and
// its order follows mGroups. An empty rectangle returns before the statistics are touched.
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

// Unlike GetActorsOnGrid, this starts from AllBits, so neither team nor type matters, and the
// query is not counted. Whatever is already in the list stays.
void BattleField::GetSteerBounds(int32_t steerWeight, const DVector2& pos, fixfloat extentX, fixfloat extentY,
                                 std::vector<UnitBounds*>& list) const
{
    const LInt4 rect = Grid::GetRange(pos, extentX, extentY);
    if (Grid::IsEmpty(rect))
        return;
    for (const ActorGroup& group : mGroups) {
        // Visits the set bits from the lowest slot up, clearing one per round: a mask of binary
        // 10100 yields slots 2 and 4.
        for (uint64_t bits = group.AllBits() & group.GatherGrid(rect.X, rect.Y, rect.Z, rect.W); bits != 0;
             bits = LBitTwiddle::ClearLSB(bits)) {
            if (UnitBounds* bounds =
                    SteerBoundsOf(group.GetActor(LBitTwiddle::CountTrailingZeroes(bits)), steerWeight))
                list.push_back(bounds);
        }
    }
}

// A null result means the actor steers with less than the wanted weight. The weight is tested
// first, so missing bounds raise an error just for actors that are heavy enough.
UnitBounds* BattleField::SteerBoundsOf(const ActorComp* actor, int32_t steerWeight)
{
    // ActorComp::Weight, read here without the call: the steering's weight, none without steering.
    const Torka::MoveSteer* steer = actor->MoveSteer();
    if (static_cast<int32_t>(steer ? steer->SteerWeight() : SteerWeight::none) < steerWeight)
        return nullptr;
    if (!actor->Bounds())
        BoundsOrThrow(actor);  // throws
    return actor->Bounds();
}

// Gathers by grid cells, then removes what fails the exact test. The removal runs over the whole
// list, so entries the caller had put there before are tested against this position too.
void BattleField::QueryActorsAtPos(TargetFilter targetFilter, UnitTypeBits typeBits, const DVector2& pos,
                                   fixfloat range, bool exactBound, ActorList& list)
{
    // In exact mode a unit can overlap the circle while its centre lies outside it, so the
    // rectangle is widened by the largest unit radius; the overlap test itself still uses the
    // plain range.
    const fixfloat reach = exactBound ? range + Const::UnitMaxRadius : range;
    GetActorsOnGrid(targetFilter, typeBits, pos, reach, reach, list);
    // Comparing squares avoids a square root. With range 5 the limit is 25, and an actor offset by
    // (3, 4) sits exactly on it and stays.
    const fixfloat rangeSq = range * range;
    // The same entries go as by a walk from the last to the first: the test reads nothing the removal
    // changes.
    std::erase_if(list, [&](const ActorComp* actor) {
        if (exactBound)
            return !BoundsOrThrow(actor).IsOverlapTo(pos, range);
        return (actor->Pos() - pos).LengthSq() > rangeSq;
    });
}

// Counts actors whose centre lies within range, the edge included. A null unitIds means no id
// filter, while an empty set matches nothing; with a set given, an actor without unit data is
// skipped.
int32_t BattleField::CountActorsAtPos(TargetFilter targetFilter, UnitTypeBits typeBits, const DVector2& pos,
                                      fixfloat range, const ActorComp* exceptActor, const IdSet* unitIds)
{
    // Borrowed from the machine's pool and moved back after the loop, so nothing may keep a
    // reference to it beyond this call.
    ActorList list = mBM->AcquireActorList();
    GetActorsOnGrid(targetFilter, typeBits, pos, range, range, list);
    const fixfloat rangeSq = range * range;
    int32_t count = 0;
    for (const ActorComp* actor : list) {
        if (actor == exceptActor)
            continue;
        if (unitIds && (!actor->UnitData() || !unitIds->contains(actor->UnitData()->id)))
            continue;
        if ((actor->Pos() - pos).LengthSq() <= rangeSq)
            ++count;
    }
    mBM->ReleaseActorList(std::move(list));
    return count;
}

// FilterActors runs over the complete list, so entries present before the call must pass this
// parameter as well or they are removed.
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

// reachRange sizes just the rectangle that gathers candidates; the exact test still uses
// param.RangeMax. A smaller reach therefore narrows the search, and a larger one brings more
// candidates without admitting targets beyond RangeMax.
ActorComp* BattleField::QueryNearestActor(const QueryActorParam& param, fixfloat reachRange)
{
    const fixfloat reach = QueryReach(param, reachRange);
    ActorList list = mBM->AcquireActorList();
    GetActorsOnGrid(param.TargetFilter, param.TypeBits, param.Pos, reach, reach, list);
    ActorComp* best = FindNearestActor(list, param);
    mBM->ReleaseActorList(std::move(list));
    return best;
}

// Fills the field's shared mTempParam, so these values last until the next call of this overload
// and must not be relied on afterwards.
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
    // A zero AngleLimit makes CheckActorDistance skip the sector test, so the centre angle has no
    // effect here.
    mTempParam.AngleCenter = fixangle::zero;
    mTempParam.AngleLimit = fixangle::zero;
    return QueryNearestActor(mTempParam);
}

// Decodes the negative results of EvaluateActorScore: -1 is a failed distance, other negatives a
// failed condition. Conditions are tested first, so an actor failing both reports
// InvalidCondition.
QueryActorStatus BattleField::CheckActorValidity(const ActorComp* actor, const QueryActorParam& param) const
{
    const fixfloat score = EvaluateActorScore(actor, param);
    if (score >= fixfloat::Zero)
        return QueryActorStatus::Valid;
    return score == -fixfloat::One ? QueryActorStatus::InvalidDistance : QueryActorStatus::InvalidCondition;
}

// Lower is better: the score is the squared distance plus penalties, with -2 and -1 reserved for
// rejection. A penalty ranks an actor later without excluding it. For HealingTarget, a full-health
// actor at distance 30 scores 900 + 2000 = 2900 and loses to a hurt one at distance 40 with 1600.
fixfloat BattleField::EvaluateActorScore(const ActorComp* actor, const QueryActorParam& param)
{
    const fixfloat distSq = (actor->Pos() - param.Pos).LengthSq();
    if (!CheckActorCondition(actor, param, distSq))
        return fixfloat(-2);
    if (!CheckActorDistance(actor, param, distSq))
        return fixfloat(-1);
    fixfloat score = distSq;
    if (HasCondition(param.Condition, QueryCondition::HealingTarget) && actor->IsFullHP())
        score += fixfloat(2000);
    if (HasCondition(param.Condition, QueryCondition::SupplyMember) && IsFullSquad(actor))
        score += fixfloat(2000);
    return score;
}

bool BattleField::CheckActorCondition(const ActorComp* actor, const QueryActorParam& param, fixfloat distSq)
{
    // Stands before the shortcut for None, so the excepted actor is left out of a plain query too.
    if (actor == param.ExceptActor)
        return false;
    const QueryCondition c = param.Condition;
    // With None the filters below are not consulted, including UnitFlags, TargetHp and FilterIds.
    // A parameter that relies on one of them needs some condition bit set.
    if (c == QueryCondition::None)
        return true;
    if (HasCondition(c, QueryCondition::ExcludeFullHP) && actor->IsFullHP())
        return false;
    if (HasCondition(c, QueryCondition::HealingTarget) &&
        (actor->IsHealer() || (actor->EffectComp() && actor->EffectComp()->ImmuneHeal())))
        return false;
    if (HasCondition(c, QueryCondition::ExcludeFullParty) && IsFullSquad(actor))
        return false;
    if (HasCondition(c, QueryCondition::NotTargetable) && actor->NotTargetable())
        return false;
    if (HasCondition(c, QueryCondition::ExcludeBase) && actor->IsBaseBuilding())
        return false;
    // One shared bit is enough: wanted flags 6 accept an actor with flag 4.
    if (param.UnitFlags != UnitFlag::none &&
        (static_cast<int32_t>(param.UnitFlags) & static_cast<int32_t>(actor->UnitFlag())) == 0)
        return false;
    // The sign picks the direction and zero turns the test off: 0.5 accepts a health ratio of 0.5
    // or more, -0.5 accepts 0.5 or less.
    if (param.TargetHp != fixfloat::Zero) {
        const fixfloat ratio = actor->HPRatio();
        if (param.TargetHp > fixfloat::Zero ? ratio < param.TargetHp : ratio > -param.TargetHp)
            return false;
    }
    if (param.FilterIds && (!actor->UnitData() || !param.FilterIds->contains(actor->UnitData()->id)))
        return false;
    // Here ExceptActor has a second role, as the actor to be detected. The limit is the
    // candidate's own view range, not the query's; without unit data it is zero, which leaves just
    // a candidate standing exactly on param.Pos.
    if (HasCondition(c, QueryCondition::CloakDetector)) {
        const fixfloat view = fixfloat::FromFloat(actor->UnitData() ? actor->UnitData()->viewRange : 0.0f);
        if (!actor->CanDetectCloak(param.ExceptActor) || LFixMath::Square(view) < distSq)
            return false;
    }
    // The line of sight is asked for last, so the path finder is consulted just for actors that
    // passed the tests above.
    if (HasCondition(c, QueryCondition::LineOfSight) &&
        !actor->BM().PathFinder().CheckLOS(actor->Pos(), param.Pos))
        return false;
    return true;
}

bool BattleField::CheckActorDistance(const ActorComp* actor, const QueryActorParam& param, fixfloat distSq)
{
    const fixfloat rangeMax = param.RangeMax + param.ExtraRange;
    // A plain query is a centre-distance test up to RangeMax + ExtraRange; RangeMin and the angle
    // limit are not applied.
    if (param.Condition == QueryCondition::None)
        return distSq <= LFixMath::Square(rangeMax);
    const fixfloat r =
        HasCondition(param.Condition, QueryCondition::IncludeHitRadius) ? actor->HitRadius() : fixfloat::Zero;
    // The overlap test takes the actor's shape into account, so neither the hit radius nor
    // RangeMin plays a part in this branch. The angle limit below still does.
    if (HasCondition(param.Condition, QueryCondition::ExactBounding)) {
        if (!BoundsOrThrow(actor).IsOverlapTo(param.Pos, rangeMax))
            return false;
    } else {
        // The hit radius shifts both limits outward. With RangeMin 2, RangeMax 5, no extra range
        // and a radius of 0.5, centres from 2.5 to 5.5 are accepted.
        if (distSq > LFixMath::Square(rangeMax + r))
            return false;
        if (param.RangeMin > fixfloat::Zero &&
            distSq < LFixMath::Square(LFixMath::Max(fixfloat::Zero, param.RangeMin + r)))
            return false;
    }
    // The direction runs from param.Pos to the actor's centre, so a unit that merely reaches into
    // the sector with its edge is rejected.
    if (param.AngleLimit != fixangle::zero &&
        !(actor->Pos() - param.Pos).Angle().WithinLimit(param.AngleCenter, param.AngleLimit))
        return false;
    return true;
}

// Removes just the rejected actors: penalties keep a score positive, so penalised ones stay. The
// survivors keep their relative order.
void BattleField::FilterActors(ActorList& list, const QueryActorParam& param)
{
    std::erase_if(list,
                  [&](const ActorComp* actor) { return EvaluateActorScore(actor, param) < fixfloat::Zero; });
}

ActorComp* BattleField::FindNearestActor(const ActorList& list, const QueryActorParam& param)
{
    ActorComp* best = nullptr;
    fixfloat bestScore = fixfloat::MaxValue;
    for (ActorComp* actor : list) {
        const fixfloat score = EvaluateActorScore(actor, param);
        // The strict comparison lets the earlier entry win a tie, so the result depends on the
        // list's order, which must be the same in each run of the battle.
        if (score >= fixfloat::Zero && score < bestScore) {
            bestScore = score;
            best = actor;
        }
    }
    return best;
}

// Picks the living bunker on the actor's side of the field, then the main base, and returns null
// once that is dead too. Both bunkers and the main base must exist even when just one is needed.
ActorComp* BattleField::FindEnemyBase(const ActorComp* actor) const
{
    if (!actor->Player())
        throw OstrelLib::NullReferenceError("FindEnemyBase: actor " + actor->DebugName + " has no player");
    const BattlePlayTeam* enemy = actor->Player()->PlayTeam().OpponentPlayTeam();
    if (!enemy || !enemy->LeftBunker() || !enemy->RightBunker() || !enemy->MainBase())
        throw OstrelLib::NullReferenceError("FindEnemyBase: the opposing team of " + actor->DebugName +
                                            " has no main base or bunker");
    // At X = 0 both side tests hold, so the left bunker is tried first and then the right. At X =
    // -3 with the left bunker dead, the choice goes straight to the main base, even if the right
    // one stands.
    if (actor->Pos().X <= fixfloat::Zero && enemy->LeftBunker()->IsAlive())
        return enemy->LeftBunker();
    if (actor->Pos().X >= fixfloat::Zero && enemy->RightBunker()->IsAlive())
        return enemy->RightBunker();
    if (enemy->MainBase()->IsAlive())
        return enemy->MainBase();
    return nullptr;
}

// Lists possible collision pairs, each pair once: an actor is matched with higher slots of its own
// group and with later groups. candIndices holds the end of each actor's run in candidates, so
// runs of 2, 0 and 3 give 2, 2, 5. The ends are absolute sizes, so candidates should be empty at
// the start.
void BattleField::GetColldingActors(ActorList& allActors, ActorList& candidates,
                                    std::vector<int32_t>& candIndices) const
{
    for (std::size_t g = 0; g < mGroups.size(); ++g) {
        const ActorGroup& group = mGroups[g];
        for (uint64_t steer = group.FilterSteer(); steer != 0; steer = LBitTwiddle::ClearLSB(steer)) {
            const int32_t slot = LBitTwiddle::CountTrailingZeroes(steer);
            ActorComp* a = group.GetActor(slot);
            allActors.push_back(a);
            // Two actors can touch up to the sum of their radii; the other one is not known yet,
            // so the largest unit radius takes its place.
            const fixfloat reach = BoundsOrThrow(a).BoundingRadius() + Const::UnitMaxRadius;
            const LInt4 rect = Grid::GetRange(a->Pos(), reach, reach);
            if (!Grid::IsEmpty(rect)) {
                // Masks the slots above this one: slot 2 leaves bits 3 to 63. Slot 63 needs its
                // own case because shifting a 64-bit value by 64 is undefined.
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
            // Pushed even when the rectangle is empty, so that candIndices gains one entry for
            // each actor added to allActors.
            candIndices.push_back(static_cast<int32_t>(candidates.size()));
        }
    }
}

}  // namespace Torka
