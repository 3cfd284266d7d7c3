// `torka client --party (create [--invite ACCOUNT] | join KEY | accept)`: the signed-in client forms a 2v2
// party (Torka::PartyClient), then enters match-making with it.
#pragma once

#include "Scripts/Util/PartyClient.h"

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace TorkaApp {

// Adds --party to the client command, its words checked as they are read.
void AddPartyOption(CLI::App& cmd, std::vector<std::string>& words);

using Torka::PartyClient;

}  // namespace TorkaApp
