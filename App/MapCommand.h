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
};

// Adds the subcommand and its options to the command line.
CLI::App* AddMapCommand(CLI::App& app, MapOptions& options);
// Exit 0 with "wrote FILE WxH"; 1 with a message naming the bad index, size, view or file.
int RunMap(const MapOptions& options, const std::filesystem::path& dataDir);

}  // namespace TorkaApp
