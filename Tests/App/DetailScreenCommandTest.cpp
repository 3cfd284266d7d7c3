// torka screen unit-detail as a process: the Rifleman's detail prints its stat block and rows and is
// drawn as its recorded frame; a bad option is named before anything starts.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Runs unit-detail and its sibling screens as separate processes, once with good options and then
// with a table of bad ones. The good run is checked twice over: the dumped values must agree with
// each other, with as many rows as the stat block announces, and the PNG must match its recorded
// frame. The bad runs must exit with 1, give their reason on stderr and leave no trace of the
// detail popup opening. No server is started here.
TEST(DetailScreenCommandTest, TheRiflemansDetailShowsItsStatRowsAsTheRecordedFrame)
{
    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "detail.png";
    const ProgramRun run = RunTorka("screen unit-detail --card US_Rifleman --seconds 1 --dump --out " +
                                    Quoted(png) + " --size 320x180");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    // Stops the test with the program's output in the message, where at() on a missing key would
    // throw.
    ASSERT_TRUE(values.contains("Detail")) << run.out;
    const boost::json::object& detail = values.at("Detail").as_object();
    EXPECT_EQ(detail.at("HasUnitStat"), boost::json::value(true));
    EXPECT_EQ(detail.at("UnitId"), boost::json::value("US_Rifleman"));
    EXPECT_TRUE(detail.contains("Level"));
    ASSERT_TRUE(detail.at("StatCount").is_int64());
    const boost::json::array& stats = values.at("Stats").as_array();
    // With no rows the size check and the loop below would both pass without having checked
    // anything.
    ASSERT_GT(detail.at("StatCount").as_int64(), 0);
    ASSERT_EQ(static_cast<int64_t>(stats.size()), detail.at("StatCount").as_int64())
        << "one widget per row of the stat block";
    for (const boost::json::value& row : stats) {
        EXPECT_TRUE(row.at("StatName").is_string()) << row;
        EXPECT_TRUE(row.at("StatValue").is_string()) << row;
        EXPECT_FALSE(row.at("StatValue").as_string().empty()) << row;
    }
    ExpectRecordedFrame(Host::ReadPng(png.string()), "unit_detail");
}

TEST(DetailScreenCommandTest, ABadOptionIsNamedWithWhyAndNothingOpens)
{
    // Each case pairs a command line with a piece of text that must appear somewhere in stderr.
    // Level 16 lies just past the top of the range 1 to 15, while "upgrade --level 3" has a level
    // within the range and is refused because the option belongs to another screen.
    const struct
    {
        const char* args;
        const char* said;
    } cases[] = {
        {"screen unit-detail --card US_Nobody",
         "--card US_Nobody: the battle tables have no card of that id"},
        {"screen unit-detail", "screen unit-detail needs --card ID"},
        {"screen upgrade", "screen upgrade needs --card ID"},
        {"screen upgrade --card US_Rifleman --level 3", "--access and --level go with screen unit-detail"},
        {"screen unit-detail --card US_Rifleman --access Lobby", "--access Lobby: not an access kind"},
        {"screen unit-detail --card US_Rifleman --level 16", "--level 16: a card level is 1 to 15"},
        {"screen skill-detail --skill NoSkill", "--skill NoSkill: the battle tables have no commander skill"},
    };
    for (const auto& c : cases) {
        // Adds the command line to each failure message, so that a failing case can be told from
        // the others.
        SCOPED_TRACE(c.args);
        const ProgramRun run = RunTorka(c.args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // The exit code alone would not show that the refusal came before the popup was opened.
        EXPECT_EQ(run.err.find("open DetailInfoUnit"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
