// `torka client`: a headless client process in one online battle. A host world on the process clock
// with the room hub; the battle room opens from a room-info file (the bare relay), or the client signs in
// at a game server and enters match-making or watches an account's battle. Its player is played by the
// battle AI or by that player's commands in a match file.
#pragma once

#include "App/FrameOptions.h"
#include "App/FriendlyClient.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace Torka {
class HeadlessClient;
}

namespace TorkaApp {

struct ClientOptions
{
    std::string roomInfo;  // a BattleRoomInfo as JSON (the relay's player<i>.json)
    bool ai = false;
    std::string script;  // a match file whose commands of this player are issued
    double speed = 1;
    bool hashes = false;
    double timeout = 30;  // seconds without a datagram from the relay
    std::string data;
    std::string server;    // "host:port" of a game server (instead of --room-info)
    std::string account;   // the account signed in with --server
    std::string home;      // its home folder (empty: a folder of its own under the temporary folder)
    std::string category;  // commander category of match-making (empty: the current one, else the first)
    bool matchmaking = false;
    std::string watch;               // the account whose battle is watched
    std::vector<std::string> party;  // "create", "join KEY" or "accept": a 2v2 party, then match-making
    FriendlyOptions friendly;
    FrameOptions show;  // the battle drawn as this player (or the spectator) sees it
    // --lobby: the whole client on its screens, from the logo on, played as `torka screen` plays one.
    bool lobby = false;
    bool tutorialWalk = false;  // --lobby: play the faction's tutorial as a person would
    std::string touches;
    std::string platformLog;    // --platform-log: the file of the platform SDK calls; empty: none
    std::string answerDialogs;  // --answer-dialogs: the button every native dialog is answered with
    std::optional<double> seconds;
    // --dozadirid ACE: one tank-ace run of that ace, entered with the medal --cost C (default: the
    // challenge's first) or as after a watched ad (--ad), the shared generator seeded with --seed N, the
    // world stepped at --fps F frames a second; --hashes / --digest print the battle's lines.
    std::string dozadiRid;
    std::optional<int32_t> cost;
    bool ad = false;
    int32_t seed = 1;
    int32_t fps = 30;
    bool digest = false;
    bool dump = false;
    std::string out;
    // --log-error TEXT@SECONDS: an error logged through the host log at that screen time (a test aid).
    std::string logError;
};

class CommandLine;
using Torka::HeadlessClient;
struct LoginOptions;

void AddClientCommand(CLI::App& app, CommandLine& line);
// The sign-in of --server as --account: its home is --home, else a folder of its own in the temporary
// folder (made here).
LoginOptions ServerLoginOptions(const ClientOptions& options);
// Signs `client` in as --account; on a failed login or another account signed in, the reason is printed
// and the exit code (1) returned.
std::optional<int> SignIn(HeadlessClient& client, const ClientOptions& options);
// Exit: Ok (the result came), Failed (bad input or a failed login or request), Silent (the relay fell
// silent or match-making ended without a battle), Stopped.
int RunClient(const ClientOptions& options, const std::filesystem::path& dataDir,
              const std::filesystem::path& programDir, const std::string& version);

}  // namespace TorkaApp
