// `torka serve`: the loopback game server on 127.0.0.1 until SIGINT or SIGTERM. `torka request`: one
// command sent the way the client sends it, its response printed as JSON in the members' own names.
#pragma once

#include "Server/GameRelay.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace Torka {
class TorkaGameData;
}

namespace TorkaServer {
class AccountStore;
class MatchService;
}  // namespace TorkaServer

namespace TorkaApp {

struct ServeOptions
{
    int32_t port = 9170;           // 0 picks a free port
    std::string settings;          // client settings file (the initial key); empty: the built-in defaults
    std::string state;             // folder of the account files; empty: accounts in memory only
    int32_t minBuild = 0;          // a client build below it gets 426
    std::string accounts;          // a file of test accounts to seed the store with
    double speed = 1;              // clock speed factor of the relay
    std::string data;              // the data folder given (empty: found beside the program)
    bool testAdmin = false;        // serve the test routes /admin/fault and /admin/clear
    double readTimeout = 5;        // seconds one read of a request may wait for its client
    std::optional<uint64_t> seed;  // the generator of the test accounts' draws; none: from the clock
    bool skipTutorial = false;     // new and seeded accounts start with every faction's tutorial finished
    std::string featured;          // a file of featured replays to seed the list with
};

struct RequestOptions
{
    std::string server;  // "host:port"; empty: the gateway address of the settings
    std::string home;    // the client's home (its account signs in for lobby commands)
    std::string settings;
    std::string path;
    std::string json = "{}";  // the request record in plain member names
    std::string data;         // the data folder given (empty: found beside the program)
};

class CommandLine;

void AddServeCommand(CLI::App& app, CommandLine& line);

// The UDP relay of `torka serve` (and of the screens' in-process server): matches, friendly rooms and
// battles of the accounts' decks, its lines said to `log`.
TorkaServer::GameRelay MakeRelay(TorkaServer::MatchService& matches,
                                 const TorkaServer::AccountStore& accounts,
                                 const std::shared_ptr<Torka::TorkaGameData>& gameData,
                                 TorkaServer::GameRelay::LogSink log);
void AddRequestCommand(CLI::App& app, CommandLine& line);

// Exit: Ok (stopped by a signal), Failed (the port cannot be bound or a file cannot be read).
int RunServe(const ServeOptions& options, const std::filesystem::path& dataDir);
// Exit: Ok (the response was printed), Failed (the request failed, or a bad command or JSON).
int RunRequest(const RequestOptions& options, const std::filesystem::path& dataDir,
               const std::filesystem::path& programDir, const std::string& version);

}  // namespace TorkaApp
