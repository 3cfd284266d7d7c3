// `torka chat-sink`: a loopback team-chat endpoint (Server/ChatSink) on 127.0.0.1 for tests of the team-chat
// client and the test robot's reports, until SIGINT or SIGTERM. Each request becomes one JSON line on
// standard output or in --out FILE.
#pragma once

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace TorkaApp {

struct ChatSinkOptions
{
    int32_t port = 0;
    std::string out;  // where the records go; empty: standard output
    bool refuse = false;
};

class CommandLine;

void AddChatSinkCommand(CLI::App& app, CommandLine& line);
// Exit: Ok (stopped by a signal), Failed (an --out FILE that cannot be written, a port that cannot be
// bound).
int RunChatSink(const ChatSinkOptions& options);

}  // namespace TorkaApp
