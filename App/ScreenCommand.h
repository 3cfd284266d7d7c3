// `torka screen NAME`: one screen of the client opened headless on a hand-stepped clock (the screen
// runner), after signing in at a game server (--server and --account, else a fresh account on a server
// in this process); driven by actions, typed texts and a touch script; dumped, drawn or shown in frames.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
}
namespace Host {
class Window;
}
namespace Torka {
class ScreenRunner;
class TouchScript;
}  // namespace Torka

namespace TorkaApp {

class CommandLine;

void AddScreenCommand(CLI::App& app, CommandLine& line);

// How an opened screen is played, as `torka screen` and `torka client --lobby` take it.
struct ScreenPlay
{
    std::vector<std::pair<bool, std::string>> steps;  // --do (true) and --type, in command-line order
    const Torka::TouchScript* script = nullptr;       // --touches
    std::optional<double> seconds;
    bool dump = false;
    std::string out;
    bool shown = false;  // --frames, --sound-log or --window
    // --sound-log of a screen that is no battle: the world's sound cues, written after the run (a battle
    // writes its own).
    std::string soundLog;
    bool keepGoing = false;
    std::string replayOut;
    std::string command;  // the command named in the asset-failure lines
};

// Plays the runner's open screen: the steps, the touch script, then frames for --seconds (in `window` at
// real speed when given; a battle to its result); writes --out, --replay-out and --sound-log, prints the
// battle's outcome and --dump. The exit code of the run (0, or 3 for a failed tick or asset).
int PlayScreen(Torka::ScreenRunner& runner, const ScreenPlay& play, Host::Window* window);

}  // namespace TorkaApp
