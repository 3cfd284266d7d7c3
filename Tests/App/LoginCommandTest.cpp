// torka serve and torka login as processes: a new account, the next login without changes, the accounts
// kept in the state folder across a restart, and the refusals the command prints.
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace {

using TorkaTest::ChildProcess;

const std::string kLoginData = std::string(TORKA_SOURCE_DIR) + "/Data";

class LoginCommandTest : public ::testing::Test
{
protected:
    // torka serve on a free port with these extra options; its port.
    int StartServer(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {TORKA_EXE, "serve",    "--port",  "0",
                                         "--data",  kLoginData, "--state", (dir.Path() / "state").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<ChildProcess>(args, (dir.Path() / "serve.err").string());
        const auto line = server->ReadLine();
        EXPECT_TRUE(line) << "no listening line";
        std::smatch m;
        const std::string text = line.value_or("");
        EXPECT_TRUE(std::regex_match(text, m, std::regex(R"(torka serve: listening on 127\.0\.0\.1:(\d+))")))
            << text;
        return m.empty() ? 0 : std::stoi(m[1]);
    }
    void StopServer()
    {
        server->Signal(SIGTERM);
        EXPECT_EQ(server->Wait(), 0);
    }
    // One torka login of the home: its output line and exit code.
    std::pair<std::string, int> Login(int port, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {TORKA_EXE,  "login",
                                         "--server", "127.0.0.1:" + std::to_string(port),
                                         "--home",   (dir.Path() / "home").string(),
                                         "--data",   kLoginData};
        args.insert(args.end(), extra.begin(), extra.end());
        ChildProcess login(args, (dir.Path() / "login.err").string());
        const std::vector<std::string> lines = login.ReadLines(20000);
        const int code = login.Wait().value_or(-1);
        return {lines.empty() ? std::string() : lines.front(), code};
    }

    OstrelTest::TempFolder dir;
    std::unique_ptr<ChildProcess> server;
};

TEST_F(LoginCommandTest, TwoLoginsOfOneHomeAndTheAccountSurvivesARestart)
{
    const std::regex ok(R"(login: ok account=([0-9a-f]{10}) tables=(\d+) changed=(\d+) strings=ENG)");
    int port = StartServer();
    const auto [first, firstCode] = Login(port);
    std::smatch m1;
    ASSERT_TRUE(std::regex_match(first, m1, ok)) << first;
    EXPECT_EQ(firstCode, 0);
    EXPECT_GT(std::stoi(m1[3]), 0) << "a home without tables gets them all";
    EXPECT_EQ(m1[2], m1[3]);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "state" / (m1[1].str() + ".json")));

    // The first client's session is still live: the second takes the account over, as the title
    // screen's confirmation does.
    const auto [second, secondCode] = Login(port);
    std::smatch m2;
    ASSERT_TRUE(std::regex_match(second, m2, ok)) << second;
    EXPECT_EQ(secondCode, 0);
    EXPECT_EQ(m2[1], m1[1]);
    EXPECT_EQ(m2[2], m1[2]);
    EXPECT_EQ(m2[3], "0");
    EXPECT_EQ(Login(port, {"--no-override"}), std::make_pair(std::string("login: failed code=4"), 1));
    StopServer();

    port = StartServer();
    const auto [third, thirdCode] = Login(port);
    std::smatch m3;
    ASSERT_TRUE(std::regex_match(third, m3, ok)) << third;
    EXPECT_EQ(m3[1], m1[1]) << "the account was kept in the state folder";
    StopServer();
}

TEST_F(LoginCommandTest, AnOldBuildFailsWithTheVersionCode)
{
    const int port = StartServer({"--min-build", "1"});
    EXPECT_EQ(Login(port), std::make_pair(std::string("login: failed code=3"), 1));
    StopServer();
}

}  // namespace

#endif
