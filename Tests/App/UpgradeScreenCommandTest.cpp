// torka screen upgrade as a process against a torka serve of the test's own: an account seeded with the
// copies and the gold upgrades its Rifleman, the show counts the new level's gains up and is drawn as
// its recorded frame, and the server's stored account holds the new level.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/AccountModel.h"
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

// The Rifleman's level in the account file the server stored.
int32_t StoredLevel(const fs::path& file)
{
    const Account account = OstrelLib::LJson::FromJson<Account>(ReadText(file), true);
    const auto found = account.Factions.find(Faction::US);
    if (found == account.Factions.end() || found->second == nullptr)
        return -1;
    return found->second->GetCardInvenInfo("US_Rifleman", {}).Level;
}

TEST(UpgradeScreenCommandTest, ASeededAccountUpgradesItsRiflemanAndTheServerStoresTheNewLevel)
{
    OstrelTest::TempFolder temp;
    const fs::path accounts = temp.Path() / "accounts.json";
    const fs::path state = temp.Path() / "state";
    std::ofstream(accounts) << R"([{"Id": "PLAYERA001", "Name": "Anna", "Gold": 5000,
                                    "Cards": {"US_Rifleman": 40}}])";
    TorkaTest::ChildProcess server({TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts",
                                    accounts.string(), "--state", state.string()},
                                   (temp.Path() / "serve.err").string());
    std::smatch m;
    const std::string line = server.ReadLine().value_or("");
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const fs::path png = temp.Path() / "upgrade.png";
    const ProgramRun run =
        RunTorka("screen upgrade --server " + m[1].str() +
                 " --account PLAYERA001 --card US_Rifleman --seconds 4 --dump --home " +
                 Quoted(temp.Path() / "home") + " --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request Upgrade → ok\n"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.at("Detail").is_object()) << run.out;
    const boost::json::object& show = values.at("Detail").as_object();
    EXPECT_EQ(show.at("ShowStat"), boost::json::value(true));
    EXPECT_EQ(show.at("UnitId"), boost::json::value("US_Rifleman"));
    ASSERT_TRUE(show.at("Level").is_int64()) << run.out;
    const int64_t level = show.at("Level").as_int64();
    EXPECT_GE(level, 2) << "the level after the upgrade";
    // Every level-up row ends on its new level's value, written in blue.
    const boost::json::array& stats = values.at("Stats").as_array();
    ASSERT_FALSE(stats.empty()) << run.out;
    for (const boost::json::value& row : stats) {
        const std::string value(row.at("StatValue").as_string());
        EXPECT_TRUE(std::regex_match(value, std::regex(R"(\[c\]\[126FB0\][0-9.,\-]+\[-\]\[/c\])"))) << row;
    }
    ExpectRecordedFrame(Host::ReadPng(png.string()), "upgrade_show");

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    EXPECT_EQ(StoredLevel(state / "PLAYERA001.json"), level);
}

}  // namespace
}  // namespace Torka::Test

#endif
