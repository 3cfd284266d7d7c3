/*
 * Turns the map's road items into deploy entrances, one per team for each item, and runs their
 * state during the battle. Init must run before the lookups, as it fills the entrance list and the
 * area size; Tick then ends blocks and effects that are due and lets waiting units deploy.
 * Sequence lookups rely on the list order, so entrances are never reordered here. Blocking an
 * entrance sends its waiting units to another one, and a fallen bunker hands its side entrance to
 * the other team. Entrances made on the fly sit in a second list, outside ticking and lookups.
 */
#include "Scripts/Battle/BattleMapDesign.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/BattleUtilEntrance.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"

#include <algorithm>
#include <utility>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// The right-hand unit vector of a direction: the unit vector of dir + a quarter turn.
DVector2 RightVector(fixangle dir)
{
    return DVector2::AngleVector(fixangle::FromValue(dir.RawValue() + 0x4000));
}

// Ticks from a start tick to now, wrapping.
int32_t TicksSince(int32_t now, int32_t since)
{
    // Unsigned subtraction keeps the wrap defined, where signed overflow would not be: from
    // 2147483647 to -2147483648 is 1 tick.
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(since));
}

// The current tick plus trunc(seconds x 10) ticks, wrapping.
int32_t TickAfter(int32_t now, fixfloat seconds)
{
    const auto ticks = static_cast<int32_t>(seconds * 10);
    return static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(ticks));
}

}  // namespace

// ---- MapEntrance ----

MapEntrance::MapEntrance(BattleMachine* machine, const DVector2& pos, MapItemType linkTo, BattleTeam team,
                         bool managed)
    : Pos(pos), LinkTo(linkTo), Team(team), SourceTeam(team), RoadAdjustPos(pos), mBM(machine)
{
    // The timer's presence is what marks an entrance as managed; Block, Tick and StartDeploy all
    // test it.
    if (managed)
        mDeployTimer = std::make_unique<Torka::Timer>(machine);
}

// Defined here because the header only forward-declares Timer, and unique_ptr needs the complete
// type to delete it.
MapEntrance::~MapEntrance() = default;

MapEntrance* MapEntrance::Make(BattleMachine* machine, const DVector2& pos, fixangle dir)
{
    auto entrance = std::make_unique<MapEntrance>(machine, pos, MapItemType::none, BattleTeam::none, false);
    entrance->Dir = dir;
    return machine->MapDesign().Keep(std::move(entrance));
}

MapEntrance* MapEntrance::OffsetHorz(fixfloat dx) const
{
    // The copy starts unblocked, without effect or bunker, and with Index 0. Its SourceTeam is
    // this entrance's present Team, which after a capture differs from this entrance's own
    // SourceTeam.
    auto entrance = std::make_unique<MapEntrance>(mBM, Pos + RightVector(Dir) * dx, LinkTo, Team, false);
    entrance->Dir = Dir;
    return mBM->MapDesign().Keep(std::move(entrance));
}

DVector2 MapEntrance::QueryPos(UnitType unitType)
{
    // Infantry leaves before the spawn tick is read or written, so it neither opens the spreading
    // window nor draws a random number.
    if (unitType == UnitType::infantry)
        return Pos;
    const int32_t now = mBM->CurrentTick();
    // A shifted unit does not renew the window. After a unit at tick 100, those at ticks 100 to
    // 119 are shifted and one at 120 enters at Pos again. The initial -1000 keeps the first unit
    // of a battle unshifted.
    if (TicksSince(now, mLastSpawnTick) < 20) {
        const fixfloat r = OstrelLib::LFixRandom::RandFixFloat(mBM->Random(), -fixfloat::One, fixfloat::One);
        return Pos + RightVector(Dir) * r;
    }
    mLastSpawnTick = now;
    return Pos;
}

DVector2 MapEntrance::FrontPos(fixfloat dist) const
{
    return Pos + DVector2::AngleVector(Dir) * dist;
}

void MapEntrance::Block(fixfloat seconds)
{
    // Replaces the end tick of a running block instead of adding to it, so a shorter second block
    // ends sooner. It is set before the units are re-routed, so lookups that test CanUse already
    // leave this entrance out.
    mBlockTick = TickAfter(mBM->CurrentTick(), seconds);
    mBM->Renderer()->OnMapEntranceBlockChanged(this);
    // Cleared before the units restart, or their old callbacks would still deploy them from here.
    if (mDeployTimer)
        mDeployTimer->Clear();
    // Taken out first: a unit re-routed here again joins the new queue instead of the list being walked.
    std::vector<ActorComp*> units;
    units.swap(mDeployingUnits);
    for (ActorComp* actor : units) {
        mBM->Renderer()->OnActorProduceCancelled(actor);
        // The unit's own team is used, since a centre entrance has Team both and cannot name a
        // side.
        actor->RestartDeploy(BattleUtil::GetAlternateBackEntrance(*mBM, actor->Team(), Pos));
    }
}

void MapEntrance::Unblock()
{
    if (!Blocked())
        return;
    // 0 stands for "not blocked" and is written before the renderer is told, so Blocked() already
    // reads false there.
    mBlockTick = 0;
    mBM->Renderer()->OnMapEntranceBlockChanged(this);
}

fixfloat MapEntrance::BlockRemainSec() const
{
    // Meaningful only while blocked: with mBlockTick 0 the result is minus the current time. End
    // tick 150 at tick 120 leaves 30 ticks.
    return Const::SecondPerTick * TicksSince(mBlockTick, mBM->CurrentTick());
}

void MapEntrance::Tick()
{
    const int32_t now = mBM->CurrentTick();
    // The end tick itself is already free: a 3 s block set at tick 100 ends in the Tick of 130.
    // The test for > 0 leaves out the unset value.
    if (mBlockTick > 0 && now >= mBlockTick)
        Unblock();
    if (mApplyTick > 0 && now >= mApplyTick)
        ClearEffect();
    // Comes last, so deploy callbacks see a block or effect that ended this tick as gone.
    if (mDeployTimer)
        mDeployTimer->Tick();
}

void MapEntrance::ApplyEffect(const std::string& effectId, int32_t count, fixfloat seconds,
                              UnitTypeBits target)
{
    if (seconds == fixfloat::Zero)
        seconds = fixfloat(999);
    // A new effect replaces the old one with its remaining count; nothing stacks. With a count of
    // 0 or less QueryEffect hands out nothing, yet AppliedEffect stays true until the time runs
    // out.
    mApplyEffect = effectId;
    mApplyCount = count;
    mApplyTarget = target;
    mApplyTick = TickAfter(mBM->CurrentTick(), seconds);
    mBM->Renderer()->OnMapEntranceApplyEffectChanged(this);
}

void MapEntrance::ClearEffect()
{
    if (!mApplyEffect)
        return;
    // mApplyTarget may keep its old value, because QueryEffect reads it only while an effect is
    // set.
    mApplyEffect.reset();
    mApplyCount = 0;
    mApplyTick = 0;
    mBM->Renderer()->OnMapEntranceApplyEffectChanged(this);
}

std::optional<std::string> MapEntrance::QueryEffect(UnitType unitType)
{
    if (!mApplyEffect || mApplyCount <= 0)
        return std::nullopt;
    const auto type = static_cast<uint32_t>(unitType);
    // Bit n of the target mask stands for unit type n, so mask 6 accepts types 1 and 2. The range
    // test comes first because shifting a 32-bit value by 32 or more is undefined.
    if (type >= 32 || (static_cast<uint32_t>(mApplyTarget) >> type & 1u) == 0)
        return std::nullopt;
    // Copied before ClearEffect can destroy the stored string.
    std::string id = *mApplyEffect;
    --mApplyCount;
    if (mApplyCount == 0)
        ClearEffect();
    return id;
}

void MapEntrance::StartDeploy(ActorComp* actor, fixfloat deployTime, std::function<void()> onDeploy)
{
    if (!mDeployTimer)
        throw OstrelLib::InvalidOperationError("MapEntrance.StartDeploy: entrance " + std::to_string(Index) +
                                               " is free-standing and keeps no deploy queue");
    // The queue holds plain pointers that Block dereferences, so the actor must stay alive while
    // it waits.
    mDeployingUnits.push_back(actor);
    mDeployTimer->Add(
        deployTime,
        [this, actor, onDeploy = std::move(onDeploy)] {
            // The unit leaves the queue before onDeploy runs, so a Block called from the callback
            // does not restart a unit that has already deployed.
            const auto it = std::find(mDeployingUnits.begin(), mDeployingUnits.end(), actor);
            if (it != mDeployingUnits.end())
                mDeployingUnits.erase(it);
            onDeploy();
        },
        0);
}

// ---- BattleMapDesign ----

BattleMapDesign::BattleMapDesign(BattleMachine* machine) : mBM(machine)
{
    for (const auto& item : machine->Datasheet().MapDesignData)
        if (item)
            mMapDesignItems.Add(item->type, item);
}

BattleMapDesign::~BattleMapDesign() = default;

void BattleMapDesign::Init()
{
    // The players and their bunkers must exist by now, because side entrances look them up.
    InitEntrances();
    const DVector2 block = GetMapDesignItemVector(MapItemType::block);
    mBM->PathFinder().SetCenterBuilding(block.X, block.Y);
    // Until this is read the size is zero and CheckEntranceArea rejects every point.
    mEntranceSize = GetMapDesignItemVector(MapItemType::roadSize);
}

void BattleMapDesign::InitEntrances()
{
    std::vector<std::shared_ptr<MapDesignData>> roads;
    mMapDesignItems.EqualRange(MapItemType::road, roads);
    for (const auto& item : roads) {
        const DVector2 pos(fixfloat::FromFloat(item->x), fixfloat::FromFloat(item->y));
        // Pushing blue then red for each item gives the index pairs that GetSequenceEntrance
        // counts on: the third item lands at 4 and 5.
        mEntrances.push_back(std::make_unique<MapEntrance>(mBM, pos, item->linkTo, BattleTeam::blue, true));
        mEntrances.push_back(std::make_unique<MapEntrance>(mBM, -pos, item->linkTo, BattleTeam::red, true));
    }
    const DVector2 adjust = GetMapDesignItemVector(MapItemType::roadAdjust);
    for (std::size_t i = 0; i < mEntrances.size(); ++i) {
        MapEntrance& entrance = *mEntrances[i];
        entrance.Index = static_cast<int32_t>(i);
        entrance.Dir = GetEntranceDir(entrance.LinkTo, entrance.Pos);
        if (entrance.LinkTo == MapItemType::side) {
            BattlePlayer* primary = mBM->GetPrimaryPlayer(entrance.Team);
            if (!primary)
                throw OstrelLib::NullReferenceError("BattleMapDesign.Init: no player owns side entrance " +
                                                    std::to_string(i));
            const BattlePlayTeam& team = primary->PlayTeam();
            // The sign of the field x picks the bunker for both teams alike, so the mirrored red
            // entrance of a left item takes RightBunker.
            entrance.LinkBuilding = entrance.Pos.X < fixfloat::Zero ? team.LeftBunker() : team.RightBunker();
            // The adjustment is given for blue and mirrored for red: with (1, 0.5), blue (-5, -2)
            // becomes (-4, -1.5) and red (5, 2) becomes (4, 1.5).
            entrance.RoadAdjustPos =
                entrance.Team == BattleTeam::blue ? entrance.Pos + adjust : entrance.Pos - adjust;
        } else if (entrance.LinkTo == MapItemType::center) {
            // Either team may use a centre entrance; SourceTeam still tells which half it was made
            // for.
            entrance.Team = BattleTeam::both;
        }
        mBM->Renderer()->OnMapEntrancePlace(&entrance);
    }
}

void BattleMapDesign::Tick()
{
    for (const auto& entrance : mEntrances)
        entrance->Tick();
}

void BattleMapDesign::UpdateEntranceOwnership()
{
    for (const auto& entrance : mEntrances) {
        if (!entrance->LinkBuilding || !entrance->LinkBuilding->IsDead())
            continue;
        const BattleTeam t = entrance->LinkBuilding->Team();
        // Dropping the link makes the handover happen once, as the next call skips entrances
        // without a building.
        entrance->LinkBuilding = nullptr;
        entrance->Team = t == BattleTeam::blue  ? BattleTeam::red
                         : t == BattleTeam::red ? BattleTeam::blue
                                                : BattleTeam::none;
        // The former owner's block and effect do not pass to the new owner.
        entrance->Unblock();
        entrance->ClearEffect();
        const fixfloat half = fixfloat::Half;
        // Only the measuring point moves, to the other half and half a unit nearer the centre
        // line: y -1.5 taken by red becomes 1.5 - 0.5 = 1. Pos and Dir stay.
        entrance->RoadAdjustPos.Y = entrance->Team == BattleTeam::blue ? -entrance->RoadAdjustPos.Y + half
                                                                       : -entrance->RoadAdjustPos.Y - half;
        mBM->Renderer()->OnMapEntranceOwnerChanged(entrance.get());
    }
}

DVector2 BattleMapDesign::GetMapDesignItemVector(MapItemType type) const
{
    const auto item = mMapDesignItems.Get(type);
    if (!item)
        return DVector2();
    return DVector2(fixfloat::FromFloat(item->x), fixfloat::FromFloat(item->y));
}

DVector2 BattleMapDesign::GetMapDesignItemVector(MapItemType type, BattleTeam team) const
{
    const DVector2 v = GetMapDesignItemVector(type);
    return team == BattleTeam::blue ? v : -v;
}

fixangle BattleMapDesign::GetEntranceDir(MapItemType linkTo, const DVector2& pos)
{
    // Mirrored positions get directions half a turn apart, such as -170 and 10 degrees for the
    // centre. A coordinate of exactly 0 takes the second choice.
    switch (linkTo) {
    case MapItemType::base:
    case MapItemType::back:
        return pos.Y < fixfloat::Zero ? fixangle::D0 : fixangle::D180;
    case MapItemType::side:
        return pos.X < fixfloat::Zero ? fixangle::D90 : fixangle::D_90;
    case MapItemType::center:
        return pos.Y < fixfloat::Zero ? fixangle::degree(-170) : fixangle::degree(10);
    default:
        return fixangle::zero;
    }
}

MapEntrance* BattleMapDesign::GetEntrance(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mEntrances.size()))
        return nullptr;
    return mEntrances[static_cast<std::size_t>(index)].get();
}

std::vector<MapEntrance*> BattleMapDesign::GetEntrance(BattleTeam team,
                                                       const std::vector<MapItemType>& types) const
{
    std::vector<MapEntrance*> result;
    for (const auto& entrance : mEntrances) {
        if (!entrance->CanUse() || std::find(types.begin(), types.end(), entrance->LinkTo) == types.end())
            continue;
        if (entrance->Team == team || entrance->Team == BattleTeam::both || team == BattleTeam::both)
            result.push_back(entrance.get());
    }
    return result;
}

std::optional<std::vector<MapEntrance*>> BattleMapDesign::GetEntrance(BattleTeam team, DeployArea area) const
{
    // No value means the area has no entrance kinds; an empty list means it has some, but none is
    // usable by the team now.
    const auto types = BattleUtil::GetEntranceType(area);
    if (!types)
        return std::nullopt;
    return GetEntrance(team, *types);
}

MapEntrance* BattleMapDesign::GetSequenceEntrance(int32_t teamIndex, SequenceEntranceType type) const
{
    const int32_t t = teamIndex;
    // Indices follow 2k + team, so left_back (item 4) is 8 for blue and 9 for red. Neither blocks
    // nor present ownership are checked.
    switch (type) {
    case SequenceEntranceType::left_back:
        return GetEntrance(t + 8);
    case SequenceEntranceType::right_back:
        return GetEntrance(t + 10);
    case SequenceEntranceType::left_side:
        return GetEntrance(t);
    case SequenceEntranceType::right_side:
        return GetEntrance(t + 2);
    case SequenceEntranceType::center_front:
        return GetEntrance(t + 6);
    case SequenceEntranceType::left_front:
        // Front entrances are the opponent's side ones. The mirror swaps left and right, so blue's
        // left front is 3, the red entrance of the right side item, and red's is 2.
        return GetEntrance(3 - t);
    case SequenceEntranceType::right_front:
        return GetEntrance(1 - t);
    default:
        return nullptr;
    }
}

MapEntrance* BattleMapDesign::GetRoadEntrance(BattleTeam team, bool left, bool front) const
{
    // Front here selects the team's own side entrances, not the left_front and right_front steps.
    const SequenceEntranceType type =
        front ? (left ? SequenceEntranceType::left_side : SequenceEntranceType::right_side)
              : (left ? SequenceEntranceType::left_back : SequenceEntranceType::right_back);
    return GetSequenceEntrance(team == BattleTeam::blue ? 0 : 1, type);
}

MapEntrance* BattleMapDesign::GetNearestEntrance(const std::vector<MapEntrance*>& entrances,
                                                 const DVector2& pos)
{
    if (entrances.empty())
        return nullptr;
    MapEntrance* best = entrances.front();
    fixfloat bestValue = fixfloat::MinValue;
    const fixfloat offCentre = fixfloat::FromFloat(1.5f);
    for (MapEntrance* entrance : entrances) {
        fixfloat v = -(entrance->RoadAdjustPos - pos).LengthSq();
        // Opposite signs give a negative product: entrance x 5 and pos x -3 are penalised, pos x 0
        // is not. The penalty equals a distance of 100 units squared, so such an entrance still
        // wins when nothing better is in the list.
        if (entrance->Pos.X.Abs() > offCentre && (entrance->Pos.X * pos.X).Sign() < 0)
            v -= fixfloat(10000);
        if (v > bestValue) {
            bestValue = v;
            best = entrance;
        }
    }
    return best;
}

MapEntrance* BattleMapDesign::GetNearestEntrance(const std::vector<MapEntrance*>& entrances,
                                                 const DVector2& pos, bool& selected) const
{
    MapEntrance* best = GetNearestEntrance(entrances, pos);
    selected = best && CheckEntranceArea(best, pos);
    return best;
}

bool BattleMapDesign::CheckEntranceArea(const MapEntrance* entrance, const DVector2& pos) const
{
    // Turning by minus Dir puts the entrance at the origin facing a fixed way, so one box fits all
    // directions. With size (4, 6), (1, 3) is inside and (2, 3) is not.
    const DVector2 v = (pos - entrance->Pos).RotateByAngle(-entrance->Dir);
    const fixfloat halfWidth = mEntranceSize.X * fixfloat::Half;
    return -halfWidth < v.X && v.X < halfWidth && fixfloat(-2) < v.Y && v.Y < mEntranceSize.Y;
}

MapEntrance* BattleMapDesign::Keep(std::unique_ptr<MapEntrance> entrance)
{
    mFreeEntrances.push_back(std::move(entrance));
    // The pointer stays valid when the vector grows, because the entrance itself lives on the
    // heap.
    return mFreeEntrances.back().get();
}

}  // namespace Torka
