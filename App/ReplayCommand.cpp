#include "App/ReplayCommand.h"

#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/ReplayWriter.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

namespace TorkaApp {

namespace fs = std::filesystem;
using namespace Torka;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw std::runtime_error(fmt::format("{}: no such file", file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    return bytes;
}

// A blob begins with its version byte (a control character); text begins with a printable character.
bool IsText(const std::vector<uint8_t>& bytes)
{
    const uint8_t first = bytes.front();
    return first == '\t' || first == '\n' || first == '\r' || (first >= 0x20 && first != 0x7F);
}

bool IsBase64Char(uint8_t b)
{
    return std::isalnum(b) || b == '+' || b == '/' || b == '=' || b == ' ' || b == '\t' || b == '\n' ||
           b == '\r';
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// What differs first between the printed trace and the expected one; empty when nothing does.
std::string FirstDifference(const std::string& got, const std::string& expected)
{
    const std::vector<std::string> a = Lines(got);
    const std::vector<std::string> b = Lines(expected);
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string& mine = i < a.size() ? a[i] : std::string("(nothing)");
        const std::string& theirs = i < b.size() ? b[i] : std::string("(nothing)");
        if (mine == theirs)
            continue;
        const std::string& line = i < b.size() ? theirs : mine;
        const std::string where = line.rfind("result:", 0) == 0 ? std::string("the result line")
                                                                : "tick " + line.substr(0, line.find(' '));
        return fmt::format("first at {} (line {}): expected \"{}\", got \"{}\"", where, i + 1, theirs, mine);
    }
    return {};
}

class ScopedReporter
{
public:
    explicit ScopedReporter(HeadlessBattle& battle)
        : mPrevious(
              SetExceptionReporter([target = &battle](const std::string& prefix, const std::exception& e) {
                  target->AddTickFailure(prefix + e.what());
              }))
    {
    }
    ScopedReporter(const ScopedReporter&) = delete;
    ScopedReporter& operator=(const ScopedReporter&) = delete;
    ~ScopedReporter() { SetExceptionReporter(std::move(mPrevious)); }

private:
    ExceptionReporter mPrevious;
};

}  // namespace

void WriteReplayFile(const HeadlessBattle& battle, const BattleDatasheet& sheet, const fs::path& file)
{
    ReplayWriter writer(sheet, battle.MatchInfo(), sheet.Hash,
                        BattleModeHelper::GetModeHash(battle.MatchInfo()));
    const HeadlessResult result = battle.Result();
    ReplayResult block;
    block.Score1 = result.Blue;
    block.Score2 = result.Red;
    block.BattleFinishTime = result.Ticks * 100;
    writer.SetResult(block);
    writer.AddRecords(battle.FrameRecords());
    WriteBytesFile(writer.ToBytes(), file);
}

void WriteBytesFile(const std::vector<uint8_t>& blob, const fs::path& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    out.close();
    if (!out)
        throw std::runtime_error(fmt::format("{}: the replay cannot be written", file.string()));
}

namespace {

// The replay through the local simulator's replay mode, with the same checks as the plain playback.
int RunSimulatorReplay(const ReplayOptions& options, const fs::path& dataDir,
                       std::shared_ptr<ReplayData> replay, const std::string& expected)
{
    SimulatorRun::Outcome outcome;
    try {
        SetGameData(SimulatorRun::LoadGameData(dataDir));
        outcome = SimulatorRun::RunReplay(replay, options.hashes);
    } catch (const std::exception& e) {
        std::cerr << "torka replay: " << options.file << ": " << e.what() << "\n";
        return kReplayBadInput;
    }
    for (const std::string& failure : outcome.Failures)
        std::cerr << failure << "\n";
    std::cout << outcome.Text << std::flush;
    int code = outcome.Failures.empty() ? kReplayOk : kReplayTickFailed;
    const ReplayResult& block = replay->ReplayResult;
    if (outcome.Result.Blue != block.Score1 || outcome.Result.Red != block.Score2) {
        std::cerr << fmt::format("torka replay: the scores blue={} red={} differ from the result block's "
                                 "blue={} red={}\n",
                                 outcome.Result.Blue, outcome.Result.Red, block.Score1, block.Score2);
        code = kReplayDiffers;
    }
    if (!options.expect.empty()) {
        const std::string difference = FirstDifference(outcome.Text, expected);
        if (!difference.empty()) {
            std::cerr << "torka replay: the trace differs from " << options.expect << " " << difference
                      << "\n";
            code = kReplayDiffers;
        }
    }
    return code;
}

}  // namespace

int RunReplay(const ReplayOptions& options, const fs::path& dataDir)
{
    const std::string name = options.file;
    std::shared_ptr<BattleDatasheet> sheet;
    std::shared_ptr<ReplayData> replay;
    std::string expected;
    try {
        sheet = BattleDataLoader::LoadFolder(DatasheetCook::BattleFolder(dataDir));
        if (!options.expect.empty())
            expected = BattleDataLoader::ReadTextFile(options.expect);
        const std::vector<uint8_t> bytes = ReadBytes(options.file);
        if (bytes.empty())
            throw std::runtime_error(fmt::format("{}: the file is empty", name));
        int32_t version = 0;
        try {
            if (IsText(bytes)) {
                const auto bad = std::find_if_not(bytes.begin(), bytes.end(), IsBase64Char);
                if (bad != bytes.end())
                    throw std::runtime_error(fmt::format(
                        "neither a replay blob (it would begin with its version byte) nor Base64 text "
                        "(byte {} is 0x{:02X})",
                        bad - bytes.begin(), *bad));
                const std::string text(bytes.begin(), bytes.end());
                replay = ReplayData::FromBase64(text, *sheet);
                if (!replay)
                    version = static_cast<int8_t>(OstrelLib::LUtil::FromBase64(text).front());
            } else {
                replay = PacketStream::ReadReplayData(bytes, *sheet);
                version = static_cast<int8_t>(bytes.front());
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(fmt::format("{}: {}", name, e.what()));
        }
        if (!replay)
            throw std::runtime_error(
                fmt::format("{}: replay version {} is not one this program reads (1 to {})", name, version,
                            PacketStream::Version::Latest));
    } catch (const std::exception& e) {
        std::cerr << "torka replay: " << e.what() << "\n";
        return kReplayBadInput;
    }

    if (replay->FrameStartPos == 0)
        std::cerr << "torka replay: warning: " << name
                  << " has no frame tag after its match information: it carries no commands\n";
    const std::vector<std::string> failures = replay->PlayableFailures(*sheet);
    for (const std::string& failure : failures)
        std::cerr << "torka replay: " << name << " is not playable: " << failure << "\n";
    if (!failures.empty() && !options.force)
        return kReplayBadInput;

    if (options.simulator)
        return RunSimulatorReplay(options, dataDir, replay, expected);

    std::string text;
    std::unique_ptr<HeadlessBattle> battle;
    try {
        battle = std::make_unique<HeadlessBattle>(sheet, *replay);
        ScopedReporter reporter(*battle);
        text = battle->RunToText(options.hashes);
    } catch (const std::exception& e) {
        std::cerr << "torka replay: " << name << ": " << e.what() << "\n";
        return kReplayBadInput;
    }
    if (replay->FrameStartPos > 0 && battle->AcceptedCommands() == 0)
        std::cerr << "torka replay: warning: " << name << " carries no commands\n";
    for (const HeadlessFailure& failure : battle->Failures())
        std::cerr << failure.ToString() << "\n";
    std::cout << text << std::flush;

    int code = battle->Failures().empty() ? kReplayOk : kReplayTickFailed;
    const HeadlessResult result = battle->Result();
    const ReplayResult& block = replay->ReplayResult;
    if (result.Blue != block.Score1 || result.Red != block.Score2) {
        std::cerr << fmt::format("torka replay: the scores blue={} red={} differ from the result block's "
                                 "blue={} red={}\n",
                                 result.Blue, result.Red, block.Score1, block.Score2);
        code = kReplayDiffers;
    }
    if (!options.expect.empty()) {
        const std::string difference = FirstDifference(text, expected);
        if (!difference.empty()) {
            std::cerr << "torka replay: the trace differs from " << options.expect << " " << difference
                      << "\n";
            code = kReplayDiffers;
        }
    }
    return code;
}

}  // namespace TorkaApp
