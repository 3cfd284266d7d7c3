// torka screen crate-probability as a process: the pop-up over the lobby shows its texts; its link opens
// the crate page of the web-site host the home's settings name, and without one opens nothing.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

TEST(CrateProbabilityScreenCommandTest, TheLinkOpensTheCratePageOfTheConfiguredHostOnly)
{
    struct Case
    {
        const char* settings;
        boost::json::array opened;
    };
    const Case cases[] = {
        {"{}", {}},
        {R"({"WebSiteHost": "www.example.com"})", {"https://www.example.com/crates-info/ENG.html"}},
    };
    for (const Case& c : cases) {
        OstrelTest::TempFolder home;
        std::ofstream(home.Path() / "settings.json") << c.settings;
        const std::string base =
            "screen crate-probability --home " + Quoted(home.Path()) + " --seconds 1 --dump";

        const ProgramRun shown = RunTorka(base);
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        const boost::json::object values = ScreenValues(shown.out);
        ASSERT_TRUE(values.at("CratesProbabilityInfo").is_object()) << shown.out;
        EXPECT_EQ(values.at("CratesProbabilityInfo").at("TitleLabel"),
                  boost::json::value("Crate probabilities"));

        const ProgramRun pressed = RunTorka(base + " --do OnClickLink");
        ASSERT_EQ(pressed.exitCode, 0) << pressed.err;
        const boost::json::object after = ScreenValues(pressed.out);
        EXPECT_EQ(after.at("OpenedUrls"), boost::json::value(c.opened)) << c.settings;
        EXPECT_TRUE(after.at("CratesProbabilityInfo").is_null()) << "the link closes the pop-up";
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
