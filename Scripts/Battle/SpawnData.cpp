#include "Scripts/Battle/SpawnData.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

SpawnData::SpawnData(BattlePlayer* player, const Torka::UnitData* unitData, int32_t level, int32_t count)
    : Player(player), UnitData(unitData), UnitLevel(level), UnitCount(count)
{
}

void SpawnData::SetSpawnPos(const DVector2& pos)
{
    SpawnPos = pos;
    EntrancePos = pos;
    SpawnDir = BattleUtil::GetTeamDir(Player->Team());
    AppearMode = Torka::AppearMode::None;
}

void SpawnData::SetSpawnPos(const DVector2& pos, OstrelLib::fixangle dir)
{
    SetSpawnPos(pos, dir, fixfloat::Zero, Torka::AppearMode::None);
}

void SpawnData::SetSpawnPos(const DVector2& pos, OstrelLib::fixangle dir, fixfloat adjustBehind,
                            Torka::AppearMode appearMode)
{
    SpawnPos = pos - DVector2::AngleVector(dir) * adjustBehind;
    EntrancePos = pos;
    SpawnDir = dir;
    AppearMode = appearMode;
}

void SpawnData::SetSpawnPos(MapEntrance* entrance)
{
    if (!entrance)
        return;
    const Torka::UnitType type = UnitData ? UnitData->type : Torka::UnitType::infantry;
    const DVector2 pos = entrance->QueryPos(type);
    const fixfloat behind = fixfloat::FromFloat(UnitData ? UnitData->appearBehind : 0.0f);
    SpawnPos = pos - DVector2::AngleVector(entrance->Dir) * behind;
    EntrancePos = pos;
    SpawnDir = entrance->Dir;
    AppearMode = Torka::AppearMode::MoveForward;
    EntranceEffect = entrance->QueryEffect(type).value_or(std::string());
    Entrance = entrance;
}

std::shared_ptr<SpawnData> SpawnData::BaseBuilding(BattlePlayer* player, int32_t level, const char* suffix,
                                                   MapItemType item, int32_t side)
{
    BattleMachine& bm = player->BM();
    const std::string unitId = std::string(OstrelLib::LEnum<Faction>::ToString(player->Faction())) + suffix;
    const auto unit = bm.Datasheet().UnitData.find(unitId);
    auto spawn = std::make_shared<SpawnData>(
        player, unit == bm.Datasheet().UnitData.end() ? nullptr : unit->second.get(), level, 1);
    DVector2 pos = bm.MapDesign().GetMapDesignItemVector(item, player->Team());
    if (side != 0)
        pos.X = side < 0 ? -pos.X.Abs() : pos.X.Abs();
    const auto teamIndex = static_cast<std::size_t>(player->TeamIndex());
    const auto* style = bm.StyleData();
    if (style && teamIndex < style->baseOffset.size())
        pos.Y += fixfloat::FromFloat(style->baseOffset[teamIndex]);
    spawn->SetSpawnPos(pos);
    return spawn;
}

std::shared_ptr<SpawnData> SpawnData::MainBase(BattlePlayer* player, int32_t level)
{
    auto spawn = BaseBuilding(player, level, "_Base", MapItemType::base, 0);
    spawn->UnitFlag = UnitFlag::baseBuilding | UnitFlag::mainBuilding;
    if (const auto* style = player->BM().StyleData())
        spawn->SpawnEffectId = style->mainBaseEffect;
    return spawn;
}

std::shared_ptr<SpawnData> SpawnData::Bunker(BattlePlayer* player, int32_t level, bool left)
{
    auto spawn = BaseBuilding(player, level, "_Side", MapItemType::side, left ? -1 : 1);
    spawn->UnitFlag = UnitFlag::baseBuilding;
    if (const auto* style = player->BM().StyleData())
        spawn->SpawnEffectId = style->bunkerEffect;
    return spawn;
}

}  // namespace Torka
