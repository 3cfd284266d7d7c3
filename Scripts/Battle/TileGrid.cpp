/*
 * Tracks which tiles of the field are taken and finds free places for units and buildings. Each
 * row is a bit mask with one bit per column, rebuilt from the centre block, the buildings and the
 * units whenever an actor is added or removed, so a unit's walking shows only at the next rebuild.
 * For a placement, TileSize snaps the footprint to tiles, GetLimitBound gives the permitted
 * rectangle, CheckOccupied tests both, and AdjustPos searches outward for the nearest fit. Init
 * must run first, as it loads the block size and the margins. Rectangles hold minimum x, minimum
 * y, maximum x and maximum y, with the maxima exclusive.
 */
#include "Scripts/Battle/TileGrid.h"

#include "Externals/OstrelLib/LBitTwiddle.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Const.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LBitTwiddle;
using OstrelLib::LFixMath;
using OstrelLib::LInt2;
using OstrelLib::LInt4;

namespace {

fixfloat MoveWidth(const UnitData& unit)
{
    return fixfloat::FromFloat(unit.moveWidth);
}

fixfloat MoveHeight(const UnitData& unit)
{
    return fixfloat::FromFloat(unit.moveHeight);
}

// The column mask of the tiles x1 .. x2 - 1 that lie on the grid; 0 when none does.
uint32_t ColumnMask(int32_t x1, int32_t x2)
{
    // World columns are centred on 0, so adding HalfX gives the bit index. The end loses 1 because
    // the bit range includes its last bit: x1 -2 and x2 1 set the three bits HalfX - 2 to HalfX.
    const int32_t from = std::max(x1 + TileGrid::HalfX, 0);
    const int32_t to = std::min(x2 + TileGrid::HalfX, Const::TileX) - 1;
    return from <= to ? LBitTwiddle::MakeBitRange(from, to) : 0u;
}

// The valid suffixes longest first, equal lengths in list order.
const std::vector<std::string>& SuffixesByLength()
{
    static const std::vector<std::string> sorted = [] {
        std::vector<std::string> list = TileGrid::ValidSuffixes();
        // NormalizeId strips the first match, so a long suffix must be tried before a shorter one
        // it ends with. Given "_B" and "_A_B", the id "X_A_B" becomes "X"; trying the short one
        // first would leave "X_A".
        std::stable_sort(list.begin(), list.end(),
                         [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        return list;
    }();
    return sorted;
}

}  // namespace

const std::vector<std::string>& TileGrid::ValidSuffixes()
{
    static const std::vector<std::string> suffixes = {
        std::string(Const::SuffixAce),       std::string(Const::SuffixCM_Ace),
        std::string(Const::SuffixGR_Ace),    std::string(Const::SuffixStg_Ace),
        std::string(Const::SuffixLong_Ace),  std::string(Const::SuffixQuick_Ace),
        std::string(Const::SuffixSpawn_Ace), std::string(Const::SuffixCM),
        std::string(Const::SuffixGR),        std::string(Const::SuffixStg),
        std::string(Const::SuffixLong),      std::string(Const::SuffixQuick),
        std::string(Const::SuffixSpawn)};
    return suffixes;
}

// ---- TileSize ----

TileGrid::TileSize::TileSize(const DVector2& pos, fixfloat width, fixfloat height, bool isBuilding,
                             const LInt4& limit)
    : mPos(pos)
{
    int32_t w = LFixMath::SafeCeil(width);
    int32_t h = LFixMath::SafeCeil(height);
    // Anything but a building gets odd sides, so it has a middle tile to stand on: 2 becomes 3, 3
    // stays 3, and 0 becomes 1. Buildings keep even sides.
    if (!isBuilding) {
        w |= 1;
        h |= 1;
    }
    // An all-zero limit means no clamping. Otherwise the centre is held half a footprint inside
    // the limit: with a left edge of -9 and a width of 3 it cannot go below -7.5. This precedes
    // the snapping, which works on the clamped centre.
    if (limit != LInt4::Zero) {
        const float halfW = static_cast<float>(w) * 0.5f;
        const float halfH = static_cast<float>(h) * 0.5f;
        mPos.X = mPos.X.Clamp(fixfloat::FromFloat(static_cast<float>(limit.X) + halfW),
                              fixfloat::FromFloat(static_cast<float>(limit.Z) - halfW));
        mPos.Y = mPos.Y.Clamp(fixfloat::FromFloat(static_cast<float>(limit.Y) + halfH),
                              fixfloat::FromFloat(static_cast<float>(limit.W) - halfH));
    }
    // An odd side centres on the middle of a tile, an even one on a line between tiles. At x 2.7,
    // width 3 snaps to 2.5 and covers columns 1 to 3, while width 2 snaps to 3 and covers columns
    // 2 and 3.
    mPos.X = (w & 1) != 0 ? fixfloat(LFixMath::SafeFloor(mPos.X)) + fixfloat::Half
                          : fixfloat(LFixMath::Round(mPos.X));
    mPos.Y = (h & 1) != 0 ? fixfloat(LFixMath::SafeFloor(mPos.Y)) + fixfloat::Half
                          : fixfloat(LFixMath::Round(mPos.Y));
    // After the snapping the lower corner is already a whole number, so rounding only converts it
    // and does not shift the footprint.
    const int32_t x1 = LFixMath::Round(mPos.X - fixfloat(w) / 2);
    const int32_t y1 = LFixMath::Round(mPos.Y - fixfloat(h) / 2);
    mBound = LInt4(x1, y1, x1 + w, y1 + h);
}

// ---- TileGrid ----

TileGrid::TileGrid(BattleMachine* machine) : mBM(machine) {}

void TileGrid::Init()
{
    const BattleMapDesign& map = mBM->MapDesign();
    mCenterBldSize = map.GetMapDesignItemVector(MapItemType::block);
    mBldMargin = map.GetMapDesignItemVector(MapItemType::bldMargin).Round();
    UpdateGridOccupied();
}

// The grid keeps the raw pointer and reads it at each rebuild, so an actor must be removed before
// it is destroyed. Duplicates are not filtered: a building added twice would be counted twice.
void TileGrid::AddActor(ActorComp* actor, bool isBuilding)
{
    (isBuilding ? mBuildings : mUnits).push_back(actor);
    UpdateGridOccupied();
}

// isBuilding must match the value given to AddActor, or the search runs through the wrong list and
// the actor stays.
void TileGrid::RemoveActor(ActorComp* actor, bool isBuilding)
{
    auto& list = isBuilding ? mBuildings : mUnits;
    const auto it = std::find(list.begin(), list.end(), actor);
    if (it != list.end())
        list.erase(it);
    // Footprints may share tiles, so the actor's bits cannot simply be cleared; the rebuild keeps
    // tiles that others still cover.
    UpdateGridOccupied();
}

void TileGrid::Clear()
{
    mOccupiedRows.fill(0);
    mBuildings.clear();
}

void TileGrid::UpdateGridOccupied()
{
    mOccupiedRows.fill(0);
    SetOccupied(DVector2::Zero, mCenterBldSize.X, mCenterBldSize.Y);
    for (const ActorComp* building : mBuildings)
        SetOccupied(building);
    for (const ActorComp* unit : mUnits) {
        if (!unit->UnitData())
            continue;
        // A unit takes a square of its shorter side, so a 2 by 4 unit blocks 2 by 2 tiles
        // whichever way it faces.
        const fixfloat side = LFixMath::Min(MoveWidth(*unit->UnitData()), MoveHeight(*unit->UnitData()));
        SetOccupied(unit->Pos(), side, side);
    }
}

void TileGrid::SetOccupied(const DVector2& pos, fixfloat width, fixfloat height)
{
    // Passing true for isBuilding keeps even sides as they are for units too, and the zero limit
    // leaves the position unclamped.
    SetOccupied(TileSize(pos, width, height, true, LInt4::Zero).Bound());
}

void TileGrid::SetOccupied(const ActorComp* actor)
{
    if (!actor->UnitData())
        return;
    SetOccupied(actor->Pos(), MoveWidth(*actor->UnitData()), MoveHeight(*actor->UnitData()));
}

void TileGrid::SetOccupied(const LInt4& rect)
{
    const uint32_t columns = ColumnMask(rect.X, rect.Z);
    if (columns == 0)
        return;
    // Rows are clipped to the grid as ColumnMask clips columns, so a rectangle that hangs over the
    // edge marks just its inner part.
    const int32_t rowEnd = std::min(rect.W + HalfY, Const::TileY);
    for (int32_t row = std::max(rect.Y + HalfY, 0); row < rowEnd; ++row)
        mOccupiedRows[static_cast<std::size_t>(row)] |= columns;
}

// playerArea matters only for the area both without margins; the other cases ignore it.
LInt4 TileGrid::GetLimitBound(BattleTeam limitArea, bool checkBldMargin, BattleTeam playerArea) const
{
    const int32_t mx = mBldMargin.X;
    const int32_t my = mBldMargin.Y;
    // With margins, both and none give the same result: the whole field shrunk by the margin on
    // all four sides. A team's area is not shrunk on the side facing the middle.
    if (checkBldMargin) {
        switch (limitArea) {
        case BattleTeam::blue:
            return LInt4(mx - HalfX, my - HalfY, HalfX - mx, -TeamLimit);
        case BattleTeam::red:
            return LInt4(mx - HalfX, TeamLimit, HalfX - mx, HalfY - my);
        default:
            return LInt4(mx - HalfX, my - HalfY, HalfX - mx, HalfY - my);
        }
    }
    switch (limitArea) {
    case BattleTeam::blue:
        return LInt4(-HalfX, -HalfY, HalfX, -TeamLimit);
    case BattleTeam::red:
        return LInt4(-HalfX, TeamLimit, HalfX, HalfY);
    case BattleTeam::both: {
        // Each player may reach across the centre as far as the middle area: with m 3, blue's area
        // ends at y 3 and red's begins at y -3, so the two overlap between them.
        const int32_t m = mBM->MapDesign().GetMapDesignItemVector(MapItemType::middleArea).Y.Round();
        if (playerArea == BattleTeam::blue)
            return LInt4(-HalfX, -HalfY, HalfX, m);
        if (playerArea == BattleTeam::red)
            return LInt4(-HalfX, -m, HalfX, HalfY);
        return LInt4(-HalfX, -HalfY, HalfX, HalfY);
    }
    default:
        return LInt4(-HalfX, -HalfY, HalfX, HalfY);
    }
}

bool TileGrid::CheckOccupied(const LInt4& footprint, const LInt4& limit) const
{
    // Leaving the limit counts as occupied, so callers need one test for both. Since the maxima
    // are exclusive, a footprint that ends exactly on the limit still fits.
    if (footprint.X < limit.X || footprint.Z > limit.Z || footprint.Y < limit.Y || footprint.W > limit.W)
        return true;
    const uint32_t columns = ColumnMask(footprint.X, footprint.Z);
    const int32_t rowEnd = std::min(footprint.W + HalfY, Const::TileY);
    for (int32_t row = std::max(footprint.Y + HalfY, 0); row < rowEnd; ++row)
        if ((mOccupiedRows[static_cast<std::size_t>(row)] & columns) != 0)
            return true;
    return false;
}

bool TileGrid::IsOccupied(const DVector2& pos, const UnitData& unit, BattleTeam team) const
{
    const TileSize tile(pos, MoveWidth(unit), MoveHeight(unit), true, LInt4::Zero);
    // The building margins apply here, so a free tile too close to the border is reported as
    // occupied.
    return CheckOccupied(tile.Bound(), GetLimitBound(team, true, BattleTeam::none));
}

DVector2 TileGrid::AdjustPos(const DVector2& pos, const UnitData* unit, BattleTeam limitArea,
                             bool blockMargin, BattleTeam playerArea, bool isSpellCard) const
{
    const LInt4 limit = GetLimitBound(limitArea, blockMargin, playerArea);
    // Spells and requests without a unit are snapped to the middle of a single tile inside the
    // limit, whether or not it is taken.
    if (isSpellCard || !unit)
        return TileSize(pos, fixfloat::One, fixfloat::One, false, limit).AdjustedPos();
    const TileSize tile(pos, MoveWidth(*unit), MoveHeight(*unit), unit->type == UnitType::building, limit);
    const std::vector<DVector2> found = FindNotOccupiedTile(tile, limit);
    // The fallback may lie on taken tiles, so a caller that needs a free place must test the
    // result, as AdjustBuildingPos does.
    if (found.empty())
        return tile.AdjustedPos();
    // Nearest to the requested position, not to the snapped one; the first found on equal distances.
    DVector2 best = found.front();
    fixfloat bestDist = (best - pos).LengthSq();
    for (std::size_t i = 1; i < found.size(); ++i) {
        const fixfloat d = (found[i] - pos).LengthSq();
        if (d < bestDist) {
            bestDist = d;
            best = found[i];
        }
    }
    return best;
}

std::vector<DVector2> TileGrid::FindNotOccupiedTile(const TileSize& tile, const LInt4& limit) const
{
    std::vector<DVector2> found;
    const LInt4& b = tile.Bound();
    // The square of offsets grows by one tile per pass: 1, then 9, then 25 places. The inner ones
    // have already failed, so new hits lie on the outer ring. The search stops at the first ring
    // with a hit and returns all of its hits, from which AdjustPos picks; an empty result means
    // none was free within range.
    for (int32_t r = 0; r < FindOccupiedRange; ++r) {
        for (int32_t y = -r; y <= r; ++y) {
            for (int32_t x = -r; x <= r; ++x) {
                if (!CheckOccupied(LInt4(b.X + x, b.Y + y, b.Z + x, b.W + y), limit))
                    found.push_back(tile.AdjustedPos() + DVector2(fixfloat(x), fixfloat(y)));
            }
        }
        if (!found.empty())
            return found;
    }
    return found;
}

// pos is overwritten with the adjusted place even when false is returned. Units other than
// buildings pass with pos untouched.
bool TileGrid::AdjustBuildingPos(DVector2& pos, const UnitData& unit, BattleTeam team, bool setOccupied)
{
    if (unit.type != UnitType::building)
        return true;
    pos = AdjustPos(pos, &unit, team, true, BattleTeam::none, false);
    if (IsOccupied(pos, unit, team))
        return false;
    // Reserves the tiles before the building is in the list. The mark lasts only until the next
    // rebuild, which knows nothing of it.
    if (setOccupied)
        SetOccupied(pos, MoveWidth(unit), MoveHeight(unit));
    return true;
}

void TileGrid::AdjustSpawnOnArrivePos(DVector2& pos, const UnitData& unit) const
{
    // Team area and margins are left out here, so the building may settle on any free tiles of the
    // whole field.
    if (unit.type == UnitType::building)
        pos = AdjustPos(pos, &unit, BattleTeam::none, false, BattleTeam::none, false);
}

DVector2 TileGrid::AvoidCenterBuilding(const DVector2& pos) const
{
    const fixfloat hx(LFixMath::Ceil(mCenterBldSize.X) / 2);
    const fixfloat hy(LFixMath::Ceil(mCenterBldSize.Y) / 2);
    // These are the depths of the point behind each edge, negative when it lies beyond that edge.
    // Only a point strictly inside the block has four positive ones, so a smallest value of 0 or
    // below leaves it unmoved.
    const fixfloat distances[4] = {hy - pos.Y, pos.Y + hy, pos.X + hx,
                                   hx - pos.X};  // top, bottom, left, right
    int32_t edge = 0;
    for (int32_t i = 1; i < 4; ++i)
        if (distances[i] < distances[edge])
            edge = i;
    if (distances[edge] <= fixfloat::Zero)
        return pos;
    // Pushes the point out over the nearest edge, half a tile further. With a 4 by 4 block, (1.5,
    // 0) has depths 2, 2, 3.5 and 0.5 and moves to (2.5, 0). Ties go to the earlier edge, so the
    // exact centre leaves by the top.
    switch (edge) {
    case 0:
        return DVector2(pos.X, hy + fixfloat::Half);
    case 1:
        return DVector2(pos.X, -(hy + fixfloat::Half));
    case 2:
        return DVector2(-(hx + fixfloat::Half), pos.Y);
    default:
        return DVector2(hx + fixfloat::Half, pos.Y);
    }
}

// The margins must not exceed HalfX and HalfY, because std::clamp needs its lower bound at or
// below the upper one.
OstrelLib::LVector2 TileGrid::LimitMargin(float x, float y) const
{
    const auto limitX = static_cast<float>(HalfX - mBldMargin.X);
    const auto limitY = static_cast<float>(HalfY - mBldMargin.Y);
    return OstrelLib::LVector2(std::clamp(x, -limitX, limitX), std::clamp(y, -limitY, limitY));
}

// Variants of a building that differ only in a valid suffix count as one kind, because both ids
// are normalized before the comparison.
int32_t TileGrid::GetBldCount(BattleTeam team, const std::string& unitId)
{
    const std::string id = GetNormalizedId(unitId);
    int32_t count = 0;
    for (const ActorComp* building : mBuildings)
        if (building->Team() == team && building->UnitData() &&
            GetNormalizedId(building->UnitData()->id) == id)
            ++count;
    return count;
}

// Remembers the result for each distinct id, so the suffix search runs once per id. The cache is
// never emptied here, which does no harm since the result depends on the id alone.
std::string TileGrid::GetNormalizedId(const std::string& unitId)
{
    const auto it = _normalizedIdCache.find(unitId);
    if (it != _normalizedIdCache.end())
        return it->second;
    return _normalizedIdCache.emplace(unitId, NormalizeId(unitId)).first->second;
}

// Compares the full id, so unlike GetBldCount it keeps suffixed variants apart.
int32_t TileGrid::GetBuildingSpawnCount(BattleTeam team, const std::string& unitId) const
{
    int32_t count = 0;
    for (const ActorComp* building : mBuildings)
        if (building->Team() == team && building->UnitData() && building->UnitData()->id == unitId)
            ++count;
    return count;
}

int32_t TileGrid::LimitTeamArea(BattleTeam team, int32_t row)
{
    // A row covers the tile from row to row + 1, so blue's last row is one below -TeamLimit and
    // ends exactly where its area does. Were TeamLimit 2, blue's row 5 would become -3 and red's
    // row -4 would become 2.
    if (team == BattleTeam::blue)
        return std::min(row, -TeamLimit - 1);
    if (team == BattleTeam::red)
        return std::max(row, TeamLimit);
    return row;
}

bool TileGrid::AdjustWaypointPos(const DVector2& pos, fixfloat /*radius*/, DVector2& out)
{
    // Rounds down and adds half, also below zero: (2.7, -0.3) becomes (2.5, -0.5), the middle of
    // the tile holding the point.
    out = DVector2(fixfloat(LFixMath::Floor(pos.X)) + fixfloat::Half,
                   fixfloat(LFixMath::Floor(pos.Y)) + fixfloat::Half);
    return true;
}

// Removes at most one suffix and returns an id without a match unchanged; an id that is nothing
// but a suffix becomes empty.
std::string TileGrid::NormalizeId(std::string_view unitId)
{
    for (const std::string& suffix : SuffixesByLength())
        if (unitId.ends_with(suffix))
            return std::string(unitId.substr(0, unitId.size() - suffix.size()));
    return std::string(unitId);
}

}  // namespace Torka
