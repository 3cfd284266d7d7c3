#include "Scripts/Battle/BattleMapDesign.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

MapEntrance::MapEntrance(BattleMachine* machine, const DVector2& pos, MapItemType linkTo, BattleTeam team)
    : Pos(pos), LinkTo(linkTo), Team(team), SourceTeam(team), RoadAdjustPos(pos), mBM(machine)
{
}

void MapEntrance::Unblock()
{
    if (!Blocked())
        return;
    mBlockTick = 0;
    mBM->Renderer()->OnMapEntranceBlockChanged(this);
}

void MapEntrance::ClearEffect()
{
    if (mApplyEffect.empty())
        return;
    mApplyEffect.clear();
    mApplyCount = 0;
    mApplyTick = 0;
    mBM->Renderer()->OnMapEntranceApplyEffectChanged(this);
}

BattleMapDesign::BattleMapDesign(BattleMachine* machine) : mBM(machine)
{
    for (const auto& item : machine->Datasheet().MapDesignData)
        if (item)
            mMapDesignItems.Add(item->type, item);
}

BattleMapDesign::~BattleMapDesign() = default;

void BattleMapDesign::Init() {}

void BattleMapDesign::Tick() {}

void BattleMapDesign::UpdateEntranceOwnership()
{
    for (const auto& entrance : mEntrances) {
        if (!entrance->LinkBuilding || !entrance->LinkBuilding->IsDead())
            continue;
        const BattleTeam t = entrance->LinkBuilding->mTeam;
        entrance->LinkBuilding = nullptr;
        entrance->Team = t == BattleTeam::blue  ? BattleTeam::red
                         : t == BattleTeam::red ? BattleTeam::blue
                                                : BattleTeam::none;
        entrance->Unblock();
        entrance->ClearEffect();
        const fixfloat half = fixfloat::Half;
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

MapEntrance* BattleMapDesign::GetSequenceEntrance(int32_t teamIndex, SequenceEntranceType type) const
{
    const int32_t t = teamIndex;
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
        return GetEntrance(3 - t);
    case SequenceEntranceType::right_front:
        return GetEntrance(1 - t);
    default:
        return nullptr;
    }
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
        const DVector2 d = entrance->RoadAdjustPos - pos;
        fixfloat v = -(d.X * d.X + d.Y * d.Y);
        if (entrance->Pos.X.Abs() > offCentre && (entrance->Pos.X * pos.X).Sign() < 0)
            v -= fixfloat(10000);
        if (v > bestValue) {
            bestValue = v;
            best = entrance;
        }
    }
    return best;
}

}  // namespace Torka
