// The building placement grid: 26 x 48 tiles of 1 x 1 field units, tile (i, j) covering x i..i+1 and
// y j..j+1 for i -13..12 and j -24..23, one 32-bit occupancy mask per row. It snaps placements to the
// tile raster inside a team's area, searches outward for the nearest free placement, keeps placements off
// the central building and counts a team's buildings of one kind.
//
// A tile rectangle is an LInt4 (x1, y1, x2, y2) whose second corner is exclusive.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LInt.h"
#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Torka {

class ActorComp;
class BattleMachine;

class TileGrid
{
public:
    static constexpr int32_t HalfX = 13;
    static constexpr int32_t HalfY = 24;
    // The row distance from the centre line that bounds each team's half.
    static constexpr int32_t TeamLimit = 2;
    // The number of search squares of FindNotOccupiedTile.
    static constexpr int32_t FindOccupiedRange = 16;

    // Unit-id endings stripped before buildings are compared, in list order.
    static const std::vector<std::string>& ValidSuffixes();

    // One snapping of a placement to the tile raster.
    class TileSize
    {
    public:
        // w, h = the sizes' SafeCeil (made odd for a non-building); the position clamped into the limit
        // (unless the limit is the zero rectangle) so that the footprint fits, then snapped: odd sizes to a
        // tile centre (SafeFloor + 0.5), even ones to a tile corner (Round). The footprint is
        // (Round(x - w/2), Round(y - h/2)) + (w, h).
        TileSize(const OstrelLib::DVector2& pos, OstrelLib::fixfloat width, OstrelLib::fixfloat height,
                 bool isBuilding, const OstrelLib::LInt4& limit);

        const OstrelLib::DVector2& AdjustedPos() const { return mPos; }
        const OstrelLib::LInt4& Bound() const { return mBound; }

    private:
        OstrelLib::DVector2 mPos;
        OstrelLib::LInt4 mBound;
    };

    explicit TileGrid(BattleMachine* machine);

    // Reads the central building's size and the building margins from the map, then rebuilds the rows.
    void Init();
    // Registers a building (isBuilding) or a tile-occupying unit, and removes it again; both rebuild.
    void AddActor(ActorComp* actor, bool isBuilding);
    void RemoveActor(ActorComp* actor, bool isBuilding);
    // Clears every row and forgets the buildings (the units and the id cache stay).
    void Clear();
    void Refresh() { UpdateGridOccupied(); }

    // Marks the footprint of a building of that size at the position.
    void SetOccupied(const OstrelLib::DVector2& pos, OstrelLib::fixfloat width, OstrelLib::fixfloat height);
    // The same with the actor's position and its unit's moveWidth x moveHeight.
    void SetOccupied(const ActorComp* actor);
    // Marks the rectangle's tiles that lie on the grid.
    void SetOccupied(const OstrelLib::LInt4& rect);

    // The rectangle a placement must stay in (team half, building margins, middle area).
    OstrelLib::LInt4 GetLimitBound(BattleTeam limitArea, bool checkBldMargin, BattleTeam playerArea) const;
    // The footprint leaves the limit or touches a taken tile.
    bool CheckOccupied(const OstrelLib::LInt4& footprint, const OstrelLib::LInt4& limit) const;
    // The unit's footprint (snapped as a building) at pos is taken or outside the team's area.
    bool IsOccupied(const OstrelLib::DVector2& pos, const UnitData& unit, BattleTeam team) const;
    // Where a card would land: a spell card or no unit on the tile centre under pos; a unit at the free
    // placement of the nearest search square that lies nearest to pos, or at its snapped position when
    // nothing within 15 steps is free.
    OstrelLib::DVector2 AdjustPos(const OstrelLib::DVector2& pos, const UnitData* unit, BattleTeam limitArea,
                                  bool blockMargin, BattleTeam playerArea, bool isSpellCard) const;
    // The free placements of the smallest search square (r = 0..15) that has any, row by row; empty when
    // none has.
    std::vector<OstrelLib::DVector2> FindNotOccupiedTile(const TileSize& tile,
                                                         const OstrelLib::LInt4& limit) const;
    // Places a building card: false when its tiles are taken; with setOccupied the tiles are reserved at
    // once so a second card of the same tick cannot take them. Other unit types: true, pos unchanged.
    bool AdjustBuildingPos(OstrelLib::DVector2& pos, const UnitData& unit, BattleTeam team, bool setOccupied);
    // A building spawned on arrival is placed anywhere free; other units stay.
    void AdjustSpawnOnArrivePos(OstrelLib::DVector2& pos, const UnitData& unit) const;
    // A position inside the central building moves just beyond its nearest edge (top, bottom, left, right
    // on ties); others are returned unchanged.
    OstrelLib::DVector2 AvoidCenterBuilding(const OstrelLib::DVector2& pos) const;
    // x clamped to +-(13 - margin x), y to +-(24 - margin y): the drag preview of the HUD.
    OstrelLib::LVector2 LimitMargin(float x, float y) const;
    // The team's registered buildings whose normalized unit id equals the normalized given id.
    int32_t GetBldCount(BattleTeam team, const std::string& unitId);
    std::string GetNormalizedId(const std::string& unitId);
    // The team's registered buildings with exactly that unit id.
    int32_t GetBuildingSpawnCount(BattleTeam team, const std::string& unitId) const;
    // Blue rows at most -3, red rows at least 2; other teams unchanged.
    static int32_t LimitTeamArea(BattleTeam team, int32_t row);
    // The centre of the tile under pos; always true.
    static bool AdjustWaypointPos(const OstrelLib::DVector2& pos, OstrelLib::fixfloat radius,
                                  OstrelLib::DVector2& out);

    // The id without the first (longest) of the valid suffixes it ends with.
    static std::string NormalizeId(std::string_view unitId);

    const std::array<uint32_t, 48>& OccupiedRows() const { return mOccupiedRows; }
    const OstrelLib::LInt2& BldMargin() const { return mBldMargin; }
    const std::vector<ActorComp*>& Buildings() const { return mBuildings; }
    const std::vector<ActorComp*>& Units() const { return mUnits; }

private:
    void UpdateGridOccupied();

    std::array<uint32_t, 48> mOccupiedRows{};
    OstrelLib::LInt2 mBldMargin;
    OstrelLib::DVector2 mCenterBldSize;
    BattleMachine* mBM;
    std::vector<ActorComp*> mBuildings;
    std::vector<ActorComp*> mUnits;
    std::unordered_map<std::string, std::string> _normalizedIdCache;
};

}  // namespace Torka
