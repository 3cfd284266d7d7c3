/*
 * Runs the client's boot as a chain of nested routines and hands over to the title screen.
 * OnCreate starts StartRoutine, which waits for InitRoutine; that one waits in turn for the asset
 * bundle, the UI layers and the sounds. The order matters: the common sounds are loaded through
 * LAssetBundle, and the scene data takes its UI camera from the layer manager. A missing manager,
 * pack or common sound ends its own step early and the boot goes on. The booted flag and the
 * account listener are function-local statics, so they outlive the logo object, which destroys
 * itself at the end.
 */
#include "Scripts/UI/LogoUI.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/AssetPack.h"
#include "Host/Camera.h"
#include "Host/Mixer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Room/SimulatorTools.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaNimbra.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/TipUI.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Torka {

namespace {

using OstrelLib::Engine::LAssetBundle;
using OstrelLib::Engine::LDevPanel;
using OstrelLib::Engine::LUILayerManager;

constexpr int32_t kDevPanelDepth = 1000;
constexpr int32_t kLobbyFuncDepth = 900;
constexpr float kTitleFadeSeconds = 0.5f;
constexpr std::array<std::string_view, 2> kAudioManagerTemplates = {"Sound/AudioManager",
                                                                    "Sound/PlaylistController"};

// Hands out a reference to one static, so Create, StartRoutine and Booted share the same flag; it
// is false until a boot has ended.
bool& BootedFlag()
{
    static bool booted = false;
    return booted;
}

// The one listener that hands account updates to the open layers, kept for the process.
std::optional<AccountEvents::Token>& AccountListener()
{
    static std::optional<AccountEvents::Token> token;
    return token;
}

// The templates of the layers the boot opens, preloaded before they are made.
std::vector<std::string> BootLayerTemplates()
{
    return {"Widgets/DevPanel", "Widgets/LobbyFunc", "Widgets/Hud", "Widgets/Intro"};
}

}  // namespace

LogoUI& LogoUI::Create(Host::Scene& scene)
{
    // Cleared before the component exists, so a second boot in the same process does not start
    // with the first one's true.
    BootedFlag() = false;
    return scene.CreateObject("Logo").AddComponent<LogoUI>();
}

bool LogoUI::Booted()
{
    return BootedFlag();
}

LUILayerManager* LogoUI::InitUI()
{
    LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    // A null root transform marks the manager as not yet bound. A second call therefore skips the
    // whole block and returns the same manager, without a second sound handler or binding root.
    if (manager->RootTm() == nullptr) {
        if (OstrelLib::Engine::LEngineUtil::FindSceneObject("Widgets") == nullptr)
            return nullptr;
        manager->Init("Widgets", "Widgets");
        manager->SetUISoundHandler(std::make_shared<LobbySoundHandler>());
        // This dereferences RootTm(), which is null until the manager is bound, so Init has to
        // come first.
        SetNimbraRoot(&TorkaNimbra::CreateNimbraRoot(manager->RootTm()->Owner()));
        TipUI::InstallRefreshHook();
    }
    return manager;
}

void LogoUI::OnCreate()
{
    mRoutine.Start(this, StartRoutine());
}

Host::Routine LogoUI::StartRoutine()
{
    if (!LogoSound.empty())
        GetWorld().GetMixer().PlayOnce(LogoSound);
    if (OstrelLib::Engine::LTickScaler* scaler = TickScaler.Get())
        scaler->Tick();
    co_yield InitRoutine();

    LUILayerManager* manager = UIManager();
    IntroUI* intro = manager != nullptr ? manager->AddLayer<IntroUI>(IntroUI::IntroDepth, "Intro") : nullptr;
    if (intro != nullptr && intro->Panel() != nullptr) {
        // The fade runs over many frames, and the lambda keeps a Ref instead of a raw pointer so
        // that a panel destroyed meanwhile is skipped rather than written to.
        Host::Ref<Host::Panel> panel = intro->Panel();
        panel.Get()->Alpha = 0;
        // Made before the yield: this compiler's coroutines destroy a yield's temporary capture twice.
        Host::Routine fade =
            OstrelLib::Engine::LRoutine::FloatLerp(0, 1, kTitleFadeSeconds, [panel](float alpha) {
                if (Host::Panel* p = panel.Get())
                    p->Alpha = alpha;
            });
        co_yield std::move(fade);
    }
    // Reached without a title panel too: the fade is skipped then, but the boot still counts as
    // ended.
    BootedFlag() = true;
    // Last on purpose: the owner holds this component, and with it mRoutine, the routine now
    // running. Nothing after this line may touch the object.
    OstrelLib::Engine::LExtenstionScene::Destroy(Owner());
}

Host::Routine LogoUI::InitRoutine()
{
    // The tips rebuild whenever a language is activated, the first time included.
    TipUI::InstallRefreshHook();
    // DevTest and TeamPlay battles carry the developer overlay.
    SimulatorTools::Install();
    if (TorkaString* strings = String())
        strings->Init();
    co_yield InitAssetBundle();
    co_yield InitUIRoutine();
    co_yield InitSounds();
    // Runs after InitUIRoutine because that step binds the manager that supplies the UI camera.
    // Either camera is passed as null when its source is absent.
    if (SceneData* sceneData = GetSceneData()) {
        Host::SceneObject* main = GetWorld().GetScene().Find("Main Camera");
        LUILayerManager* manager = UIManager();
        sceneData->Init(main != nullptr ? main->GetComponent<Host::Camera>() : nullptr,
                        manager != nullptr ? manager->UICamera() : nullptr);
        sceneData->InitRuntime();
    }
    if (const auto& platform = GetPlatform())
        platform->Init();
}

Host::Routine LogoUI::InitAssetBundle()
{
    const std::shared_ptr<Host::AssetPackRequest> request =
        Host::AssetPack::Request(MainAssetPack, ClientSettings::Current().AssetPackFolder);
    // Neither a null request nor a failed load stops the boot; both are logged and the routine
    // goes on to its last yield.
    if (request == nullptr) {
        OstrelLib::LDebug::Error("InitAssetBundle: Request is null");
    } else {
        // The frame holds the request; this compiler's coroutines release a yield's temporary shared capture
        // once too often.
        co_yield Host::Wait::Until([pending = request.get()] { return pending->IsDone(); });
        if (request->IsLoaded())
            LAssetBundle::AddBundleObject(request->Bundle());
        else
            OstrelLib::LDebug::Error("[PAD] Load Assetbundle 'ResourceMain' FAILED");
    }
    co_yield nullptr;
}

Host::Routine LogoUI::InitUIRoutine()
{
    LUILayerManager* manager = InitUI();
    // Without a bound manager no layer is made, and the account relay at the end is not installed
    // either.
    if (manager == nullptr)
        co_return;
    co_yield LUILayerManager::PreloadLayerTemplates(BootLayerTemplates(), 2);

    manager->AddLayer<LDevPanel>(kDevPanelDepth, "DevPanel");
    LDevPanel::Init<DevCommand>();
    co_yield nullptr;
    // Opened on the normal stack from "Widgets/Hud", inactive, in Torka::Hud().
    HudUI::Install();
    co_yield nullptr;
    manager->AddLayer<LobbyFunc>(kLobbyFuncDepth, "LobbyFunc")->Init();

    RelayAccountUpdates();
}

void LogoUI::RelayAccountUpdates()
{
    std::optional<AccountEvents::Token>& listener = AccountListener();
    // The old subscription goes first, as two live ones would fire each account update twice at
    // the layers. The manager is looked up when an update arrives, not captured, so the relay also
    // serves a manager that is set later.
    if (listener)
        AccountEvents::Unsubscribe(*listener);
    listener = AccountEvents::Subscribe([] {
        if (LUILayerManager* m = UIManager())
            m->FireAccountUpdated();
    });
}

Host::Routine LogoUI::InitSounds()
{
    // The audio manager and its playlist controller, where the project has their templates (a missing
    // one is logged by the asset store and skipped).
    for (const std::string_view name : kAudioManagerTemplates) {
        OstrelLib::LUtil::Instantiate(name);
        co_yield nullptr;
    }
    const auto common = LAssetBundle::Load<Host::SceneObject>("Sound/CommonSound");
    co_yield nullptr;
    if (common == nullptr)
        co_return;
    // Loads the groups found on the loaded object itself, without instantiating it, and yields
    // after each group to spread the work over frames.
    for (SoundGroup* group : common->GetComponentsInChildren<SoundGroup>(true)) {
        group->Load();
        co_yield nullptr;
    }
}

}  // namespace Torka
