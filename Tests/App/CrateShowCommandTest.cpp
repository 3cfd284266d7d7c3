// torka screen lobby against torka serve with the demo accounts: DEMOCRATE1's last crate and its two
// pending crates play their opening shows as the lobby is entered, told on standard error as they run
// (layers with depths, requests, the count-ups, the skin reveal, the stand-ins' calls); a finger held
// from the start runs them by themselves (a tap now and then closes each result screen), taps on the skip
// layer hurry and advance them, --sound-log writes their sound cues and --frames draws them; the burst's
// frame is recorded.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// `torka serve --port 0` with the demo accounts, a fresh one per test (the shows use its crates up).
class CrateShowCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path accounts = kDataDir / "Server" / "demo_accounts.json";
        server = std::make_unique<TorkaTest::ChildProcess>(
            std::vector<std::string>{TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts",
                                     accounts.string()},
            (temp.Path() / "serve.err").string());
        const std::string line = server->ReadLine().value_or("");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
            << line;
        signIn = "screen lobby --server " + m[1].str() + " --account DEMOCRATE1 --home " +
                 Quoted(temp.Path() / "home");
    }
    void TearDown() override
    {
        server->Signal(SIGTERM);
        EXPECT_EQ(server->Wait(), 0);
    }

    // The lines told on standard error, without the command's prefix.
    static std::vector<std::string> Told(const std::string& err)
    {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("torka screen: "))
                lines.push_back(line.substr(14));
        return lines;
    }
    // The told lines of the shows: their layers, requests for crates, count-ups, skins and steps.
    static std::vector<std::string> ShowLines(const std::string& err)
    {
        std::vector<std::string> lines;
        for (const std::string& line : Told(err))
            for (const char* prefix : {"open SkipUI", "close SkipUI", "open RewardBox", "close RewardBox",
                                       "count ", "card ", "skin ", "RewardBox", "request FetchReward"})
                if (line.starts_with(prefix)) {
                    lines.push_back(line);
                    break;
                }
        return lines;
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    OstrelTest::TempFolder temp;
    std::unique_ptr<TorkaTest::ChildProcess> server;
    std::string signIn;
};

// The cue time (seconds) of the first sound of that name in a sound log; -1 without one.
double CueTime(const std::string& log, const std::string& sound)
{
    std::smatch m;
    if (!std::regex_search(log, m, std::regex(R"(frame=\d+ t=([0-9.]+) cue=\S+ name=)" + sound + " ")))
        return -1;
    return std::stod(m[1]);
}

TEST_F(CrateShowCommandTest, AFingerHeldFromTheStartPlaysTheThreeCratesByThemselves)
{
    const fs::path sounds = temp.Path() / "sounds.log";
    const ProgramRun run =
        RunTorka(signIn + " --touches " + Quoted(kDataDir / "Touches" / "crate_hold.json") +
                 " --seconds 40 --sound-log " + Quoted(sounds) + " --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = ShowLines(run.err);
    const std::string text = Joined(lines);
    // The last crate first: arena_1_rare with challenge medals, gold (the account had none and the
    // default 1,000) and the new skin 1, the two pending crates in its strip.
    const std::regex last(
        R"(RewardBoxEnvironment\.Init: (\d+)\n)"
        R"(open SkipUI 100\n)"
        R"(open RewardBox_List 101\n)"
        R"(open RewardBox_GoodsUI 102\ncount ChallengeMedal 0 -> ([1-3])\nclose RewardBox_GoodsUI\n)"
        R"(open RewardBox_GoodsUI 102\ncount Gold 1000 -> (\d+)\nclose RewardBox_GoodsUI\n)"
        R"(open RewardBox_UnitUI 102\n(?:card \S+ x\d+ \d+ -> \d+\n)*close RewardBox_UnitUI\n)"
        R"(open RewardBox_SkinUI 102\nskin 1 card=US_Rifleman gem=0\nclose RewardBox_SkinUI\n)"
        R"(open RewardBoxResult 103\nRewardBoxResultUI\.Init: \1\n)");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(text, first, last)) << text;
    EXPECT_EQ(first.position(0), 0) << text;
    const int32_t added = std::stoi(first[3]) - 1000;
    EXPECT_GE(added, 72) << "arena_1_rare's gold range";
    EXPECT_LE(added, 108);
    // Each pending crate follows as a show after another; the last one ends the queue's run.
    const std::regex next(
        R"(request FetchReward → ok\n(?:close \S+\n)*RewardBoxEnvironment\.Init: \d+ after another\n)"
        R"(open SkipUI 100\nopen RewardBox_List 101\n)");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), next), std::sregex_iterator()), 2)
        << text;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "close SkipUI"), 3) << text;
    EXPECT_EQ(ScreenDump(run.out).at("layers").at("Lobby").at("active"), boost::json::value(true))
        << "the lobby shows again";

    // torka battle's line form; each crate's opening is heard. The gold's entry clip runs until 0.2 s
    // after the reset that ended the medals, then jumps, and its next-step wait ends 0.2 s later.
    const std::string log = ReadText(sounds);
    for (const std::string& line : {std::string("cue=play name=UI_BoxOpen_rare vol=1"),
                                    std::string("cue=play name=UI_BoxOpen_normal vol=1"),
                                    std::string("cue=play name=UI_BoxOpen_basic vol=1")})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    const double gold = CueTime(log, "UI_BoxAppear_Gold");
    const double skin = CueTime(log, "UI_NextPaper");
    EXPECT_NEAR(skin - gold, 0.4, 0.07) << log;
}

TEST_F(CrateShowCommandTest, TapsOnTheSkipLayerHurryAndAdvanceTheShow)
{
    const fs::path sounds = temp.Path() / "sounds.log";
    const ProgramRun run =
        RunTorka(signIn + " --touches " + Quoted(kDataDir / "Touches" / "crate_skip.json") +
                 " --seconds 40 --sound-log " + Quoted(sounds));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = ShowLines(run.err);
    // The taps carry the three crates through their next-step waits, a card at a time, to their results,
    // and close each result once it takes a tap outside its window.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.starts_with("RewardBoxResultUI.Init: "); }),
        3)
        << Joined(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "close RewardBoxResult"), 3) << Joined(lines);
    // The first tap, during the drop, makes its clips jump: the medals follow at once.
    const std::string log = ReadText(sounds);
    const double opened = CueTime(log, "UI_BoxOpen_rare");
    const double medals = CueTime(log, "UI_BoxAppear_ChallengeMedal");
    ASSERT_GT(opened, 0) << log;
    EXPECT_LT(medals - opened, 0.5) << log;
}

TEST_F(CrateShowCommandTest, WithoutATouchTheShowWaitsAtItsFirstCountAndTheBurstIsDrawn)
{
    const fs::path frames = temp.Path() / "frames";
    const fs::path png = temp.Path() / "burst.png";
    const ProgramRun run =
        RunTorka(signIn + " --seconds 4 --size 160x90 --frames " + Quoted(frames) + " --every 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = ShowLines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex("count ChallengeMedal 0 -> [1-3]")))
        << Joined(lines);
    // Every third frame from the opening; the burst of the crate's light is frame 63.
    EXPECT_TRUE(fs::exists(frames / "frame_000000.png"));
    EXPECT_FALSE(fs::exists(frames / "frame_000001.png"));
    ExpectRecordedFrame(Host::ReadPng((frames / "frame_000063.png").string()), "crate_burst");
}

}  // namespace
}  // namespace Torka::Test

#endif
