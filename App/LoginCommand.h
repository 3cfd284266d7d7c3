// `torka login`: the title screen's login run headless against a game server: the client starts (the
// first scene and Torka::Init), loads its texts and signs in as the home's account. Also the signed-in
// client that `torka request` uses for lobby commands.
#pragma once

#include "Host/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
}
namespace Torka {
struct S_Login;
}

namespace TorkaApp {

struct LoginOptions
{
    std::string server;    // "host:port"; empty: the gateway address of the settings
    std::string home;      // empty: the user's data folder
    std::string settings;  // empty: settings.json in the home folder, when there is one
    std::string data;
    bool refuseOverride = false;  // answer no to taking the account over from a session elsewhere
};

// Exit codes of `torka login`.
constexpr int kLoginOk = 0;
constexpr int kLoginFailed = 1;

CLI::App* AddLoginCommand(CLI::App& app, LoginOptions& options);

// A started client in its own world, with every destination at one server.
class HeadlessClient
{
public:
    // Applies home, settings and server, then starts the client on `dataDir`'s assets (the cooked assets
    // beside the program when the data folder has none). The world runs on `clock` when given (which
    // must outlive it), else on a clock that RunUntil steps.
    HeadlessClient(const LoginOptions& options, const std::filesystem::path& dataDir,
                   const std::filesystem::path& programDir, const std::string& version,
                   Host::IClock* clock = nullptr);
    ~HeadlessClient();
    HeadlessClient(const HeadlessClient&) = delete;
    HeadlessClient& operator=(const HeadlessClient&) = delete;

    // Loads the texts and logs in: none on success, else the error code. When the account is signed in
    // elsewhere (codes 4 and 5) it logs in again confirming the take-over, unless `refuseOverride`.
    // `changed` gets the number of tables the reply carried.
    std::optional<int32_t> Login(bool refuseOverride = false, int32_t* changed = nullptr);
    // Runs frames until `done` or nothing is in flight.
    void RunUntil(const std::function<bool()>& done);
    Host::World& World() { return *mWorld; }
    // The reply of the last successful login, or null.
    const Torka::S_Login* LoginReply() const { return mLoginReply.get(); }

    // The title screen's codes for an account signed in elsewhere.
    static constexpr int32_t kAnotherDeviceCode = 4;
    static constexpr int32_t kOverrideCode = 5;

private:
    std::optional<int32_t> LoginOnce(bool confirmOverride, int32_t* changed);

    std::unique_ptr<Host::World> mWorld;
    std::shared_ptr<Torka::S_Login> mLoginReply;
};

int RunLogin(const LoginOptions& options, const std::filesystem::path& dataDir,
             const std::filesystem::path& programDir, const std::string& version);

}  // namespace TorkaApp
