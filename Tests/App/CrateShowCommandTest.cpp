// torka screen lobby against torka serve with the demo accounts: DEMOCRATE1's last crate and its two
// pending crates play their opening shows as the lobby is entered, told on standard error as they run
// (layers with depths, requests, the count-ups, the skin reveal, the stand-ins' calls); a finger held
// from the start runs them by themselves, taps on the skip layer hurry and advance them, --sound-log
// writes their sound cues and --frames draws them; the burst's frame is recorded.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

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
            std::vector<std::string>{TORKA_EXE, "serve", "--port", "0", "--accounts", accounts.string()},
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
                                       "count ", "skin ", "RewardBox", "request FetchReward"})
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

TEST_F(CrateShowCommandTest, AFingerHeldFromTheStartPlaysTheThreeCratesByThemselves)
{
    const fs::path sounds = temp.Path() / "sounds.log";
    const ProgramRun run =
        RunTorka(signIn + " --touches " + Quoted(kDataDir / "Touches" / "crate_hold.json") +
                 " --seconds 30 --sound-log " + Quoted(sounds) + " --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = ShowLines(run.err);
    const std::string text = Joined(lines);
    // The last crate (arena_1_rare with the new skin 1), then the two pending ones the queue fetches.
    const std::regex show(
        R"(RewardBoxEnvironment\.Init: (\d+)\n)"
        R"(open SkipUI 100\n)"
        R"(open RewardBox_List 101\n)"
        R"(open RewardBox_GoodsUI 102\ncount ChallengeMedal (\d+) -> (\d+)\nclose RewardBox_GoodsUI\n)"
        R"(open RewardBox_GoodsUI 102\ncount Gold (\d+) -> (\d+)\nclose RewardBox_GoodsUI\n)"
        R"(RewardBox_UnitUI\.ShowCardMotion: 8 cards\n)"
        R"((?:.*\n)*?)"
        R"(open RewardBox_SkinUI 102\nskin 1 card=US_Rifleman gem=0\nclose RewardBox_SkinUI\n)"
        R"((?:.*\n)*?)"
        R"(open RewardBoxResultUI 103\nRewardBoxResultUI\.Init: \1\n)");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(text, first, show)) << text;
    EXPECT_LT(std::stoi(first[2]), std::stoi(first[3])) << "the challenge medals count up";
    EXPECT_LT(std::stoi(first[4]), std::stoi(first[5])) << "the gold counts up";
    // Each pending crate follows after another show; the last one's show ends the queue's run.
    const std::regex next(R"(request FetchReward → ok\nRewardBoxEnvironment\.Init: (\d+) after another\n)");
    const auto begin = std::sregex_iterator(text.begin(), text.end(), next);
    EXPECT_EQ(std::distance(begin, std::sregex_iterator()), 2) << text;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "close SkipUI") << text;
    EXPECT_EQ(ScreenDump(run.out).at("layers").at("Lobby").at("active"), boost::json::value(true))
        << "the lobby shows again";

    // The sound log has torka battle's line form; the crates' openings and goods are heard.
    const std::string log = ReadText(sounds);
    const std::regex cue(R"(frame=\d+ t=[0-9.]+ cue=\S+ name=UI_BoxOpen_rare vol=[0-9.]+)");
    EXPECT_TRUE(std::regex_search(log, cue)) << log;
    for (const char* sound : {"UI_BoxOpen_normal", "UI_BoxOpen_basic", "UI_BoxAppear_Gold", "UI_NextPaper"})
        EXPECT_NE(log.find(std::string("name=") + sound + " "), std::string::npos) << sound << "\n" << log;
}

TEST_F(CrateShowCommandTest, TapsOnTheSkipLayerHurryAndAdvanceTheShow)
{
    const ProgramRun run =
        RunTorka(signIn + " --touches " + Quoted(kDataDir / "Touches" / "crate_skip.json") + " --seconds 12");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = Joined(ShowLines(run.err));
    // The taps carry the first crate to its result and the next crate begins.
    EXPECT_NE(text.find("RewardBoxResultUI.Init: "), std::string::npos) << text;
    EXPECT_NE(text.find(" after another\n"), std::string::npos) << text;
}

TEST_F(CrateShowCommandTest, WithoutATouchTheShowWaitsAtItsFirstCountAndTheBurstIsDrawn)
{
    const fs::path frames = temp.Path() / "frames";
    const fs::path png = temp.Path() / "burst.png";
    const ProgramRun run = RunTorka(signIn + " --seconds 2.2 --out " + Quoted(png) + " --size 160x90 --frames " +
                                    Quoted(frames) + " --every 30");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectRecordedFrame(Host::ReadPng(png.string()), "crate_burst");
    // One frame a second of screen time, from the opening.
    for (const char* frame : {"frame_000000.png", "frame_000030.png", "frame_000060.png"})
        EXPECT_TRUE(fs::exists(frames / frame)) << frame;
    EXPECT_FALSE(fs::exists(frames / "frame_000001.png"));
}

}  // namespace
}  // namespace Torka::Test

#endif
