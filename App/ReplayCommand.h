// `torka replay` and the replay that `torka battle --replay-out` writes.
#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

namespace Torka {
struct BattleDatasheet;
class HeadlessBattle;
}  // namespace Torka

namespace TorkaApp {

struct ReplayOptions
{
    std::string file;
    bool hashes = false;
    std::string expect;
    bool force = false;
    bool simulator = false;  // play through the local simulator's replay mode
};

// Writes a blob to a file; failures are exceptions naming the file.
void WriteBytesFile(const std::vector<uint8_t>& blob, const std::filesystem::path& file);

// Exit codes of `torka replay`.
constexpr int kReplayOk = 0;
constexpr int kReplayBadInput = 1;  // unreadable, not a replay, a fault in it, or not playable
constexpr int kReplayDiffers = 2;   // the scores differ from the result block, or the trace from --expect
constexpr int kReplayTickFailed = 3;

// Writes the replay blob of a battle that has run: the match information, the frame records it sent and
// its result (the finish time as the final tick x 100 ms). Failures are exceptions naming the file.
void WriteReplayFile(const Torka::HeadlessBattle& battle, const Torka::BattleDatasheet& sheet,
                     const std::filesystem::path& file);

// Reads a replay (a blob, or its Base64 text), tells what keeps it from being playable and, when it is
// (or with --force), plays it again and prints what `torka battle` prints.
int RunReplay(const ReplayOptions& options, const std::filesystem::path& dataDir);

}  // namespace TorkaApp
