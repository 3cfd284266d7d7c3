// torka client --dozadirid as a process against a `torka serve` of the test's own with the demo
// accounts: the run's trace as recorded, in every process; the developer commands of a touch script; the
// demo script's drives, marks and purchases on the tank-ace HUD, the skill script's uses by the skill
// buttons and the robot's run, each as recorded; the run drawn into frames as recorded, twice the same,
// without a change of what it says; a refused entry and a bad script (exit 1, named); a server fault on a
// save ends the run with the result so far; the options and the frame folder checked before anything
// starts.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Frames of the skill script's run (dozadirid_skills.json, arcade_GE_1, seed 3) at 30 a second: the Point
// skill pressed on its button, moved onto the field and held there; the fighting of round 3 with its
// damage numbers and aim lines. The last frame written shows the result screen after its clip, the
// moment its "Close" is pressed.
constexpr int32_t kAimedFrame = 1425;
constexpr int32_t kFightFrame = 1050;

// `torka serve --port 0 --accounts Data/Server/demo_accounts.json` (with the test routes when asked).
class DemoServer
{
public:
    DemoServer(const fs::path& dir, bool admin)
        : mServer(
              [admin] {
                  std::vector<std::string> args{
                      TORKA_EXE,
                      "serve",
                      "--skip-tutorial",
                      "--port",
                      "0",
                      "--accounts",
                      (kSourceDir / "Data" / "Server" / "demo_accounts.json").string()};
                  if (admin)
                      args.emplace_back("--test-admin");
                  return args;
              }(),
              (dir / "serve.err").string())
    {
        const std::string line = mServer.ReadLine().value_or("");
        std::smatch m;
        if (std::regex_match(line, m, std::regex(R"(torka serve: listening on 127\.0\.0\.1:(\d+))")))
            mPort = std::stoi(m[1]);
    }
    ~DemoServer()
    {
        mServer.Signal(SIGTERM);
        mServer.Wait();
    }
    // 0 when the server did not start.
    int Port() const { return mPort; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }

private:
    TorkaTest::ChildProcess mServer;
    int mPort = 0;
};

// A run of the demo account against a server of its own (an account enters a challenge once until its
// reward is taken), from a home of its own.
class DozadiRidCommandTest : public ::testing::Test
{
protected:
    ProgramRun Run(const std::string& home, const std::string& more, const std::string& fault = {},
                   const std::string& ace = "arcade_US_1") const
    {
        fs::create_directories(temp.Path() / home);
        const DemoServer server(temp.Path() / home, !fault.empty());
        EXPECT_NE(server.Port(), 0);
        if (!fault.empty()) {
            httplib::Client admin("127.0.0.1", server.Port());
            const auto res = admin.Post("/admin/fault", fault, "application/json");
            EXPECT_TRUE(res && res->status == 200);
        }
        return RunTorka("client --server " + server.Address() + " --account DEMOACE001 --home " +
                        Quoted(temp.Path() / home / "home") + " --dozadirid " + ace + more);
    }
    // The lines that are not the battle's hash lines.
    static std::vector<std::string> RunLines(const std::string& out)
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.empty() || !std::isdigit(static_cast<unsigned char>(line.front())))
                lines.push_back(line);
        return lines;
    }

    OstrelTest::TempFolder temp;
};

// An entry as after a watched ad: the headless client watches the video ad, which needs the video-ads
// SDK's game id in the settings; without one the run is refused before the popup starts an ad.
TEST_F(DozadiRidCommandTest, AnEntryAfterAWatchedAdNeedsTheVideoAdsGameId)
{
    const ProgramRun refused = Run("no-game-id", " --ad --ai --seed 3");
    EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
    EXPECT_NE(refused.err.find("--ad: no ad can be shown: the settings give no VideoAdsGameId"),
              std::string::npos)
        << refused.err;

    fs::create_directories(temp.Path() / "ad" / "home");
    std::ofstream(temp.Path() / "ad" / "home" / "settings.json") << R"({"VideoAdsGameId": "1234567"})";
    const ProgramRun watched = Run("ad", " --ad --ai --seed 3");
    ASSERT_EQ(watched.exitCode, 0) << watched.out << watched.err;
    EXPECT_TRUE(watched.out.starts_with("entered: ace=arcade_US_1 ")) << watched.out;
}

TEST_F(DozadiRidCommandTest, ARunGivesItsRecordedTraceTwiceAndInEveryProcess)
{
    const ProgramRun first = Run("first", " --seed 3 --hashes");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::vector<std::string> lines = RunLines(first.out);
    ASSERT_GE(lines.size(), 3u) << first.out;
    EXPECT_TRUE(std::regex_match(lines.front(),
                                 std::regex(R"(entered: ace=arcade_US_1 set=dozadirid_set_[ab] seed=3)")))
        << first.out;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(R"(save: win-count=[0-7])"))) << lines[i];
    EXPECT_TRUE(std::regex_match(lines.back(),
                                 std::regex(R"(result: rounds=[0-6] ace=(alive|destroyed) ticks=[0-9]+)")))
        << first.out;
    EXPECT_TRUE(std::regex_search(first.out, std::regex(R"(\n10 -?[0-9]+\n)"))) << first.out;
    EXPECT_EQ(first.out, ReadText(kTraceDir / "dozadirid_battle_trace.txt"));
    EXPECT_EQ(Run("second", " --seed 3 --hashes").out, first.out);

    const ProgramRun digest = Run("digest", " --seed 3 --digest");
    ASSERT_EQ(digest.exitCode, 0) << digest.out << digest.err;
    EXPECT_EQ(RunLines(digest.out), lines);
    EXPECT_TRUE(std::regex_search(digest.out, std::regex(R"(\n10 [0-9a-f]{16}\n)"))) << digest.out;
    EXPECT_EQ(digest.out, ReadText(kTraceDir / "dozadirid_battle_digest.txt"));
}

// The skip during the second round's first wait brings its waves at once, so the round ends (its save
// carrying 3) before the ace is destroyed; destroyed in round 3, the run reports 2.
TEST_F(DozadiRidCommandTest, TheDevStepsSkipTheRoundAndDestroyTheAce)
{
    const ProgramRun run =
        Run("dev", " --seed 3 --touches " + Quoted(kSourceDir / "Data" / "Touches" / "dozadirid_dev.json"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<std::string> lines = RunLines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[1], "save: win-count=2");
    EXPECT_EQ(lines[2], "save: win-count=3");
    EXPECT_EQ(lines[3], "save: win-count=2");
    EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"(result: rounds=2 ace=destroyed ticks=[0-9]+)")))
        << run.out;
}

// A skill command as the run says it: every one carries entrance 1.
const std::regex
    kSkillLine(R"(skill: slot=[01] pos=\((-?[0-9]+\.[0-9]{2}),(-?[0-9]+\.[0-9]{2})\) dir=-?[0-9]+ )"
               R"(mark=([0-9]+|-) entrance=1)");

// The skill commands among a run's lines.
std::vector<std::string> SkillLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> skills;
    for (const std::string& line : lines)
        if (line.starts_with("skill:"))
            skills.push_back(line);
    return skills;
}

// Checks the lines of a run played on the HUD: "entered:" first, then purchases, skill commands and saves,
// "result:" last; at least one purchase.
void ExpectPlayedRun(const std::vector<std::string>& lines, const std::string& out,
                     const std::string& ace = "arcade_US_1")
{
    ASSERT_GE(lines.size(), 3u) << out;
    EXPECT_TRUE(
        std::regex_match(lines.front(), std::regex("entered: ace=" + ace + " set=dozadirid_set_[ab] seed=3")))
        << out;
    int purchases = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const bool upgrade = std::regex_match(
            lines[i], std::regex(R"(upgrade: slot=[0-3] effect=[A-Za-z0-9_]+ mp=[1-9][0-9]*)"));
        purchases += upgrade ? 1 : 0;
        EXPECT_TRUE(upgrade || std::regex_match(lines[i], kSkillLine) ||
                    std::regex_match(lines[i], std::regex(R"(save: win-count=[0-7])")))
            << lines[i];
    }
    EXPECT_GE(purchases, 1) << out;
    EXPECT_TRUE(std::regex_match(lines.back(),
                                 std::regex(R"(result: rounds=[0-6] ace=(alive|destroyed) ticks=[0-9]+)")))
        << out;
}

TEST_F(DozadiRidCommandTest, TheDemoScriptPlaysOnTheHudAsRecordedTwiceAndInEveryProcess)
{
    const std::string script = " --touches " + Quoted(kSourceDir / "Data" / "Touches" / "dozadirid.json");
    const ProgramRun first = Run("touch1", " --seed 3 --hashes" + script);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    ExpectPlayedRun(RunLines(first.out), first.out);
    EXPECT_TRUE(std::regex_search(first.out, std::regex(R"(\n10 -?[0-9]+\n)"))) << first.out;
    EXPECT_EQ(first.out, ReadText(kTraceDir / "dozadirid_touch_trace.txt"));
    EXPECT_EQ(Run("touch2", " --seed 3 --hashes" + script).out, first.out);

    const ProgramRun digest = Run("touchdigest", " --seed 3 --digest" + script);
    ASSERT_EQ(digest.exitCode, 0) << digest.out << digest.err;
    EXPECT_EQ(RunLines(digest.out), RunLines(first.out));
    EXPECT_EQ(digest.out, ReadText(kTraceDir / "dozadirid_touch_digest.txt"));
}

// The robot buys, marks and uses the ace's skills (both of arcade_US_1's are used by their buttons).
TEST_F(DozadiRidCommandTest, TheRobotPlaysTheRunAsRecordedTwice)
{
    const ProgramRun first = Run("ai1", " --seed 3 --hashes --ai");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    ExpectPlayedRun(RunLines(first.out), first.out);
    const std::vector<std::string> skills = SkillLines(RunLines(first.out));
    for (const char* slot : {"skill: slot=0 pos=(0.00,0.00) dir=0 ", "skill: slot=1 pos=(0.00,0.00) dir=0 "})
        EXPECT_TRUE(std::any_of(skills.begin(), skills.end(),
                                [slot](const std::string& line) { return line.starts_with(slot); }))
            << slot << "\n"
            << first.out;
    EXPECT_EQ(first.out, ReadText(kTraceDir / "dozadirid_ai_trace.txt"));
    EXPECT_EQ(Run("ai2", " --seed 3 --hashes --ai").out, first.out);
}

// The skill script of arcade_GE_1 (a Point skill in slot 0, a toggle in slot 1): the toggle's tap uses it
// at once with position (0, 0) and the zero angle; a tap on the Point skill's button, then one on the
// field uses it there; a press on its button moved onto the field within 0.3 s and released there uses it
// there; a drag from the button released off the field, and a hold on the button, use nothing.
TEST_F(DozadiRidCommandTest, TheSkillScriptUsesTheSkillsByTheirButtonsAsRecordedTwiceAndInEveryProcess)
{
    const std::string script =
        " --touches " + Quoted(kSourceDir / "Data" / "Touches" / "dozadirid_skills.json");
    const ProgramRun first = Run("skills1", " --seed 3 --hashes" + script, {}, "arcade_GE_1");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::vector<std::string> lines = RunLines(first.out);
    ASSERT_GE(lines.size(), 3u) << first.out;
    EXPECT_TRUE(
        std::regex_match(lines.back(), std::regex(R"(result: rounds=[0-9] ace=destroyed ticks=[0-9]+)")))
        << first.out;
    const std::vector<std::string> skills = SkillLines(lines);
    const std::vector<std::string> starts{"skill: slot=1 pos=(0.00,0.00) dir=0 ",
                                          "skill: slot=0 pos=(6.00,-9.00) dir=0 ",
                                          "skill: slot=0 pos=(0.00,6.00) dir=0 "};
    ASSERT_EQ(skills.size(), starts.size()) << first.out;
    for (std::size_t i = 0; i < skills.size(); ++i) {
        EXPECT_TRUE(skills[i].starts_with(starts[i])) << skills[i];
        EXPECT_TRUE(std::regex_match(skills[i], kSkillLine)) << skills[i];
    }
    EXPECT_EQ(first.out, ReadText(kTraceDir / "dozadirid_skills_trace.txt"));
    EXPECT_EQ(Run("skills2", " --seed 3 --hashes" + script, {}, "arcade_GE_1").out, first.out);

    const ProgramRun digest = Run("skillsdigest", " --seed 3 --digest" + script, {}, "arcade_GE_1");
    ASSERT_EQ(digest.exitCode, 0) << digest.out << digest.err;
    EXPECT_EQ(RunLines(digest.out), lines);
    EXPECT_EQ(digest.out, ReadText(kTraceDir / "dozadirid_skills_digest.txt"));
}

// Every frame of the skill script's run at 160 x 90: what the run says is what it says undrawn; the skill
// aimed on the field, the fighting with its damage numbers and aim lines, and the result screen as
// recorded; a second run writes the same files.
TEST_F(DozadiRidCommandTest, TheFramesDrawTheRunAsRecordedWithoutChangingWhatItSays)
{
    const std::string script = " --seed 3 --hashes --size 160x90 --touches " +
                               Quoted(kSourceDir / "Data" / "Touches" / "dozadirid_skills.json") +
                               " --frames ";
    const fs::path first = temp.Path() / "png1";
    const ProgramRun run = Run("frames1", script + Quoted(first), {}, "arcade_GE_1");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, ReadText(kTraceDir / "dozadirid_skills_trace.txt"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(first))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), static_cast<std::size_t>(kAimedFrame));
    // Every frame from the first on.
    EXPECT_EQ(names.back(), BattleFrames::FrameName(static_cast<int32_t>(names.size()) - 1));
    for (const auto& [file, name] :
         {std::pair{BattleFrames::FrameName(kAimedFrame), "dozadirid_skill_aimed"},
          std::pair{BattleFrames::FrameName(kFightFrame), "dozadirid_fight_labels"},
          std::pair{names.back(), "dozadirid_result"}})
        ExpectRecordedFrame(Host::ReadPng((first / file).string()), name);

    const fs::path second = temp.Path() / "png2";
    ASSERT_EQ(Run("frames2", script + Quoted(second), {}, "arcade_GE_1").exitCode, 0);
    std::size_t secondCount = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(second))
        ++secondCount;
    EXPECT_EQ(secondCount, names.size());
    for (const std::string& name : names)
        EXPECT_EQ(ReadText(second / name), ReadText(first / name)) << name;
}

TEST_F(DozadiRidCommandTest, ARefusedEntryAndABadScriptAreNamedAndExitOne)
{
    // 7 is not a listed cost of the challenge.
    const ProgramRun refused = Run("refused", " --cost 7");
    EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
    EXPECT_EQ(refused.out, "torka client: EnterDozadiRid refused: Invalid\n");

    const struct
    {
        const char* script;
        const char* says;
    } scripts[] = {
        {R"({"steps": [{"at": 1, "step": "dev", "value": "Skip"}]})", "step 0 (dev): \"value\" is"},
        // The run starts with the entry's reply, in the first frame.
        {R"({"steps": [{"at": 0, "step": "dev", "value": "SkipRound"}]})", "step 0 (dev): no tank-ace run"},
        // The touch field's bounds are strict.
        {R"({"steps": [{"at": 8, "step": "tap", "target": "field:0,2"}, {"at": 9, "step": "tap", "target": "field:12.8,0"}]})",
         "step 1 (tap): target \"field:12.8,0\": off the tank-ace field"},
        {R"({"steps": [{"at": 8, "step": "tap", "target": "field:0,-23.8"}]})",
         "step 0 (tap): target \"field:0,-23.8\": off the tank-ace field"},
        {R"({"steps": [{"at": 8, "step": "tap", "target": "upgrade:4"}]})",
         "step 0 (tap): target \"upgrade:4\": the upgrade slots are 0 to 3"},
        {R"({"steps": [{"at": 8, "step": "drag", "target": "upgrade:0", "to": "upgrade:-1"}]})",
         "step 0 (drag): target \"upgrade:-1\": the upgrade slots are 0 to 3"},
        {R"({"steps": [{"at": 8, "step": "tap", "target": "skill:2"}]})",
         "step 0 (tap): target \"skill:2\": the skill buttons are 0 to 1"},
    };
    int n = 0;
    for (const auto& c : scripts) {
        const std::string name = "bad" + std::to_string(n++);
        const fs::path file = temp.Path() / (name + ".json");
        std::ofstream(file) << c.script;
        const ProgramRun bad = Run(name, " --touches " + Quoted(file));
        EXPECT_EQ(bad.exitCode, 1) << c.script << bad.out << bad.err;
        EXPECT_NE(bad.err.find(file.string() + ": " + c.says), std::string::npos) << c.script << bad.err;
    }
}

// The first save (the end of round 1, carrying the next round's number) gets a server error: the run
// ends there with that result, its ace alive.
TEST_F(DozadiRidCommandTest, AServerFaultOnASaveEndsTheRunWithTheResultSoFar)
{
    const ProgramRun run = Run("fault", " --seed 3", R"({"Path":"SaveDozadiRid","Error":3})");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<std::string> lines = RunLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[1], "save: win-count=2");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(result: rounds=2 ace=alive ticks=[0-9]+)")))
        << run.out;
}

TEST(DozadiRidCommandOptions, AreCheckedBeforeAnythingStarts)
{
    const struct
    {
        const char* args;
        const char* says;
    } cases[] = {
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --matchmaking",
         "excludes"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --lobby", "excludes"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --friendly create",
         "--friendly"},
        {"client --server 127.0.0.1:1 --dozadirid arcade_US_1", "--account"},
        {"client --dozadirid arcade_US_1", "--server"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --matchmaking --cost 5", "--dozadirid"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --fps 0", "--fps"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --ai --touches x.json",
         "--ai"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --window", "--window"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunTorka(c.args);
        EXPECT_GE(run.exitCode, 100) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << "\n" << run.err;
    }
}

// A frame folder that cannot be made ends the command before the sign-in (no server listens at port 1).
TEST(DozadiRidCommandOptions, AFrameFolderThatCannotBeWrittenEndsTheCommandBeforeTheRun)
{
    OstrelTest::TempFolder temp;
    const fs::path file = temp.Path() / "file";
    std::ofstream(file) << "not a folder";
    const fs::path folder = file / "frames";
    const ProgramRun run =
        RunTorka("client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --frames " +
                 Quoted(folder));
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(folder.string() + ": the frame folder cannot be made"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace Torka::Test

#endif
