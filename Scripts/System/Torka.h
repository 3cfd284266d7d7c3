// The service locator: the process-wide services, each in a slot that is a function of this namespace
// (Torka::GetLocalData(), Torka::UIManager(), ...). Torka::Init fills them once, at start-up, in its ten
// steps; everything else only reads them (and the few owners named below replace theirs). Battle and
// shared code reach the locator only through the hooks that Init installs (TorkaServices.h,
// SetGameData in TorkaGameData.h); Torka::SendException is the one in TorkaServices.h.
//
// Every layer above the battle may include this header: it declares the slots' types and includes none
// of the rooms', the presentation's or the platform's headers.
//
// A slot whose name would be its type's takes Get (GetAccount(), GetLocalData(), GetPlatform(), ...), so
// that no slot hides a type name for the headers read after this one.
#pragma once

#include "Externals/OstrelLib/LVersion.h"
#include "Host/Application.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaServices.h"
#include "Scripts/System/LocalData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
}
namespace OstrelLib::Engine {
class LUILayerManager;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class TorkaContext;
class TorkaAssets;
class ClientRoom;
class IHudUI;
class Simulator;
class ClientDozadiRid;
class IBattleUserInput;
class ServerComm;
class ILobbyUI;
class Maintenance;
class TorkaSession;
class TorkaString;

// ---- Operations (Init, SendCrashLog and ResetServices belong to start-up, TorkaInit.cpp, which stands
// over every layer whose services it fills)

// Fills the locator from the first scene's root object (it carries TorkaContext, TorkaAssets and
// SceneData), in ten steps: PreInit; the root's components; the components added to the root (room hub,
// UI manager, local notifications, then the attribution SDK's component); new game data, account and
// object pool, then the templates' binding components; the platform; analytics and crash reports (and
// the share-level hooks); the symbol map; the local data; the logo camera "Widgets/Camera/Logo" activated;
// the Android bridge. A refused symbol map or a store that cannot be opened ends start-up with the exception.
void Init(Host::SceneObject& rootObject);
// The version from the application's version text, then the two log sinks: an empty one (the engine
// console) and the developer panel's, which puts "[Warning] ", "[Error] " or "[Assert] " before the line.
void PreInit();
// Parses the assets' symbol map and installs it as the JSON key map.
void SetupSymbolMap();
// The engine log hook: an Exception at least 60 game seconds after the last report, while fewer than ten
// have been sent, goes out as a "DebugLog" report "<UserName>_Exception" (user "Unknown" without an
// account or name) with condition + "\r\n" + stack trace. Other types are ignored; one inside the
// 60 seconds is dropped without counting.
void SendCrashLog(const std::string& condition, const std::string& stackTrace, Host::LogType type);
// Ends the analytics service when there is one and quits the application.
void ExitGame();
// Each step of Init as it ran, in order (what start-up filled, for tests and diagnostics).
const std::vector<std::string>& InitSteps();
// Empties every slot and removes the hooks and log sinks (a new process, for tests).
void ResetServices();

// ---- Slots, in declaration order

TorkaContext* Context();
const OstrelLib::LVersion& Version();
TorkaAssets* Assets();
const std::shared_ptr<struct Account>& GetAccount();
void SetAccount(std::shared_ptr<struct Account> account);
const std::shared_ptr<TorkaGameData>& GameData();
OstrelLib::Engine::LUILayerManager* UIManager();
const std::shared_ptr<struct LocalData>& GetLocalData();
void SetLocalData(std::shared_ptr<struct LocalData> data);
const std::shared_ptr<class Platform>& GetPlatform();
void SetPlatform(std::shared_ptr<class Platform> platform);
class SceneData* GetSceneData();
const std::shared_ptr<class ObjectPool>& GetObjectPool();
ClientRoom* Room();
class LocalNotificationControl* GetLocalNotificationControl();
const std::shared_ptr<class Analytics>& GetAnalytics();
const std::shared_ptr<class CrashReports>& GetCrashReports();
int32_t LastCrashSendTime();
int32_t TotalCrashCount();
class ServerComm* GetServerComm();
class Maintenance* GetMaintenance();
// The lobby: filled by the title screen's loading. Setting one subscribes the maintenance check of a time
// kept before the lobby existed.
ILobbyUI* Lobby();
void SetLobby(std::shared_ptr<ILobbyUI> lobby);
// The session keep-alive, added to the root object by Init.
TorkaSession* Session();
// The localisation front end, made by Init (its tables load with TorkaString::Init).
TorkaString* String();
// The attribution service: filled after every successful login with its initialised singleton.
class AttributionManager* GetAttributionManager();
void SetAttributionManager(class AttributionManager* manager);
// The root of the binding tree, on the UI root "Widgets": made by the boot's UI step (LogoUI::InitUI).
Nimbra::NimbraDatayard* NimbraRoot();
void SetNimbraRoot(Nimbra::NimbraDatayard* root);
// An empty corps document made by Init; the corps screens keep the documents they receive.
const std::shared_ptr<struct CorpsData>& GetCorpsData();
// The lobby's one-time guide pointers: made by UserGuide::Init after the first login; null before.
class UserGuide* GetUserGuide();
void SetUserGuide(std::shared_ptr<class UserGuide> guide);
// The lobby's action queue on the LobbyFunc layer: set when the lobby is built; null before and once its
// object is gone. Kept by the screens' side, which owns the class.
class LobbyMotion* GetLobbyMotion();
void SetLobbyMotion(class LobbyMotion* motion);
// The HUD of the running battle, or null.
IHudUI* Hud();
void SetHud(std::shared_ptr<IHudUI> hud);
// The local simulator while one exists (it fills and empties its own slot), and the battle input the HUD
// issues through.
Simulator* GetSimulator();
void SetSimulator(Simulator* simulator);
IBattleUserInput* GetBattleInput();
void SetBattleInput(IBattleUserInput* input);
// The tank-ace battle host while one exists (it fills and empties its own slot).
ClientDozadiRid* GetClientDozadiRid();
void SetClientDozadiRid(ClientDozadiRid* host);
// The tutorial while one runs (set only by whoever starts it; none otherwise). Its Close empties it.
class Tutorial* GetTutorial();
void SetTutorial(std::shared_ptr<class Tutorial> tutorial);

}  // namespace Torka
