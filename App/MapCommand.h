// `torka map`: draws a battlefield as the battle camera sees it and writes it as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace TorkaApp {

struct MapOptions
{
    int32_t index = 1;
    int32_t variation = 0;
    std::string view = "blue";
    std::string size = "640x360";
    std::string out;
    std::string data;
    bool keepGoing = false;
};

class CommandLine;

void AddMapCommand(CLI::App& app, CommandLine& line);
// Exit Ok with "wrote FILE WxH"; Failed with a message naming the bad index, size, view or file, or a
// battlefield the assets do not hold (naming those they hold); AssetFailed when an asset failed (each
// named), Ok then with keepGoing.
int RunMap(const MapOptions& options, const std::filesystem::path& dataDir);

}  // namespace TorkaApp
