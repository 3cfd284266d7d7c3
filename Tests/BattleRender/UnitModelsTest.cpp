// The authored unit models: every unit of the battle tables has a render row whose model and dead model
// load, the turret bones are where the turret rotators look, and the main base has its damaged meshes;
// every unit shows an HP bar and its class symbol, and its model carries its sound group, a vehicle its
// suspension and an infantry squad the parachute it drops by.
#include "Battle/ProjectFiles.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/AssetTypes.h"
#include "Host/ClipPlayer.h"
#include "Host/Mixer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/GroundRTT.h"
#include "Scripts/BattleRender/Parachute.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/VehicleSuspension.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Torka::Test {
namespace {

const Host::SceneObject* Model(const std::string& name)
{
    return OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>("CH/" + name);
}

class UnitModelsTest : public ::testing::Test
{
public:
    Host::World world;
    UnitModelsTest()
    {
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        RegisterRenderComponents();  // the models carry shadow markers and track sources
    }
};

TEST_F(UnitModelsTest, EveryUnitMapsToAModelWithADeadModel)
{
    const auto data = DatasheetCook::ReadTables(kDataDir);
    ASSERT_TRUE(data->BattleDatasheet);
    for (const auto& [id, unit] : data->BattleDatasheet->UnitData) {
        const auto row = data->UnitRenderData.find(id);
        ASSERT_TRUE(row != data->UnitRenderData.end() && row->second) << id << " has no render row";
        EXPECT_EQ(row->second->scale, 1.0f) << id;
        EXPECT_NE(Model(row->second->asset), nullptr) << id << ": " << row->second->asset;
        EXPECT_NE(Model(row->second->asset + "_Dead"), nullptr) << id << ": " << row->second->asset;
    }
    ASSERT_TRUE(data->DeathCommonData);
    EXPECT_EQ(data->DeathCommonData->remainTime.size(), 5u);  // one per unit type
}

TEST_F(UnitModelsTest, TurretBonesAndDamagedMeshes)
{
    for (const char* name : {"Infantry", "LightVehicle", "Tank", "Artillery", "MainBase", "Bunker",
                             "Building", "Mine", "MainBase02", "MainBase03"})
        ASSERT_NE(Model(name), nullptr) << name;
    const Host::Transform& tank = Model("Tank")->GetTransform();
    ASSERT_NE(tank.Find("Dummy_root/Bone_Top"), nullptr);
    EXPECT_NE(tank.Find("Dummy_root/Bone_Top/Bone_Top_Gun"), nullptr);
    EXPECT_NE(tank.Find("Dummy_root/Point_Body"), nullptr);
    EXPECT_NE(Model("Infantry")->GetTransform().Find("Dummy_root/Dummy_Sol01"), nullptr);
}

// The pixels of a sprite's cell, row by row.
std::vector<uint8_t> Cell(const Host::SpriteAtlas& atlas, Host::SpriteRect r)
{
    std::vector<uint8_t> out;
    for (int32_t y = r.y; y < r.y + r.height; ++y)
        for (int32_t x = r.x; x < r.x + r.width; ++x) {
            const auto at = (static_cast<std::size_t>(y) * atlas.texture->width + x) * 4;
            out.insert(out.end(), atlas.texture->pixels.begin() + at, atlas.texture->pixels.begin() + at + 4);
        }
    return out;
}

bool HasInk(const std::vector<uint8_t>& cell)
{
    for (std::size_t i = 3; i < cell.size(); i += 4)
        if (cell[i] != 0)
            return true;
    return false;
}

TEST_F(UnitModelsTest, EveryUnitShowsAnHpBarAndItsSymbolAndItsModelCarriesItsSoundsAndMotion)
{
    const auto data = DatasheetCook::ReadTables(kDataDir);
    ASSERT_TRUE(data->BattleDatasheet);
    const auto atlas = OstrelLib::Engine::LAssetBundle::Load<Host::SpriteAtlas>("UI/BattleGauge");
    ASSERT_TRUE(atlas && atlas->texture);
    const auto sounds =
        Host::SoundDefinitions::Parse(ReadText(kDataDir / "Assets/Sound/Sounds.json"), "Sounds.json");
    std::map<std::vector<uint8_t>, std::string> symbols;  // cell pixels -> class
    for (const auto& [id, unit] : data->BattleDatasheet->UnitData) {
        // The gauge is made for every unit but an object (Init), so each needs a bar kind with a row.
        if (unit->type != UnitType::object) {
            EXPECT_TRUE(data->HpGaugeSizeData.contains(unit->hpBarId))
                << id << ": hpBarId \"" << unit->hpBarId << '"';
        }
        // A drawn symbol of its own for each class.
        ASSERT_FALSE(unit->unitSymbol.empty()) << id;
        const auto rect = atlas->Find(unit->unitSymbol);
        ASSERT_TRUE(rect.has_value()) << id << ": no sprite " << unit->unitSymbol;
        const auto cell = Cell(*atlas, *rect);
        EXPECT_TRUE(HasInk(cell)) << id << ": " << unit->unitSymbol << " is blank";
        const auto [it, fresh] = symbols.emplace(cell, unit->unitSymbol);
        EXPECT_TRUE(fresh || it->second == unit->unitSymbol)
            << id << ": " << unit->unitSymbol << " looks like " << it->second;

        const Host::SceneObject* model = Model(data->UnitRenderData.at(id)->asset);
        ASSERT_NE(model, nullptr) << id;
        // The model's sound group holds the unit's movement loop.
        const SoundGroup* group = model->GetComponent<SoundGroup>();
        ASSERT_NE(group, nullptr) << id;
        ASSERT_TRUE(sounds.groups.contains(group->Sound)) << id << ": " << group->Sound;
        const auto& members = sounds.groups.at(group->Sound);
        const auto row = data->UnitSound.find(id);
        if (row != data->UnitSound.end() && !row->second->move.empty()) {
            EXPECT_NE(std::ranges::find(members, row->second->move), members.end())
                << id << ": " << row->second->move << " not in " << group->Sound;
        }
        // A vehicle rocks on its body bone, which carries the turret and the tracks.
        const auto suspensions = model->GetComponentsInChildren<VehicleSuspension>(true);
        const bool vehicle = unit->type == UnitType::light || unit->type == UnitType::heavy;
        ASSERT_EQ(suspensions.size(), vehicle ? 1u : 0u) << id;
        if (vehicle) {
            const Host::Transform& bone = suspensions.front()->Owner().GetTransform();
            EXPECT_NE(bone.Find("Bone_Top"), nullptr) << id;
            for (const TrackTrailSource* track : model->GetComponentsInChildren<TrackTrailSource>(true))
                EXPECT_EQ(track->Owner().GetTransform().Parent(), &bone) << id;
        }
        // Infantry can be dropped at a point: its model carries the parachute with its landing clip.
        const Parachute* parachute = model->GetComponent<Parachute>();
        ASSERT_EQ(parachute != nullptr, unit->type == UnitType::infantry) << id;
        if (parachute != nullptr) {
            const Host::SceneObject* chute =
                OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(parachute->ParachuteObj);
            ASSERT_NE(chute, nullptr) << id << ": " << parachute->ParachuteObj;
            const auto* clips = chute->GetComponent<Host::ClipPlayer>();
            ASSERT_NE(clips, nullptr) << id;
            EXPECT_TRUE(std::ranges::any_of(clips->Clips, [](const Host::Clip& c) {
                return std::string_view(c.name).ends_with("Landing");
            })) << id;
        }
    }
}

}  // namespace
}  // namespace Torka::Test
