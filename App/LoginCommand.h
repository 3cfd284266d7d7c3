// `torka login`: the title screen's login run headless against a game server: the headless client starts,
// loads its texts and signs in as the home's account.
#pragma once

#include "Scripts/Util/HeadlessClient.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace TorkaApp {

// --server, --home, --settings and --data start the headless client.
struct LoginOptions : Torka::HeadlessClientOptions
{
    bool refuseOverride = false;  // answer no to taking the account over from a session elsewhere
    std::string platformLog;      // --platform-log: the file of the platform SDK calls; empty: none
};

class CommandLine;

void AddLoginCommand(CLI::App& app, CommandLine& line);

using Torka::HeadlessClient;

// Exit: Ok (signed in), Failed (the login failed or the client could not start).
int RunLogin(const LoginOptions& options, const std::filesystem::path& dataDir,
             const std::filesystem::path& programDir, const std::string& version);

}  // namespace TorkaApp
