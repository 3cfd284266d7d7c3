// torka screen challenge-troop against torka serve with an account of the test's own, whose US status
// of the weekly deck challenge keeps its set: the troop popup shows the US troop of step 1, and Apply closes
// it and enters the challenge.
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

TEST(ChallengeTroopScreenCommandTest, ShowsTheTroopOfTheNextStepAndApplyEntersTheChallenge)
{
    OstrelTest::TempFolder temp;
    const fs::path accounts = temp.Path() / "accounts.json";
    std::ofstream(accounts) << R"([{"Id": "TROOPTEST1", "Name": "Troop", "FactionLevel": 5, "Arena": 1,
        "Challenge": {"US": {"Medals": 20, "Open": "ch_deck_week",
            "Runs": {"ch_deck_week": {"State": "Entered", "CostIndex": 0,
                                      "Options": "ch_deck_week_set"}}}}}])";
    TorkaTest::ChildProcess server(
        {TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts", accounts.string()},
        (temp.Path() / "serve.err").string());
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const std::string common =
        "screen challenge-troop --server " + m[1].str() + " --account TROOPTEST1 --home ";

    const ProgramRun shown = RunTorka(common + Quoted(temp.Path() / "home1") + " --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    ASSERT_TRUE(values.at("ChallengeTroop").is_object()) << shown.out;
    const boost::json::object& popup = values.at("ChallengeTroop").as_object();
    // ChallengeDeckModeData "ch_deck_week_set_1": the US deck kind "ch_deck_user_US".
    EXPECT_EQ(popup.at("StageIcon"), boost::json::value("Challenge_Stage_01"));
    EXPECT_EQ(popup.at("IsShowDeckCopy"), boost::json::value(false));
    EXPECT_EQ(popup.at("Category"), boost::json::value("US_Hartley"));
    EXPECT_EQ(popup.at("FactionLevel"), boost::json::value(10));
    EXPECT_EQ(popup.at("Card_1"), boost::json::value("US_Rifleman"));
    EXPECT_EQ(popup.at("Card_8"), boost::json::value("US_Howitzer"));
    EXPECT_EQ(popup.at("Level_8"), boost::json::value(10));
    EXPECT_EQ(popup.at("ActiveSkill_1"), boost::json::value("US_Hartley_A_Barrage"));
    EXPECT_EQ(popup.at("ActiveSkill_2"), boost::json::value("US_Hartley_A_Airborne"));
    // The row's cmdrBasic is a passive of the skill table: shown before the row's passives.
    EXPECT_EQ(popup.at("PassiveSkill_1"), boost::json::value("US_Hartley_P_Reinforce"));
    EXPECT_EQ(popup.at("PassiveSkill_2"), boost::json::value("US_Hartley_P_Supply"));
    EXPECT_EQ(popup.at("PassiveSkill_3"), boost::json::value(""));
    EXPECT_EQ(values.at("Entered"), boost::json::value(0));

    const ProgramRun applied =
        RunTorka(common + Quoted(temp.Path() / "home2") + " --do Apply --seconds 1 --dump");
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    const boost::json::object after = ScreenValues(applied.out);
    EXPECT_TRUE(after.at("ChallengeTroop").is_null());
    EXPECT_EQ(after.at("Entered"), boost::json::value(1));

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
