// torka screen friends on the game server of its own process: a fresh player alone on the friends tab,
// its one row and count dumped, the tab drawn as the recorded frame.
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

TEST(FriendsScreenCommandTest, AFreshPlayerSeesHimselfAloneOnTheFriendsTab)
{
    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "friends.png";
    const ProgramRun run = RunTorka("screen friends --seconds 1 --dump --out " + Quoted(png) +
                                    " --size 160x90 --home " + Quoted(temp.Path() / "home"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request GetFriendsInfo → ok"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    EXPECT_EQ(values.at("ActiveTab"), boost::json::value("Corps"));
    EXPECT_EQ(values.at("Social").at("ActiveTab"), boost::json::value("friend"));
    EXPECT_EQ(values.at("FriendTab").at("FriendCount"), boost::json::value("0 / 50"));
    const boost::json::array& rows = values.at("Friends").as_array();
    ASSERT_EQ(rows.size(), 1u) << run.out;
    EXPECT_EQ(rows[0].at("Mine"), boost::json::value(true));
    EXPECT_EQ(rows[0].at("RankNum"), boost::json::value(1));
    ExpectRecordedFrame(Host::ReadPng(png.string()), "friends_alone");
}

}  // namespace
}  // namespace Torka::Test

#endif
