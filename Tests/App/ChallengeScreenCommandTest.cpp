// torka screen challenge against torka serve with the demo accounts: DEMOCHAL01's US faction, whose total
// war is completed, on the lobby's challenge tab.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Starts a server on the demo accounts, runs the challenge screen once against it and checks the
// dumped values, then ends the server and checks its exit code. The server's first output line
// carries the address the client needs, so it must be read before the client is started. Home
// folder and server log lie in the test's temporary folder.
TEST(ChallengeScreenCommandTest, TheDumpPrintsTheTabsKeysWithTheCompletedChallengesPanel)
{
    OstrelTest::TempFolder temp;
    const fs::path accounts = fs::path(TORKA_SOURCE_DIR) / "Data" / "Server" / "demo_accounts.json";
    // Port 0 lets the system pick a free port, so the real one is known only from the line the
    // server prints.
    TorkaTest::ChildProcess server(
        {TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts", accounts.string()},
        (temp.Path() / "serve.err").string());
    // The match keeps iterators into this string, so it has to be a named variable that outlives
    // m; without any output it is empty and the match below fails.
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;

    const ProgramRun shown =
        RunTorka("screen challenge --server " + m[1].str() + " --account DEMOCHAL01 --home " +
                 Quoted(temp.Path() / "home") + " --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    EXPECT_EQ(values.at("ActiveTab"), boost::json::value("Challenge"));
    EXPECT_EQ(values.at("Faction"), boost::json::value("US"));
    const boost::json::object& tab = values.at("ChallengeTab").as_object();
    // The keys are built from the mode's name, as in "deck_Title"; the trace names the mode when a
    // check fails.
    for (const char* mode : {"deck", "defense", "totalWar", "dozadiRid"}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(tab.contains(std::string(mode) + "_Title"));
        EXPECT_EQ(tab.at(std::string(mode) + "_RemainTimeUntilReset"), boost::json::value(""));
    }
    EXPECT_EQ(tab.at("totalWar_Completed"), boost::json::value(true));
    EXPECT_EQ(tab.at("totalWar_Progress"), boost::json::value(false));
    EXPECT_TRUE(tab.at("ChallengeMedalCount").is_int64());
    EXPECT_FALSE(tab.at("RemainTime").as_string().empty());
    for (const char* key : {"IsLock", "IsShowSec"})
        EXPECT_TRUE(tab.at(key).is_bool()) << key;
    EXPECT_TRUE(tab.at("CurrMode").is_string());
    // A completed challenge's panel comes first.
    EXPECT_EQ(values.at("ActiveMode"), boost::json::value("ch_totalwar_week"));

    // The exit code 0 shows that the server handles the signal and ends by itself; a process
    // killed by SIGTERM would not exit with 0.
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
