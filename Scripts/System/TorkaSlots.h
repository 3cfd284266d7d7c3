// The locator's slot storage: read and written by the slot functions (Torka.cpp; the binding root's setter
// in TorkaNimbra.cpp, which knows its class) and filled by start-up (TorkaInit.cpp); no other file includes
// it. Its members name the rooms', the presentation's and the
// platform's types only as declared in Torka.h.
#pragma once

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LVersion.h"
#include "Host/Object.h"
#include "Scripts/System/Torka.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Torka::Locator {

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
    std::shared_ptr<ILobbyUI> lobby;
    Host::Ref<Nimbra::NimbraDatayard> nimbraRoot;
    Host::Ref<TorkaSession> session;
    std::shared_ptr<TorkaString> string;
    class AttributionManager* attributionManager = nullptr;
    std::shared_ptr<struct CorpsData> corpsData;
    std::shared_ptr<class UserGuide> userGuide;

    std::vector<OstrelLib::LDebug::CallbackToken> logSinks;
    std::vector<std::string> initSteps;
};

// The one storage; ResetServices empties it.
Slots& S();

}  // namespace Torka::Locator
