// torka screen ace as a process: the deck tab's Ace popup on its normal tab, its refresh at opening, its
// values and its recorded frame.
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

// The season's time left is the one text that changes with the day: its line is painted over.
void BlankRemainTime(Host::Texture& picture)
{
    // Blackens x 80 to 239 and y 2 to 13 and keeps alpha opaque. The bounds also stop at the
    // picture's edge, so a smaller picture is not written past its end. At width 320 the first
    // pixel (80, 2) starts at byte (2 * 320 + 80) * 4 = 2880.
    for (int32_t y = 2; y < 14 && y < picture.height; ++y)
        for (int32_t x = 80; x < 240 && x < picture.width; ++x)
            for (int32_t c = 0; c < 4; ++c)
                picture.pixels[static_cast<std::size_t>((y * picture.width + x) * 4 + c)] = c == 3 ? 255 : 0;
}

TEST(AceScreenCommandTest, TheAcePopupShowsTheSeasonsCardsAfterItsRefreshAsTheRecordedFrame)
{
    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "ace.png";
    // The size belongs to the pixel rectangle in BlankRemainTime and to the recorded frame: with
    // another --size the rectangle no longer covers the same part of the popup.
    const ProgramRun run = RunTorka("screen ace --seconds 1 --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request AceRefresh → ok"), std::string::npos) << "the seeded season is past\n"
                                                                          << run.err;
    EXPECT_NE(run.err.find("open AcePopup"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.contains("Ace")) << run.out;
    const boost::json::object& ace = values.at("Ace").as_object();
    EXPECT_EQ(ace.at("TabIndex"), boost::json::value(0));
    ASSERT_TRUE(ace.at("RemainTime").is_string());
    // Only the presence of the text is checked, because its wording depends on the day the test
    // runs.
    EXPECT_FALSE(ace.at("RemainTime").as_string().empty());
    const boost::json::object& normal = ace.at("Normal").as_object();
    EXPECT_EQ(normal.at("Cards").as_array().size(), 4u);
    EXPECT_EQ(normal.at("TotalCount"), boost::json::value(4));
    EXPECT_EQ(normal.at("AdditionalCards").as_array().size(), 2u);
    EXPECT_EQ(normal.at("Additional_HaveCount"), boost::json::value(2));
    EXPECT_EQ(normal.at("Additional_TotalCount"), boost::json::value(2));
    for (const boost::json::value& slot : normal.at("Slots").as_array())
        EXPECT_EQ(slot.at("IsVisibleSlot"), boost::json::value(false)) << "each slot holds its card";

    // The time is painted over in the loaded picture, before the comparison, so the frame compared
    // has a black rectangle where the changing text was.
    Host::Texture picture = Host::ReadPng(png.string());
    BlankRemainTime(picture);
    ExpectRecordedFrame(picture, "ace_normal");
}

}  // namespace
}  // namespace Torka::Test

#endif
