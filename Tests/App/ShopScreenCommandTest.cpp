// torka screen shop against torka serve with the demo accounts: DEMOSHOP01's US faction (arena 7, a seeded
// card shop) on the lobby's shop tab, and the lobby's shop action from torka screen lobby.
#include "App/DemoServerTest.h"
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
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
#include <set>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

class ShopScreenCommandTest : public DemoServerTest
{
protected:
    ProgramRun Screen(const std::string& args, const std::string& account = "DEMOSHOP01") const
    {
        return DemoServerTest::Screen(args, account);
    }
};

TEST_F(ShopScreenCommandTest, TheDumpPrintsTheArenasCratesThePacksAndTheCardShopAndTheFrameIsDrawn)
{
    const fs::path png = temp.Path() / "shop.png";
    // The store's price texts come from the home's settings; a pack they do not name shows "---".
    fs::create_directories(temp.Path() / "home");
    std::ofstream(temp.Path() / "home" / "settings.json")
        << R"({"StorePriceTexts": {"torka.gem_2": "$4.99"}})";
    const ProgramRun shown = Screen("shop --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    EXPECT_EQ(values.at("ActiveTab"), boost::json::value("Shop"));
    const boost::json::object& tab = values.at("ShopTab").as_object();
    EXPECT_EQ(tab.at("ArenaNum"), boost::json::value(7));
    std::set<std::string> crates;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string key(tab.at("BoxKey_" + std::to_string(i)).as_string());
        EXPECT_TRUE(key.starts_with("arena_7_")) << key;
        crates.insert(key);
        EXPECT_GT(tab.at("BoxPrice_" + std::to_string(i)).as_int64(), 0);
        EXPECT_FALSE(tab.at("GoldKey_" + std::to_string(i)).as_string().empty());
    }
    EXPECT_EQ(crates.size(), 3u) << "three different crates";
    EXPECT_FALSE(tab.at("GemKey_0").as_string().empty());
    EXPECT_EQ(tab.at("GemKey_1"), boost::json::value("gem_2"));
    EXPECT_EQ(tab.at("GemPrice_1"), boost::json::value("$4.99"));
    EXPECT_EQ(tab.at("GemPrice_0"), boost::json::value("---")) << "the settings name no price for it";
    EXPECT_TRUE(tab.at("GemSale").is_bool());
    // The seeded slots, the last one locked.
    const boost::json::array& slots = values.at("CardSlots").as_array();
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(slots[0].at("CardShopType"), boost::json::value("chargedCard"));
    EXPECT_EQ(slots[2].at("CardShopType"), boost::json::value("freeBox"));
    EXPECT_EQ(slots[5].at("CardShopType"), boost::json::value("locked"));
    EXPECT_EQ(values.at("ShopScroll").at("ScrollY"), boost::json::value(0.0));

    const Host::Texture picture = Host::ReadPng(png.string());
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
}

// The lobby's shop action from another tab: the shop becomes the active tab and glides to its gems.
// DEMODEALS1 shows deals in slots 0 to 3, slot 2's with 30 s left: past its end the command prints one
// request of its next deal and then the deal the server gave.
TEST_F(ShopScreenCommandTest, TheDumpShowsEachDealAndAnExpiredDealIsAskedForOnce)
{
    const ProgramRun shown = Screen("shop --seconds 40 --dump", "DEMODEALS1");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    const boost::json::array& deals = values.at("SpecialDeals").as_array();
    ASSERT_EQ(deals.size(), 4u);
    EXPECT_EQ(deals[0].at("LayoutType"), boost::json::value("type_1A"));
    EXPECT_EQ(deals[0].at("BuyRemainCount"), boost::json::value(1));
    EXPECT_TRUE(deals[0].at("RemainTime").is_string());
    EXPECT_EQ(deals[0].at("Places").as_array().at(0).at("HaveGold"), boost::json::value(true));
    EXPECT_EQ(deals[1].at("LayoutType"), boost::json::value("type_2A"));
    const boost::json::array& crate = deals[1].at("Places").as_array();
    ASSERT_EQ(crate.size(), 2u);
    EXPECT_EQ(crate[0].at("HaveBox"), boost::json::value(true));
    EXPECT_EQ(crate[1].at("HaveGem"), boost::json::value(true));
    const std::string sent = R"(send RefreshSpecialDeal {"Faction":"US","Slot":2})";
    // The requests and the deals shown are told on the error stream.
    const std::string& said = shown.err;
    const size_t first = said.find(sent);
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(sent, first + 1), std::string::npos) << "asked once";
    EXPECT_NE(said.find("deal 2 deal_5B_commas", first), std::string::npos)
        << "the new deal follows the request";
}

// DEMODEALS1 holds a commander pass without pick-up cards: its offer popup opens the pick-up list, the
// script marks the third, first and second cards and confirms; the choice goes in marking order.
TEST_F(ShopScreenCommandTest, ThePickUpScriptSendsTheCardsInMarkingOrder)
{
    const fs::path script = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "pickup_three.json";
    const ProgramRun picked =
        Screen("shop --do PassPopup=Commander --touches " + Quoted(script) + " --seconds 12", "DEMODEALS1");
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    EXPECT_NE(
        picked.err.find(
            R"(send PickupCardSetting {"Faction":"US","PickupCardIds":"US_Ranger,US_Rifleman,US_Gunner"})"),
        std::string::npos)
        << picked.err;
    EXPECT_NE(picked.err.find("request PickupCardSetting → ok"), std::string::npos);

    const ProgramRun wrong = Screen("shop --do PassPopup=Vip --seconds 1");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("give PassPopup=Commander or PassPopup=Torka"), std::string::npos) << wrong.err;
}

TEST_F(ShopScreenCommandTest, GoToShopFromTheLobbyScrollsTheShopToItsGems)
{
    const ProgramRun lobby = Screen("lobby --do GoToShop=Gem --seconds 1 --dump");
    ASSERT_EQ(lobby.exitCode, 0) << lobby.err;
    const boost::json::object values = ScreenValues(lobby.out);
    EXPECT_EQ(values.at("ActiveTab"), boost::json::value("Shop"));
    EXPECT_GT(values.at("ShopScrollY").to_number<double>(), 100.0);

    const ProgramRun gold = Screen("shop --do ScrollTo=Gold --seconds 1 --dump");
    ASSERT_EQ(gold.exitCode, 0) << gold.err;
    const double goldY = ScreenValues(gold.out).at("ShopScroll").at("ScrollY").to_number<double>();
    EXPECT_GT(goldY, 100.0);
    EXPECT_LT(goldY, values.at("ShopScrollY").to_number<double>()) << "the gold packs lie above the gems";

    const ProgramRun none = Screen("shop --do ScrollTo= --seconds 1 --dump");
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(ScreenValues(none.out).at("ShopScroll").at("ScrollY"), boost::json::value(0.0));
}

// A press the tab would ignore is refused with what is wrong, and no popup opens.
TEST_F(ShopScreenCommandTest, APressOfNoPlaceIsRefusedByName)
{
    struct Case
    {
        const char* args;
        const char* said;
    };
    for (const Case& c :
         {Case{"shop --do BoxSelect=nope --seconds 1", "BoxSelect=nope: no crate of that key"},
          Case{"shop --do GoldSelect=gold_9 --seconds 1", "GoldSelect=gold_9: no gold pack"},
          Case{"shop --do CardSelect=x9 --seconds 1", "CardSelect=x9: give a card-shop slot"},
          Case{"shop --do CardSelect=6 --seconds 1", "CardSelect=6: give a card-shop slot"}}) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = Screen(c.args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Popup"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("open Purchase"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
