/*
 * Fills in spawn requests: the constructors settle the unit, the position setters settle start
 * point, facing and appear mode, and static factories build the requests for base buildings. The
 * last position setter called wins, but only the entrance form writes Entrance and EntranceEffect;
 * the others leave old values there. An unknown unit id is no error here, since UnitData stays
 * null and the code that reads it has a fallback. The factories are layered: BaseBuilding places,
 * MainBase and Bunker add flags and effect, and the Panzer forms shift the finished request.
 */
#include "Scripts/Battle/SpawnData.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Battle/BattleUtilEntrance.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

SpawnData::SpawnData(BattlePlayer* player, const Torka::UnitData* unitData, int32_t level, int32_t count)
    : Player(player), UnitData(unitData), UnitLevel(level), UnitCount(count)
{
}

// Unlike the form taking a unit pointer, this one dereferences the player to reach the datasheet,
// so the player must not be null.
SpawnData::SpawnData(BattlePlayer* player, const std::string& unitId, int32_t level, int32_t count)
    : SpawnData(player, nullptr, level, count)
{
    const auto& units = player->BM().Datasheet().UnitData;
    const auto unit = units.find(unitId);
    if (unit != units.end())
        UnitData = unit->second.get();
}

SpawnData::SpawnData(BattlePlayer* player, const UnitSpawnParam::UnitSpawnInfo& spawnItem, int32_t baseLevel)
    : SpawnData(player, spawnItem.Id, baseLevel, spawnItem.Count)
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

// Start and entrance point differ only by the step back: with a direction vector of (0, 1), pos
// (3, 4) and adjustBehind 2, the squad starts at (3, 2) while EntrancePos stays (3, 4).
void SpawnData::SetSpawnPos(const DVector2& pos, OstrelLib::fixangle dir, fixfloat adjustBehind,
                            Torka::AppearMode appearMode)
{
    SpawnPos = pos - DVector2::AngleVector(dir) * adjustBehind;
    EntrancePos = pos;
    SpawnDir = dir;
    AppearMode = appearMode;
}

void SpawnData::SetSpawnPos(const DVector2& pos, fixfloat adjustBehind, Torka::AppearMode appearMode)
{
    SetSpawnPos(pos, BattleUtil::GetTeamDir(Player->Team()), adjustBehind, appearMode);
}

// A null entrance returns before any write, so the request keeps the position it had.
void SpawnData::SetSpawnPos(MapEntrance* entrance)
{
    if (!entrance)
        return;
    // Without unit data the entrance is asked for its infantry point and the step back is 0.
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

void SpawnData::SetSpawnPosAndMarking(const DVector2& target, ActorComp* markActor, MapEntrance* entrance)
{
    SetSpawnPosAndMarking(target, markActor, entrance, UnitData && BattleUtil::IsDeployAnywhere(*UnitData));
}

void SpawnData::SetSpawnPosAndMarking(const DVector2& target, ActorComp* markActor, MapEntrance* entrance,
                                      bool deployAnywhere)
{
    // This branch never looks at the entrance, so passing null here is fine and logs nothing.
    if (deployAnywhere) {
        const bool building = UnitData && UnitData->type == Torka::UnitType::building;
        SetSpawnPos(target, markActor ? fixfloat::One : fixfloat::Zero,
                    building ? Torka::AppearMode::None : Torka::AppearMode::Parachute);
        // With no marked actor this becomes the Empty goal, so the squad gets no marching order;
        // the target itself is not kept as one because the squad already starts there.
        DeployMarking = MovingPos::Make(markActor, MovingPos::Flags::Move);
        return;
    }
    if (!entrance) {
        BattleMachine& bm = Player->BM();
        entrance = BattleUtil::GetAlternateBackEntrance(bm, Player->Team(), target);
        bm.LogInput("SetSpawnPosAndMarking. Entrance was null. {0} / {1}", Player->UserName(),
                    UnitData ? UnitData->id : std::string());
    }
    // The entrance sets only the start, so the requested target survives in DeployMarking alone.
    SetSpawnPos(entrance);
    DeployMarking = MovingPos::Select(target, markActor, MovingPos::Flags::Move);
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
    // Taking the absolute value first makes the sign depend on side alone: x 120 or -120 gives
    // -120 for side -1 and 120 for side 1. Side 0 keeps the map's x.
    if (side != 0)
        pos.X = side < 0 ? -pos.X.Abs() : pos.X.Abs();
    const auto teamIndex = static_cast<std::size_t>(player->TeamIndex());
    const auto* style = bm.StyleData();
    // The size test also covers a negative team index, which the cast has turned into a huge
    // value.
    if (style && teamIndex < style->baseOffset.size())
        pos.Y += fixfloat::FromFloat(style->baseOffset[teamIndex]);
    // Must come after the corrections to pos, because it copies the point into both SpawnPos and
    // EntrancePos.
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

std::shared_ptr<SpawnData> SpawnData::PanzerMainBase(BattlePlayer* player, int32_t level)
{
    auto spawn = MainBase(player, level);
    const fixfloat back(player->Team() == BattleTeam::blue ? -50 : 50);
    // SpawnPos already holds the style's offset, so the shift adds to it: blue at y -300 ends at
    // -350. Going through SetSpawnPos again moves EntrancePos along too.
    spawn->SetSpawnPos(spawn->SpawnPos + DVector2(fixfloat::Zero, back));
    return spawn;
}

std::shared_ptr<SpawnData> SpawnData::PanzerBunker(BattlePlayer* player, int32_t level, bool left)
{
    auto spawn = Bunker(player, level, left);
    // Bunker has put the left one at negative x, so the same sign leads outward for either team:
    // -120 becomes -170, and 120 becomes 170.
    spawn->SetSpawnPos(spawn->SpawnPos + DVector2(fixfloat(left ? -50 : 50), fixfloat::Zero));
    return spawn;
}

}  // namespace Torka
