// `torka client --server H:P --account ID --friendly (create [--invite ACCOUNT] | join KEY | accept)`: a
// headless player of friendly battles. It signs in, then opens a friendly room (printing its key, so
// that another process can join by hand, and inviting a friend with --invite), joins the room of KEY, or
// waits in the lobby for the first friendly invitation and joins its room. Stand-ins of the friendly
// pop-up get ready at once and the host starts as soon as both are; the battles are played like the
// other online battles of `torka client`, and after each the room is played again (--rounds N battles,
// 1 by default).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace CLI {
class App;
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

// Adds --friendly, --invite and --rounds to the client command.
void AddFriendlyOptions(CLI::App& cmd, FriendlyOptions& options);
// Exit: 0 every battle came to its result, 1 bad input, a failed login or request or a closed room, 3 the
// room or the relay fell silent.
int RunFriendlyClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                      const std::filesystem::path& programDir, const std::string& version);

}  // namespace TorkaApp
