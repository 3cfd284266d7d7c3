// The test robot in torka client against torka serve and torka chat-sink: a developer's client with the
// marker in its home captures the error logged by --log-error, reports it in five requests and ends with
// 0; a second run within two days captures and posts nothing; the bot token reaches no output.
#include "App/ScreenDump.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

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

constexpr const char* kBotToken = "xoxb-robot-run-5e17";

std::string Listening(TorkaTest::ChildProcess& process, const char* command)
{
    const std::string line = process.ReadLine().value_or("");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(
        line, m, std::regex(std::string("torka ") + command + R"(: listening on (127\.0\.0\.1:\d+))")))
        << line;
    return m.size() > 1 ? m[1].str() : std::string();
}

size_t LineCount(const fs::path& file)
{
    std::ifstream in(file);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

TEST(RobotClientCommandTest, ARobotRunReportsItsErrorOnceAndASecondRunPostsNothing)
{
    OstrelTest::TempFolder temp;
    const fs::path posts = temp.Path() / "posts.jsonl";
    TorkaTest::ChildProcess sink({TORKA_EXE, "chat-sink", "--port", "0", "--out", posts.string()},
                                 (temp.Path() / "sink.err").string());
    const std::string sinkAt = Listening(sink, "chat-sink");
    ASSERT_FALSE(sinkAt.empty());
    const fs::path accounts = temp.Path() / "accounts.json";
    std::ofstream(accounts) << R"([{"Id": "DEVROBOT01", "Developer": true}])";
    const fs::path settings = temp.Path() / "settings.json";
    std::ofstream(settings) << R"({"DevToken": 123, "TeamChatBaseUrl": "http://)" << sinkAt
                            << R"(", "TeamChatBotToken": ")" << kBotToken << R"("})";
    const fs::path home = temp.Path() / "h";
    fs::create_directories(home);
    fs::copy_file(settings, home / "settings.json");
    std::ofstream(home / ".automatedTest") << "30,0," << temp.Path().string() << "\n";

    const struct
    {
        const char* said;
        size_t posts;
    } runs[] = {
        {"robot: finished, 1 error captured, report posted", 5},
        {"robot: finished, 0 errors captured, nothing posted", 5},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.said);
        // A server of its own per run: a second sign-in of the account would meet the first's session.
        TorkaTest::ChildProcess server({TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts",
                                        accounts.string(), "--settings", settings.string()},
                                       (temp.Path() / "serve.err").string());
        const std::string serverAt = Listening(server, "serve");
        ASSERT_FALSE(serverAt.empty());
        const ProgramRun run = RunTorka("client --server " + serverAt + " --account DEVROBOT01 --home " +
                                        Quoted(home) + " --lobby --log-error boom@10");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(r.said), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(kBotToken), std::string::npos);
        EXPECT_EQ(run.err.find(kBotToken), std::string::npos);
        EXPECT_EQ(LineCount(posts), r.posts);
        server.Signal(SIGTERM);
        EXPECT_EQ(server.Wait(), 0);
    }
    size_t logs = 0;
    for (const auto& entry : fs::directory_iterator(home / "ExceptionLog"))
        logs += entry.path().extension() == ".txt";
    EXPECT_EQ(logs, 1u);
    const std::string name = fs::directory_iterator(home / "ExceptionLog")->path().stem().string();
    EXPECT_TRUE(fs::exists(home / "TempCaptured" / (name + ".png")));
    EXPECT_TRUE(fs::exists(home / "TempCaptured" / (name + ".txt")));
    sink.Signal(SIGTERM);
    EXPECT_EQ(sink.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
