#include "Scripts/Util/HeadlessClient.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Host/Application.h"
#include "Host/PlatformSdk.h"
#include "Host/WebRequest.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/ServerLogin.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"

namespace Torka {

HeadlessClient::HeadlessClient(const HeadlessClientOptions& options, const std::filesystem::path& dataDir,
                               const std::filesystem::path& programDir, const std::string& version,
                               Host::IClock* clock)
{
    const std::filesystem::path home =
        options.home.empty() ? Host::Application::DefaultHomeFolder() : std::filesystem::path(options.home);
    ClientSettings settings = ClientSettings::Load(
        home,
        options.settings.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.settings));
    if (!options.server.empty())
        settings.GatewayHost = options.server;
    ClientSettings::SetCurrent(settings);
    Host::Application::SetHomeFolder(home);
    Host::Application::SetVersion(version);

    mWorld = clock ? std::make_unique<Host::World>(*clock) : std::make_unique<Host::World>();
    Host::Scene& scene = mWorld->GetScene();
    Host::SceneObject& root = scene.CreateObject("Torka");
    auto& assets = root.AddComponent<TorkaAssets>();
    assets.LoadFromDataFolder(dataDir);
    // Without a data folder given, the cooked assets the build writes beside the program serve.
    if (options.data.empty() && assets.CookedDatasheet.empty())
        assets.CookedDatasheet = TorkaAssets::ReadCooked(programDir / "CookedDatasheet.bytes");
    if (options.data.empty() && assets.CookedStringTable.empty())
        assets.CookedStringTable = TorkaAssets::ReadCooked(programDir / "CookedStringTable.bytes");
    root.AddComponent<class SceneData>();
    root.AddComponent<TorkaContext>();
    // Every destination goes to the one server named.
    GetServerComm()->OverrideServerHost(settings.GatewayHost);
}

HeadlessClient::~HeadlessClient()
{
    if (ClientRoom* room = Room())
        room->CloseSocket();
    mWorld.reset();
    ServerLogin::Reset();
}

void HeadlessClient::RunUntil(const std::function<bool()>& done)
{
    class ServerComm* comm = GetServerComm();
    // Frames paced by the network: each waits up to 10 ms for activity. The platform services answer on
    // later frames (the game-service sign-in through the main-thread queue), so their work counts too.
    while (!done() && (comm->InFlight() > 0 || PlatformBusy())) {
        Host::WebRequest::AdvanceAll(10);
        mWorld->Frame(1.0f / TorkaContext::TargetFrameRate);
    }
}

bool HeadlessClient::PlatformBusy()
{
    return Host::PlatformSdk::Pending() || OstrelLib::Engine::LMainThreadRunnable::HasQueued();
}

std::optional<int32_t> HeadlessClient::Login(bool refuseOverride, int32_t* changed)
{
    String()->Init();
    std::optional<int32_t> error = LoginOnce(false, changed);
    // The title screen asks whether to take the account over from its session elsewhere; the headless
    // user says yes unless told otherwise.
    if (!refuseOverride && error && (*error == kAnotherDeviceCode || *error == kOverrideCode))
        error = LoginOnce(true, changed);
    return error;
}

std::optional<int32_t> HeadlessClient::LoginOnce(bool confirmOverride, int32_t* changed)
{
    bool done = false;
    std::optional<int32_t> error;
    ServerLogin::StartLogin(
        [this, &done, changed](const S_Login& reply) {
            Session()->SetLogin(true, &reply);
            mLoginReply = std::make_shared<S_Login>(reply);
            if (changed != nullptr)
                *changed =
                    reply.ChangedDatasheet ? static_cast<int32_t>(reply.ChangedDatasheet->Bag.size()) : 0;
            done = true;
        },
        [&done, &error](int32_t code, const std::any&) {
            error = code;
            done = true;
        },
        confirmOverride);
    RunUntil([&done] { return done; });
    if (!done)
        error = static_cast<int32_t>(PacketError::ServerError);
    return error;
}

}  // namespace Torka
