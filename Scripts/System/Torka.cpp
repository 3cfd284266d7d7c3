#include "Scripts/System/Torka.h"

#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Object.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/SymbolMap.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaNimbra.h"
#include "Scripts/System/ServerLogin.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

namespace {

struct Slots
{
    Host::Ref<TorkaContext> context;
    OstrelLib::LVersion version;
    Host::Ref<TorkaAssets> assets;
    std::shared_ptr<struct Account> account;
    Host::Ref<OstrelLib::Engine::LUILayerManager> uiManager;
    std::shared_ptr<struct LocalData> localData;
    std::shared_ptr<class Platform> platform;
    Host::Ref<class SceneData> sceneData;
    std::shared_ptr<class ObjectPool> objectPool;
    Host::Ref<ClientRoom> room;
    Host::Ref<class LocalNotificationControl> localNotificationControl;
    std::shared_ptr<class Analytics> analytics;
    std::shared_ptr<class CrashReports> crashReports;
    int32_t lastCrashSendTime = 0;
    int32_t totalCrashCount = 0;
    Host::Ref<class ServerComm> serverComm;
    std::shared_ptr<class Maintenance> maintenance;
    std::shared_ptr<LobbyUI> lobby;
    Host::Ref<Nimbra::NimbraDatayard> nimbraRoot;
    Host::Ref<TorkaSession> session;
    std::shared_ptr<TorkaString> string;

    std::vector<OstrelLib::LDebug::CallbackToken> logSinks;
    std::vector<std::string> initSteps;
};

Slots& S()
{
    static Slots slots;
    return slots;
}

constexpr int32_t kCrashReportInterval = 60;  // game seconds between two reports
constexpr int32_t kMaxCrashReports = 10;      // per run

void Step(std::string name)
{
    S().initSteps.push_back(std::move(name));
}

}  // namespace

void PreInit()
{
    Slots& s = S();
    s.version = OstrelLib::LVersion::Parse(Host::Application::Version());
    // The engine console: writes nothing.
    s.logSinks.push_back(
        OstrelLib::LDebug::AddLogCallback([](OstrelLib::LDebug::LogLevel, const std::string&) {}));
    s.logSinks.push_back(
        OstrelLib::LDebug::AddLogCallback([](OstrelLib::LDebug::LogLevel level, const std::string& message) {
            using Level = OstrelLib::LDebug::LogLevel;
            std::string line;
            if (level == Level::Warning || level == Level::Error || level == Level::Assert)
                line = "[" + OstrelLib::LEnum<Level>::ToString(level) + "] ";
            OstrelLib::Engine::LDevPanel::AddLog(line + message);
        }));
}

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
    s.localNotificationControl = &rootObject.AddComponent<class LocalNotificationControl>();
    rootObject.AddComponent<Host::AttributionSdkComponent>();
    Step("ServerComm, Room, UIManager, Session, LocalNotificationControl, attribution component");
    // 4. New instances (the corps data joins with its code).
    auto gameData = std::make_shared<TorkaGameData>();
    SetGameData(gameData);
    s.account = std::make_shared<struct Account>();
    s.string = std::make_shared<TorkaString>();
    s.objectPool = std::make_shared<class ObjectPool>();
    RenderServices::Install(s.objectPool.get(), s.sceneData.Get());
    RegisterRenderComponents();
    Step("GameData, Account, String, ObjectPool");
    // The binding root, for the screens that the logo screen opens.
    Nimbra::RegisterTemplateComponents();
    s.nimbraRoot = &TorkaNimbra::CreateNimbraRoot(rootObject);
    Step("NimbraRoot");
    // 5.
    s.platform = Platform::Create();
    Step("Platform");
    // 6. Caught exceptions of the battle now reach the crash
    // reports.
    s.maintenance = std::make_shared<class Maintenance>();
    s.analytics = std::make_shared<class Analytics>();
    s.crashReports = std::make_shared<class CrashReports>();
    SetExceptionReporter([](const std::string& prefix, const std::exception& e) {
        if (const auto& reports = CrashReports())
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

void SetupSymbolMap()
{
    TorkaAssets* assets = Assets();
    const SymbolMap map =
        assets != nullptr ? SymbolMap(assets->SymbolMap, assets->SymbolMapName) : SymbolMap();
    OstrelLib::LJson::SetSymbolMap(map.Map());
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

void ExitGame()
{
    if (const auto& analytics = Analytics())
        analytics->Dispose();
    Host::Application::Quit();
}

void LocalDataSerializer::ResetLocalData()
{
    auto fresh = std::make_shared<struct LocalData>();
    if (const auto& old = S().localData) {
        fresh->Language = old->Language;
        fresh->LastPlatformLoginFailed = old->LastPlatformLoginFailed;
    }
    SetLocalData(std::move(fresh));
}

const std::vector<std::string>& InitSteps()
{
    return S().initSteps;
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
    RenderServices::Install(nullptr, nullptr);
    OstrelLib::LJson::SetSymbolMap(std::nullopt);
    LocalDataSerializer::Reset();
    OstrelLib::Engine::LAndroidOstrelLib::Reset();
    // The maintenance watch leaves the lobby before the lobby goes.
    s.maintenance.reset();
    s = Slots{};
}

TorkaContext* Context()
{
    return S().context.Get();
}
const OstrelLib::LVersion& Version()
{
    return S().version;
}
TorkaAssets* Assets()
{
    return S().assets.Get();
}
const std::shared_ptr<struct Account>& Account()
{
    return S().account;
}
void SetAccount(std::shared_ptr<struct Account> account)
{
    S().account = std::move(account);
}
const std::shared_ptr<TorkaGameData>& GameData()
{
    return GetGameData();
}
OstrelLib::Engine::LUILayerManager* UIManager()
{
    return S().uiManager.Get();
}
const std::shared_ptr<struct LocalData>& LocalData()
{
    return S().localData;
}
void SetLocalData(std::shared_ptr<struct LocalData> data)
{
    S().localData = std::move(data);
}
const std::shared_ptr<class Platform>& Platform()
{
    return S().platform;
}
class SceneData* SceneData()
{
    return S().sceneData.Get();
}
const std::shared_ptr<class ObjectPool>& ObjectPool()
{
    return S().objectPool;
}
ClientRoom* Room()
{
    return S().room.Get();
}
class LocalNotificationControl* LocalNotificationControl()
{
    return S().localNotificationControl.Get();
}
const std::shared_ptr<class Analytics>& Analytics()
{
    return S().analytics;
}
const std::shared_ptr<class CrashReports>& CrashReports()
{
    return S().crashReports;
}
int32_t LastCrashSendTime()
{
    return S().lastCrashSendTime;
}
int32_t TotalCrashCount()
{
    return S().totalCrashCount;
}
class ServerComm* ServerComm()
{
    return S().serverComm.Get();
}
class Maintenance* Maintenance()
{
    return S().maintenance.get();
}
LobbyUI* Lobby()
{
    return S().lobby.get();
}
void SetLobby(std::shared_ptr<LobbyUI> lobby)
{
    Slots& s = S();
    if (s.maintenance)
        s.maintenance->UnregisterHeartBeat();
    s.lobby = std::move(lobby);
    // A time announced before the lobby existed is checked from now on.
    if (s.maintenance && s.lobby && s.maintenance->MaintenanceTime() > 0)
        s.maintenance->RegisterToHeartBeat();
}

TorkaSession* Session()
{
    return S().session.Get();
}
TorkaString* String()
{
    return S().string.get();
}

Nimbra::NimbraDatayard* NimbraRoot()
{
    return S().nimbraRoot.Get();
}
void SetNimbraRoot(Nimbra::NimbraDatayard* root)
{
    S().nimbraRoot = root;
}

}  // namespace Torka
