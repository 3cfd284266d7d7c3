// torka screen battle-tab against torka serve with the demo accounts: the crate area of DEMOCRATE1 in its
// dump and its recorded frame once the crates it held have been shown, and a tap on the opened slot that
// takes the crate, queues its show and confirms it.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

TEST(BattleTabCratesCommandTest, TheDumpShowsTheCratesAndATapOnTheOpenedSlotTakesAndConfirmsIt)
{
    OstrelTest::TempFolder temp;
    const fs::path accounts = fs::path(TORKA_SOURCE_DIR) / "Data" / "Server" / "demo_accounts.json";
    TorkaTest::ChildProcess server({TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--seed", "7",
                                    "--accounts", accounts.string()},
                                   (temp.Path() / "serve.err").string());
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const std::string signIn = "screen battle-tab --server " + m[1].str() + " --account DEMOCRATE1 --home " +
                               Quoted(temp.Path() / "home");

    // Entered, the lobby first shows the account's last crate and its pending ones: the crate settling
    // script plays them through and leaves the tab as it is.
    const fs::path script = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "crate_settle.json";
    const fs::path png = temp.Path() / "crates.png";
    const ProgramRun shown = RunTorka(signIn + " --touches " + Quoted(script) +
                                      " --seconds 60 --dump --out " + Quoted(png) + " --size 160x90");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object crates = ScreenValues(shown.out).at("RewardBox").as_object();
    // DEMOCRATE1's US slots: locked, opening, opened and empty.
    const char* statuses[] = {"Locked", "Opening", "Opened"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const boost::json::object& slot = crates.at("Reward_" + std::to_string(i + 1)).as_object();
        EXPECT_EQ(slot.at("ShowBox"), boost::json::value(true));
        EXPECT_EQ(slot.at("Status"), boost::json::value(statuses[i]));
        const bool timed = i < 2;
        EXPECT_EQ(slot.at("IsShowRemainTime"), boost::json::value(timed));
        if (timed) {
            EXPECT_TRUE(slot.contains("RemainTime"));
            EXPECT_GT(slot.at("ImmediateOpenGem").to_number<int64_t>(), 0);
        }
        EXPECT_EQ(slot.at("Model").at("OpenStatus"), boost::json::value(statuses[i]));
    }
    EXPECT_EQ(crates.at("Reward_4").at("ShowBox"), boost::json::value(false));
    EXPECT_EQ(crates.at("FreeBoxCount"), boost::json::value(1));
    EXPECT_EQ(crates.at("FreeRewardBoxUI1").at("OpenStatus"), boost::json::value("Opened"));
    EXPECT_EQ(crates.at("MedalBoxCount"), boost::json::value(1));
    EXPECT_EQ(crates.at("MedalRewardBoxUI").at("OpenStatus"), boost::json::value("Opened"));
    ExpectRecordedFrame(Host::ReadPng(png.string()), "battle_tab_crates");

    const ProgramRun took = RunTorka(signIn + " --do OnClickVictoryReward=2 --seconds 1 --dump");
    ASSERT_EQ(took.exitCode, 0) << took.err;
    const std::string& said = took.err;
    const std::size_t request = said.find("send TakeVictoryReward {");
    ASSERT_NE(request, std::string::npos) << said;
    const std::string requestLine = said.substr(request, said.find('\n', request) - request);
    EXPECT_NE(requestLine.find("\"Faction\":\"US\""), std::string::npos) << requestLine;
    EXPECT_NE(requestLine.find("\"BoxIndex\":2"), std::string::npos) << requestLine;
    EXPECT_NE(requestLine.find("\"UseGem\":false"), std::string::npos) << requestLine;
    const std::size_t answer = said.find("request TakeVictoryReward → ok", request);
    const std::size_t queued = said.find("queued take result {", answer);
    ASSERT_NE(answer, std::string::npos) << said;
    ASSERT_NE(queued, std::string::npos) << said;
    // The confirmation names the queued result.
    std::smatch id;
    const std::string rest = said.substr(queued);
    ASSERT_TRUE(std::regex_search(rest, id, std::regex(R"(^queued take result \{"UniqueId":(\d+))"))) << rest;
    EXPECT_NE(rest.find("send ConfirmReward {\"RewardUniqueId\":" + id[1].str() + "}"), std::string::npos)
        << said;
    const boost::json::object after = ScreenValues(took.out).at("RewardBox").as_object();
    EXPECT_EQ(after.at("Reward_3").at("ShowBox"), boost::json::value(false)) << "the taken slot is empty";

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
