// A world with a UI root "Widgets" (an orthographic UI camera on layer 5 whose units are the pixels of
// a 640 x 360 screen) and the layer manager on an application object, its templates in a temporary
// folder that the test fills.
#pragma once

#include "OstrelLib/TempFolder.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/AssetStore.h"
#include "Host/Camera.h"
#include "Host/PlatformSdk.h"
#include "Host/Scene.h"
#include "Host/TouchInput.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace OstrelTest {

class UIFixture : public ::testing::Test
{
public:
    TempFolder folder;
    Host::World world;
    Host::Scene& scene = world.GetScene();
    Host::Camera* uiCamera = nullptr;
    OstrelLib::Engine::LUILayerManager* manager = nullptr;

    UIFixture()
    {
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::AssetStore::SetBuiltInRoot(folder.Path());
        Host::TouchInput::Reset();
        Host::PlatformSdk::Reset();
        Host::SceneObject& widgets = scene.CreateObject("Widgets");
        widgets.SetLayer(5);
        Host::SceneObject& cam = scene.CreateObject("Camera", &widgets);
        cam.SetLayer(5);
        cam.GetTransform().SetLocalPosition({0, 0, -100});
        uiCamera = &cam.AddComponent<Host::Camera>();
        uiCamera->Orthographic = true;
        uiCamera->OrthographicSize = 180;
        uiCamera->NearClipPlane = 1;
        uiCamera->FarClipPlane = 1000;
        uiCamera->CullingMask = 1 << 5;
        uiCamera->ClearColor = false;
        uiCamera->Depth = 10;
        manager = &scene.CreateObject("App").AddComponent<OstrelLib::Engine::LUILayerManager>();
    }
    ~UIFixture() override
    {
        Host::TouchInput::Reset();
        Host::AssetStore::SetBuiltInRoot(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets");
    }
    void Init() { manager->Init("Widgets", "Widgets"); }
    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories((folder.Path() / name).parent_path());
        std::ofstream(folder.Path() / name) << text;
    }
    // A layer template whose root panel is at depth 0 with child panels at the given depths.
    void WriteLayer(const std::string& name, std::initializer_list<int> childDepths = {})
    {
        std::string children;
        int i = 0;
        for (int d : childDepths) {
            children += std::string(i > 0 ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                        R"(", "components": [{"type": "Panel", "Depth": )" + std::to_string(d) + "}]}";
            ++i;
        }
        Write("Widgets/" + name + ".json", R"({"name": ")" + name +
                                               R"(", "components": [{"type": "Panel"}], "children": [)" +
                                               children + "]}");
    }
    void Frames(int count, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            world.Frame(dt);
    }
};

}  // namespace OstrelTest
