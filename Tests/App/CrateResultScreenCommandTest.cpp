// torka screen crate-result as a process: the result screen of a fixed crate lays out its goods rows and
// items, ends on its close, and is drawn as its recorded frame.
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

TEST(CrateResultScreenCommandTest, TheFixedCrateShowsItsGoodsAndItemsAsTheRecordedFrame)
{
    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "result.png";
    const ProgramRun run =
        RunTorka("screen crate-result --seconds 2 --dump --out " + Quoted(png) + " --size 160x90");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("RewardBoxResultUI.Init: 1"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.at("RewardBoxResult").is_object()) << values;
    const boost::json::object& result = values.at("RewardBoxResult").as_object();
    // Gold and gems without a corps: -130 and 130; four cards and a skin take two lines.
    EXPECT_EQ(result.at("GoldX"), boost::json::value(-130));
    EXPECT_EQ(result.at("GemX"), boost::json::value(130));
    EXPECT_EQ(result.at("UpperRewardY"), boost::json::value(-330));
    EXPECT_EQ(result.at("CardId_3"), boost::json::value("US_Howitzer"));
    EXPECT_EQ(result.at("EffectColor_3"), boost::json::value("FFAF7C"));
    EXPECT_EQ(result.at("ShowSkin_4"), boost::json::value(true));
    EXPECT_EQ(result.at("ShowButton"), boost::json::value(true)) << "the items show after 0.5 s";
    ExpectRecordedFrame(Host::ReadPng(png.string()), "crate_result");

    // The close of a plain crate ends the screen at once.
    const ProgramRun closed = RunTorka("screen crate-result --seconds 1 --do Close --dump");
    ASSERT_EQ(closed.exitCode, 0) << closed.err;
    EXPECT_NE(closed.err.find("close RewardBoxResult"), std::string::npos) << closed.err;
    EXPECT_TRUE(ScreenValues(closed.out).at("RewardBoxResult").is_null());
}

}  // namespace
}  // namespace Torka::Test

#endif
