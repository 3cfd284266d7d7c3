// The admin route of torka serve as a test in another process uses it: an error code, a delay and
// silence scripted for a command, then cleared; the "DebugLog" reports kept in the server's output.
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace {

using TorkaTest::ChildProcess;

// The server and each client process get this same folder, so both sides work from the same
// tables.
const std::string kData = std::string(TORKA_SOURCE_DIR) + "/Data";

TEST(AdminRoute, ScriptedFaultsUntilClearedAndKeptReports)
{
    OstrelTest::TempFolder dir;
    // Port 0 lets the system pick a free port, so parallel runs don't collide. The real number is
    // known only from the line the server prints.
    ChildProcess server({TORKA_EXE, "serve", "--port", "0", "--data", kData, "--test-admin"},
                        (dir.Path() / "serve.err").string());
    // Waiting for this line also makes sure that the server is listening before the first request.
    // If no line comes, the empty string fails the match below and the test stops there.
    const std::string first = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(first, m, std::regex(R"(torka serve: listening on 127\.0\.0\.1:(\d+))")))
        << first;
    const int port = std::stoi(m[1]);
    httplib::Client admin("127.0.0.1", port);
    // Runs one torka command as a process of its own and gives back its first output line, or an
    // empty string if it printed none. Each run shares the same home folder, so settings written
    // there later apply to the runs after them.
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), TORKA_EXE);
        args.insert(args.end(), {"--server", "127.0.0.1:" + std::to_string(port), "--home",
                                 (dir.Path() / "home").string(), "--data", kData});
        ChildProcess child(args, (dir.Path() / "child.err").string());
        const auto lines = child.ReadLines(20000);
        child.Wait();
        return lines.empty() ? std::string() : lines.front();
    };
    // No HTTP status is negative, so -1 tells a request that got no answer from one that was
    // refused.
    const auto post = [&](const char* path, const std::string& body) {
        const auto res = admin.Post(path, body, "application/json");
        return res ? res->status : -1;
    };

    EXPECT_EQ(post("/admin/fault", R"({"Path":"Login","Error":6})"), 200);
    EXPECT_EQ(run({"login"}), "login: failed code=6");
    EXPECT_EQ(post("/admin/clear", ""), 200);
    EXPECT_NE(run({"login"}).find("login: ok"), std::string::npos);

    EXPECT_EQ(post("/admin/fault", R"({"Path":"Server","DelayMs":300})"), 200);
    // The measured time includes starting the child process, so only a lower bound can be checked.
    // The steady clock keeps a change of the system time out of the result.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(run({"request", "Server"}).find("UdpAddr"), std::string::npos);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // A fault with an unknown field is refused, and so is a clear with a body, even an empty JSON
    // object: the accepted clears in this test send no body at all.
    EXPECT_EQ(post("/admin/fault", R"({"Nope":1})"), 400);
    EXPECT_EQ(post("/admin/clear", "{}"), 400);
    // Silence: the client's time-out (half a second in this home's settings) ends the wait.
    std::filesystem::create_directories(dir.Path() / "home");
    // The stream is a temporary, closed at the end of this statement, so the settings are complete
    // on disk before the next child reads them.
    std::ofstream(dir.Path() / "home" / "settings.json") << R"({"RequestTimeout":0.5})";
    EXPECT_EQ(post("/admin/fault", R"({"Path":"Server","Silent":true})"), 200);
    EXPECT_EQ(run({"request", "Server"}),
              "torka request: error -996: no answer from 127.0.0.1:" + std::to_string(port) + ": timed out");
    EXPECT_EQ(post("/admin/clear", ""), 200);

    // In the raw string the \n stays a JSON escape and becomes a real line break only when the
    // message is parsed. The check below looks for a whole output line that ends after "first
    // line".
    EXPECT_EQ(run({"request", "DebugLog", R"({"UserName":"tester","Message":"first line\nsecond"})"}), "{}");
    EXPECT_EQ(
        run({"request", "DebugLog", R"({"UserName":"long","Message":")" + std::string(5000, 'x') + "\"}"}),
        "{}");
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    // The output is collected after the server has ended, so reports still being written at the
    // signal aren't missed.
    const std::vector<std::string> lines = server.ReadLines(2000);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DebugLog tester: first line"), lines.end());
    // A long report is cut to a bounded line.
    const auto cut = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("DebugLog long: xxx", 0) == 0;
    });
    // This has to stop the test, because the checks below dereference the iterator.
    ASSERT_NE(cut, lines.end());
    EXPECT_LE(cut->size(), 300u);
    EXPECT_TRUE(cut->ends_with("..."));
}

}  // namespace

#endif
