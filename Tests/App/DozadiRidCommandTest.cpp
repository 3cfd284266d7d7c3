// torka client --dozadirid as a process against a `torka serve` of the test's own with the demo
// accounts: the run's trace as recorded, in every process; the developer commands of a touch script; a
// refused entry and a bad script (exit 1, named); a server fault on a save ends the run with the result
// so far; the options checked before anything starts.
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// `torka serve --port 0 --accounts Data/Server/demo_accounts.json` (with the test routes when asked).
class DemoServer
{
public:
    DemoServer(const fs::path& dir, bool admin)
        : mServer(
              [admin] {
                  std::vector<std::string> args{
                      TORKA_EXE,    "serve",
                      "--port",     "0",
                      "--accounts", (kSourceDir / "Data" / "Server" / "demo_accounts.json").string()};
                  if (admin)
                      args.emplace_back("--test-admin");
                  return args;
              }(),
              (dir / "serve.err").string())
    {
        const std::string line = mServer.ReadLine().value_or("");
        std::smatch m;
        if (std::regex_match(line, m, std::regex(R"(torka serve: listening on 127\.0\.0\.1:(\d+))")))
            mPort = std::stoi(m[1]);
    }
    ~DemoServer()
    {
        mServer.Signal(SIGTERM);
        mServer.Wait();
    }
    // 0 when the server did not start.
    int Port() const { return mPort; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }

private:
    TorkaTest::ChildProcess mServer;
    int mPort = 0;
};

class DozadiRidCommandTest : public ::testing::Test
{
protected:
    // A run of the demo account from a home of its own.
    ProgramRun Run(const DemoServer& server, const std::string& home, const std::string& more) const
    {
        return RunTorka("client --server " + server.Address() + " --account DEMOACE001 --home " +
                        Quoted(temp.Path() / home) + " --dozadirid arcade_US_1" + more);
    }
    static std::string LastLine(std::string out)
    {
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        const std::size_t end = out.rfind('\n');
        return end == std::string::npos ? out : out.substr(end + 1);
    }

    OstrelTest::TempFolder temp;
};

TEST_F(DozadiRidCommandTest, ARunGivesItsRecordedTraceTwiceAndInEveryProcess)
{
    const DemoServer server(temp.Path(), false);
    ASSERT_NE(server.Port(), 0);
    const ProgramRun first = Run(server, "first", " --seed 3 --hashes");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_TRUE(std::regex_search(first.out,
                                  std::regex(R"(^entered: ace=arcade_US_1 set=dozadirid_set_[ab] seed=3\n)")))
        << first.out;
    EXPECT_NE(first.out.find("\nsave: win-count="), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\n10 "), std::string::npos) << first.out;
    EXPECT_TRUE(std::regex_match(LastLine(first.out),
                                 std::regex(R"(result: rounds=[0-6] ace=(alive|destroyed) ticks=[0-9]+)")))
        << first.out;
    EXPECT_EQ(first.out, ReadText(kTraceDir / "dozadirid_battle_trace.txt"));
    EXPECT_EQ(Run(server, "second", " --seed 3 --hashes").out, first.out);

    const ProgramRun digest = Run(server, "digest", " --seed 3 --digest");
    ASSERT_EQ(digest.exitCode, 0) << digest.out << digest.err;
    EXPECT_TRUE(std::regex_search(digest.out, std::regex(R"(\n10 [0-9a-f]{16}\n)"))) << digest.out;
    EXPECT_EQ(digest.out, ReadText(kTraceDir / "dozadirid_battle_digest.txt"));
}

TEST_F(DozadiRidCommandTest, TheDevStepsSkipTheRoundAndDestroyTheAce)
{
    const DemoServer server(temp.Path(), false);
    ASSERT_NE(server.Port(), 0);
    const ProgramRun run =
        Run(server, "dev",
            " --seed 3 --touches " + Quoted(kSourceDir / "Data" / "Touches" / "dozadirid_dev.json"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The ace dies in round 1: the final save and the result report no round won.
    EXPECT_NE(run.out.find("\nsave: win-count=0\n"), std::string::npos) << run.out;
    EXPECT_TRUE(
        std::regex_match(LastLine(run.out), std::regex(R"(result: rounds=0 ace=destroyed ticks=[0-9]+)")))
        << run.out;
}

TEST_F(DozadiRidCommandTest, ARefusedEntryAndABadScriptAreNamedAndExitOne)
{
    const DemoServer server(temp.Path(), false);
    ASSERT_NE(server.Port(), 0);
    // 7 is not a listed cost of the challenge.
    const ProgramRun refused = Run(server, "refused", " --cost 7");
    EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
    EXPECT_NE(refused.out.find("Invalid"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find("entered:"), std::string::npos) << refused.out;

    const struct
    {
        const char* script;
        const char* says;
    } scripts[] = {
        {R"({"steps": [{"at": 1, "step": "dev", "value": "Skip"}]})", "step 0 (dev)"},
        // The run starts with the entry's reply, after the first frame.
        {R"({"steps": [{"at": 0, "step": "dev", "value": "SkipRound"}]})", "step 0 (dev)"},
    };
    int n = 0;
    for (const auto& c : scripts) {
        const fs::path file = temp.Path() / ("bad" + std::to_string(n) + ".json");
        std::ofstream(file) << c.script;
        const ProgramRun bad = Run(server, "bad" + std::to_string(n++), " --touches " + Quoted(file));
        EXPECT_EQ(bad.exitCode, 1) << c.script << bad.out << bad.err;
        EXPECT_NE(bad.err.find(file.string() + ": " + c.says), std::string::npos) << c.script << bad.err;
    }
}

TEST_F(DozadiRidCommandTest, AServerFaultOnASaveEndsTheRunWithTheResultSoFar)
{
    const DemoServer server(temp.Path(), true);
    ASSERT_NE(server.Port(), 0);
    httplib::Client admin("127.0.0.1", server.Port());
    const auto fault =
        admin.Post("/admin/fault", R"({"Path":"SaveDozadiRid","Error":3})", "application/json");
    ASSERT_TRUE(fault && fault->status == 200);
    const ProgramRun run = Run(server, "fault", " --seed 3");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The first save (the end of round 1) is refused: the run ends there, its ace alive.
    const std::regex save("save: win-count=");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), save), std::sregex_iterator()), 1)
        << run.out;
    EXPECT_TRUE(
        std::regex_match(LastLine(run.out), std::regex(R"(result: rounds=[01] ace=alive ticks=[0-9]+)")))
        << run.out;
}

TEST(DozadiRidCommandOptions, AreCheckedBeforeAnythingStarts)
{
    const struct
    {
        const char* args;
        const char* says;
    } cases[] = {
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --matchmaking",
         "excludes"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --lobby", "excludes"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --friendly create",
         "--friendly"},
        {"client --server 127.0.0.1:1 --dozadirid arcade_US_1", "--account"},
        {"client --dozadirid arcade_US_1", "--server"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --matchmaking --cost 5", "--dozadirid"},
        {"client --server 127.0.0.1:1 --account DEMOACE001 --dozadirid arcade_US_1 --fps 0", "--fps"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunTorka(c.args);
        EXPECT_GE(run.exitCode, 100) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << "\n" << run.err;
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
