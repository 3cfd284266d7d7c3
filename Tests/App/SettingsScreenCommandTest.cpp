// torka screen settings as a process: a tap on the music switch turns the music off, shown in the dump
// and saved at once in the home's device-local data, as torka localdata reads it back.
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

TEST(SettingsScreenCommandTest, TheMusicSwitchTappedIsShownAndSavedInTheLocalData)
{
    OstrelTest::TempFolder home;
    const std::string homeArg = " --home " + Quoted(home.Path());
    const ProgramRun run =
        RunTorka("screen settings" + homeArg + " --touches " +
                 Quoted(kDataDir / "Touches" / "settings_toggle.json") + " --seconds 1.5 --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::size_t start = run.out.find("{\"layers\"");
    ASSERT_NE(start, std::string::npos) << run.out;
    const boost::json::object dump = boost::json::parse(run.out.substr(start)).as_object();
    EXPECT_EQ(dump.at("layers").as_object().at("Setting").at("active"), boost::json::value(true));
    const boost::json::object& settings = dump.at("values").at("Settings").as_object();
    EXPECT_EQ(settings.at("NoBGM"), boost::json::value(true));
    EXPECT_EQ(settings.at("NoSound"), boost::json::value(false));

    const ProgramRun local = RunTorka("localdata" + homeArg);
    ASSERT_EQ(local.exitCode, 0) << local.err;
    const boost::json::object data = boost::json::parse(local.out).as_object();
    ASSERT_TRUE(data.contains("BitFlags")) << local.out;
    EXPECT_EQ(data.at("BitFlags").to_number<uint64_t>() & 0xC, 8u)
        << "NoBgm (bit 3) set, NoSound (bit 2) not";
}

}  // namespace
}  // namespace Torka::Test

#endif
