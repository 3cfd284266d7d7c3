// Replays of the project's battles: written with `torka battle --replay-out`, played again by `torka replay`
// and in the process, they give the recorded traces; bad replays end the program with exit code 1 and a
// clear error.
#include "OstrelLib/TempFolder.h"
#include "ProjectFiles.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Torka {
namespace {

namespace fs = std::filesystem;

using namespace Torka::Test;

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The replay of a match as `torka battle --replay-out` writes it.
std::vector<uint8_t> RecordedReplay(const char* match)
{
    const auto sheet = ProjectData();
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / match, *sheet));
    const HeadlessResult result = battle.Run();
    ReplayWriter writer(*sheet, battle.MatchInfo(), sheet->Hash, 0);
    writer.SetResult(ReplayResult{result.Blue, result.Red, 0, 0, result.Ticks * 100, 0});
    writer.AddRecords(battle.FrameRecords());
    return writer.ToBytes();
}

std::string ReplayText(const std::vector<uint8_t>& blob, bool digests)
{
    const auto sheet = ProjectData();
    const auto replay = PacketStream::ReadReplayData(blob, *sheet);
    HeadlessBattle battle(sheet, *replay);
    return battle.RunToText(!digests, digests);
}

// Every recorded battle replays its hash and digest traces; the demo also when its replay is written from
// the commands as they ran.
TEST(Replay, EveryRecordedBattleReplaysItsTraces)
{
    for (const char* name :
         {"demo", "stress", "team", "special", "commander", "weapons", "support", "tactics"}) {
        const std::vector<uint8_t> blob = RecordedReplay((std::string(name) + "_match.json").c_str());
        EXPECT_EQ(ReplayText(blob, false), ReadText(kTraceDir / (std::string(name) + "_battle_trace.txt")))
            << name;
        EXPECT_EQ(ReplayText(blob, true), ReadText(kTraceDir / (std::string(name) + "_battle_digest.txt")))
            << name;
    }

    const auto sheet = ProjectData();
    const HeadlessMatch match = HeadlessMatch::Load(kDataDir / "demo_match.json", *sheet);
    ReplayWriter writer(*sheet, match.Info, sheet->Hash, 0);
    for (const HeadlessMatch::Command& command : match.Commands)
        writer.AddExecuted(command.Tick + Const::CommandDelayTick, command.Cmd);
    writer.SetResult(ReplayResult{3, 0, 0, 0, 144600, 0});
    EXPECT_EQ(ReplayText(writer.ToBytes(), false), ReadText(kTraceDir / "demo_battle_trace.txt"));
}

// Every cut of the demo's replay short of its whole length is refused before it plays: inside a field or a
// record the reader fails; at a record boundary the records end before the final tick.
TEST(Replay, EveryCutOfARecordedReplayIsRefused)
{
    const auto sheet = ProjectData();
    const std::vector<uint8_t> demo = RecordedReplay("demo_match.json");
    const auto whole = PacketStream::ReadReplayData(demo, *sheet);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->EndsEarly(), "");
    int32_t boundaries = 0;
    for (std::size_t size = 1; size < demo.size(); ++size) {
        std::shared_ptr<ReplayData> cut;
        try {
            cut = PacketStream::ReadReplayData(std::span(demo.data(), size), *sheet);
        } catch (const OstrelLib::FormatError&) {
            continue;
        }
        ASSERT_TRUE(cut) << size;
        const std::string early = cut->EndsEarly();
        EXPECT_NE(early.find("the replay ends early"), std::string::npos) << size;
        EXPECT_NE(early.find("finish time 144600 is tick 1446 (frame 289)"), std::string::npos) << early;
        ++boundaries;
    }
    EXPECT_GT(boundaries, 0);  // the cuts at record boundaries were read and refused, not only cut fields
}

#ifdef TORKA_EXE
// Runs the program on the project's data.
ProgramRun RunOnData(const std::string& args)
{
    return RunTorka(args + " --data " + Quoted(kDataDir));
}

// The demo and the stress battle through the program: written by `torka battle --replay-out`, played by
// `torka replay --hashes` as a blob and as Base64 text, they print the recorded traces.
TEST(ReplayProgram, DemoAndStressRoundTripGiveTheRecordedTraces)
{
    OstrelTest::TempFolder temp;
    for (const char* name : {"demo", "stress"}) {
        const fs::path blob = temp.Path() / (std::string(name) + ".replay");
        const fs::path trace = kTraceDir / (std::string(name) + "_battle_trace.txt");
        const ProgramRun battle =
            RunOnData("battle --match " + Quoted(kDataDir / (std::string(name) + "_match.json")) +
                      " --replay-out " + Quoted(blob));
        ASSERT_EQ(battle.exitCode, 0) << battle.err;
        const ProgramRun replay = RunOnData("replay " + Quoted(blob) + " --hashes --expect " + Quoted(trace));
        EXPECT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_EQ(replay.err, "");
        EXPECT_EQ(replay.out, ReadText(trace)) << name;

        const auto data = PacketStream::ReadReplayData(
            std::vector<uint8_t>(
                std::istreambuf_iterator<char>(*std::make_unique<std::ifstream>(blob, std::ios::binary)),
                std::istreambuf_iterator<char>()),
            *ProjectData());
        ASSERT_TRUE(data);
        const fs::path text = temp.Path() / (std::string(name) + ".txt");
        std::ofstream(text) << data->ToBase64() << "\n";
        EXPECT_EQ(RunOnData("replay " + Quoted(text) + " --hashes").out, ReadText(trace)) << name;
    }
}

// Bad replays, one table: exit code 1, an error naming what is wrong, nothing printed on standard output.
TEST(ReplayProgram, BadInputIsExitOneWithAClearError)
{
    OstrelTest::TempFolder temp;
    const std::vector<uint8_t> demo = RecordedReplay("demo_match.json");
    const auto cut = [&demo](std::size_t size) {
        return std::vector<uint8_t>(demo.begin(), demo.begin() + size);
    };
    const auto junk = [&demo](std::vector<uint8_t> bytes) {
        std::vector<uint8_t> longer = demo;
        longer.insert(longer.end(), bytes.begin(), bytes.end());
        return longer;
    };
    const auto with = [&demo](std::size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> changed = demo;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + static_cast<std::ptrdiff_t>(at));
        return changed;
    };
    // The demo's match information starts at 30: the player count at 43, player 0's deck at 66 (its first
    // card index at 68, that card's level at 70).
    const std::string text = "this is no replay!";
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"cut in the header", cut(5), "DataHash at byte 2: cut off: 8 bytes needed, 3 left"},
        {"cut in the result block", cut(20), "result block at byte 14: cut off: 16 bytes needed, 6 left"},
        {"cut in a deck", cut(69), "Players[0].DeckData.Cards[0] at byte 68: cut off"},
        {"cut in a frame record", cut(demo.size() - 2), "frame record "},
        {"200 players", with(43, {200}), "player count at byte 43: 200 players, not 2 to 4"},
        {"index 999", with(68, {0xE7, 0x03}),
         "Players[0].DeckData.Cards[0] at byte 68: index 999 names no card"},
        {"level 0", with(70, {0}), "Players[0].DeckData.CardLevels[0] at byte 70: level 0 is outside 1..15"},
        {"level 16", with(70, {16}),
         "Players[0].DeckData.CardLevels[0] at byte 70: level 16 is outside 1..15"},
        {"version 4", with(0, {4}), "version 4; this program reads versions 1\u20133"},
        // 9 is the tab character: still a blob's version byte, not text.
        {"version 9", with(0, {9}), "version 9; this program reads versions 1\u20133"},
        {"without its end record", cut(demo.size() - 4),
         "the replay ends early: its frame records end at frame 285 (ticks 1425 to 1429) without an end "
         "record, but its result block's finish time 144600 is tick 1446 (frame 289)"},
        {"junk after the end", junk({'j', 'u', 'n', 'k', '!'}), "5 bytes after the replay's end"},
        {"not Base64", std::vector<uint8_t>(text.begin(), text.end()), "nor Base64 text (byte 17 is 0x21)"},
        {"empty", {}, "the file is empty"},
    };
    for (const auto& c : cases) {
        const fs::path file = temp.Path() / "bad.replay";
        WriteBytes(file, c.bytes);
        const ProgramRun run = RunOnData("replay " + Quoted(file) + " --hashes");
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
    }
    const fs::path good = temp.Path() / "demo.replay";
    WriteBytes(good, demo);
    const ProgramRun notTrace =
        RunOnData("replay " + Quoted(good) + " --hashes --expect " + Quoted(kDataDir / "demo_match.json"));
    EXPECT_EQ(notTrace.exitCode, 1);
    EXPECT_NE(notTrace.err.find("demo_match.json is not a trace"), std::string::npos) << notTrace.err;
    EXPECT_EQ(notTrace.out, "");
    const ProgramRun missing = RunOnData("replay " + Quoted(temp.Path() / "none.replay"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.replay: no such file"), std::string::npos) << missing.err;
    const ProgramRun folder = RunOnData("replay " + Quoted(temp.Path()));
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find(": is a folder, not a file"), std::string::npos) << folder.err;
}

TEST(ReplayProgram, NotPlayableReplaysNameEachTestUnlessForced)
{
    OstrelTest::TempFolder temp;
    std::vector<uint8_t> blob = RecordedReplay("demo_match.json");
    blob[1] = 44;     // BMCompat
    blob[2] ^= 0x01;  // the lowest byte of the data hash
    const fs::path file = temp.Path() / "other.replay";
    WriteBytes(file, blob);
    const uint64_t hash = static_cast<uint64_t>(ProjectData()->Hash);
    const ProgramRun refused = RunOnData("replay " + Quoted(file) + " --hashes");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(
                  fmt::format("data hash 0x{:016x} differs from this data's 0x{:016x}", hash ^ 1, hash)),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("battle machine compatibility 44 differs from this program's 45"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    const ProgramRun forced = RunOnData("replay " + Quoted(file) + " --hashes --force");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(forced.out, ReadText(kTraceDir / "demo_battle_trace.txt"));
}

// A replay without its end record (as written before the writer closed the records) cannot be told from one
// cut at a record boundary: it is refused, and --force plays it with a warning.
TEST(ReplayProgram, AReplayWithoutItsEndRecordPlaysOnlyWhenForced)
{
    OstrelTest::TempFolder temp;
    std::vector<uint8_t> blob = RecordedReplay("demo_match.json");
    blob.resize(blob.size() - 4);
    const fs::path file = temp.Path() / "open.replay";
    WriteBytes(file, blob);
    EXPECT_EQ(RunOnData("replay " + Quoted(file) + " --hashes").exitCode, 1);
    const ProgramRun forced = RunOnData("replay " + Quoted(file) + " --hashes --force");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_NE(forced.err.find("torka replay: warning: "), std::string::npos) << forced.err;
    EXPECT_NE(forced.err.find("the replay ends early"), std::string::npos) << forced.err;
    EXPECT_EQ(forced.out, ReadText(kTraceDir / "demo_battle_trace.txt"));
}

TEST(ReplayProgram, ScoresOrTracesThatDifferExitTwo)
{
    OstrelTest::TempFolder temp;
    std::vector<uint8_t> blob = RecordedReplay("demo_match.json");
    const fs::path file = temp.Path() / "demo.replay";
    WriteBytes(file, blob);
    const ProgramRun trace = RunOnData("replay " + Quoted(file) + " --hashes --expect " +
                                       Quoted(kTraceDir / "stress_battle_trace.txt"));
    EXPECT_EQ(trace.exitCode, 2);
    EXPECT_NE(trace.err.find("stress_battle_trace.txt first at tick 30 (line 3)"), std::string::npos)
        << trace.err;

    blob[15] = 2;  // the red score of the result block
    WriteBytes(file, blob);
    const ProgramRun scores = RunOnData("replay " + Quoted(file));
    EXPECT_EQ(scores.exitCode, 2);
    EXPECT_NE(scores.err.find("the scores blue=3 red=0 differ from the result block's blue=3 red=2"),
              std::string::npos)
        << scores.err;
    EXPECT_EQ(scores.out, "result: blue=3 red=0 winner=blue ticks=1446\n");

    // Without the tag the blob carries no commands: one that gives no finish time is played, with a
    // warning; one whose battle lasted 1446 ticks ends early.
    const auto data = PacketStream::ReadReplayData(blob, *ProjectData());
    std::vector<uint8_t> bare(blob.begin(), blob.begin() + data->FrameStartPos - 1);
    WriteBytes(file, bare);
    const ProgramRun early = RunOnData("replay " + Quoted(file));
    EXPECT_EQ(early.exitCode, 1) << early.err;
    EXPECT_NE(early.err.find("the replay ends early: it holds no frame records"), std::string::npos)
        << early.err;
    std::fill(bare.begin() + 18, bare.begin() + 22, 0);  // BattleFinishTime
    WriteBytes(file, bare);
    const ProgramRun untimed = RunOnData("replay " + Quoted(file));
    EXPECT_NE(untimed.err.find("has no frame tag after its match information: it carries no commands"),
              std::string::npos)
        << untimed.err;
    EXPECT_EQ(untimed.exitCode, 2) << untimed.err;  // nobody plays a card: not the recorded result
}
#endif

}  // namespace
}  // namespace Torka
