// `torka client --server H:P --account ID --friendly (create [--invite ACCOUNT] | join KEY | accept)` and
// `--party (create [--invite ACCOUNT] | join KEY | accept)`: battles with friends, played on the whole
// client's screens (as `--lobby` runs them) by Torka::FriendBattleWalk. The client signs in through its
// title, then opens the friendly room or the 2v2 party room from the battle tab (create, join KEY) or from
// the friends tab (--invite: the friend's menu; accept: the first live invitation slot of the kind), gets
// ready, plays each battle (the battle AI with --ai) and prints the room screen's state after each press.
// A friendly room plays --rounds N battles (1 by default); a party plays one 2v2 through match-making.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Torka {
class ScreenRunner;
}

namespace TorkaApp {

struct ClientOptions;

struct FriendlyOptions
{
    std::vector<std::string> friendly;  // "create", "join" KEY or "accept"
    std::string invite;                 // the friend invited to a created room
    int32_t rounds = 1;

    bool Active() const { return !friendly.empty(); }
};

// Adds --friendly, --party, --invite and --rounds to the client command, the words checked as they are
// read.
void AddFriendBattleOptions(CLI::App& cmd, FriendlyOptions& friendly, std::vector<std::string>& party);
// Walks the friendly or party battles on the runner's client screen. Exit: 0 every battle came to its
// result, 1 a refused request or a closed room, 3 the room or the relay fell silent, 4 stopped.
int WalkFriendBattles(Torka::ScreenRunner& runner, const ClientOptions& options);

}  // namespace TorkaApp
