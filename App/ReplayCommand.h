// `torka replay` and the replay that `torka battle --replay-out` writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace Torka {
struct BattleDatasheet;
class HeadlessBattle;
class ReplayData;
}  // namespace Torka

namespace TorkaApp {

struct ReplayOptions
{
    std::string file;
    bool hashes = false;
    std::string expect;
    bool force = false;
    bool simulator = false;  // play through the local simulator's replay mode
    std::string data;        // --data DIR: the tables of DIR cooked in memory
};

// Writes a blob to a file; failures are exceptions naming the file.
void WriteBytesFile(const std::vector<uint8_t>& blob, const std::filesystem::path& file);

// Writes the replay blob of a battle that has run: the match information, the frame records it sent and
// its result (the finish time as the final tick x 100 ms). Failures are exceptions naming the file.
void WriteReplayFile(const Torka::HeadlessBattle& battle, const Torka::BattleDatasheet& sheet,
                     const std::filesystem::path& file);

// The replay in `file`, a blob or its Base64 text, read with `sheet`; a std::runtime_error naming the file
// and what is wrong (it cannot be read, is empty, is not a replay, holds a fault, is of an unknown version).
std::shared_ptr<Torka::ReplayData> ReadReplayFile(const std::filesystem::path& file,
                                                  const Torka::BattleDatasheet& sheet);

class CommandLine;

void AddReplayCommand(CLI::App& app, CommandLine& line);

// Reads a replay (a blob, or its Base64 text), tells what keeps it from being playable and, when it is
// (or with --force), plays it again and prints what `torka battle` prints.
// Exit: Ok, Failed (unreadable, not a replay, a fault in it, cut short, not playable, or --expect no trace),
// Differs (the scores differ from the result block, or the trace from --expect), TickFailed.
int RunReplay(const ReplayOptions& options, const std::filesystem::path& dataDir,
              const std::filesystem::path& programDir);

}  // namespace TorkaApp
