// torka battle --frames: the battle's output is that of the same command without frames, two runs write
// the same files, and a folder that cannot be written stops the command before the battle.
#include "Battle/ProjectFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Torka::Test {
namespace {

#ifdef TORKA_EXE
TEST(BattleFramesCommand, PrintsTheRecordedTraceAndTwoRunsWriteTheSameFrames)
{
    OstrelTest::TempFolder temp;
    const std::string trace = ReadText(kTraceDir / "demo_battle_trace.txt");
    for (const char* run : {"a", "b"}) {
        const ProgramRun r =
            RunTorka(fmt::format("battle --hashes --data '{}' --frames '{}' --every 600 --fps 20 "
                                 "--size 48x27 --view red",
                                 kDataDir.string(), (temp.Path() / run).string()));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, trace);
    }
    // 1446 ticks at 20 fps: frames 0 to 2891, every 600th written.
    for (const char* name : {"frame_000000.png", "frame_000600.png", "frame_002400.png"}) {
        const std::string a = ReadText(temp.Path() / "a" / name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, ReadText(temp.Path() / "b" / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "a" / "frame_003000.png"));
}

// Direct-fire shots fly in the battle machine, drawn or not: the direct-fire battle prints its recorded
// hash and digest traces with frames as without.
TEST(BattleFramesCommand, DirectFireDealsTheSameDamageWithAndWithoutFrames)
{
    OstrelTest::TempFolder temp;
    for (const char* trace : {"hashes", "digest"}) {
        const std::string expected = ReadText(
            kTraceDir / (std::string("directfire_battle_") + (*trace == 'h' ? "trace" : "digest") + ".txt"));
        const std::string battle =
            fmt::format("battle --{} --data '{}' --match '{}'", trace, kDataDir.string(),
                        (kDataDir / "directfire_match.json").string());
        for (const std::string& frames :
             {std::string(),
              fmt::format(" --frames '{}' --every 600 --size 48x27", (temp.Path() / trace).string())}) {
            const ProgramRun r = RunTorka(battle + frames);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.out, expected) << trace << frames;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "hashes" / "frame_000600.png"));
}

// The AI battle in the local simulator, drawn: what it prints (hashes, digests, result) is that of the
// undrawn battle, so drawing decides nothing in it; its frames follow the simulator's 16 frames a second.
TEST(BattleFramesCommand, TheDrawnAIBattlePrintsWhatTheUndrawnOnePrints)
{
    OstrelTest::TempFolder temp;
    const ProgramRun plain =
        RunTorka(fmt::format("battle --ai --hashes --digest --data '{}'", kDataDir.string()));
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_NE(plain.out.find("result: "), std::string::npos) << plain.out;
    const std::filesystem::path frames = temp.Path() / "frames";
    const std::filesystem::path sounds = temp.Path() / "sounds.txt";
    const ProgramRun drawn = RunTorka(
        fmt::format("battle --ai --hashes --digest --data '{}' --frames '{}' --every 60 --size 48x27 "
                    "--view red --sound-log '{}'",
                    kDataDir.string(), frames.string(), sounds.string()));
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_EQ(drawn.out, plain.out);
    for (const char* name : {"frame_000000.png", "frame_000060.png", "frame_000600.png"})
        EXPECT_TRUE(std::filesystem::exists(frames / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(frames / "frame_000001.png"));
    EXPECT_NE(ReadText(sounds).find("cue="), std::string::npos);
    // The simulator keeps its own frame time.
    EXPECT_GE(RunTorka("battle --ai --frames '" + frames.string() + "' --fps 20").exitCode, 100);
}

TEST(BattleFramesCommand, AFolderThatCannotBeWrittenIsAnErrorBeforeTheBattle)
{
    OstrelTest::TempFolder temp;
    std::ofstream(temp.Path() / "file") << "x";
    const std::string dir = (temp.Path() / "file" / "frames").string();
    const ProgramRun r =
        RunTorka(fmt::format("battle --hashes --data '{}' --frames '{}'", kDataDir.string(), dir));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(dir + ": the frame folder cannot be made"), std::string::npos) << r.err;
}
#endif

}  // namespace
}  // namespace Torka::Test
