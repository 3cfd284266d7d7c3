// torka screen box-reward-event against torka serve with the demo accounts: DEMOEVENT1's US box event
// (110 points, steps 1 and 2 claimed of 10, 30, 60, 100 and 150 points) as the pop-up shows it, a touch
// script claiming the gold step and then the crate step, and the pop-up drawn.
#include "App/DemoServerTest.h"
#include "App/ScreenDump.h"
#include "Host/AssetTypes.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Runs the box event screen as a child program and judges it by its dump, its log on stderr and
// its PNG. The fixture's Screen puts the screen name and the account in front of the arguments,
// and both tests go through it. The first test reads the state without touching it; the second
// plays a touch script and follows the log line by line before it looks at the dump left at the
// end. Each test asserts the exit code first, since the dump is parsed only after a run that
// succeeded.
class BoxRewardEventScreenCommandTest : public DemoServerTest
{
protected:
    ProgramRun Screen(const std::string& args) const
    {
        // The qualifier is needed: this one-argument Screen hides the base's function of the same
        // name, so an unqualified call with two arguments would not compile.
        return DemoServerTest::Screen("box-reward-event " + args, "DEMOEVENT1");
    }
};

TEST_F(BoxRewardEventScreenCommandTest, TheDumpPrintsTheStepsAndTheGaugeAndTheFrameIsDrawn)
{
    const fs::path png = temp.Path() / "box_event.png";
    const ProgramRun shown = Screen("--seconds 2 --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    const boost::json::object& event = values.at("BoxRewardEvent").as_object();
    EXPECT_EQ(event.at("EventId"), boost::json::value("box_spring"));
    EXPECT_EQ(event.at("CurrentPoint"), boost::json::value(110));
    // Four full ninths and a fifth of the last segment.
    EXPECT_NEAR(event.at("TotalPointRatio").to_number<double>(), 4.2 / 9, 1e-4);
    // The last segment runs from 100 to 150 points, so 110 points fill (110 - 100) / (150 - 100) =
    // 0.2 of it.
    EXPECT_NEAR(event.at("PointRatio_4").to_number<double>(), 0.2, 1e-4);
    EXPECT_NEAR(event.at("GradationSize").to_number<double>(), 58, 1e-4);
    const boost::json::array& points = event.at("GaugePoints").as_array();
    ASSERT_EQ(points.size(), 5u);
    // The array counts from 0 while the slots' keys count from 1: points[3] is step 4 with 100
    // points, reached at 110, and points[4] is step 5 with 150.
    EXPECT_EQ(points[3].at("HasEnoughPoint"), boost::json::value(true));
    EXPECT_EQ(points[4].at("HasEnoughPoint"), boost::json::value(false));
    EXPECT_EQ(points[4].at("Point"), boost::json::value(150));
    struct Case
    {
        const char* step;
        bool claimed, canClaim;
        const char* amount;
    };
    // Step 4 is the telling case: its 100 points are reached, yet it can't be claimed while step 3
    // is open. Step 5 is refused for its points as well.
    for (const Case& c : {Case{"2", true, false, "X 10"}, Case{"3", false, true, "X 500"},
                          Case{"4", false, false, "X 1"}, Case{"5", false, false, "X 2"}}) {
        const boost::json::object& slot = event.at("Slots").at(c.step).as_object();
        EXPECT_EQ(slot.at("Claimed"), boost::json::value(c.claimed)) << c.step;
        EXPECT_EQ(slot.at("CanClaim"), boost::json::value(c.canClaim)) << c.step;
        EXPECT_EQ(slot.at("Amount"), boost::json::value(c.amount)) << c.step;
    }
    const Host::Texture picture = Host::ReadPng(png.string());
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
}

TEST_F(BoxRewardEventScreenCommandTest, TheTouchScriptClaimsTheGoldStepThenTheCrateStepWhichIsConfirmed)
{
    const fs::path script = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "box_event_claim.json";
    const ProgramRun run = Screen("--touches " + Quoted(script) + " --seconds 7 --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& said = run.err;
    // The lines are in the order they must appear; other output may stand between them. The 500
    // gold of the flight is the amount slot 3 shows as "X 500".
    const std::vector<std::string> told = {
        R"(send ClaimBoxReward {"Faction":"US","EventId":"box_spring","ClaimRewardStep":3})",
        "request ClaimBoxReward → ok",
        "flight Gold 500",
        R"(send ClaimBoxReward {"Faction":"US","EventId":"box_spring","ClaimRewardStep":4})",
        "request ClaimBoxReward → ok",
        "crate arena_2_rare queued",
        "send ConfirmReward",
        "request ConfirmReward → ok",
    };
    std::size_t at = 0;
    for (const std::string& line : told) {
        const std::size_t found = said.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" after " << at << " in:\n" << said;
        // Searching on from the end of the last match makes the repeated "request ClaimBoxReward →
        // ok" count twice: the second has to come after the send for step 4, not be the first one
        // found again.
        at = found + line.size();
    }
    // find gives the first occurrence, so a send for step 4 ahead of step 3's would turn this
    // round. The loop has already shown that both texts are there, so neither side is npos.
    EXPECT_GT(said.find(R"("ClaimRewardStep":4)"), said.find(R"("ClaimRewardStep":3)"))
        << "the first press on step 4, before step 3 was claimed, sent nothing";
    const boost::json::object values = ScreenValues(run.out);
    const boost::json::object& slots = values.at("BoxRewardEvent").at("Slots").as_object();
    EXPECT_EQ(slots.at("4").at("Claimed"), boost::json::value(true));
    // With steps 1 to 4 claimed, only the points still hold step 5 back: 110 of 150.
    EXPECT_EQ(slots.at("5").at("CanClaim"), boost::json::value(false));
}

}  // namespace
}  // namespace Torka::Test

#endif
