/*
 * Holds the storage behind the locator's functions and the start-up pieces that need little else.
 * Most getters read one slot of S(), while the battle's slots live apart in B(). Getters that
 * return a plain pointer lend it without ownership, and many slots can be null. The setters mostly
 * just replace a slot; SetLobby also moves the maintenance check over to the new lobby.
 */
#include "Scripts/System/Torka.h"

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Application.h"
#include "Host/PlatformSdk.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/SymbolMap.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaSlots.h"

namespace Torka {

using Locator::S;
using Locator::Slots;

namespace {

// The battle's slots: each is filled and emptied by its owner (the simulator, the tank-ace host, the
// lockstep room, whoever shows a HUD), so they are kept apart from the storage that ResetServices empties.
struct BattleSlots
{
    std::shared_ptr<IHudUI> hud;
    // The plain pointers own nothing, so whoever sets one must set it back to null before the
    // object dies. The HUD and the tutorial are shared and live at least as long as their slot
    // holds them.
    Simulator* simulator = nullptr;
    IBattleUserInput* battleInput = nullptr;
    ClientDozadiRid* clientDozadiRid = nullptr;
    std::shared_ptr<class Tutorial> tutorial;
};

BattleSlots& B()
{
    static BattleSlots slots;
    return slots;
}

}  // namespace

// Built on the first call, so the slots can be used before Init and from other files' static
// initialisers.
Locator::Slots& Locator::S()
{
    static Slots slots;
    return slots;
}

void PreInit()
{
    Slots& s = S();
    // The handles of both sinks are kept in the slots, since without them the sinks could not be
    // removed later.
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

// Without assets an empty map is installed. A refused text throws before the install, so the JSON
// keys in force stay as they were.
void SetupSymbolMap()
{
    TorkaAssets* assets = Assets();
    const SymbolMap map =
        assets != nullptr ? SymbolMap(assets->SymbolMap, assets->SymbolMapName) : SymbolMap();
    OstrelLib::LJson::SetSymbolMap(map.Map());
}

void ExitGame()
{
    // The hook must come before Quit, so that what is attached to it runs before the application
    // is asked to end.
    ScreenHooks::Run(ScreenHooks::Hook::BeforeExit);
    Host::Application::Quit();
}

// Builds a fresh object instead of clearing the old one, so code that holds the old shared pointer
// still sees the old values. Language and the platform sign-in flag are carried over, everything
// else returns to its default, and nothing is written to the store.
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
const std::shared_ptr<struct Account>& GetAccount()
{
    return S().account;
}
void SetAccount(std::shared_ptr<struct Account> account)
{
    S().account = std::move(account);
}
// Forwards to the shared code's own slot rather than keeping a second one, so both sides see the
// same game data.
const std::shared_ptr<TorkaGameData>& GameData()
{
    return GetGameData();
}
OstrelLib::Engine::LUILayerManager* UIManager()
{
    return S().uiManager.Get();
}
// Returns the slot itself: a reference held across SetLocalData or ResetLocalData shows the new
// object. Copy the shared pointer to keep hold of the old one.
const std::shared_ptr<struct LocalData>& GetLocalData()
{
    return S().localData;
}
void SetLocalData(std::shared_ptr<struct LocalData> data)
{
    S().localData = std::move(data);
}
const std::shared_ptr<class Platform>& GetPlatform()
{
    return S().platform;
}
void SetPlatform(std::shared_ptr<class Platform> platform)
{
    S().platform = std::move(platform);
}
class SceneData* GetSceneData()
{
    return S().sceneData.Get();
}
const std::shared_ptr<class ObjectPool>& GetObjectPool()
{
    return S().objectPool;
}
ClientRoom* Room()
{
    return S().room.Get();
}
class LocalNotificationControl* GetLocalNotificationControl()
{
    return S().localNotificationControl.Get();
}
const std::shared_ptr<class Analytics>& GetAnalytics()
{
    return S().analytics;
}
const std::shared_ptr<class CrashReports>& GetCrashReports()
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
class ServerComm* GetServerComm()
{
    return S().serverComm.Get();
}
class Maintenance* GetMaintenance()
{
    return S().maintenance.get();
}
ILobbyUI* Lobby()
{
    return S().lobby.get();
}
void SetLobby(std::shared_ptr<ILobbyUI> lobby)
{
    Slots& s = S();
    // The check is dropped before the swap, whatever lobby was there. It comes back only for a
    // non-null lobby with an announced time, so SetLobby(nullptr) leaves it off.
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

class AttributionManager* GetAttributionManager()
{
    return S().attributionManager;
}
// A login that succeeds sets this in its last step, after the success callback, so on the first
// login that callback still finds the slot unfilled.
void SetAttributionManager(class AttributionManager* manager)
{
    S().attributionManager = manager;
}

Nimbra::NimbraDatayard* NimbraRoot()
{
    return S().nimbraRoot.Get();
}
const std::shared_ptr<struct CorpsData>& GetCorpsData()
{
    return S().corpsData;
}
class UserGuide* GetUserGuide()
{
    return S().userGuide.get();
}
void SetUserGuide(std::shared_ptr<class UserGuide> guide)
{
    S().userGuide = std::move(guide);
}

IHudUI* Hud()
{
    return B().hud.get();
}
void SetHud(std::shared_ptr<IHudUI> hud)
{
    B().hud = std::move(hud);
}
Simulator* GetSimulator()
{
    return B().simulator;
}
void SetSimulator(Simulator* simulator)
{
    B().simulator = simulator;
}
IBattleUserInput* GetBattleInput()
{
    return B().battleInput;
}
void SetBattleInput(IBattleUserInput* input)
{
    B().battleInput = input;
}
ClientDozadiRid* GetClientDozadiRid()
{
    return B().clientDozadiRid;
}
void SetClientDozadiRid(ClientDozadiRid* host)
{
    B().clientDozadiRid = host;
}
class Tutorial* GetTutorial()
{
    return B().tutorial.get();
}
// Replacing the tutorial can destroy the old one, which leaves pointers from an earlier
// GetTutorial invalid.
void SetTutorial(std::shared_ptr<class Tutorial> tutorial)
{
    B().tutorial = std::move(tutorial);
}

}  // namespace Torka
