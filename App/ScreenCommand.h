// `torka screen NAME`: one screen of the client opened headless on a hand-stepped clock (the screen
// runner), after signing in at a game server (--server and --account, else a fresh account on a server
// in this process); driven by actions, typed texts and a touch script; dumped, drawn or shown in frames.
#pragma once

namespace CLI {
class App;
}

namespace TorkaApp {

class CommandLine;

void AddScreenCommand(CLI::App& app, CommandLine& line);

}  // namespace TorkaApp
