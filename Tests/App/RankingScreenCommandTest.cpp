// torka screen ranking against a torka serve of its own, seeded with three ranked players (two of them in
// one corps and with a previous season): the player ranking of all factions drawn as the recorded frame,
// the filter and the corps tab pressed, each list from the server's "Ranking2".
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRankingAccounts = R"([
  {"Id": "RANKVIEW01", "Name": "Viewer", "SkillScore": 1500, "PrevSeasonScore": 1700,
   "Corps": {"Id": "1000777", "Name": "Rankers", "Role": 3}},
  {"Id": "RANKTOP001", "Name": "Top One", "SkillScore": 2600, "PrevSeasonScore": 2900,
   "Corps": {"Id": "1000777", "Name": "Rankers"}},
  {"Id": "RANKMID001", "Name": "Middle", "SkillScore": 1800}
])";

class RankingScreenCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path accounts = temp.Path() / "accounts.json";
        std::ofstream(accounts) << kRankingAccounts;
        server = std::make_unique<TorkaTest::ChildProcess>(
            std::vector<std::string>{TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts",
                                     accounts.string()},
            (temp.Path() / "serve.err").string());
        const std::string line = server->ReadLine().value_or("");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
            << line;
        address = m[1].str();
    }
    void TearDown() override
    {
        if (server) {
            server->Signal(SIGTERM);
            EXPECT_EQ(server->Wait(), 0);
        }
    }
    ProgramRun Screen(const std::string& args) const
    {
        return RunTorka("screen ranking " + args + " --server " + address + " --account RANKVIEW01 --home " +
                        Quoted(temp.Path() / "home"));
    }
    static boost::json::object Ranking(const ProgramRun& run)
    {
        const boost::json::object values = ScreenValues(run.out);
        EXPECT_TRUE(values.at("Ranking").is_object()) << run.out;
        return values.at("Ranking").is_object() ? values.at("Ranking").as_object() : boost::json::object{};
    }
    // Each row's "Faction", "UserName" and "RankingPoint", joined.
    static std::vector<std::string> Rows(const boost::json::object& tab)
    {
        std::vector<std::string> rows;
        for (const boost::json::value& row : tab.at("Rows").as_array())
            rows.push_back(std::string(row.at("Faction").as_string()) + " " +
                           std::string(row.at("UserName").as_string()) + " " +
                           std::to_string(row.at("RankingPoint").as_int64()));
        return rows;
    }

    OstrelTest::TempFolder temp;
    std::unique_ptr<TorkaTest::ChildProcess> server;
    std::string address;
};

TEST_F(RankingScreenCommandTest, ThePlayerRankingOfAllFactionsIsDrawnFromTheServer)
{
    const fs::path png = temp.Path() / "ranking.png";
    const ProgramRun run = Screen("--seconds 0.5 --dump --out " + Quoted(png) + " --size 160x90");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request Ranking2 → ok"), std::string::npos) << run.err;
    const boost::json::object ranking = Ranking(run);
    ASSERT_FALSE(ranking.empty());
    const boost::json::object& players = ranking.at("PlayerTab").as_object();
    // Every faction of every player: four rows each, the highest score first.
    const std::vector<std::string> rows = Rows(players);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], "GE Top One 2600");
    EXPECT_EQ(rows[11], "US Viewer 1500");
    EXPECT_EQ(players.at("MyRankNum"), boost::json::value(12));
    EXPECT_EQ(players.at("MyRankScore"), boost::json::value(1500));
    EXPECT_EQ(players.at("MyCorpsName"), boost::json::value("Rankers"));
    EXPECT_EQ(players.at("Top1_Name"), boost::json::value("Top One"));
    EXPECT_EQ(players.at("Top1_Score"), boost::json::value(2900));
    EXPECT_EQ(ranking.at("TabIndex"), boost::json::value(0));
    ExpectRecordedFrame(Host::ReadPng(png.string()), "ranking");
}

TEST_F(RankingScreenCommandTest, TheFilterAndTheCorpsTabAskForTheirOwnLists)
{
    const ProgramRun filtered = Screen("--seconds 1 --do RankingVisible --dump");
    ASSERT_EQ(filtered.exitCode, 0) << filtered.err;
    const boost::json::object usOnly = Ranking(filtered);
    ASSERT_FALSE(usOnly.empty());
    EXPECT_EQ(usOnly.at("VisibleFaction"), boost::json::value("US only"));
    EXPECT_EQ(Rows(usOnly.at("PlayerTab").as_object()),
              (std::vector<std::string>{"US Top One 2600", "US Middle 1800", "US Viewer 1500"}));
    EXPECT_EQ(usOnly.at("PlayerTab").at("MyRankNum"), boost::json::value(3));

    const ProgramRun corps = Screen("--seconds 1 --do SelectTab=1 --dump");
    ASSERT_EQ(corps.exitCode, 0) << corps.err;
    const boost::json::object corpsTab = Ranking(corps).at("CorpsTab").as_object();
    // The corps' score is its members' average: (1500 + 2600) / 2.
    EXPECT_EQ(Rows(corpsTab), (std::vector<std::string>{"US Rankers 2050"}));
    EXPECT_EQ(corpsTab.at("Rows").as_array()[0].at("Mine"), boost::json::value(true));
    EXPECT_EQ(corpsTab.at("MyRankNum"), boost::json::value(1));
    EXPECT_EQ(corpsTab.at("MyRankScore"), boost::json::value(2050));
}

}  // namespace
}  // namespace Torka::Test

#endif
