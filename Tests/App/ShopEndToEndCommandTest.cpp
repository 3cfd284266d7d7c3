// torka screen shop against torka serve with the demo accounts, as a player buys: DEMOSHOP01's crate for
// gems with its opening show, and its free gold slot taken with the gold's flight, each at the server's
// price and stored by it.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

class ShopEndToEndCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path accounts = fs::path(TORKA_SOURCE_DIR) / "Data" / "Server" / "demo_accounts.json";
        server = std::make_unique<TorkaTest::ChildProcess>(
            std::vector<std::string>{TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--seed", "7",
                                     "--accounts", accounts.string()},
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
    ProgramRun Shop(const std::string& args) const
    {
        return RunTorka("screen shop --server " + address + " --account DEMOSHOP01 --home " +
                        Quoted(temp.Path() / "home") + " " + args);
    }
    static int64_t Held(const ProgramRun& run, const char* what)
    {
        return ScreenValues(run.out).at("Account").at(what).to_number<int64_t>();
    }

    OstrelTest::TempFolder temp;
    std::unique_ptr<TorkaTest::ChildProcess> server;
    std::string address;
};

// DEMOSHOP01 holds 200 gems; arena 7's field crate costs 44 (BoxShopData).
TEST_F(ShopEndToEndCommandTest, ACrateBoughtForGemsIsSentAnsweredAndShown)
{
    const fs::path hold = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "crate_hold.json";
    const ProgramRun bought = Shop("--do BoxSelect=arena_7_normal --do PurchaseButton --touches " +
                                   Quoted(hold) + " --seconds 30 --dump");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    const std::string& said = bought.err;
    const std::size_t sent = said.find(R"(send BuyBox {"BoxKey":"arena_7_normal","Faction":"US"})");
    ASSERT_NE(sent, std::string::npos) << said;
    const std::size_t answered = said.find("request BuyBox → ok", sent);
    ASSERT_NE(answered, std::string::npos) << said;
    // The granted crate's show: its goods, its cards, its result, and the take confirmed.
    std::size_t at = answered;
    for (const char* step : {"open RewardBox_GoodsUI", "open RewardBox_UnitUI", "open RewardBoxResult",
                             "close RewardBoxResult"}) {
        at = said.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << said;
    }
    EXPECT_NE(said.find("request ConfirmReward → ok", answered), std::string::npos) << said;
    EXPECT_EQ(Held(bought, "TotalGem"), 200 - 44);
}

// Slot 4 of the seeded card shop gives 120 gold: taken at once, flown from the slot, and sold on the
// server, so a second press only tells that it is sold.
TEST_F(ShopEndToEndCommandTest, AFreeGoldSlotIsTakenFlownAndSoldOnce)
{
    const ProgramRun took = Shop("--do CardSelect=4 --seconds 3 --dump");
    ASSERT_EQ(took.exitCode, 0) << took.err;
    const std::string& said = took.err;
    const std::size_t sent =
        said.find(R"(send BuyCardShop {"Faction":"US","Slot":4,"ItemId":"","UseGem":false})");
    ASSERT_NE(sent, std::string::npos) << said;
    const std::size_t answered = said.find("request BuyCardShop → ok", sent);
    ASSERT_NE(answered, std::string::npos) << said;
    const std::size_t flight = said.find("flight Gold 120 from (", answered);
    ASSERT_NE(flight, std::string::npos) << said;
    EXPECT_EQ(said.find("from (0.00, 0.00, 0.00)", flight), std::string::npos)
        << "from the slot, not the origin";
    EXPECT_EQ(Held(took, "TotalGold"), 1500 + 120);
    const boost::json::object values = ScreenValues(took.out);
    EXPECT_EQ(values.at("CardSlots").as_array().at(4).at("Sold"), boost::json::value(true));

    const ProgramRun again = Shop("--do CardSelect=4 --seconds 1");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err.find("send BuyCardShop"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("ShowNotify: This offer is sold out for today."), std::string::npos)
        << again.err;
}

}  // namespace
}  // namespace Torka::Test

#endif
