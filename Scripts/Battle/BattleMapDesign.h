// The map items of a battle and its deploy entrances.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;

// One deploy entrance: where units of a team enter the field.
class MapEntrance
{
public:
    MapEntrance(BattleMachine* machine, const OstrelLib::DVector2& pos, MapItemType linkTo, BattleTeam team);

    // The entrance is not blocked.
    bool CanUse() const { return mBlockTick == 0; }
    bool Blocked() const { return mBlockTick != 0; }
    // Ends a block (notifying the renderer); nothing when not blocked.
    void Unblock();
    // Drops the effect handed to passing units (notifying the renderer); nothing when none is set.
    void ClearEffect();

    int32_t Index = 0;
    OstrelLib::DVector2 Pos;
    OstrelLib::fixangle Dir;
    MapItemType LinkTo = MapItemType::none;
    BattleTeam Team = BattleTeam::none;
    BattleTeam SourceTeam = BattleTeam::none;
    ActorComp* LinkBuilding = nullptr;
    OstrelLib::DVector2 RoadAdjustPos;

private:
    BattleMachine* mBM;
    int32_t mBlockTick = 0;
    std::string mApplyEffect;
    int32_t mApplyCount = 0;
    int32_t mApplyTick = 0;
};

class BattleMapDesign
{
public:
    explicit BattleMapDesign(BattleMachine* machine);
    ~BattleMapDesign();

    void Init();
    // Ticks every entrance in list order.
    void Tick();
    // Hands every side entrance whose bunker has fallen to the other team, once.
    void UpdateEntranceOwnership();

    // (x, y) of the first item of that type, or zero; negated for any team but blue.
    OstrelLib::DVector2 GetMapDesignItemVector(MapItemType type) const;
    OstrelLib::DVector2 GetMapDesignItemVector(MapItemType type, BattleTeam team) const;
    // The entrance at a list index, or none outside the list.
    MapEntrance* GetEntrance(int32_t index) const;
    // In list order, the unblocked entrances of those kinds whose team is `team` (either side may be both).
    std::vector<MapEntrance*> GetEntrance(BattleTeam team, const std::vector<MapItemType>& types) const;
    // The entrance of a scripted step for team index 0 (blue) or 1 (red), or none.
    MapEntrance* GetSequenceEntrance(int32_t teamIndex, SequenceEntranceType type) const;
    // The entrance nearest to `pos` by its road-adjust point, avoiding entrances well off the centre line
    // on the other side of the field; ties keep the earlier one; none for an empty list.
    static MapEntrance* GetNearestEntrance(const std::vector<MapEntrance*>& entrances,
                                           const OstrelLib::DVector2& pos);

    const std::vector<std::unique_ptr<MapEntrance>>& Entrances() const { return mEntrances; }

private:
    BattleMachine* mBM;
    OstrelLib::LSortedList<MapItemType, std::shared_ptr<MapDesignData>> mMapDesignItems;
    std::vector<std::unique_ptr<MapEntrance>> mEntrances;
};

}  // namespace Torka
