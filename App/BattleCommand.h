// `torka battle`: a battle run without a screen, its result printed: a match file's battle on the headless
// battle machine, or (--ai) two AI players of the predefined AI decks in the local simulator.
#pragma once

namespace CLI {
class App;
}

namespace TorkaApp {

class CommandLine;

void AddBattleCommand(CLI::App& app, CommandLine& line);

}  // namespace TorkaApp
