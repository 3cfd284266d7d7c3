// A started client (Torka::Init on a hand-stepped clock) whose layer manager is bound to a UI root
// "Widgets" with its camera, the project's built-in templates and the lobby's real dialogs installed;
// every static state of the dialogs is put back at the end.
#pragma once

#include "Battle/ProjectFiles.h"
#include "System/SystemFixture.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/AssetStore.h"
#include "Host/Platform.h"
#include "Host/Scene.h"
#include "Host/World.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Platform/PushMessaging.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/LobbyDialogs.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/Util/ScreenRunner.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

class LobbyShellFixture : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        ResetShell();
        StartClient();
    }
    // The started client over the project's assets, its UI bound and the lobby's dialogs installed.
    void StartClient()
    {
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::AssetStore::SetBuiltInRoot(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets");
        Nimbra::RegisterTemplateComponents();
        world = std::make_unique<Host::World>(clock);
        Host::Scene& scene = world->GetScene();
        Torka::EnsureUIRoot(scene);
        Host::SceneObject& root = scene.CreateObject("Torka");
        root.AddComponent<Torka::TorkaAssets>();
        root.AddComponent<class Torka::SceneData>();
        root.AddComponent<Torka::TorkaContext>();
        manager = Torka::LogoUI::InitUI();
        Torka::LobbyDialogs::Install();
        Torka::LobbyUtil::SetUISoundPlayer([this](const std::string& sound) { sounds.push_back(sound); });
    }
    // The native dialog as the person sees it: once the UI thread has built it.
    static bool DialogOpen()
    {
        Host::AndroidBridge::WaitForUiThread();
        return Host::AndroidBridge::OpenDialog().has_value();
    }
    static std::string DialogTitle()
    {
        Host::AndroidBridge::WaitForUiThread();
        const auto dialog = Host::AndroidBridge::OpenDialog();
        return dialog ? dialog->title : std::string();
    }
    // Answers the open dialog; its listeners have run on the UI thread when this returns, and their
    // actions reach the game in the next frame.
    static bool AnswerDialog(Host::AndroidBridge::DialogAnswer answer)
    {
        Host::AndroidBridge::WaitForUiThread();
        const bool answered = Host::AndroidBridge::AnswerDialog(answer);
        Host::AndroidBridge::WaitForUiThread();
        return answered;
    }
    void TearDown() override
    {
        Torka::LobbyUtil::SetUISoundPlayer({});
        Torka::PushMessaging::Reset();  // analytics readiness is per test
        world.reset();
        // The client's HUD went with the world (a HUD the boot opened is held without being owned).
        Torka::SetHud(nullptr);
        ResetShell();
        Torka::LobbyShell::SetDialogs(nullptr);
        // The lobby installs its match screens.
        Torka::MatchUIHandler::SetScreens(nullptr);
        SystemFixture::TearDown();
    }
    // The project's own texts (Data/Strings/strings.csv) saved as the client's string table and loaded;
    // whether they were saved.
    static bool UseProjectStrings()
    {
        const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
        if (!Torka::TorkaUtil::Save(
                Torka::TorkaUtil::StringTableFile,
                Torka::StringTableDepot::FromCsv(Torka::Test::ReadText(file), file.string())))
            return false;
        Torka::String()->Init();
        return true;
    }
    // Fresh battle tables holding these commander categories (ids and factions), in that order.
    static void SetCmdrCategories(std::initializer_list<std::pair<const char*, Torka::Faction>> categories)
    {
        auto& data = *Torka::GetGameData();
        data.BattleDatasheet = std::make_shared<Torka::BattleDatasheet>();
        for (const auto& [id, faction] : categories) {
            auto category = std::make_shared<Torka::CmdrCategoryData>();
            category->category = id;
            category->faction = faction;
            category->_index = static_cast<int32_t>(data.BattleDatasheet->CmdrCategoryData.size());
            data.BattleDatasheet->CmdrCategoryData[id] = category;
        }
        data.BattleDatasheet->BuildIndices();
    }
    static void ResetShell()
    {
        Torka::LobbyFunc::Reset();
        Torka::YesNoPopupUI::Reset();
        Torka::LobbyNotifyMessageUI::ResetDepthOffset();
        Torka::LobbyShell::Reset();
    }
    // The permanent blocker and fade layer, as the boot opens it.
    Torka::LobbyFunc& OpenLobbyFunc()
    {
        Torka::LobbyFunc* func = manager->AddLayer<Torka::LobbyFunc>(900, "LobbyFunc");
        func->Init();
        return *func;
    }
    // Frames of dt seconds, clock and world together.
    // Sets the lobby in Torka::Lobby() and runs its start-up to the end, frames of dt; false when it had
    // not ended after 30 frames.
    bool StartLobby(Torka::LobbyUI* lobby, float dt = 0.05f)
    {
        Torka::SetLobby(std::shared_ptr<Torka::ILobbyUI>(std::shared_ptr<void>{}, lobby));
        bool done = false;
        OstrelLib::Engine::LRoutine init;
        init.Start(lobby, RunLobbyInit(lobby, &done));
        for (int i = 0; i < 30 && !done; ++i)
            Frames(1, dt);
        return done;
    }
    static Host::Routine RunLobbyInit(Torka::LobbyUI* lobby, bool* done)
    {
        co_yield lobby->InitAsync();
        *done = true;
    }
    void Frames(int count, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i) {
            clock.Advance(dt);
            world->Frame(dt);
        }
    }

    Host::ManualClock clock;
    std::unique_ptr<Host::World> world;
    OstrelLib::Engine::LUILayerManager* manager = nullptr;
    std::vector<std::string> sounds;  // the UI sounds played, by name
};

}  // namespace TorkaTest
