// Start-up: Torka::Init fills the locator's slots from the first scene's root object and installs the
// hooks through which lower layers reach the rooms, the presentation and the screens; ResetServices
// empties them again.
#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Analytics.h"
#include "Host/Object.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Platform/LocalNotification/LocalNotificationControl.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Platform/PushMessaging.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientMatchRoom.h"
#include "Scripts/Room/ClientPartyGateway.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/ServerLogin.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaSlots.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Tooltip/TooltipSetting.h"

namespace Torka {

using Locator::S;
using Locator::Slots;

namespace {

constexpr int32_t kCrashReportInterval = 60;  // game seconds between two reports
constexpr int32_t kMaxCrashReports = 10;      // per run

void Step(std::string name)
{
    S().initSteps.push_back(std::move(name));
}

// What the session's log-out, pause and refreshes do to the room hub, the local battle and the battle
// screens.
TorkaSession::RoomHooks SessionRoomHooks()
{
    TorkaSession::RoomHooks hooks;
    hooks.InBattle = [] {
        ClientRoom* room = Room();
        return room != nullptr && room->BattleRoom() != nullptr;
    };
    hooks.SetUdpServerHost = [](int64_t udpAddr, int64_t primaryAddr) {
        if (ClientRoom* room = Room(); room != nullptr && room->UdpSocket() != nullptr)
            room->UdpSocket()->SetServerHost(udpAddr, primaryAddr);
    };
    hooks.StopRooms = [] {
        ClientRoom* room = Room();
        if (room != nullptr && room->MatchRoom() != nullptr)
            room->MatchRoom()->ForceStop();
        if (room != nullptr && room->BattleRoom() != nullptr)
            room->BattleRoom()->Clear();
        if (room != nullptr && room->FriendlyMatchRoom() != nullptr)
            room->FriendlyMatchRoom()->OnQuit();
        if (room != nullptr && room->PartyGateway() != nullptr)
            room->PartyGateway()->ExitAllRooms();
        if (Simulator* simulator = GetSimulator())
            simulator->Clear();
    };
    hooks.ResetBattleScreens = [] {
        IMatchScreens* screens = MatchUIHandler::Screens();
        if (screens != nullptr)
            screens->LobbySetBattleMode(false);
        HudContext::HideHud();
        if (screens != nullptr) {
            screens->LobbySetTab("Battle");
            screens->MatchReset();
        }
    };
    hooks.OnMatchPause = [](bool pause) {
        ClientRoom* room = Room();
        if (room == nullptr || room->MatchRoom() == nullptr)
            return;
        if (pause)
            room->MatchRoom()->TryLeavePacket();
        else
            room->MatchRoom()->SendCheckMatch();
    };
    return hooks;
}

}  // namespace

namespace {

// The presentation's and the shared dialogs' texts from the string service, its sound switches from the
// device-local flags, the scene's assets, and the lobby's sounds through the sound groups.
void InstallRenderServices()
{
    RenderServices::SetAssets(S().assets.Get());
    RenderServices::SetTextSource([](const std::string& id, const RenderServices::TextParams& params) {
        TorkaString* strings = String();
        if (strings == nullptr)
            return id;
        OstrelLib::LStringParam param;
        for (const auto& [name, value] : params)
            param.Add(name, value);
        return strings->Get(id, params.empty() ? nullptr : &param);
    });
    const auto flag = [](LocalBitFlags bit) {
        return [bit] {
            const auto& data = GetLocalData();
            return data != nullptr && LocalBitFlagsExt::IsOn(*data, bit);
        };
    };
    RenderServices::SetNoBgm(flag(LocalBitFlags::NoBgm));
    RenderServices::SetNoSound(flag(LocalBitFlags::NoSound));
    RenderServices::SetBindingRoot([] { return NimbraRoot(); });
    // The shared dialogs' texts (confirm buttons, titles) from the same string service; a key without a
    // text keeps the dialog's default.
    LobbyShell::SetTextSource([](std::string_view key) {
        const TorkaString* strings = String();
        return strings != nullptr ? strings->Get(key) : std::string();
    });
}

}  // namespace

void Init(Host::SceneObject& rootObject)
{
    Slots& s = S();
    // 1.
    PreInit();
    Step("PreInit");
    // 2. The components the scene put on the root object.
    s.context = rootObject.GetComponent<TorkaContext>();
    s.assets = rootObject.GetComponent<TorkaAssets>();
    s.sceneData = rootObject.GetComponent<class SceneData>();
    Step("Context, Assets, SceneData");
    // 3. Components added to the root object: the gateway client first (the session joins it).
    s.serverComm = &rootObject.AddComponent<class ServerComm>();
    s.room = &rootObject.AddComponent<ClientRoom>();
    s.uiManager = &rootObject.AddComponent<OstrelLib::Engine::LUILayerManager>();
    s.session = &rootObject.AddComponent<TorkaSession>();
    TorkaSession::SetRoomHooks(SessionRoomHooks());
    ScreenHooks::Set(ScreenHooks::Hook::ClearAds, [] { Advertisement::Clear(); });
    ScreenHooks::Set(ScreenHooks::Hook::BeforeExit, [] {
        if (const auto& analytics = GetAnalytics())
            analytics->Dispose();
    });
    // Screen views of the engine's layers reach the analytics service.
    Host::Analytics::SetScreenHook(
        [](const std::string& screenName, const std::optional<std::string>& screenClass) {
            if (const auto& analytics = GetAnalytics())
                analytics->LogScreen(screenName, screenClass);
        });
    s.localNotificationControl = &rootObject.AddComponent<class LocalNotificationControl>();
    rootObject.AddComponent<Host::AttributionSdkComponent>();
    Step("ServerComm, Room, UIManager, Session, LocalNotificationControl, attribution component");
    // 4. New instances.
    auto gameData = std::make_shared<TorkaGameData>();
    SetGameData(gameData);
    s.account = std::make_shared<struct Account>();
    s.corpsData = std::make_shared<struct CorpsData>();
    s.string = std::make_shared<TorkaString>();
    s.objectPool = std::make_shared<class ObjectPool>();
    RenderServices::Install(s.objectPool.get(), s.sceneData.Get());
    InstallRenderServices();
    RegisterRenderComponents();
    // Actions that other threads and request answers hand to the next frame.
    OstrelLib::Engine::LMainThreadRunnable::Init();
    Step("GameData, Account, CorpsData, String, ObjectPool");
    // The components the screens' templates name; the binding root itself comes with the UI root, in
    // the boot's UI step.
    Nimbra::RegisterTemplateComponents();
    RegisterTooltipSetting();
    // 5.
    s.platform = Platform::Create();
    Step("Platform");
    // 6. Caught exceptions of the battle now reach the crash
    // reports.
    s.maintenance = std::make_shared<class Maintenance>();
    s.analytics = std::make_shared<class Analytics>();
    s.crashReports = std::make_shared<class CrashReports>();
    SetExceptionReporter([](const std::string& prefix, const std::exception& e) {
        if (const auto& reports = GetCrashReports())
            reports->LogException(e);
        SendCrashLog(prefix + e.what(), std::string(), Host::LogType::Exception);
    });
    Step("Maintenance, Analytics, CrashReports");
    // 7. Before any JSON is read or written.
    SetupSymbolMap();
    Step("SetupSymbolMap");
    // 8.
    s.localData = LocalDataSerializer::Load();
    Step("LocalData");
    // 9.
    if (Host::SceneObject* logo = OstrelLib::Engine::LEngineUtil::FindSceneObject("Widgets/Camera/Logo"))
        logo->SetActive(true);
    Step("Logo camera");
    // 10.
    OstrelLib::Engine::LAndroidOstrelLib::Init();
    Step("LAndroidOstrelLib.Init");
}

void SendCrashLog(const std::string& condition, const std::string& stackTrace, Host::LogType type)
{
    if (type != Host::LogType::Exception)
        return;
    Slots& s = S();
    const int32_t now = OstrelLib::LDateTime::Now();
    if (static_cast<int64_t>(now) - s.lastCrashSendTime < kCrashReportInterval)
        return;
    s.lastCrashSendTime = now;
    s.totalCrashCount += 1;
    if (s.totalCrashCount > kMaxCrashReports)
        return;
    // An empty name would report as "_Exception", which no one can trace back: it reads "Unknown" too.
    const std::string name = s.account && !s.account->UserName.empty() ? s.account->UserName : "Unknown";
    ClientBattleRoom::SendDebugLog(name + "_Exception", condition + "\r\n" + stackTrace, true);
}

void ResetServices()
{
    Slots& s = S();
    for (auto token : s.logSinks)
        OstrelLib::LDebug::RemoveLogCallback(token);
    SetExceptionReporter({});
    SetGameData(nullptr);
    SetStringTable(nullptr);
    ServerLogin::Reset();
    ScreenHooks::Reset();
    Host::Analytics::SetScreenHook({});
    TorkaSession::SetRoomHooks({});
    RenderServices::Install(nullptr, nullptr);
    RenderServices::SetAssets(nullptr);
    RenderServices::SetTextSource({});
    LobbyShell::SetTextSource({});
    RenderServices::SetNoBgm({});
    RenderServices::SetNoSound({});
    RenderServices::SetBindingRoot({});
    OstrelLib::LJson::SetSymbolMap(std::nullopt);
    LocalDataSerializer::Reset();
    Advertisement::Reset();
    PushMessaging::Reset();
    OstrelLib::Engine::LAndroidOstrelLib::Reset();
    // The maintenance watch leaves the lobby before the lobby goes.
    s.maintenance.reset();
    s = Slots{};
}

}  // namespace Torka
