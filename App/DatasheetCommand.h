// `torka datasheet cook|show`: the project's tables cooked into the bag a server sends, enciphered as the
// client's cooked asset; and a cooked asset's entries listed. Also the game data that `torka battle`
// plays on.
#pragma once

#include "Scripts/Share/TorkaGameData.h"

#include <filesystem>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace TorkaApp {

struct DatasheetOptions
{
    std::string out;       // cook: the asset written
    std::string file;      // show: the asset read
    std::string settings;  // client settings (the cooked-asset key)
    std::string data;      // cook: the data folder given (empty: found beside the program)
};

class CommandLine;

// `torka datasheet` with its commands cook, strings and show.
void AddDatasheetCommand(CLI::App& app, CommandLine& line);

// Exit: Ok, Failed (a table, the asset or the output cannot be read or written).
// Cooks `dataDir`'s tables into the client's asset at options.out.
int RunDatasheetCook(const DatasheetOptions& options, const std::filesystem::path& dataDir);
// Cooks `dataDir`'s strings sheet (Strings/strings.csv) into the cooked string asset at options.out.
int RunStringsCook(const DatasheetOptions& options, const std::filesystem::path& dataDir);
// Prints the key, hash and JSON bytes of each entry of the asset options.file, then the total; exit 1
// with the reason on a file that is no cooked asset.
int RunDatasheetShow(const DatasheetOptions& options);

// The game data a client holds: the cooked asset beside the program when no data folder is given and the
// asset is there, else `dataDir`'s tables cooked in memory; applied and processed either way.
std::shared_ptr<Torka::TorkaGameData> LoadGameData(bool dataGiven, const std::filesystem::path& dataDir,
                                                   const std::filesystem::path& programDir);

}  // namespace TorkaApp
