// Match-making and spectating between real processes: `torka serve` on port 0 (HTTP and its relay on
// the same number) with seeded accounts, and `torka client`s that sign in over HTTP, all at clock
// speed 20.
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"
#include "Server/ServeProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TorkaTest::ChildProcess;

constexpr const char* kSpeed = "20";
// Account ids are ten ASCII characters.
const std::vector<std::string> kAccounts = {"E2EPLAYERA", "E2EPLAYERB", "E2EWATCHER"};

class MatchmakingEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = temp.Path();
        std::string seeds = "[";
        for (std::size_t i = 0; i < kAccounts.size(); ++i)
            seeds += std::string(i ? "," : "") + R"({"Id": ")" + kAccounts[i] + R"(", "Name": "Player )" +
                     std::to_string(i) + R"(", "FactionLevel": 3, "SkillScore": 1200})";
        server.Start(dir, seeds + "]", kSpeed);
        address = server.Address();
    }
    void TearDown() override { server.Stop(); }

    // A client of account `index` with these mode arguments; waits for its sign-in.
    ChildProcess& StartClient(std::size_t index, const std::vector<std::string>& mode)
    {
        std::vector<std::string> args{
            TORKA_EXE,   "client",         "--server", address,
            "--account", kAccounts[index], "--home",   (dir / kAccounts[index]).string(),
            "--speed",   kSpeed,           "--hashes", "--timeout",
            "10"};
        args.insert(args.end(), mode.begin(), mode.end());
        clients.push_back(std::make_unique<ChildProcess>(args, (dir / (kAccounts[index] + ".err")).string()));
        ChildProcess& client = *clients.back();
        for (int i = 0; i < 2; ++i) {
            const auto line = client.ReadLine(20000);
            EXPECT_TRUE(line && line->rfind("torka client: ", 0) == 0) << (line ? *line : "no output");
        }
        return client;
    }

    // Lines of a client until one starts with `prefix` (kept in the run); false at the end.
    static bool ReadUntil(ChildProcess& client, TorkaTest::ClientRun& run, const std::string& prefix)
    {
        while (auto line = client.ReadLine(30000)) {
            run.Keep(*line);
            if (line->rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }
    static void Finish(ChildProcess& client, TorkaTest::ClientRun& run)
    {
        for (const std::string& line : client.ReadLines(90000))
            run.Keep(line);
        run.exit = client.Wait(10000);
    }
    std::string ErrText(std::size_t index) const
    {
        return TorkaTest::FileText(dir / (kAccounts[index] + ".err"));
    }

    OstrelTest::TempFolder temp;  // outlives the processes below, which write into it
    fs::path dir;
    std::string address;
    TorkaTest::ServeProcess server;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

TEST_F(MatchmakingEndToEndTest, TwoAIClientsAreMatchedAndPlayToTheirResultsWithOneTrace)
{
    ChildProcess& a = StartClient(0, {"--matchmaking", "--ai"});
    ChildProcess& b = StartClient(1, {"--matchmaking", "--ai"});
    TorkaTest::ClientRun runA, runB;
    ASSERT_TRUE(ReadUntil(a, runA, "torka client: battle room ")) << ErrText(0);
    ASSERT_TRUE(ReadUntil(b, runB, "torka client: battle room ")) << ErrText(1);
    // One room, the two player indices.
    const std::string roomA = runA.lines.back(), roomB = runB.lines.back();
    EXPECT_EQ(roomA.substr(0, roomA.rfind(' ')), roomB.substr(0, roomB.rfind(' ')));
    EXPECT_NE(roomA, roomB);
    Finish(a, runA);
    Finish(b, runB);
    TorkaTest::ExpectOneBattle(runA, runB);
}

TEST_F(MatchmakingEndToEndTest, ASpectatorJoiningLateCatchesUpToThePlayersTraceAndResult)
{
    ChildProcess& a = StartClient(0, {"--matchmaking", "--ai"});
    ChildProcess& b = StartClient(1, {"--matchmaking", "--ai"});
    TorkaTest::ClientRun runA, runB, runWatch;
    ASSERT_TRUE(ReadUntil(a, runA, "torka client: battle room ")) << ErrText(0);
    // The spectator starts once the battle is at about tick 600.
    ASSERT_TRUE(ReadUntil(a, runA, "600 ")) << ErrText(0);
    // It draws the battle as it sees it, which changes nothing it prints. Its frames follow its own loop,
    // which a loaded machine slows: every 100th is written, so a short watch still writes one.
    OstrelTest::TempFolder frames;
    ChildProcess& watcher = StartClient(2, {"--watch", kAccounts[0], "--frames", frames.Path().string(),
                                            "--every", "100", "--size", "64x36"});
    ASSERT_TRUE(ReadUntil(watcher, runWatch, "torka client: watching room ")) << ErrText(2);
    Finish(a, runA);
    Finish(b, runB);
    Finish(watcher, runWatch);
    TorkaTest::ExpectOneBattle(runA, runB);
    EXPECT_EQ(runWatch.exit, 0) << ErrText(2) << watcher.Output();
    EXPECT_TRUE(std::filesystem::exists(frames.Path() / "frame_000100.png")) << ErrText(2);
    ASSERT_FALSE(runWatch.trace.empty());
    EXPECT_LE(runWatch.trace.begin()->first, 10) << "the spectator runs the battle from its start";
    EXPECT_EQ(runWatch.trace, runA.trace);
    EXPECT_EQ(runWatch.result, runA.result) << "the watched player's side";
}

// The whole client on its screens spectates from the lobby: once signed in (terms) it watches
// the player's battle on the spectator HUD with the players' trace and result, closes the result screen
// and is back in the lobby.
TEST_F(MatchmakingEndToEndTest, ALobbyClientSpectatingGivesThePlayersTraceAndResultAndReturnsToTheLobby)
{
    const fs::path script = dir / "watch.json";
    std::ofstream(script) << R"({"steps": [{"at": 4, "dialog": "positive"},
                                           {"at": 400, "step": "tap", "target": "action:Close"}]})";
    ChildProcess& a = StartClient(0, {"--matchmaking", "--ai"});
    ChildProcess& b = StartClient(1, {"--matchmaking", "--ai"});
    TorkaTest::ClientRun runA, runB, runWatch;
    ASSERT_TRUE(ReadUntil(a, runA, "torka client: battle room ")) << ErrText(0);
    ChildProcess& watcher = StartClient(2, {"--watch", kAccounts[0], "--lobby", "--touches", script.string(),
                                            "--seconds", "420", "--size", "320x180", "--dump"});
    ASSERT_TRUE(ReadUntil(watcher, runWatch, "torka client: watching room ")) << ErrText(2);
    Finish(a, runA);
    Finish(b, runB);
    for (const std::string& line : watcher.ReadLines(240000))
        runWatch.Keep(line);
    runWatch.exit = watcher.Wait(10000);
    TorkaTest::ExpectOneBattle(runA, runB);
    ASSERT_EQ(runWatch.exit, 0) << ErrText(2);
    EXPECT_EQ(runWatch.trace, runA.trace);
    EXPECT_EQ(runWatch.result, runA.result) << "the watched player's side";
    // Back in the lobby, the battle's layers gone.
    const std::string& dump = runWatch.lines.back();
    EXPECT_NE(dump.find(R"("ActiveTab":"Battle")"), std::string::npos) << dump;
    EXPECT_EQ(dump.find(R"("Opposition_Info")"), std::string::npos) << dump;
}

// SIGTERM quits the spectator's application in order: its quit signal reaches the battle, whose players
// see the watching count fall back, before it exits with 4.
TEST_F(MatchmakingEndToEndTest, AStoppedSpectatorSendsItsQuitBeforeItExits)
{
    ChildProcess& a = StartClient(0, {"--matchmaking", "--ai"});
    ChildProcess& b = StartClient(1, {"--matchmaking", "--ai"});
    TorkaTest::ClientRun runA, runB, runWatch;
    ASSERT_TRUE(ReadUntil(a, runA, "torka client: battle room ")) << ErrText(0);
    ChildProcess& watcher = StartClient(2, {"--watch", kAccounts[0]});
    ASSERT_TRUE(ReadUntil(watcher, runWatch, "torka client: watching room ")) << ErrText(2);
    ASSERT_TRUE(ReadUntil(a, runA, "torka client: watched by 1")) << ErrText(0);
    watcher.Signal(SIGTERM);
    ASSERT_TRUE(ReadUntil(watcher, runWatch, "torka client: stopped")) << ErrText(2);
    EXPECT_EQ(watcher.Wait(10000), 4);
    ASSERT_TRUE(ReadUntil(a, runA, "torka client: watched by 0")) << ErrText(0);
    Finish(a, runA);
    Finish(b, runB);
    TorkaTest::ExpectOneBattle(runA, runB);
}

}  // namespace
