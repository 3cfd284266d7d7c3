// torka screen news on a fresh account of the in-process server: the project's published news, newest
// first in English with their short dates, the future entry left out, laid out 25 apart below their
// backgrounds, drawn without a missing asset, and the seen time stored.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

TEST(NewsScreenCommandTest, ThePublishedNewsAreShownNewestFirstWithTheirDatesAndTheSeenTimeStored)
{
    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "news.png";
    const ProgramRun shown = RunTorka("screen news --home " + Quoted(temp.Path() / "home") +
                                      " --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(fs::exists(png));
    const boost::json::object values = ScreenValues(shown.out);
    ASSERT_TRUE(values.at("News").is_object()) << shown.out;
    struct Row
    {
        int64_t idx;
        const char* date;
        const char* image;
        bool hasLink;
        double y;
    };
    const Row expected[] = {
        {3, "9/1/2024", "newImage_12", false, 0},
        {2, "5/20/2024", "newImage_07", true, -115},
        {1, "3/5/2024", "newImage_01", false, -230},
    };
    const boost::json::array& items = values.at("News").at("Items").as_array();
    ASSERT_EQ(items.size(), std::size(expected)) << shown.out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].at("idx").to_number<int64_t>(), expected[i].idx) << i;
        EXPECT_EQ(items[i].at("lang"), boost::json::value("eng")) << i;
        EXPECT_EQ(items[i].at("Date"), boost::json::value(expected[i].date)) << i;
        EXPECT_EQ(items[i].at("NewsImage"), boost::json::value(expected[i].image)) << i;
        EXPECT_EQ(items[i].at("hasLink"), boost::json::value(expected[i].hasLink)) << i;
        EXPECT_EQ(items[i].at("Y").to_number<double>(), expected[i].y) << i;
    }
    EXPECT_GT(values.at("NewsShownTS").to_number<int64_t>(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
