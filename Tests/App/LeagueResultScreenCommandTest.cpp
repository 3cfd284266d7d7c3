// torka screen league-result against torka serve with an account whose factions have an ended season to
// hand in (the project's leagues: officer01 from 3250, general01 from 3500): the result shows the scores
// and their leagues; taking the crate hands the season in once, the crate opens and the device keeps the
// season for the score reset.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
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

TEST(LeagueResultScreenCommandTest, TakingTheSeasonCrateHandsTheSeasonInOnceAndKeepsItForTheReset)
{
    OstrelTest::TempFolder temp;
    const fs::path accounts = temp.Path() / "accounts.json";
    std::ofstream(accounts) << R"([{"Id": "LEAGUETEST", "Name": "Leaguer", "SkillScore": 3500, "Arena": 14,
        "SeasonReward": "3300|3600|rare"}])";
    TorkaTest::ChildProcess server(
        {TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts", accounts.string()},
        (temp.Path() / "serve.err").string());
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const std::string common =
        "screen league-result --server " + m[1].str() + " --account LEAGUETEST --home ";

    const ProgramRun shown = RunTorka(common + Quoted(temp.Path() / "home1") + " --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object before = ScreenValues(shown.out);
    ASSERT_TRUE(before.at("LeagueResult").is_object()) << shown.out;
    const boost::json::object& result = before.at("LeagueResult").as_object();
    EXPECT_EQ(result.at("LastScore"), boost::json::value("3300"));
    EXPECT_EQ(result.at("LastLeagueLevel"), boost::json::value("officer01"));
    EXPECT_EQ(result.at("BestScore"), boost::json::value("3600"));
    EXPECT_EQ(result.at("BestLeagueLevel"), boost::json::value("general01"));
    EXPECT_EQ(result.at("LeagueName"), boost::json::value("general"));
    EXPECT_EQ(result.at("LeagueGrade"), boost::json::value("1"));
    EXPECT_EQ(result.at("HaveRewardBox"), boost::json::value(true));
    EXPECT_EQ(before.at("SeasonReward"), boost::json::value("3300|3600|rare"));

    const ProgramRun taken =
        RunTorka(common + Quoted(temp.Path() / "home2") + " --do TakeReward --seconds 3 --dump");
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    EXPECT_NE(taken.err.find("request LeagueReward → ok"), std::string::npos) << taken.err;
    const boost::json::object after = ScreenValues(taken.out);
    EXPECT_TRUE(after.at("LeagueResult").is_null()) << taken.out;
    // The crate opens first; the device keeps the season for the reset that follows it.
    EXPECT_TRUE(after.at("LeagueReset").is_null()) << taken.out;
    EXPECT_NE(taken.err.find("RewardBoxEnvironment.Init"), std::string::npos) << taken.err;
    EXPECT_EQ(after.at("SeasonReward"), boost::json::value(""));
    EXPECT_EQ(after.at("LocalSeasonReward"), boost::json::value("3300|3600|rare"));

    // The server cleared the season: a new session has nothing to hand in.
    const ProgramRun again = RunTorka(common + Quoted(temp.Path() / "home3") + " --dump");
    EXPECT_NE(again.exitCode, 0);
    EXPECT_NE(again.err.find("no ended season"), std::string::npos) << again.err;

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
