// torka screen profile against torka serve with the demo accounts: another player's profile drawn from the
// server's record as the recorded frame, the own one without a request, and --player checked first.
#include "App/DemoServerTest.h"
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

class ProfileScreenCommandTest : public DemoServerTest
{
};

TEST_F(ProfileScreenCommandTest, AnotherPlayersProfileIsDrawnFromTheServersRecord)
{
    const fs::path png = temp.Path() / "profile.png";
    const ProgramRun run =
        Screen("profile --player DEMONAME02 --seconds 1 --dump --out " + Quoted(png) + " --size 160x90",
               "DEMONAME01");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request Profile → ok"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.at("Profile").is_object()) << run.out;
    const boost::json::object& profile = values.at("Profile").as_object();
    EXPECT_EQ(profile.at("UserTag"), boost::json::value("#DEMONAME02"));
    EXPECT_EQ(profile.at("IsMyProfile"), boost::json::value(false));
    EXPECT_EQ(profile.at("HaveCorps"), boost::json::value(false));
    ExpectRecordedFrame(Host::ReadPng(png.string()), "profile_other");
}

TEST_F(ProfileScreenCommandTest, TheOwnProfileAsksTheServerNothing)
{
    const ProgramRun run = Screen("profile --seconds 1 --dump", "DEMONAME01");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("request Profile"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.at("Profile").is_object()) << run.out;
    EXPECT_EQ(values.at("Profile").at("UserTag"), boost::json::value("#DEMONAME01"));
    EXPECT_EQ(values.at("Profile").at("IsMyProfile"), boost::json::value(true));
}

TEST_F(ProfileScreenCommandTest, PlayerGoesWithTheProfileOnly)
{
    const ProgramRun run = RunTorka("screen lobby --player DEMONAME02");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("--player goes with screen profile"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("open "), std::string::npos) << run.err;
}

}  // namespace
}  // namespace Torka::Test

#endif
