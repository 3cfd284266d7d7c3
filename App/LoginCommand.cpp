/*
 * Registers a subcommand that signs a headless client in and reports the outcome as one line on
 * standard output. The run logs in first, then keeps running frames until the platform work has
 * drained, and only then prints the result. A refused login is an ordinary outcome with a code,
 * while a start-up error or platform work that never ends arrives as an exception and goes to
 * standard error. Both give the failed exit code.
 */
#include "App/LoginCommand.h"

#include "App/CommandLine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace TorkaApp {

namespace {
// Bounds the wait for pending platform work. At the fixed step of 1/60 second used below, 3600
// frames are 60 seconds of client time, however long they really take.
constexpr int32_t kPlatformFrameLimit = 3600;
}

void AddLoginCommand(CLI::App& app, CommandLine& line)
{
    auto options = std::make_shared<LoginOptions>();
    CLI::App* cmd = app.add_subcommand(
        "login",
        "Run the title screen's login headless and print its outcome.\n"
        "The client starts on the home folder (--home DIR, else the user's data folder), loads its texts\n"
        "and signs in at --server H:P (default: the gateway address of the settings) as the home's\n"
        "account (a new one when the home has none), taking it over from a session elsewhere as the\n"
        "title screen's confirmation does (unless --no-override), then runs frames until the platform\n"
        "SDKs have nothing pending (--platform-log FILE writes their calls). Prints\n"
        "\"login: ok account=ID tables=N changed=K strings=LANG\" (N tables held, K of them sent by the\n"
        "server, the active language) or \"login: failed code=C\".\n"
        "Exit: 0 signed in, 1 the login failed or the client could not start, 100 and above a bad\n"
        "command line.");
    AddServerOption(*cmd, options->server);
    AddHomeOption(*cmd, options->home);
    AddSettingsOption(*cmd, options->settings);
    AddDataOption(*cmd, options->data);
    AddPlatformLogOption(*cmd, options->platformLog);
    cmd->add_flag("--no-override", options->refuseOverride,
                  "Answer no when the account is signed in elsewhere (the login fails with code 4)");
    cmd->callback([options, &line] {
        line.SetExit(RunLogin(*options, line.DataDir(options->data), line.ProgramDir(), line.Version()));
    });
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
    // Starts as Failed, so a login that returns an error code needs no assignment of its own; only
    // the success branch sets Ok.
    int code = Exit::Failed;
    try {
        // Declared before the client, so it is already there when the client starts and is
        // destroyed after it.
        const PlatformLogFile platformLog(options.platformLog);
        HeadlessClient client(options, dataDir, programDir, version);
        int32_t changed = 0;
        // An empty result means signed in; a value is the error code. The count of changed tables
        // comes back through the pointer and is printed only on success.
        const std::optional<int32_t> error = client.Login(options.refuseOverride, &changed);
        // The platform SDKs answer on later frames (the dependency check, the work it queues on the main
        // thread): frames run until nothing is pending.
        int32_t frames = 0;
        // Runs after a failed login too, so pending work is finished before either outcome is
        // printed.
        while (HeadlessClient::PlatformBusy()) {
            // The count goes up before the frame runs: 3600 frames are allowed, and the 3601st
            // pass throws if work is still pending. No outcome line is printed then.
            if (++frames > kPlatformFrameLimit)
                throw std::runtime_error("the platform SDKs still had work pending after " +
                                         std::to_string(kPlatformFrameLimit) + " frames");
            client.World().Frame(1.0f / 60);
        }
        if (error) {
            std::cout << "login: failed code=" << *error << std::endl;
        } else {
            const std::size_t tables = Torka::TorkaUtil::LoadDatasheet().Bag.size();
            std::cout << "login: ok account=" << Torka::GetLocalData()->AccountId << " tables=" << tables
                      << " changed=" << changed << " strings=" << Torka::String()->LangCode() << std::endl;
            code = Exit::Ok;
        }
    } catch (const std::exception& e) {
        std::cerr << "torka login: " << e.what() << "\n";
        code = Exit::Failed;
    }
    // The client went out of scope with the try block, so messages from its shutdown were still
    // passed on.
    OstrelLib::LDebug::RemoveLogCallback(sink);
    return code;
}

}  // namespace TorkaApp
