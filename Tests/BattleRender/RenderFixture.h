// A world whose built-in assets are a temporary folder that a test fills, with the battle scene loaded
// from it: a main camera, the UI root with its pool, and the scene data and object pool in service.
#pragma once

#include "OstrelLib/TempFolder.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/Lighting.h"
#include "Host/World.h"
#include "Scripts/BattleRender/BattleSceneView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Torka::Test {

class RenderFixture : public ::testing::Test
{
public:
    OstrelTest::TempFolder folder;
    Host::World world;
    std::unique_ptr<BattleSceneView> view;

    RenderFixture()
    {
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::ShaderGlobals::Clear();
        Host::AssetStore::SetBuiltInRoot(folder.Path());
        Write("Scene/Battle.json", R"({"children": [
            {"name": "Main Camera", "position": [0, 20, -30], "rotation": [40, 0, 0],
             "components": [{"type": "Camera", "FieldOfView": 40}]},
            {"name": "Widgets", "children": [{"name": "Camera"}, {"name": "UIPool"}]}]})");
    }
    ~RenderFixture() override
    {
        view.reset();
        Host::AssetStore::SetBuiltInRoot(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets");
    }
    // Loads the scene once the assets are written.
    BattleSceneView& View()
    {
        if (!view)
            view = std::make_unique<BattleSceneView>(world);
        return *view;
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories((folder.Path() / name).parent_path());
        std::ofstream(folder.Path() / name) << text;
    }
    // A battlefield template named `name` whose root object is called `objectName`, with a ground plane
    // of 20 x 36 and, when given, the light's Euler angles.
    void WriteBackground(const std::string& name, const std::string& objectName,
                         const std::string& lightRotation = "", const std::string& probe = "")
    {
        std::string light;
        if (!lightRotation.empty())
            light =
                R"(, {"name": "Light", "rotation": )" + lightRotation +
                R"(, "components": [{"type": "Light", "LightColor": [1, 0.5, 0.25, 1], "Intensity": 2}]})";
        Write(name + ".json", R"({"name": ")" + objectName + R"(", "components": [{"type": "Background",
            "GroundPlane": "Ground", "ProbeMap": ")" +
                                  probe + R"(", "RealtimeDirectionalLight": ")" +
                                  (lightRotation.empty() ? "" : "Light") + R"("}],
            "children": [{"name": "Ground", "scale": [2, 1, 3.6],
                          "components": [{"type": "MeshDrawable", "Mesh": "Plane"}]})" +
                                  light + "]}");
    }
};

}  // namespace Torka::Test
