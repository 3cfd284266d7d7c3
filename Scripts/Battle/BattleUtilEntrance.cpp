/*
 * Chooses the map entrances through which units come in, by team, deploy area and position. The
 * map design owns the entrance look-up; these functions work out the indices and sides to ask for
 * and substitute a shifted back entrance where a side entrance cannot be used.
 */
#include "Scripts/Battle/BattleUtilEntrance.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"

namespace Torka::BattleUtil {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

std::optional<std::vector<MapItemType>> GetEntranceType(DeployArea area)
{
    switch (area) {
    case DeployArea::normal:
    case DeployArea::multiNormal:
        return std::vector<MapItemType>{MapItemType::back};
    case DeployArea::center:
        return std::vector<MapItemType>{MapItemType::center};
    case DeployArea::road:
    case DeployArea::multiRoad:
        return std::vector<MapItemType>{MapItemType::side, MapItemType::back};
    default:
        return std::nullopt;
    }
}

bool IsDeployAnywhere(const UnitData& unit)
{
    return unit.deployArea == DeployArea::anywhere || unit.deployArea == DeployArea::allyArea;
}

BattleTeam GetTeamForPos(const DVector2& pos)
{
    // The centre line itself, Y = 0, counts as blue.
    return pos.Y > fixfloat::Zero ? BattleTeam::red : BattleTeam::blue;
}

MapEntrance* GetAlternateBackEntrance(const BattleMachine& machine, BattleTeam team, const DVector2& pos)
{
    // The comparison mirrors the side for teams other than blue: X = -3 is left for blue but right
    // for red. X = 0 is right for blue and left for red.
    const bool left = (pos.X < fixfloat::Zero) != (team != BattleTeam::blue);
    return machine.MapDesign().GetRoadEntrance(team, left, false);
}

int32_t GetNearestEntrance(const BattleMachine& machine, BattleTeam team, const UnitData& unit,
                           const DVector2& target)
{
    const auto entrances = machine.MapDesign().GetEntrance(team, unit.deployArea);
    if (!entrances)
        return -1;
    const MapEntrance* nearest = BattleMapDesign::GetNearestEntrance(*entrances, target);
    // An area without entrances and a search without a result both give -1, so callers must test
    // before using it as an index.
    return nearest ? nearest->Index : -1;
}

std::array<MapEntrance*, 2> GetDeployBackEntrances(const BattlePlayer& player)
{
    // Entrances alternate between the teams: blue uses 8 and 10, any other team 9 and 11.
    const int32_t t = player.Team() == BattleTeam::blue ? 0 : 1;
    const BattleMapDesign& map = player.BM().MapDesign();
    return {map.GetEntrance(t + 8), map.GetEntrance(t + 10)};
}

std::array<MapEntrance*, 4> GetDeployMultiEntrances(const BattlePlayer& player, bool preventSide)
{
    const BattleTeam team = player.Team();
    const int32_t t = team == BattleTeam::blue ? 0 : 1;
    const BattleMapDesign& map = player.BM().MapDesign();
    MapEntrance* leftSide = map.GetEntrance(t);
    MapEntrance* leftBack = map.GetEntrance(t + 8);
    MapEntrance* rightSide = map.GetEntrance(t + 2);
    MapEntrance* rightBack = map.GetEntrance(t + 10);
    // A side entrance counts only while it belongs to the player's own team and can be used;
    // preventSide rules out both sides.
    const auto usable = [&](const MapEntrance* side) {
        return side && side->Team == team && side->CanUse() && !preventSide;
    };
    const auto offset = [](const MapEntrance* back, int32_t dx) {
        // Checked only when a substitute is needed. With both side entrances usable, a missing
        // back entrance is returned as null instead.
        if (!back)
            throw OstrelLib::NullReferenceError("GetDeployMultiEntrances: the map has no back entrance");
        return back->OffsetHorz(fixfloat(dx));
    };
    // The order runs from left to right: outer left, left back, right back, outer right. The
    // substitutes lie 5 units outward from their back entrance, at -5 and +5.
    return {usable(leftSide) ? leftSide : offset(leftBack, -5), leftBack, rightBack,
            usable(rightSide) ? rightSide : offset(rightBack, 5)};
}

}  // namespace Torka::BattleUtil
