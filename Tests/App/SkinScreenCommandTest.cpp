// torka screen skins as a process: a card's skin popup over its unit detail, its looks and its recorded
// frame.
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

// Runs the command once and checks three results: its error stream for the opened popup, the dump
// on its output for the looks, and the PNG it wrote for the picture.
TEST(SkinScreenCommandTest, TheSkinPopupOfACardWithSkinsListsItsLooksOverItsModelAsTheRecordedFrame)
{
    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "skins.png";
    const ProgramRun run = RunTorka("screen skins --card US_Rifleman --seconds 1 --dump --out " +
                                    Quoted(png) + " --size 320x180");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("open SkinInfo"), std::string::npos) << run.err;
    // Checked apart from the exit code, so a run that ends with 0 but logs an asset it could not
    // find still fails.
    EXPECT_EQ(run.err.find("asset not found"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    // Fatal, because ScreenValues gives an empty object when there is no dump, and the at() below
    // would then throw.
    ASSERT_TRUE(values.contains("Skins")) << run.out;
    const boost::json::object& skins = values.at("Skins").as_object();
    // The arrays must match in length and order: 0 is the card's own look, 1 and 2 its rows.
    EXPECT_EQ(skins.at("SkinIds"), boost::json::value(boost::json::array{0, 1, 2}))
        << "the two rows of the card";
    EXPECT_EQ(skins.at("CurrentSkinId"), boost::json::value(0)) << "a new account wears the card's own look";
    const boost::json::object& detail = values.at("Detail").as_object();
    EXPECT_EQ(detail.at("Skin_Image_S1"), boost::json::value("Rifleman_Winter_Icon1"));
    EXPECT_EQ(detail.at("Skin_Image_S2"), boost::json::value("Rifleman_Desert_Icon1"));
    EXPECT_EQ(detail.at("NotPurchased1"), boost::json::value(true));

    ExpectRecordedFrame(Host::ReadPng(png.string()), "skin_popup");
}

TEST(SkinScreenCommandTest, TheUseButtonWearsTheCardsOwnLookOnTheServerAndClosesThePopup)
{
    const ProgramRun run = RunTorka("screen skins --card US_Rifleman --do OnUseButton --seconds 1 --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request ActivateSkin → ok"), std::string::npos) << run.err;
    // The whole dump is needed here, since "layers" stands beside "values" and ScreenValues would
    // drop it.
    const boost::json::object dump = ScreenDump(run.out);
    ASSERT_TRUE(dump.contains("layers")) << run.out;
    const boost::json::object& layers = dump.at("layers").as_object();
    // A closed popup has to be gone from the layers; one still listed with "active" false would
    // fail.
    EXPECT_FALSE(layers.contains("SkinInfo")) << run.out;
    EXPECT_EQ(layers.at("DetailInfoUnit").at("active"), boost::json::value(true)) << "shown again";
}

// Covers an unknown id and an absent option; the checks are non-fatal, so the second run happens
// even when the first fails.
TEST(SkinScreenCommandTest, ACardThatIsNoneIsNamed)
{
    const ProgramRun run = RunTorka("screen skins --card US_Nobody");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("--card US_Nobody"), std::string::npos) << run.err;
    const ProgramRun missing = RunTorka("screen skins");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("screen skins needs --card ID"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace Torka::Test

#endif
