// torka screen winter-event against torka serve with the demo accounts: DEMOEVENT1's winter token record
// (45 tokens held, 35 collected, the first step claimed, the ace ticket bought twice) in the pop-up the
// battle tab opens, and the claim of the second step, with its crate, by the touch script.
#include "App/DemoServerTest.h"
#include "Host/AssetTypes.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

class WinterEventScreenCommandTest : public DemoServerTest
{
protected:
    ProgramRun Screen(const std::string& args) const
    {
        return DemoServerTest::Screen("winter-event " + args, "DEMOEVENT1");
    }
};

TEST_F(WinterEventScreenCommandTest, TheDumpPrintsTheTreeAndTheShopAndTheFrameIsDrawn)
{
    const fs::path png = temp.Path() / "winter.png";
    const ProgramRun shown =
        Screen("--seconds 2 --do SelectTab=1 --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    const boost::json::object& winter = values.at("WinterEvent").as_object();
    EXPECT_EQ(winter.at("TokenCount"), boost::json::value(45));
    EXPECT_EQ(winter.at("DecoOn"), boost::json::value(1));
    EXPECT_EQ(winter.at("TabIndex"), boost::json::value(1));
    const boost::json::object& tree = winter.at("Tree").as_object();
    EXPECT_EQ(tree.at("1").at("Progress"), boost::json::value("35/30"));
    EXPECT_EQ(tree.at("1").at("Claimed"), boost::json::value(false));
    EXPECT_EQ(tree.at("1").at("PrevClaimed"), boost::json::value(true));
    EXPECT_EQ(tree.at("2").at("IsCompleted"), boost::json::value(false));
    EXPECT_EQ(tree.at("1").at("Rewards").at(1).at("IsBox"), boost::json::value(true));
    const boost::json::object& shop = winter.at("Shop").as_object();
    EXPECT_EQ(shop.at("0").at("Amount"), boost::json::value(1000));
    EXPECT_EQ(shop.at("0").at("CanBuy"), boost::json::value(true));
    EXPECT_EQ(shop.at("1").at("EnoughToken"), boost::json::value(false)) << "60 tokens, 45 held";
    EXPECT_EQ(shop.at("2").at("IsSoldOut"), boost::json::value(true));
    EXPECT_EQ(shop.at("2").at("Remain"), boost::json::value("Sold out"));

    const Host::Texture picture = Host::ReadPng(png.string());
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
}

TEST_F(WinterEventScreenCommandTest, TheTouchScriptClaimsTheStepWithACrateWhichIsQueuedAndConfirmed)
{
    const fs::path script = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "winter_claim.json";
    const ProgramRun claimed = Screen("--touches " + Quoted(script) + " --seconds 5 --dump");
    ASSERT_EQ(claimed.exitCode, 0) << claimed.err;
    const std::string& said = claimed.err;
    const size_t sent = said.find(R"(send ClaimWinterTokenCollectReward {"Index":1,"Faction":"US"})");
    ASSERT_NE(sent, std::string::npos) << said;
    const size_t answered = said.find("request ClaimWinterTokenCollectReward → ok", sent);
    ASSERT_NE(answered, std::string::npos) << said;
    EXPECT_NE(said.find("crate arena_2_rare queued", answered), std::string::npos) << said;
    EXPECT_NE(said.find("flight Gem 20 from", answered), std::string::npos) << said;
    EXPECT_NE(said.find("request ConfirmReward → ok", answered), std::string::npos) << said;
    // The crate's gold is the crate show's: no gold flies for a step of gems and a crate.
    EXPECT_EQ(said.find("flight Gold", answered), std::string::npos) << said;
}

}  // namespace
}  // namespace Torka::Test

#endif
