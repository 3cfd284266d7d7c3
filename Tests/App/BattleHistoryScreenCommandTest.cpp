// The battle history from outside: `torka serve` keeps the replays of the battles its relay plays, two
// `torka client`s play two of them, `torka screen battle-history` lists both with their results and
// scores, and each stored replay plays the trace its battle printed.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"
#include "Server/ServeProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// The order matters: the position of an account is the number in its "Player N" name and the index
// of its run in what PlayBattle returns, so index 0 is the player whose history is examined.
const std::vector<std::string> kHistoryAccounts = {"HISTPLAYRA", "HISTPLAYRB"};

// Runs one server for the whole test, with its two accounts seeded from here. The folder holds the
// server's files, a home and an error log per client, and the replays written out later.
class BattleHistoryScreenCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = temp.Path();
        // Builds a JSON array with one object per account, with a comma before each but the first;
        // the closing bracket is added in the call to Start.
        std::string seeds = "[";
        for (std::size_t i = 0; i < kHistoryAccounts.size(); ++i)
            seeds += std::string(i ? "," : "") + R"({"Id": ")" + kHistoryAccounts[i] +
                     R"(", "Name": "Player )" + std::to_string(i) +
                     R"(", "FactionLevel": 3, "SkillScore": 1200})";
        server.Start(dir, seeds + "]", "20");
    }
    void TearDown() override { server.Stop(); }

    // One relayed battle of the two accounts, each a client of its own playing with the battle AI.
    std::vector<TorkaTest::ClientRun> PlayBattle()
    {
        std::vector<std::unique_ptr<TorkaTest::ChildProcess>> clients;
        // Both clients are started before either one's output is read. They find each other
        // through matchmaking, so waiting for the first before starting the second would leave it
        // without an opponent.
        for (const std::string& id : kHistoryAccounts)
            clients.push_back(std::make_unique<TorkaTest::ChildProcess>(
                std::vector<std::string>{TORKA_EXE, "client", "--server", server.Address(), "--account", id,
                                         "--home", (dir / id).string(), "--speed", "20", "--hashes",
                                         "--timeout", "10", "--matchmaking", "--ai"},
                (dir / (id + ".err")).string()));
        std::vector<TorkaTest::ClientRun> runs(clients.size());
        // The runs are filled in the order of the accounts, not in the order the clients finish.
        // Each client's output is read before its exit code is collected, and both steps have a
        // time limit, so a hanging client cannot hold the test forever.
        for (std::size_t i = 0; i < clients.size(); ++i) {
            for (const std::string& line : clients[i]->ReadLines(120000))
                runs[i].Keep(line);
            runs[i].exit = clients[i]->Wait(10000);
        }
        return runs;
    }

    // Declared before the server, so it is destroyed after it: the folder is still there while the
    // server goes away.
    OstrelTest::TempFolder temp;
    fs::path dir;
    TorkaTest::ServeProcess server;
};

TEST_F(BattleHistoryScreenCommandTest, TwoRelayedBattlesAreListedWithTheirResultsAndReplayTheirTraces)
{
    std::vector<std::vector<TorkaTest::ClientRun>> battles;
    for (int i = 0; i < 2; ++i) {
        battles.push_back(PlayBattle());
        // An ASSERT that fails inside a called function only leaves that function. The wrapper
        // ends the test here, so that no later step works with a battle that did not come about.
        ASSERT_NO_FATAL_FAILURE(TorkaTest::ExpectOneBattle(battles.back()[0], battles.back()[1]));
    }

    // The screen signs in as the first account but gets a home folder of its own, apart from the
    // one that account's client used.
    const ProgramRun screen =
        RunTorka("screen battle-history --server " + server.Address() + " --account " + kHistoryAccounts[0] +
                 " --home " + Quoted(dir / "screen") + " --seconds 1 --dump");
    ASSERT_EQ(screen.exitCode, 0) << screen.err;
    const boost::json::object values = ScreenValues(screen.out);
    ASSERT_TRUE(values.at("BattleHistory").is_object()) << screen.out;
    const boost::json::array& rows = values.at("BattleHistory").at("Rows").as_array();
    ASSERT_EQ(rows.size(), 2u) << screen.out;
    // Newest first, each from A's side: A's own score first.
    static const std::regex resultForm(R"(my=(\d+) your=(\d+) ticks=(\d+))");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The rows run from newest to oldest and the battles were stored in the order played, so
        // the index is turned round: row 0 belongs to battles[1] and row 1 to battles[0]. The
        // inner index 0 picks the first account's run, whose "my" score is the row's PlayerScore.
        const TorkaTest::ClientRun& a = battles[1 - i][0];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(a.result, m, resultForm)) << a.result;
        const int64_t mine = std::stoi(m[1]), yours = std::stoi(m[2]);
        const boost::json::object& row = rows[i].as_object();
        EXPECT_EQ(row.at("PlayerScore").to_number<int64_t>(), mine) << i;
        EXPECT_EQ(row.at("EnemyScore").to_number<int64_t>(), yours) << i;
        // The expected result follows from the client's own scores: my=3 your=1 is a "Win", 1 to 3
        // a "Defeat" and equal scores a "Draw".
        EXPECT_EQ(row.at("Result").as_string(), mine > yours ? "Win" : mine < yours ? "Defeat" : "Draw") << i;
        EXPECT_EQ(row.at("PlayerName").as_string(), "Player 0") << i;
    }

    // The stored replays, as "Replay" gives them, play the traces the clients printed.
    const std::string faction(values.at("Faction").as_string());
    // No account is passed: the request uses the home folder the first account's client ran with.
    // The faction comes from the screen's values, so the replays asked for belong to the same side
    // as the rows listed. Count is 10, so a surplus replay would show up in the size check below.
    const ProgramRun request =
        RunTorka("request --server " + server.Address() + " --home " + Quoted(dir / kHistoryAccounts[0]) +
                 " Replay '{\"Faction\": \"" + faction + "\", \"Start\": 0, \"Count\": 10}'");
    ASSERT_EQ(request.exitCode, 0) << request.out << request.err;
    const boost::json::value answer = boost::json::parse(request.out);
    const boost::json::array& blobs = answer.at("ReplayList").as_array();
    ASSERT_EQ(blobs.size(), 2u) << request.out;
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const fs::path file = dir / ("stored" + std::to_string(i) + ".replay");
        const std::vector<uint8_t> bytes = OstrelLib::LUtil::FromBase64(std::string(blobs[i].as_string()));
        // The decoded bytes are written in binary mode, so none is translated as a line end. The
        // stream is a temporary and closes with this statement, so the file is complete before the
        // replay process opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        TorkaTest::ChildProcess replay({TORKA_EXE, "replay", file.string(), "--simulator", "--hashes"},
                                       (dir / "replay.err").string());
        TorkaTest::ClientRun replayed;
        // The replay's lines go through the same Keep as the clients' lines, which makes the two
        // traces directly comparable.
        for (const std::string& line : replay.ReadLines(120000))
            replayed.Keep(line);
        EXPECT_EQ(replay.Wait(10000), 0) << TorkaTest::FileText(dir / "replay.err");
        // The replays also come newest first, so the index is turned round as for the rows. Equal
        // traces show that the stored replay runs through the same battle the client printed, not
        // merely that it can be loaded.
        EXPECT_EQ(replayed.trace, battles[1 - i][0].trace) << "stored replay " << i;
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
