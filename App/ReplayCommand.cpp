/*
 * Reads replays, plays them again and checks the outcome, and writes the replay files of battles
 * that have run. RunReplay loads the data sheets, checks the --expect trace, reads the replay
 * through ReadReplayFile and stops at an early end or a failed playability test unless --force is
 * given. It then plays the replay in a HeadlessBattle or, with --simulator, through
 * RunSimulatorReplay. Both paths compare the scores with the replay's result block and the printed
 * text with the expected trace, and turn what they find into the exit code.
 */
#include "App/ReplayCommand.h"

#include "App/CommandLine.h"
#include "App/DatasheetCommand.h"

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

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace TorkaApp {

namespace fs = std::filesystem;
using namespace Torka;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& file)
{
    const std::string bytes = ReadInputFile(file);
    return {bytes.begin(), bytes.end()};
}

// The parameter is unsigned because std::isalnum is undefined for negative values other than EOF,
// which a plain char above 0x7F could become. Padding and white space count as Base64, so wrapped
// text is accepted.
bool IsBase64Char(uint8_t b)
{
    return std::isalnum(b) || b == '+' || b == '/' || b == '=' || b == ' ' || b == '\t' || b == '\n' ||
           b == '\r';
}

// Base64 text holds Base64 characters only; a blob begins with its version byte, which (for every version
// this or a later program writes) is a control character. Other text is neither.
bool IsText(const std::vector<uint8_t>& bytes)
{
    // True for no bytes at all; ReadReplayFile refuses an empty file before it asks.
    return std::all_of(bytes.begin(), bytes.end(), IsBase64Char);
}

// Needs at least one byte. A first byte of 0x03 or 0xFF makes a blob; '{' (0x7B) does not, and as
// it is no Base64 character either, such a file is refused.
bool IsBlob(const std::vector<uint8_t>& bytes)
{
    const uint8_t first = bytes.front();
    return first < 0x20 || first >= 0x7F;
}

// The version is signed: ReadReplayFile passes the first byte as an int8_t, so 0xFF is reported as
// -1.
std::string UnknownVersion(int32_t version)
{
    return fmt::format("version {}; this program reads versions {}\u2013{}", version,
                       PacketStream::Version::Init, PacketStream::Version::Latest);
}

// The battle's lines of a trace with their line numbers: the HUD's lines that torka screen battle prints
// among them ("t=... UseCard ...", refusals and results) are not the battle's and are passed over.
std::vector<std::pair<std::size_t, std::string>> Lines(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::string>> lines;
    std::istringstream in(text);
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // rfind with position 0 tests for a prefix. Moving from line is fine, as std::getline
        // clears it before the next read.
        if (line.rfind("t=", 0) != 0)
            lines.emplace_back(number, std::move(line));
    }
    return lines;
}

// What differs first between the printed trace and the expected one; empty when nothing does.
std::string FirstDifference(const std::string& got, const std::string& expected)
{
    const auto a = Lines(got);
    const auto b = Lines(expected);
    // Runs to the end of the longer trace, so a missing or surplus line is a difference too and
    // shows as "(nothing)" on the side that lacks it.
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string& mine = i < a.size() ? a[i].second : std::string("(nothing)");
        const std::string& theirs = i < b.size() ? b[i].second : std::string("(nothing)");
        if (mine == theirs)
            continue;
        const std::string& line = i < b.size() ? theirs : mine;
        const std::size_t number = i < b.size() ? b[i].first : a[i].first;
        const std::string where = line.rfind("result:", 0) == 0 ? std::string("the result line")
                                                                : "tick " + line.substr(0, line.find(' '));
        return fmt::format("first at {} (line {}): expected \"{}\", got \"{}\"", where, number, theirs, mine);
    }
    return {};
}

// Refuses a file that is not a trace as torka battle prints it: lines "TICK HASH" (two integers) and a
// last line "result: ...", naming the first line that is neither.
void CheckTrace(const std::string& text, const std::string& file)
{
    const auto lines = Lines(text);
    // Always throws, so the code after a call may rely on the tested condition, such as lines not
    // being empty.
    const auto refuse = [&](const std::string& why) {
        throw std::runtime_error(
            fmt::format("{} is not a trace (lines \"TICK HASH\" and a last line \"result: ...\", as torka "
                        "battle prints them): {}",
                        file, why));
    };
    if (lines.empty() || lines.back().second.rfind("result: ", 0) != 0)
        refuse(lines.empty() ? "it is empty" : "its last line is not the result line");
    // Stops before the last line, which was tested above as the result line.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::istringstream in(lines[i].second);
        long long tick = 0;
        long long hash = 0;
        std::string rest;
        // The second read must fail: "10 123" passes, while "10 abc" fails at the hash and "10 123
        // x" leaves a word over.
        if (!(in >> tick >> hash) || (in >> rest))
            refuse(fmt::format("line {} is neither \"TICK HASH\" nor the result line", lines[i].first));
    }
}

// While it lives, exceptions given to the exception reporter are recorded as tick failures of one
// battle; the destructor puts the former reporter back. The handler keeps a plain pointer, so the
// battle must outlive this object. It cannot be copied, as a second destructor would restore the
// reporter again.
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
    // What SetExceptionReporter returned when the handler was installed.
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
    // In milliseconds at 100 per tick: 1800 ticks give 180000.
    block.BattleFinishTime = result.Ticks * 100;
    writer.SetResult(block);
    writer.AddRecords(battle.FrameRecords());
    WriteBytesFile(writer.ToBytes(), file);
}

void WriteBytesFile(const std::vector<uint8_t>& blob, const fs::path& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    // Closed before the test, because a write error may show only when the buffer is flushed. A
    // failed open also leaves the stream in a failed state, so the one test covers opening,
    // writing and closing.
    out.close();
    if (!out)
        throw std::runtime_error(fmt::format("{}: the replay cannot be written", file.string()));
}

std::shared_ptr<ReplayData> ReadReplayFile(const fs::path& file, const BattleDatasheet& sheet)
{
    const std::string name = file.string();
    const std::vector<uint8_t> bytes = ReadBytes(file);
    // Must come first: the tests below read the first byte, and IsText holds for an empty file.
    if (bytes.empty())
        throw std::runtime_error(fmt::format("{}: the file is empty", name));
    std::shared_ptr<ReplayData> replay;
    int32_t version = 0;
    try {
        // Text is tested before the blob, since Base64 text that begins with a line break (0x0A)
        // would pass IsBlob as well.
        if (IsText(bytes)) {
            const std::string text(bytes.begin(), bytes.end());
            replay = ReplayData::FromBase64(text, sheet);
            // A null replay means an unknown version, not a fault. The text is decoded once more
            // just to get the version byte for the message.
            if (!replay)
                version = static_cast<int8_t>(OstrelLib::LUtil::FromBase64(text).front());
        } else if (IsBlob(bytes)) {
            replay = PacketStream::ReadReplayData(bytes, sheet);
            version = static_cast<int8_t>(bytes.front());
        } else {
            // IsText has failed, so there is a byte to find. Its offset counts from 0.
            const auto bad = std::find_if_not(bytes.begin(), bytes.end(), IsBase64Char);
            throw std::runtime_error(
                fmt::format("neither a replay blob (it would begin with its version byte) nor Base64 text "
                            "(byte {} is 0x{:02X})",
                            bad - bytes.begin(), *bad));
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{}: {}", name, e.what()));
    }
    // Stands outside the try block, so the file name is not put in front of the message twice.
    if (!replay)
        throw std::runtime_error(fmt::format("{}: {}", name, UnknownVersion(version)));
    return replay;
}

namespace {

// The replay through the local simulator's replay mode, with the same checks as the plain playback.
int RunSimulatorReplay(const ReplayOptions& options, std::shared_ptr<TorkaGameData> gameData,
                       std::shared_ptr<ReplayData> replay, const std::string& expected)
{
    SimulatorRun::Outcome outcome;
    try {
        // The simulator path takes its tables from the shared game data, which must therefore be
        // set before RunReplay is called.
        SetGameData(std::move(gameData));
        outcome = SimulatorRun::RunReplay(replay, options.hashes);
    } catch (const std::exception& e) {
        std::cerr << "torka replay: " << options.file << ": " << e.what() << "\n";
        return Exit::Failed;
    }
    for (const std::string& failure : outcome.Failures)
        std::cerr << failure << "\n";
    std::cout << outcome.Text << std::flush;
    // The comparisons below overwrite this code: a run with a failed tick and differing scores
    // ends in Differs, not TickFailed.
    int code = outcome.Failures.empty() ? Exit::Ok : Exit::TickFailed;
    const ReplayResult& block = replay->ReplayResult;
    if (outcome.Result.Blue != block.Score1 || outcome.Result.Red != block.Score2) {
        std::cerr << fmt::format("torka replay: the scores blue={} red={} differ from the result block's "
                                 "blue={} red={}\n",
                                 outcome.Result.Blue, outcome.Result.Red, block.Score1, block.Score2);
        code = Exit::Differs;
    }
    if (!options.expect.empty()) {
        const std::string difference = FirstDifference(outcome.Text, expected);
        if (!difference.empty()) {
            std::cerr << "torka replay: the trace differs from " << options.expect << " " << difference
                      << "\n";
            code = Exit::Differs;
        }
    }
    return code;
}

}  // namespace

int RunReplay(const ReplayOptions& options, const fs::path& dataDir, const fs::path& programDir)
{
    const std::string name = options.file;
    std::shared_ptr<TorkaGameData> gameData;
    std::shared_ptr<BattleDatasheet> sheet;
    std::shared_ptr<ReplayData> replay;
    std::string expected;
    try {
        gameData = LoadGameData(!options.data.empty(), dataDir, programDir);
        sheet = gameData->BattleDatasheet;
        // The sheet is dereferenced from here on, so a missing one has to end the run now.
        if (!sheet)
            throw std::runtime_error("the data sheets hold no battle tables");
        // Checked before anything is played, so a wrong --expect file is refused at once and not
        // reported as a difference.
        if (!options.expect.empty()) {
            expected = BattleDataLoader::ReadTextFile(options.expect);
            CheckTrace(expected, options.expect);
        }
        replay = ReadReplayFile(options.file, *sheet);
    } catch (const std::exception& e) {
        std::cerr << "torka replay: " << e.what() << "\n";
        return Exit::Failed;
    }
    // A replay written before the writer closed its records with an end record cannot be told from one cut
    // at a record boundary: --force plays it.
    if (const std::string early = replay->EndsEarly(); !early.empty()) {
        std::cerr << "torka replay: " << (options.force ? "warning: " : "") << name << ": " << early << "\n";
        if (!options.force)
            return Exit::Failed;
    }

    if (replay->FrameStartPos == 0)
        std::cerr << "torka replay: warning: " << name
                  << " has no frame tag after its match information: it carries no commands\n";
    // The failures are printed with --force as well; the option changes only whether the run goes
    // on.
    const std::vector<std::string> failures = replay->PlayableFailures(*sheet);
    for (const std::string& failure : failures)
        std::cerr << "torka replay: " << name << " is not playable: " << failure << "\n";
    if (!failures.empty() && !options.force)
        return Exit::Failed;

    // Branches off after the checks on the replay itself, so these hold for both ways of playing.
    if (options.simulator)
        return RunSimulatorReplay(options, gameData, replay, expected);

    std::string text;
    // Declared outside the try block because its failures, result and count of accepted commands
    // are read after it.
    std::unique_ptr<HeadlessBattle> battle;
    try {
        battle = std::make_unique<HeadlessBattle>(sheet, *replay);
        // Made after the battle and destroyed at the end of this block, so the handler is gone
        // while the battle still exists.
        ScopedReporter reporter(*battle);
        text = battle->RunToText(options.hashes);
    } catch (const std::exception& e) {
        std::cerr << "torka replay: " << name << ": " << e.what() << "\n";
        return Exit::Failed;
    }
    // Unlike the warning above, this is for a replay that has frame data from which the battle
    // accepted no command.
    if (replay->FrameStartPos > 0 && battle->AcceptedCommands() == 0)
        std::cerr << "torka replay: warning: " << name << " carries no commands\n";
    for (const HeadlessFailure& failure : battle->Failures())
        std::cerr << failure.ToString() << "\n";
    // Printed before the comparisons, so the trace is there to look at even when the exit code
    // tells of a difference.
    std::cout << text << std::flush;

    int code = battle->Failures().empty() ? Exit::Ok : Exit::TickFailed;
    const HeadlessResult result = battle->Result();
    const ReplayResult& block = replay->ReplayResult;
    if (result.Blue != block.Score1 || result.Red != block.Score2) {
        std::cerr << fmt::format("torka replay: the scores blue={} red={} differ from the result block's "
                                 "blue={} red={}\n",
                                 result.Blue, result.Red, block.Score1, block.Score2);
        code = Exit::Differs;
    }
    // Independent of the score test: both messages can appear in one run.
    if (!options.expect.empty()) {
        const std::string difference = FirstDifference(text, expected);
        if (!difference.empty()) {
            std::cerr << "torka replay: the trace differs from " << options.expect << " " << difference
                      << "\n";
            code = Exit::Differs;
        }
    }
    return code;
}

void AddReplayCommand(CLI::App& app, CommandLine& line)
{
    auto options = std::make_shared<ReplayOptions>();
    CLI::App* cmd = app.add_subcommand(
        "replay",
        "Play a replay again and print what torka battle prints.\n"
        "FILE is a replay blob or its Base64 text (a blob begins with its version byte, text with a\n"
        "printable character). A replay made with other data, another battle machine or another mode is\n"
        "not playable: each failed test is named on standard error with both values.\n"
        "A blob without the frame tag is played without commands, with a warning.\n"
        "A replay whose frame records end before its result block's final tick (one cut short) is refused\n"
        "(without --force).\n"
        "Exit: 0 done, 1 the file cannot be read, is not a replay, holds a fault (named with its field and\n"
        "byte offset), ends early or is not playable (both without --force), or --expect is no trace, 2\n"
        "the scores differ from the replay's result block or, with --expect, the trace differs (the first\n"
        "tick named), 3 a tick failed, 100 and above a bad command line.");
    cmd->add_option("FILE", options->file, "The replay blob or its Base64 text")->required();
    cmd->add_flag("--hashes", options->hashes, "Print the state hash of every 10th tick");
    cmd->add_option("--expect", options->expect, "A trace (as torka battle prints it) the output must match");
    AddDataOption(*cmd, options->data);
    cmd->add_flag("--force", options->force, "Play a replay that is not playable or ends early");
    cmd->add_flag("--simulator", options->simulator,
                  "Play through the local simulator's replay mode (ticks from 0, as torka battle --ai runs)");
    // Holds the options by shared ownership, as it runs after this function has returned. DataDir
    // resolves the folder at that time, when --data has been read.
    cmd->callback([options, &line] {
        line.SetExit(RunReplay(*options, line.DataDir(options->data), line.ProgramDir()));
    });
}

}  // namespace TorkaApp
