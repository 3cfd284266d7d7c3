// A ranked battle from the lobby's start button between real processes, at clock speed 20: `torka serve`
// keeping its accounts in a folder, a headless AI client in match-making, and the whole client on its
// screens playing Data/Touches/ranked.json (the terms, the start button, three cards dragged
// from the HUD's hand, the result screen's close).
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"
#include "Server/ServeProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TorkaTest::ChildProcess;

constexpr const char* kSpeed = "20";

class RankedLobbyEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.Start(temp.Path(),
                     R"([{"Id": "PLAYERA001", "Name": "Anna"}, {"Id": "PLAYERB001", "Name": "Bob"}])", kSpeed,
                     {"--state", (temp.Path() / "state").string()});
    }
    void TearDown() override { server.Stop(); }

    std::vector<std::string> Client(const std::string& account, const std::vector<std::string>& mode) const
    {
        std::vector<std::string> args{TORKA_EXE,   "client", "--server", server.Address(),
                                      "--account", account,  "--home",   (temp.Path() / account).string(),
                                      "--speed",   kSpeed,   "--hashes"};
        args.insert(args.end(), mode.begin(), mode.end());
        return args;
    }
    static void Finish(ChildProcess& client, TorkaTest::ClientRun& run)
    {
        for (const std::string& line : client.ReadLines(120000))
            run.Keep(line);
        run.exit = client.Wait(10000);
    }
    // The line at or after `from` that starts with `prefix`; the lines' end when none does.
    static std::size_t Find(const TorkaTest::ClientRun& run, const std::string& prefix, std::size_t from = 0)
    {
        for (std::size_t i = from; i < run.lines.size(); ++i)
            if (run.lines[i].rfind(prefix, 0) == 0)
                return i;
        return run.lines.size();
    }

    OstrelTest::TempFolder temp;  // outlives the processes below, which write into it
    TorkaTest::ServeProcess server;
};

TEST_F(RankedLobbyEndToEndTest,
       TheStartButtonMeetsAnAIPlayerAndTheResultReturnsToTheLobbyWithTheStoredAccount)
{
    ChildProcess b(Client("PLAYERB001", {"--matchmaking", "--ai", "--timeout", "10"}),
                   (temp.Path() / "b.err").string());
    ChildProcess a(Client("PLAYERA001", {"--lobby", "--touches",
                                         std::string(TORKA_SOURCE_DIR) + "/Data/Touches/ranked.json",
                                         "--dump", "--seconds", "420", "--size", "320x180"}),
                   (temp.Path() / "a.err").string());
    TorkaTest::ClientRun runA, runB;
    Finish(b, runB);
    Finish(a, runA);
    ASSERT_EQ(runA.exit, 0) << TorkaTest::FileText(temp.Path() / "a.err");
    ASSERT_EQ(runB.exit, 0) << TorkaTest::FileText(temp.Path() / "b.err");

    // Both sides of one battle, with the same trace at every tick and mirrored results.
    TorkaTest::ExpectOneBattle(runA, runB);

    // The start button's match-making, the versus screen, the server's result on the result screen, the
    // account read back, the result screen closed.
    const std::size_t enter = Find(runA, "torka client: request EnterMatch → ok");
    const std::size_t versus = Find(runA, "torka client: open Opposition_Info", enter);
    const std::size_t result = Find(runA, "result: ", versus);
    const std::size_t screen = Find(runA, "torka client: open Opposition_Info", result);
    const std::size_t load = Find(runA, "torka client: request LoadAccount → ok", screen);
    const std::size_t closed = Find(runA, "torka client: close Opposition_Info", load);
    ASSERT_LT(closed, runA.lines.size()) << TorkaTest::FileText(temp.Path() / "a.err");

    // Back in the lobby, with the account the server stored and the action queue idle.
    const boost::json::object dump = boost::json::parse(runA.lines.back()).as_object();
    const boost::json::object& values = dump.at("values").as_object();
    EXPECT_EQ(values.at("ActiveTab"), "Battle");
    EXPECT_FALSE(dump.at("layers").as_object().contains("Opposition_Info"));
    EXPECT_EQ(values.at("Queue"), (boost::json::object{{"Running", false}, {"Queued", 0}}));
    const boost::json::value stored =
        boost::json::parse(TorkaTest::FileText(temp.Path() / "state" / "PLAYERA001.json"));
    EXPECT_EQ(values.at("TotalGold"), stored.at("TotalGold"));
}

}  // namespace
