// A started client (Torka::Init on a hand-stepped game clock) and a real game server on 127.0.0.1, port 0,
// in the same process. Frames run until the client has no request in flight.
#pragma once

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"
#include "Host/WebRequest.h"
#include "Host/World.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Server/GameServer.h"
#include "System/SystemFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

class GatewayFixture : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        Torka::LobbyShell::Reset();
        Host::Network::SetReachable(true);
        clock = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 12, 27, 8, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(clock);
        Host::Application::SetVersion("1.2.345");
        server = std::make_unique<TorkaServer::GameServer>(Torka::ClientSettings{}.InitialKeyBytes());
        server->Start(0);
    }
    void TearDown() override
    {
        world.reset();
        server.reset();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        Host::Network::SetReachable(true);
        Torka::LobbyShell::Reset();
        SystemFixture::TearDown();
    }
    // Starts the client with the gateway at the fixture's server.
    void StartClient(double timeoutSeconds = 30)
    {
        Torka::ClientSettings settings;
        settings.GatewayHost = server->HostAddr();
        settings.RequestTimeout = timeoutSeconds;
        Torka::ClientSettings::SetCurrent(settings);
        world = std::make_unique<Host::World>();
        Host::Scene& scene = world->GetScene();
        root = &scene.CreateObject("Torka");
        root->AddComponent<Torka::TorkaAssets>();
        root->AddComponent<class Torka::SceneData>();
        root->AddComponent<Torka::TorkaContext>();
        comm = Torka::GetServerComm();
    }
    // The login reply's session data for a session the server opened with `key`.
    Torka::S_Login LoginWith(const std::vector<uint8_t>& key)
    {
        Torka::S_Login login;
        login.SessionId = server->OpenSession(key);
        login.CipherKey = OstrelLib::LUtil::ToBase64(key);
        login.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", server->Port());
        return login;
    }
    // Runs frames until nothing is in flight (at most about 10 s of polling).
    void RunUntilIdle()
    {
        // The platform answers (the game-service sign-in) come on later frames, through the main-thread
        // queue.
        const auto busy = [this] {
            return comm->InFlight() > 0 || Host::PlatformSdk::Pending() ||
                   OstrelLib::Engine::LMainThreadRunnable::HasQueued();
        };
        for (int i = 0; i < 2000 && busy(); ++i) {
            Host::WebRequest::AdvanceAll(5);
            world->Frame(0.02f);
        }
        world->Frame(0.02f);
    }
    const std::vector<std::string>& Shell() const { return Torka::LobbyShell::Calls(); }

    std::shared_ptr<OstrelLib::LFixedTimeSource> clock;
    std::unique_ptr<TorkaServer::GameServer> server;
    std::unique_ptr<Host::World> world;
    Host::SceneObject* root = nullptr;
    class Torka::ServerComm* comm = nullptr;
    std::vector<std::string> events;  // what the callbacks saw, in order
};

}  // namespace TorkaTest
