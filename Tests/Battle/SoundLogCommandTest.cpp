// torka battle --sound-log: the battle prints what it prints without the log, the log holds one line per
// cue in the written form, and a file that cannot be written stops the command before the battle.
#include "Battle/ProjectFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace Torka::Test {
namespace {

#ifdef TORKA_EXE
TEST(SoundLogCommand, WritesOneLinePerCueAndLeavesTheTraceAlone)
{
    OstrelTest::TempFolder temp;
    const auto log = temp.Path() / "sound.log";
    const ProgramRun r = RunTorka(
        fmt::format("battle --hashes --data '{}' --sound-log '{}'", kDataDir.string(), log.string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ReadText(kTraceDir / "demo_battle_trace.txt"));
    std::istringstream lines(ReadText(log));
    const std::regex form(
        R"(frame=\d+ t=\d+\.\d{3} cue=[a-z-]+ name=\S* vol=[0-9.e-]+( loop)?( fade=[0-9.e-]+)?)");
    std::string line;
    std::string firstMusic;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(std::regex_match(line, form)) << line;
        if (firstMusic.empty() && line.find(" cue=music ") != std::string::npos)
            firstMusic = line.substr(line.find(" cue="));
    }
    EXPECT_GT(count, 1);
    EXPECT_EQ(firstMusic, " cue=music name=BGM/Battle01 vol=1 loop");
}

TEST(SoundLogCommand, AFileThatCannotBeWrittenIsAnErrorBeforeTheBattle)
{
    OstrelTest::TempFolder temp;
    std::ofstream(temp.Path() / "file") << "x";
    const std::string file = (temp.Path() / "file" / "sound.log").string();
    const ProgramRun r =
        RunTorka(fmt::format("battle --hashes --data '{}' --sound-log '{}'", kDataDir.string(), file));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(file + ": the sound log cannot be written"), std::string::npos) << r.err;
}
#endif

}  // namespace
}  // namespace Torka::Test
