// `torka relay`: the bare UDP battle server (Server/BattleRelay) for the lockstep tests and tryouts, on
// 127.0.0.1 only, until SIGINT or SIGTERM. At the stop it prints the hashes the players reported
// ("TICK HASH", the first report of each tick) and writes the relayed frames as a replay.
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
    std::string aiDecks;    // NAME,NAME[,NAME,NAME]: players from AI decks instead of a match file
    std::string replay;     // a replay whose frames are relayed instead of the players' commands
    std::string replayOut;  // where the relayed frames go as a replay, at the stop
    std::string data;
};

class CommandLine;

void AddRelayCommand(CLI::App& app, CommandLine& line);
// Exit: Ok (stopped by a signal), Failed (bad input, a replay file that cannot be written, a port that
// cannot be bound).
int RunRelay(const RelayOptions& options, const std::filesystem::path& dataDir,
             const std::filesystem::path& programDir);

}  // namespace TorkaApp
