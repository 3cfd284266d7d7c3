// torka screen featured-replay against torka serve with featured replays of the test's own seed file:
// the first playable entry is the top replay, the unplayable one before it is not shown, the later ones
// are grid rows shown from their winners; a seed entry whose winner is none of its players stops the start.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/ReplayWriter.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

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

// A 1v1 replay of two predefined decks between BLUE000001 and RED0000001; `playable` false writes
// another data hash.
std::string FeaturedSeedBlob(int32_t score1, int32_t score2, bool playable)
{
    static const auto data = DatasheetCook::LoadGameData(kDataDir);
    const auto& decks = data->AIPredefinedDeckList;
    MatchInfoData info = Simulator::AIDeckMatchInfo(*data, {decks.at(0), decks.at(1)}, 3);
    info.Players[0].AccountId = "BLUE000001";
    info.Players[1].AccountId = "RED0000001";
    ReplayWriter writer(*data->BattleDatasheet, info, data->BattleDatasheet->Hash ^ (playable ? 0 : 1),
                        BattleModeHelper::GetModeHash(info));
    ReplayResult result;
    result.Score1 = score1;
    result.Score2 = score2;
    writer.SetResult(result);
    writer.SetFinalTick(100);
    return OstrelLib::LUtil::ToBase64(writer.ToBytes());
}

TEST(FeaturedReplayScreenCommandTest, TheFirstPlayableSeedIsTheTopReplayAndTheLaterOnesAreRows)
{
    OstrelTest::TempFolder temp;
    const fs::path featured = temp.Path() / "featured.json";
    std::ofstream(featured)
        << R"([{"Replay": ")" << FeaturedSeedBlob(1, 0, false) << R"(", "WinnerAccountId": "BLUE000001"},)"
        << R"( {"Replay": ")" << FeaturedSeedBlob(0, 3, true)
        << R"(", "WinnerAccountId": "RED0000001", "WinnerRanking": 1, "LoserRanking": 5},)"
        << R"( {"Replay": ")" << FeaturedSeedBlob(2, 1, true)
        << R"(", "WinnerAccountId": "BLUE000001", "ViewsCount": 4}])";
    const fs::path accounts = temp.Path() / "accounts.json";
    std::ofstream(accounts) << R"([{"Id": "FEATURED01", "Name": "Viewer"}])";
    TorkaTest::ChildProcess server({TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts",
                                    accounts.string(), "--featured", featured.string()},
                                   (temp.Path() / "serve.err").string());
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const ProgramRun shown =
        RunTorka("screen featured-replay --server " + m[1].str() + " --account FEATURED01 --home " +
                 Quoted(temp.Path() / "home") + " --seconds 2 --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    ASSERT_TRUE(values.at("FeaturedReplay").is_object()) << shown.out;
    const boost::json::object& popup = values.at("FeaturedReplay").as_object();
    EXPECT_EQ(popup.at("IsEmpty"), boost::json::value(false));
    EXPECT_EQ(popup.at("ReplayItemCount"), boost::json::value(2));
    ASSERT_TRUE(popup.at("TopReplay").is_object()) << shown.out;
    EXPECT_EQ(popup.at("TopReplay").at("WinnerAccountId"), boost::json::value("RED0000001"));
    EXPECT_EQ(popup.at("TopReplay").at("PlayerScore"), boost::json::value(3));
    EXPECT_EQ(popup.at("TopReplay").at("WinnerRanking"), boost::json::value(1));
    const boost::json::array& rows = popup.at("Rows").as_array();
    ASSERT_EQ(rows.size(), 1u) << shown.out;
    EXPECT_EQ(rows[0].at("WinnerAccountId"), boost::json::value("BLUE000001"));
    EXPECT_EQ(rows[0].at("IsShowButton"), boost::json::value(true));
    EXPECT_EQ(rows[0].at("ReplayViewsCount"), boost::json::value("Views 4"));
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);

    // A winner who did not play stops the start, naming the file and the entry.
    std::ofstream(featured) << R"([{"Replay": ")" << FeaturedSeedBlob(2, 1, true)
                            << R"(", "WinnerAccountId": "NOBODY0001"}])";
    const ProgramRun refused = RunTorka("serve --port 0 --featured " + Quoted(featured));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("entry 0: the winner \"NOBODY0001\" is none of the replay's players"),
              std::string::npos)
        << refused.err;
}

}  // namespace
}  // namespace Torka::Test

#endif
