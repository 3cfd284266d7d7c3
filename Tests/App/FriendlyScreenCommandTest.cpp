// torka screen exhibition and friendly-room against `torka serve` and the screen's own server: the
// friendly battle pop-up over the battle tab, and a new friendly room entered as host under a five-digit
// key.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ServeProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Both runs use one account on one server but a home folder each, so the second process finds
// nothing the first left on the device.
TEST(FriendlyScreenCommandTest, TheCreateButtonEntersANewRoomAsHost)
{
    // Declared before the server, which starts on this folder, so that it is destroyed after it.
    OstrelTest::TempFolder temp;
    TorkaTest::ServeProcess server;
    // A fatal assertion inside Start only returns from Start; the macro ends the test there
    // instead of running clients against a server that did not come up.
    ASSERT_NO_FATAL_FAILURE(
        server.Start(temp.Path(), R"([{"Id": "FRIENDLYHO", "Name": "Host", "FactionLevel": 3}])", "1"));
    const std::string client = " --server " + server.Address() + " --account FRIENDLYHO --seconds 1 --dump";
    const ProgramRun popup =
        RunTorka("screen exhibition" + client + " --home " + Quoted(temp.Path() / "popup"));
    ASSERT_EQ(popup.exitCode, 0) << popup.err;
    const boost::json::object shown = ScreenValues(popup.out);
    EXPECT_TRUE(shown.at("Exhibition").is_object()) << popup.out;
    // at() throws on an absent key, so this asks for the key to be present and null, not merely
    // missing.
    EXPECT_TRUE(shown.at("FriendlyRoom").is_null()) << popup.out;

    const ProgramRun room =
        RunTorka("screen friendly-room" + client + " --home " + Quoted(temp.Path() / "room"));
    ASSERT_EQ(room.exitCode, 0) << room.err;
    EXPECT_NE(room.err.find("request EnterFriendlyMatch → ok"), std::string::npos) << room.err;
    const boost::json::object values = ScreenValues(room.out);
    EXPECT_TRUE(values.at("Exhibition").is_null()) << room.out;
    const boost::json::object& friendly = values.at("FriendlyRoom").as_object();
    EXPECT_EQ(friendly.at("IsHost"), boost::json::value(true));
    // The key differs from any fixed number the test could name, so its range is checked with both
    // ends allowed: 10000 and 99999 pass, 9999 and 100000 fail.
    const int64_t key = friendly.at("Key").to_number<int64_t>();
    EXPECT_GE(key, 10000);
    EXPECT_LE(key, 99999);
    EXPECT_EQ(friendly.at("SameLevelBattle"), boost::json::value(true));
    // The account was seeded with faction level 3, so 10 cannot be its own level passed through to
    // the room.
    EXPECT_EQ(friendly.at("FactionLevel"), boost::json::value(10));
    EXPECT_EQ(friendly.at("IsEnemyJoined"), boost::json::value(false));
    server.Stop();
}

// Without --server the screen's own in-process server holds the room, as torka serve does.
TEST(FriendlyScreenCommandTest, TheInProcessServerOpensTheRoomToo)
{
    OstrelTest::TempFolder temp;
    // No account is named either, so this run needs no seed file and no server process to stop.
    const ProgramRun room =
        RunTorka("screen friendly-room --seconds 1 --dump --home " + Quoted(temp.Path() / "home"));
    ASSERT_EQ(room.exitCode, 0) << room.err;
    EXPECT_NE(room.err.find("request EnterFriendlyMatch → ok"), std::string::npos) << room.err;
    const boost::json::object values = ScreenValues(room.out);
    const boost::json::object& friendly = values.at("FriendlyRoom").as_object();
    EXPECT_EQ(friendly.at("IsHost"), boost::json::value(true));
    EXPECT_GE(friendly.at("Key").to_number<int64_t>(), 10000);
}

}  // namespace
}  // namespace Torka::Test

#endif
