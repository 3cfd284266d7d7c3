// The authored unit models: every unit of the battle tables has a render row whose model and dead model
// load, the turret bones are where the turret rotators look, and the main base has its damaged meshes.
#include "Battle/ProjectFiles.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace Torka::Test
