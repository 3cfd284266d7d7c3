// The request for one squad of units: who, what, how many, at what level, where it starts and where it
// goes. Cards, skills, actors and the bases make them; the spawn queue of BattleCommand executes them.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

// clang-format off

class ActorComp;
class ActorParty;
class BattlePlayer;
class MapEntrance;

#define TORKA_UNIT_FLAG_LIST(X)                                                                          \
    X(none, 0) X(baseBuilding, 1) X(mainBuilding, 2) X(healer, 4) X(_NOT_USED_cloakDetector, 8)          \
    X(rotatableBuilding, 16) X(producing, 32) X(appearing, 64) X(invincible, 128) X(suppliedMember, 256) \
    X(supplier, 512)
OSTREL_ENUM(UnitFlag, int32_t, TORKA_UNIT_FLAG_LIST)
// clang-format on

constexpr UnitFlag operator|(UnitFlag a, UnitFlag b)
{
    return static_cast<UnitFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

class SpawnData
{
public:
    SpawnData(BattlePlayer* player, const Torka::UnitData* unitData, int32_t level, int32_t count);
    // The unit looked up in the player's machine's datasheet (none for an unknown id).
    SpawnData(BattlePlayer* player, const std::string& unitId, int32_t level, int32_t count);
    // The unit and count of a spawn-expression item, at the base level.
    SpawnData(BattlePlayer* player, const UnitSpawnParam::UnitSpawnInfo& spawnItem, int32_t baseLevel);

    // The main base of the player's team: the unit "{faction}_Base" at the map's base item of the team,
    // moved along y by the style's base offset of the team.
    static std::shared_ptr<SpawnData> MainBase(BattlePlayer* player, int32_t level);
    // A bunker: "{faction}_Side" at the map's side item of the team, on the left (x = -|x|) or right.
    static std::shared_ptr<SpawnData> Bunker(BattlePlayer* player, int32_t level, bool left);
    // The same moved 50 further back (y -50 for blue, +50 otherwise) and 50 further outward (x -50 for
    // the left bunker, +50 for the right one).
    static std::shared_ptr<SpawnData> PanzerMainBase(BattlePlayer* player, int32_t level);
    static std::shared_ptr<SpawnData> PanzerBunker(BattlePlayer* player, int32_t level, bool left);

    // Starts at `pos` facing the team's direction, without moving behind it and without an appear mode.
    void SetSpawnPos(const OstrelLib::DVector2& pos);
    // Starts at `pos` facing `dir`, without moving behind it and without an appear mode.
    void SetSpawnPos(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);
    // Starts `adjustBehind` behind `pos` (against `dir`), facing `dir`; the entrance point stays `pos`.
    void SetSpawnPos(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir,
                     OstrelLib::fixfloat adjustBehind, Torka::AppearMode appearMode);
    // The same facing the team's direction.
    void SetSpawnPos(const OstrelLib::DVector2& pos, OstrelLib::fixfloat adjustBehind,
                     Torka::AppearMode appearMode);
    // Starts at the entrance's point for the unit's type, facing the entrance's direction, moved back by
    // the unit's appearBehind and driving forward; takes the entrance's effect for that type and the
    // entrance. Nothing for none.
    void SetSpawnPos(MapEntrance* entrance);
    // Deploy-anywhere units (deploy area anywhere or allyArea) drop at the target, others come through an
    // entrance; see the four-argument form.
    void SetSpawnPosAndMarking(const OstrelLib::DVector2& target, ActorComp* markActor,
                               MapEntrance* entrance);
    // deployAnywhere: starts at the target facing the team's direction, 1 behind it when an actor is
    // marked, placed (building) or dropped by parachute (any other unit), heading for the marked actor.
    // Otherwise it comes through the entrance (without one, the team's back entrance on the target's side,
    // logged) and heads for the target point and the marked actor.
    void SetSpawnPosAndMarking(const OstrelLib::DVector2& target, ActorComp* markActor, MapEntrance* entrance,
                               bool deployAnywhere);

    BattlePlayer* Player = nullptr;
    const Torka::UnitData* UnitData = nullptr;  // none: the request spawns nothing
    int32_t UnitLevel = 0;
    int32_t UnitCount = 0;
    OstrelLib::DVector2 SpawnPos;
    OstrelLib::fixangle SpawnDir;
    Torka::AppearMode AppearMode = Torka::AppearMode::None;
    OstrelLib::DVector2 EntrancePos;
    MovingPos DeployMarking;  // where the squad walks after appearing
    Torka::UnitFlag UnitFlag = Torka::UnitFlag::none;
    std::string SpawnEffectId;
    ActorComp* Producer = nullptr;
    bool HideActivateTimer = false;
    OstrelLib::fixfloat OverrideDeployTime;
    ActorComp* Supplier = nullptr;
    std::string EntranceEffect;
    MapEntrance* Entrance = nullptr;
    std::shared_ptr<SpawnData> PrimarySpawn;
    ActorParty* SpawnedParty = nullptr;  // set: the request re-supplies this squad
    int32_t SpawnIndex = 0;
    int32_t OverrideHP = 0;
    std::vector<int32_t> OverrideAtk;
    bool ByRespawn = false;

private:
    static std::shared_ptr<SpawnData> BaseBuilding(BattlePlayer* player, int32_t level, const char* suffix,
                                                   MapItemType item, int32_t side);
};

}  // namespace Torka
