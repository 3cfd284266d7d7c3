// `torka client`: a headless client process in one online battle. A host world on the process clock
// with the room hub; the battle room opens from a room-info file, and its player is played by the
// battle AI or by that player's commands in a match file.
#pragma once

#include <filesystem>
#include <string>

namespace CLI {
class App;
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
};

CLI::App* AddClientCommand(CLI::App& app, ClientOptions& options);
// Exit: 0 the result came, 1 bad input, 3 the relay fell silent.
int RunClient(const ClientOptions& options, const std::filesystem::path& dataDir);

}  // namespace TorkaApp
