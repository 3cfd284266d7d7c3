#include "App/LoginCommand.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/Application.h"
#include "Host/DataFolder.h"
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
#include "Scripts/System/TorkaUtil.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace TorkaApp {

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file)
{
    const std::optional<std::string> text = Host::ReadWholeFile(file);
    return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
}

}  // namespace

CLI::App* AddLoginCommand(CLI::App& app, LoginOptions& options)
{
    CLI::App* cmd = app.add_subcommand(
        "login",
        "Run the title screen's login headless and print its outcome.\n"
        "The client starts on the home folder (--home DIR, else the user's data folder), loads its texts\n"
        "and signs in at --server H:P (default: the gateway address of the settings) as the home's\n"
        "account (a new one when the home has none), taking it over from a session elsewhere as the\n"
        "title screen's confirmation does (unless --no-override). Prints\n"
        "\"login: ok account=ID tables=N changed=K strings=LANG\" (N tables held, K of them sent by the\n"
        "server, the active language) or \"login: failed code=C\".\n"
        "Exit: 0 signed in, 1 the login failed or the client could not start, 100 and above a bad\n"
        "command line.");
    cmd->add_option("--server", options.server, "Server address host:port");
    cmd->add_option("--home", options.home, "Home folder of the preference store and data folder");
    cmd->add_option("--settings", options.settings, "Client settings file (JSON)");
    cmd->add_option("--data", options.data, "Data folder (holding SymbolMap.txt)");
    cmd->add_flag("--no-override", options.refuseOverride,
                  "Answer no when the account is signed in elsewhere (the login fails with code 4)");
    return cmd;
}

HeadlessClient::HeadlessClient(const LoginOptions& options, const std::filesystem::path& dataDir,
                               const std::filesystem::path& programDir, const std::string& version,
                               Host::IClock* clock)
{
    const std::filesystem::path home =
        options.home.empty() ? Host::Application::DefaultHomeFolder() : std::filesystem::path(options.home);
    Torka::ClientSettings settings = Torka::ClientSettings::Load(
        home, options.settings.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.settings));
    if (!options.server.empty())
        settings.GatewayHost = options.server;
    Torka::ClientSettings::SetCurrent(settings);
    Host::Application::SetHomeFolder(home);
    Host::Application::SetVersion(version);

    mWorld = clock ? std::make_unique<Host::World>(*clock) : std::make_unique<Host::World>();
    Host::Scene& scene = mWorld->GetScene();
    Host::SceneObject& root = scene.CreateObject("Torka");
    auto& assets = root.AddComponent<Torka::TorkaAssets>();
    assets.LoadFromDataFolder(dataDir);
    // Without a data folder given, the cooked assets the build writes beside the program serve.
    if (options.data.empty() && assets.CookedDatasheet.empty())
        assets.CookedDatasheet = ReadBytes(programDir / "CookedDatasheet.bytes");
    if (options.data.empty() && assets.CookedStringTable.empty())
        assets.CookedStringTable = ReadBytes(programDir / "CookedStringTable.bytes");
    root.AddComponent<class Torka::SceneData>();
    root.AddComponent<Torka::TorkaContext>();
    // Every destination goes to the one server named.
    Torka::ServerComm()->OverrideServerHost(settings.GatewayHost);
}

HeadlessClient::~HeadlessClient()
{
    if (Torka::ClientRoom* room = Torka::Room())
        room->CloseSocket();
    mWorld.reset();
    Torka::ServerLogin::Reset();
}

void HeadlessClient::RunUntil(const std::function<bool()>& done)
{
    class Torka::ServerComm* comm = Torka::ServerComm();
    // Frames paced by the network: each waits up to 10 ms for activity.
    while (!done() && comm->InFlight() > 0) {
        Host::WebRequest::AdvanceAll(10);
        mWorld->Frame(1.0f / Torka::TorkaContext::TargetFrameRate);
    }
}

std::optional<int32_t> HeadlessClient::Login(bool refuseOverride, int32_t* changed)
{
    Torka::String()->Init();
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
    Torka::ServerLogin::StartLogin(
        [this, &done, changed](const Torka::S_Login& reply) {
            Torka::Session()->SetLogin(true, &reply);
            mLoginReply = std::make_shared<Torka::S_Login>(reply);
            if (changed != nullptr)
                *changed = reply.ChangedDatasheet ? static_cast<int32_t>(reply.ChangedDatasheet->Bag.size()) : 0;
            done = true;
        },
        [&done, &error](int32_t code, const std::any&) {
            error = code;
            done = true;
        },
        confirmOverride);
    RunUntil([&done] { return done; });
    if (!done)
        error = static_cast<int32_t>(Torka::PacketError::ServerError);
    return error;
}

int RunLogin(const LoginOptions& options, const std::filesystem::path& dataDir,
             const std::filesystem::path& programDir, const std::string& version)
{
    // Warnings and errors go to standard error; nothing of the session reaches them.
    const auto sink =
        OstrelLib::LDebug::AddLogCallback([](OstrelLib::LDebug::LogLevel level, const std::string& msg) {
            if (level != OstrelLib::LDebug::LogLevel::Info)
                std::cerr << "torka login: " << msg << "\n";
        });
    int code = kLoginFailed;
    try {
        HeadlessClient client(options, dataDir, programDir, version);
        int32_t changed = 0;
        const std::optional<int32_t> error = client.Login(options.refuseOverride, &changed);
        if (error) {
            std::cout << "login: failed code=" << *error << std::endl;
        } else {
            const std::size_t tables = Torka::TorkaUtil::LoadDatasheet().Bag.size();
            std::cout << "login: ok account=" << Torka::LocalData()->AccountId << " tables=" << tables
                      << " changed=" << changed << " strings=" << Torka::String()->LangCode() << std::endl;
            code = kLoginOk;
        }
    } catch (const std::exception& e) {
        std::cerr << "torka login: " << e.what() << "\n";
        code = kLoginFailed;
    }
    OstrelLib::LDebug::RemoveLogCallback(sink);
    return code;
}

}  // namespace TorkaApp
