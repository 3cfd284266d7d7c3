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
