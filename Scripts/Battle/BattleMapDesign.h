// The map items of a battle and its deploy entrances. For the k-th road item of the data, list index 2k
// holds the blue entrance at the item's (x, y) and 2k + 1 the red one mirrored through the origin. Map
// data gives the road items in the order of the blue half: 0 left side, 1 right side, 3 centre, 4 left
// back, 5 right back.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;
class BattleMapDesign;
class Timer;

// One deploy entrance: where units of a team enter the field, with its direction, owner, block, the
// effect it hands to passing units and, for the map's own entrances, its queue of deploying units.
class MapEntrance
{
public:
    // A managed entrance has its own deploy timer and queue.
    MapEntrance(BattleMachine* machine, const OstrelLib::DVector2& pos, MapItemType linkTo, BattleTeam team,
                bool managed);
    MapEntrance(const MapEntrance&) = delete;
    MapEntrance& operator=(const MapEntrance&) = delete;
    ~MapEntrance();

    // A free-standing entrance (no kind, no team, not managed) with that direction. It belongs to the
    // machine's map design, which keeps it until the machine ends, so a spawn request may point at it.
    static MapEntrance* Make(BattleMachine* machine, const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);
    // A free-standing copy moved sideways by dx along the right vector of Dir; same kind, team and Dir.
    // Kept by the map design as Make's.
    MapEntrance* OffsetHorz(OstrelLib::fixfloat dx) const;

    // Where a unit of that type enters: infantry always at Pos; the first other unit at Pos, any other unit
    // within the next 19 ticks up to 1 unit to either side (one draw of the battle's generator).
    OstrelLib::DVector2 QueryPos(UnitType unitType);
    // Pos + (unit vector of Dir) x dist.
    OstrelLib::DVector2 FrontPos(OstrelLib::fixfloat dist) const;

    // Blocks for trunc(seconds x 10) ticks, drops the pending deploys and restarts each deploying unit at
    // its team's back entrance on the same side of the field.
    void Block(OstrelLib::fixfloat seconds);
    // Ends a block (notifying the renderer); nothing when not blocked.
    void Unblock();
    bool CanUse() const { return mBlockTick == 0; }
    bool Blocked() const { return mBlockTick != 0; }
    // (block end - current tick) x SecondPerTick, the raw value multiplied.
    OstrelLib::fixfloat BlockRemainSec() const;

    // Ends a block or effect whose tick has come, then runs the due deploys.
    void Tick();

    // Hands the effect to the next `count` passing units of the target types for `seconds` (0: 999 s).
    void ApplyEffect(const std::string& effectId, int32_t count, OstrelLib::fixfloat seconds,
                     UnitTypeBits target);
    // Drops the effect (notifying the renderer); nothing when none is set.
    void ClearEffect();
    bool AppliedEffect() const { return mApplyEffect.has_value(); }
    // The effect id for a passing unit of that type, using one of the remaining count (cleared after the
    // last); none when no effect is set, none remains or the type is not targeted.
    std::optional<std::string> QueryEffect(UnitType unitType);

    // Queues a unit produced at this entrance: after floor(deployTime x 10) ticks (at once for 0 or fewer)
    // it leaves the queue and onDeploy runs. InvalidOperationError for a free-standing entrance.
    void StartDeploy(ActorComp* actor, OstrelLib::fixfloat deployTime, std::function<void()> onDeploy);
    bool IsManagedEntrance() const { return mDeployTimer != nullptr; }
    const std::vector<ActorComp*>& DeployingUnits() const { return mDeployingUnits; }
    const std::optional<std::string>& ApplyEffectId() const { return mApplyEffect; }
    int32_t ApplyCount() const { return mApplyCount; }
    int32_t BlockTick() const { return mBlockTick; }

    int32_t Index = 0;
    OstrelLib::DVector2 Pos;
    OstrelLib::fixangle Dir;
    MapItemType LinkTo = MapItemType::none;
    BattleTeam Team = BattleTeam::none;
    BattleTeam SourceTeam = BattleTeam::none;  // the team it was made for; never changes
    ActorComp* LinkBuilding = nullptr;         // a side entrance's bunker
    OstrelLib::DVector2 RoadAdjustPos;         // the point the nearest-entrance choice measures from

private:
    BattleMachine* mBM;
    int32_t mLastSpawnTick = -1000;
    int32_t mBlockTick = 0;
    std::optional<std::string> mApplyEffect;
    int32_t mApplyCount = 0;
    int32_t mApplyTick = 0;
    UnitTypeBits mApplyTarget = UnitTypeBits::none;
    std::unique_ptr<Torka::Timer> mDeployTimer;
    std::vector<ActorComp*> mDeployingUnits;
};

class BattleMapDesign
{
public:
    explicit BattleMapDesign(BattleMachine* machine);
    BattleMapDesign(const BattleMapDesign&) = delete;
    BattleMapDesign& operator=(const BattleMapDesign&) = delete;
    ~BattleMapDesign();

    // Builds the entrances, hands the central building's size to the path finder and reads the entrance
    // area size.
    void Init();
    // Ticks every entrance in list order.
    void Tick();
    // Hands every entrance whose bunker has fallen to the other team, once.
    void UpdateEntranceOwnership();

    // (x, y) of the first item of that type, or zero; negated for any team but blue.
    OstrelLib::DVector2 GetMapDesignItemVector(MapItemType type) const;
    OstrelLib::DVector2 GetMapDesignItemVector(MapItemType type, BattleTeam team) const;
    // The direction units face entering at an entrance of that kind at pos.
    static OstrelLib::fixangle GetEntranceDir(MapItemType linkTo, const OstrelLib::DVector2& pos);
    // The entrance at a list index, or none outside the list.
    MapEntrance* GetEntrance(int32_t index) const;
    // In list order, the unblocked entrances of those kinds whose team is `team` (either side may be both).
    std::vector<MapEntrance*> GetEntrance(BattleTeam team, const std::vector<MapItemType>& types) const;
    // The same for the entrance kinds of a deploy area; none for an area without entrances.
    std::optional<std::vector<MapEntrance*>> GetEntrance(BattleTeam team, DeployArea area) const;
    // The entrance of a scripted step for team index 0 (blue) or 1 (red), or none.
    MapEntrance* GetSequenceEntrance(int32_t teamIndex, SequenceEntranceType type) const;
    // A team's left or right, back or side (front) entrance.
    MapEntrance* GetRoadEntrance(BattleTeam team, bool left, bool front) const;
    // The entrance nearest to `pos` by its road-adjust point, avoiding entrances well off the centre line
    // on the other side of the field (10000 penalty); ties keep the earlier one; none for an empty list.
    static MapEntrance* GetNearestEntrance(const std::vector<MapEntrance*>& entrances,
                                           const OstrelLib::DVector2& pos);
    // The same; selected tells whether pos lies inside the chosen entrance's area (false for none).
    MapEntrance* GetNearestEntrance(const std::vector<MapEntrance*>& entrances,
                                    const OstrelLib::DVector2& pos, bool& selected) const;
    // pos, in the entrance's frame, lies strictly inside the entrance area: |x| < width / 2, -2 < y < depth.
    bool CheckEntranceArea(const MapEntrance* entrance, const OstrelLib::DVector2& pos) const;

    const std::vector<std::unique_ptr<MapEntrance>>& Entrances() const { return mEntrances; }
    const OstrelLib::DVector2& EntranceSize() const { return mEntranceSize; }

private:
    friend class MapEntrance;

    void InitEntrances();
    MapEntrance* Keep(std::unique_ptr<MapEntrance> entrance);

    BattleMachine* mBM;
    OstrelLib::LSortedList<MapItemType, std::shared_ptr<MapDesignData>> mMapDesignItems;
    std::vector<std::unique_ptr<MapEntrance>> mEntrances;
    OstrelLib::DVector2 mEntranceSize;
    std::vector<std::unique_ptr<MapEntrance>> mFreeEntrances;  // made by Make and OffsetHorz
};

}  // namespace Torka
