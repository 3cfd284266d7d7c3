// Unit views over hand-built actors with small models of their own: a tank ("Tank": a hull, a turret bone
// with two barrels, "Dummy_root") and a soldier ("Rifle"), each drawn with the "Unit" shader, the game
// data's team colours, and effect templates with one particle emitter under "FX/".
#pragma once

#include "Tests/Battle/ActorCompAccess.h"
#include "Tests/BattleRender/RenderFixture.h"

#include "Externals/OstrelLib/LComponent.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Torka::Test {

// Shows hand-made actors through a ClientBattleRenderer without running a battle. The constructor
// writes the model and material files, fills the game data and makes it current; Actor() then
// makes a bare actor, Show() passes it to the renderer and returns its view, and Frames() steps
// the world. Files and rows a test adds have to be in place before Show(). The current game data
// is global, so the destructor clears it.
class UnitViewFixture : public RenderFixture
{
public:
    OstrelLib::LComponentContainer container{nullptr, true};
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();
    // Actors point at these entries. Holding each through a unique_ptr keeps its address fixed
    // when the vector grows.
    std::vector<std::unique_ptr<UnitData>> units;
    // Declared last, so it is destroyed first, while the actors and their unit data still exist.
    ClientBattleRenderer renderer;

    UnitViewFixture()
    {
        // A fixed seed makes the render side's random draws repeat from run to run.
        Torka::RenderServices::Random().Seed(5, 7);
        Write("CH/Unit.mat.json", R"({"shader": "Unit"})");
        Write("CH/Glass.mat.json", R"({"shader": "Unit", "properties": {"_ForceTransparent": 1.0}})");
        Write("CH/Cloak.mat.json", R"({"shader": "Unlit"})");
        Write(
            "CH/Tank.json",
            R"({"name": "Tank", "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": "CH/Unit"}],
            "children": [{"name": "Bone_Top", "children": [
                {"name": "Barrel_L", "position": [-0.5, 0, 1]}, {"name": "Barrel_R", "position": [0.5, 0, 1]}]},
                {"name": "Dummy_root"}]})");
        Write(
            "CH/Rifle.json",
            R"({"name": "Rifle", "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": "CH/Unit"}],
            "children": [{"name": "Dummy_root", "components": [{"type": "MeshDrawable", "Mesh": "Box", "Material": "CH/Unit"}]}]})");
        Write("CH/NotFound.json", R"({"name": "NotFound"})");
        auto common = std::make_shared<RenderCommonData>();
        common->allyColor = "00FF00";
        common->myColor = "0000FF";
        common->enemyColor = "FF0000";
        common->myUnitCloakAlpha = 0.5f;
        gameData->RenderCommonData = common;
        auto death = std::make_shared<DeathCommonData>();
        // All five entries are equal, so the remain time is the same whichever one applies.
        death->remainTime = {2, 2, 2, 2, 2};
        death->fadeOut = 1;
        gameData->DeathCommonData = death;
        Row("Tank", "Tank");
        Row("Rifle", "Rifle");
        // The object is shared, not finished: derived constructors and tests go on adding rows
        // through gameData.
        SetGameData(gameData);
        View();
    }
    ~UnitViewFixture() override { SetGameData(nullptr); }

    // Adding an id again replaces its row. The returned reference stays good while the map holds
    // that row, so a test can adjust fields before showing the unit.
    UnitRenderData& Row(const std::string& id, const std::string& asset)
    {
        auto row = std::make_shared<UnitRenderData>();
        row->id = id;
        row->asset = asset;
        row->scale = 1;
        gameData->UnitRenderData[id] = row;
        return *row;
    }
    // An effect template "FX/<path>" with one emitter (looping or not) and the given FXComp fields.
    void WriteFX(const std::string& path, bool loop, const std::string& fxFields = "", float lifetime = 0.5f)
    {
        // fxFields is pasted straight after the type, so a non-empty value must begin with a
        // comma. Minimum and maximum lifetime are equal, which gives every particle the same life,
        // 0.5 s by default.
        Write("FX/" + path + ".json",
              R"({"components": [{"type": "FXComp")" + fxFields +
                  R"(}, {"type": "ParticleEmitter", "loop": )" + (loop ? "true" : "false") +
                  R"(, "duration": 1, "emissionRate": 10, "lifetimeMin": )" + std::to_string(lifetime) +
                  R"(, "lifetimeMax": )" + std::to_string(lifetime) + "}]}");
    }
    ActorComp& Actor(const std::string& id, UnitType type, UnitFlag flags = UnitFlag::none,
                     BattleTeam team = BattleTeam::blue)
    {
        auto& unit = *units.emplace_back(std::make_unique<UnitData>());
        unit.id = id;
        unit.type = type;
        ActorComp& actor = *container.Attach<ActorComp>();
        ActorCompAccess::UnitData(actor) = &unit;
        ActorCompAccess::UnitFlag(actor) = flags;
        // The chain sets the maximum first and then HP, so the actor starts at full health, 100 of
        // 100.
        ActorCompAccess::HP(actor) = ActorCompAccess::MaxHP(actor) = 100;
        ActorCompAccess::Team(actor) = team;
        return actor;
    }
    // The actor must be announced as created before its appearance starts. RenderData() is read
    // only after both calls, and the cast relies on the renderer having stored a UnitInstance
    // there.
    UnitInstance& Show(ActorComp& actor, AppearMode mode = AppearMode::None)
    {
        renderer.OnActorCreated(&actor);
        renderer.OnActorAppearStart(&actor, OstrelLib::fixfloat::One, mode);
        return *static_cast<UnitInstance*>(actor.RenderData());
    }
    void Frames(int count, float dt = 0.1f)
    {
        // The renderer's fixed step is set to the frame's length, and stays so after the call.
        // Frames(5) runs five frames of 0.1 s, half a second in all; a count of 0 sets the step
        // but runs none.
        renderer.SetFixedDeltaTime(dt);
        for (int i = 0; i < count; ++i)
            world.Frame(dt);
    }
};

}  // namespace Torka::Test
