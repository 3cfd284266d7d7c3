// torka screen achievement against torka serve with the demo accounts: DEMOEVENT1 has counted 12 ads, so
// achievement 103 (5 ads) is complete and rewarded and achievement 120 (3, 10 and 25 ads) has step 2 due;
// the touch script takes it through the server's own rule.
#include "App/DemoServerTest.h"
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "Host/AssetTypes.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Adds the screen's name and the account to the base fixture's runs, so that the tests below pass
// only the options that differ.
class AchievementScreenCommandTest : public DemoServerTest
{
protected:
    // This overload hides the base class's two-argument Screen, so the call inside has to name
    // DemoServerTest explicitly.
    ProgramRun Screen(const std::string& args) const
    {
        return DemoServerTest::Screen("achievement " + args, "DEMOEVENT1");
    }
};

TEST_F(AchievementScreenCommandTest, TheDumpPrintsEachItemsStepGaugeAndRewardAndTheFrameIsDrawn)
{
    const fs::path png = temp.Path() / "achievement.png";
    const ProgramRun shown = Screen("--seconds 2 --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    ASSERT_TRUE(values.at("Achievement").is_object());
    // The items are keyed by the achievement's id written as a string, so a lookup takes "120" and
    // not a number.
    const boost::json::object& items = values.at("Achievements").as_object();
    EXPECT_FALSE(items.contains("102")) << "its first row is step 2";
    // The 12 counted ads pass the second step's 10 but not the third's 25, so step 2 of 3 is the
    // one due. Its progress is capped at the step's own goal, which gives "10 / 10" and a gauge of
    // exactly 1 rather than 12 / 10.
    const boost::json::object& due = items.at("120").as_object();
    EXPECT_EQ(due.at("conditionType"), boost::json::value("viewAD"));
    EXPECT_EQ(due.at("Step"), boost::json::value("2 / 3"));
    EXPECT_EQ(due.at("IsStepCompelete"), boost::json::value(true));
    EXPECT_EQ(due.at("RewardGold"), boost::json::value(400));
    EXPECT_EQ(due.at("Progress"), boost::json::value("10 / 10"));
    EXPECT_EQ(due.at("ProgressGauge").to_number<double>(), 1.0);
    // An achievement with all its steps rewarded has no current step, so the key "Step" is absent
    // rather than empty.
    const boost::json::object& done = items.at("103").as_object();
    EXPECT_EQ(done.at("IsAchievementCompelete"), boost::json::value(true));
    EXPECT_FALSE(done.contains("Step"));
    const boost::json::object& open = items.at("105").as_object();
    EXPECT_EQ(open.at("Step"), boost::json::value("1 / 1"));
    EXPECT_EQ(open.at("IsStepCompelete"), boost::json::value(false));
    EXPECT_EQ(open.at("Progress"), boost::json::value("0 / 10"));
    EXPECT_LT(open.at("ProgressGauge").to_number<double>(), 1.0);

    // Only the size of the frame is compared here, which shows that a picture was written; its
    // pixels are not held against a recorded frame.
    const Host::Texture picture = Host::ReadPng(png.string());
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
}

TEST_F(AchievementScreenCommandTest, TheTouchScriptTakesTheDueStepAndItsGoldFlies)
{
    const fs::path script = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "achievement_take.json";
    const ProgramRun taken = Screen("--touches " + Quoted(script) + " --seconds 5 --dump");
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    const std::string& said = taken.err;
    // Each search starts where the previous one matched, so the test proves an order as well as
    // presence: the take is sent, the server answers it, and only then does the gold fly. An "ok"
    // printed before the send would not count.
    const size_t sent = said.find(R"(send Achieve {"AchievementId":120,"Step":2})");
    ASSERT_NE(sent, std::string::npos) << said;
    const size_t answered = said.find("request Achieve → ok", sent);
    ASSERT_NE(answered, std::string::npos) << said;
    EXPECT_NE(said.find("flight Gold 400 from", answered), std::string::npos) << said;
    const boost::json::object values = ScreenValues(taken.out);
    // The dump is taken after the step was rewarded, so the item has moved on to its third step.
    // The same 12 ads are now measured against 25, which gives "12 / 25" and a step that is no
    // longer complete.
    const boost::json::object& item = values.at("Achievements").at("120").as_object();
    EXPECT_EQ(item.at("Step"), boost::json::value("3 / 3"));
    EXPECT_EQ(item.at("IsStepCompelete"), boost::json::value(false));
    EXPECT_EQ(item.at("Progress"), boost::json::value("12 / 25"));
}

}  // namespace
}  // namespace Torka::Test

#endif
