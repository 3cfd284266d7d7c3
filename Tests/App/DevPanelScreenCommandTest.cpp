// torka screen dev-panel against torka serve: a developer account (marked "Developer" in --accounts) sees
// the panel's button, adds gold through the panel and the server applies it; an account that is no
// developer's is refused with code 1 and keeps its gold, whatever the client shows.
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

// Runs the same panel steps for two accounts in turn against one server, and compares the logged
// answer, the button flag and the gold in the dump. Both accounts start with 1000 gold and differ
// only in the "Developer" mark, so any difference in outcome comes from that mark. The server and
// both clients work from the same settings file, which has to be written before the server starts
// and copied into a client's home before that client runs.
TEST(DevPanelScreenCommandTest, OnlyADeveloperAccountAddsGoldThroughThePanel)
{
    // Declared before the server, so it is destroyed after it and the folder outlives the process
    // that uses it.
    OstrelTest::TempFolder temp;
    const fs::path accounts = temp.Path() / "accounts.json";
    std::ofstream(accounts) << R"([{"Id": "DEVELOPER1", "Gold": 1000, "Developer": true},
                                   {"Id": "PLAYER0001", "Gold": 1000}])";
    const fs::path settings = temp.Path() / "settings.json";
    std::ofstream(settings) << R"({"DevToken": 123})";
    TorkaTest::ChildProcess server({TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts",
                                    accounts.string(), "--settings", settings.string()},
                                   (temp.Path() / "serve.err").string());
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const struct
    {
        const char* account;
        bool button;
        const char* answer;
        // The gold expected after the run: 1000 + 10000 = 11000 when the command is applied, the
        // starting 1000 when it is refused.
        int64_t gold;
    } cases[] = {
        {"DEVELOPER1", true, R"( -> {"Result":"","TotalGold":11000})", 11000},
        {"PLAYER0001", false, " -> error 1", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        // A home for each account keeps the two clients' files apart; the folder must exist before
        // the settings can be copied into it.
        const fs::path home = temp.Path() / c.account;
        fs::create_directories(home);
        fs::copy_file(settings, home / "settings.json");
        const ProgramRun run =
            RunTorka("screen dev-panel --server " + m[1].str() + " --account " + c.account + " --home " +
                     Quoted(home) + " --do AddResources --do Gold --do 10000 --dump");
        // The refused account is expected to exit with 0 as well: the refusal shows in the logged
        // answer, not in the exit code.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Request and answer are searched as one string, which ties the answer to this very
        // command.
        EXPECT_NE(
            run.err.find(std::string(R"(Dev {"Command":"AddGold","IntArg":10000,"StrArg":""})") + c.answer),
            std::string::npos)
            << run.err;
        const boost::json::object values = ScreenValues(run.out);
        // For the second account the button is absent, yet its command was still sent, so it is
        // the server's refusal that keeps the gold at 1000.
        EXPECT_EQ(values.at("DevButton"), boost::json::value(c.button));
        EXPECT_EQ(values.at("Account").at("TotalGold").to_number<int64_t>(), c.gold);
    }
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
