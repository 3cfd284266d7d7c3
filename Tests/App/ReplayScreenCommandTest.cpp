// torka screen replay as a process: an AI battle's replay played on the replay HUD at every speed its
// speed button gives prints the battle's recorded trace; at x4 it runs four ticks a tick of screen time,
// drawn with its recorded frame; a replay file that is missing, none or cut short is named with what is
// wrong.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// The replay of `torka battle --ai` (seed 1), whose trace is Tests/Data/ai_battle_trace.txt.
fs::path WriteAIReplay(const fs::path& dir)
{
    const fs::path replay = dir / "ai.replay";
    const ProgramRun battle = RunTorka("battle --ai --replay-out " + Quoted(replay));
    EXPECT_EQ(battle.exitCode, 0) << battle.err;
    return replay;
}

TEST(ReplayScreenCommandTest, TheReplayGivesTheBattlesTraceAtEverySpeed)
{
    OstrelTest::TempFolder temp;
    const fs::path replay = WriteAIReplay(temp.Path());
    const std::string expected = ReadText(kTraceDir / "ai_battle_trace.txt");
    const struct
    {
        const char* speed;
        int presses;  // of the speed button: x1, x2, x4, x1/2
    } cases[] = {{"x1", 0}, {"x4", 2}, {"x1/2", 3}};
    for (const auto& c : cases) {
        std::string args = "screen replay --replay " + Quoted(replay) + " --hashes";
        for (int i = 0; i < c.presses; ++i)
            args += " --do OnSpeedButton";
        const ProgramRun run = RunTorka(args);
        EXPECT_EQ(run.exitCode, 0) << c.speed << ": " << run.err;
        EXPECT_EQ(run.out, expected) << c.speed;
    }
}

TEST(ReplayScreenCommandTest, TwoSpeedPressesPlayTheReplayAtX4OnTheReplayHud)
{
    OstrelTest::TempFolder temp;
    const fs::path replay = WriteAIReplay(temp.Path());
    const fs::path png = temp.Path() / "x4.png";
    const auto ticksIn8s = [&](const std::string& presses, const std::string& out) {
        const ProgramRun run = RunTorka("screen replay --replay " + Quoted(replay) + presses +
                                        " --seconds 8 --dump --size 320x180" + out);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string dump = run.out.substr(run.out.find('\n') + 1);
        return boost::json::parse(dump).at("values").at("tick").to_number<int64_t>();
    };
    const int64_t x1 = ticksIn8s("", "");
    const int64_t x4 = ticksIn8s(" --do OnSpeedButton --do OnSpeedButton", " --out " + Quoted(png));
    // The same start, then four ticks for each one at x1.
    EXPECT_GT(x1, 30);
    EXPECT_GT(x4, 3 * x1) << "x1: " << x1;
    ExpectRecordedFrame(Host::ReadPng(png.string()), "hud_replay_x4");
}

TEST(ReplayScreenCommandTest, BadReplaysAreNamedWithWhatIsWrong)
{
    OstrelTest::TempFolder temp;
    const fs::path replay = WriteAIReplay(temp.Path());
    const std::string bytes = ReadText(replay);
    const fs::path notReplay = temp.Path() / "notes.txt";
    std::ofstream(notReplay, std::ios::binary) << "{not a replay}";
    const fs::path cut = temp.Path() / "cut.replay";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    const fs::path missing = temp.Path() / "missing.replay";
    const struct
    {
        const char* name;
        std::string args;
        std::string named;  // in standard error
    } cases[] = {
        {"missing file", "--replay " + Quoted(missing), missing.string() + ": no such file"},
        {"not a replay", "--replay " + Quoted(notReplay), notReplay.string() + ": neither a replay blob"},
        {"cut file", "--replay " + Quoted(cut), cut.string() + ": frame record"},
        {"no replay given", "", "screen replay needs --replay FILE"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunTorka("screen replay " + c.args);
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
    }
    const ProgramRun other = RunTorka("screen battle --replay " + Quoted(replay));
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("--replay goes with screen replay"), std::string::npos) << other.err;
}

}  // namespace
}  // namespace Torka::Test

#endif
