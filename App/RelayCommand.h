// `torka relay`: the bare UDP battle server (Server/BattleRelay) for the lockstep tests and tryouts, on
// 127.0.0.1 only, until SIGINT or SIGTERM.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace TorkaApp {

struct RelayOptions
{
    int32_t port = 0;
    std::string match;        // the match file (the form torka battle reads)
    std::string roomInfoDir;  // where player<i>.json go; empty: nowhere
    double speed = 1;
    double loss = 0;
    double dup = 0;
    double reorder = 0;
    uint64_t netSeed = 1;
    std::string data;
};

// Adds the subcommand with its options to `app`.
CLI::App* AddRelayCommand(CLI::App& app, RelayOptions& options);
// Exit: 0 stopped by a signal, 1 bad input or the port cannot be bound.
int RunRelay(const RelayOptions& options, const std::filesystem::path& dataDir);

}  // namespace TorkaApp
