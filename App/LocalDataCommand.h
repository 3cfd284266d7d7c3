// `torka localdata`: starts the client (the first scene and Torka::Init) and prints the device-local
// document as JSON in the members' own names; --toggle FLAG first flips one LocalBitFlags flag and
// saves the document.
#pragma once

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace TorkaApp {

struct LocalDataOptions
{
    std::string home;      // empty: the user's data folder
    std::string settings;  // empty: settings.json in the home folder, when there is one
    std::string toggle;    // a LocalBitFlags name, or empty
    std::string data;      // the data folder given (empty: found beside the program)
};

class CommandLine;

void AddLocalDataCommand(CLI::App& app, CommandLine& line);
// Exit: Ok, Failed (start-up failed, an unknown flag, or the document was not saved).
int RunLocalData(const LocalDataOptions& options, const std::filesystem::path& dataDir,
                 const std::string& version);

}  // namespace TorkaApp
