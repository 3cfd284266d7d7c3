// The headless client: a started client (the first scene and Torka::Init) in its own world, with every
// destination at one server, that loads its texts and signs in as its home's account. `torka login`,
// `torka request` and `torka client --server` run on it; tests run it on a hand-stepped clock.
#pragma once

#include "Host/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

struct S_Login;

// Where the headless client's progress lines go (the program prints each on a line of its own).
using HeadlessSay = std::function<void(const std::string& line)>;

struct HeadlessClientOptions
{
    std::string server;    // "host:port"; empty: the gateway address of the settings
    std::string home;      // empty: the user's data folder
    std::string settings;  // empty: settings.json in the home folder, when there is one
    std::string data;      // the data folder given; empty: the cooked assets beside the program serve
};

class HeadlessClient
{
public:
    // Applies home, settings and server, then starts the client on `dataDir`'s assets (the cooked assets
    // beside the program when the data folder has none). The world runs on `clock` when given (which
    // must outlive it), else on a clock that RunUntil steps.
    HeadlessClient(const HeadlessClientOptions& options, const std::filesystem::path& dataDir,
                   const std::filesystem::path& programDir, const std::string& version,
                   Host::IClock* clock = nullptr);
    ~HeadlessClient();
    HeadlessClient(const HeadlessClient&) = delete;
    HeadlessClient& operator=(const HeadlessClient&) = delete;

    // Loads the texts and logs in: none on success, else the error code. When the account is signed in
    // elsewhere (codes 4 and 5) it logs in again confirming the take-over, unless `refuseOverride`.
    // `changed` gets the number of tables the reply carried.
    std::optional<int32_t> Login(bool refuseOverride = false, int32_t* changed = nullptr);
    // Runs frames until `done` or nothing is in flight (requests, platform answers, main-thread work).
    void RunUntil(const std::function<bool()>& done);
    // True while a platform stand-in has an answer coming or the main-thread queue holds work.
    static bool PlatformBusy();
    Host::World& World() { return *mWorld; }
    // The reply of the last successful login, or null.
    const S_Login* LoginReply() const { return mLoginReply.get(); }

    // The title screen's codes for an account signed in elsewhere.
    static constexpr int32_t kAnotherDeviceCode = 4;
    static constexpr int32_t kOverrideCode = 5;

private:
    std::optional<int32_t> LoginOnce(bool confirmOverride, int32_t* changed);

    std::unique_ptr<Host::World> mWorld;
    std::shared_ptr<S_Login> mLoginReply;
};

}  // namespace Torka
