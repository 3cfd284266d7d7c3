// torka screen team-play, team-play-room and team-play-intro on the game server of its own process: a
// refused code typed into the launch popup, a room the popup's create button made, and the versus intro of
// four battle-AI decks.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

// Each test runs the program to its end in a fresh temporary folder and checks the exit code
// first, since the values are parsed from standard output and mean little after a failed run.
// Notices and request results are looked for in standard error, the screens' state in the dump.
TEST(TeamPlayScreenCommandTest, TheLaunchPopupRefusesAShortCodeAndItsCreateButtonMakesARoomOnTheServer)
{
    OstrelTest::TempFolder temp;
    const ProgramRun refused =
        RunTorka("screen team-play --type EnterCodeLabel=9999 --do JoinRoom --seconds 1 --dump --home " +
                 Quoted(temp.Path() / "home"));
    ASSERT_EQ(refused.exitCode, 0) << refused.err;
    // The refusal is a notice to the player, so the run still exits with 0 and only this text
    // tells it from a join.
    EXPECT_NE(refused.err.find("ShowNotify: There is no room with this key. [fail]"), std::string::npos)
        << refused.err;
    const boost::json::object popup = ScreenValues(refused.out);
    const auto picture = popup.at("TeamPlayLaunch").at("RandImg").as_int64();
    EXPECT_GE(picture, 1);
    EXPECT_LE(picture, 9);
    // The key must be present and null: at() throws on a missing key.
    EXPECT_TRUE(popup.at("TeamPlayRoom").is_null());

    // A second home keeps this run apart from whatever the first one stored.
    const ProgramRun created =
        RunTorka("screen team-play-room --seconds 1 --dump --home " + Quoted(temp.Path() / "home2"));
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_NE(created.err.find("request TeamPlayRoom → ok"), std::string::npos) << created.err;
    const boost::json::object values = ScreenValues(created.out);
    const boost::json::object& room = values.at("TeamPlayRoom").as_object();
    EXPECT_TRUE(room.at("EnterCode").as_string().starts_with("Room key: ")) << room;
    EXPECT_EQ(room.at("IsHost"), boost::json::value(true));
    EXPECT_EQ(room.at("Joined"), boost::json::value(true));
    // The host alone is a member, so the first seat is joined and the second is free.
    EXPECT_EQ(room.at("Members").as_array().size(), 1u);
    EXPECT_EQ(room.at("Player1").at("IsJoined"), boost::json::value(true));
    EXPECT_EQ(room.at("Player2").at("IsJoined"), boost::json::value(false));
}

TEST(TeamPlayScreenCommandTest, TheIntroShowsBothTeamsAndTheAllysDeckWhileItsClipRuns)
{
    OstrelTest::TempFolder temp;
    const ProgramRun run =
        RunTorka("screen team-play-intro --seconds 0.5 --dump --home " + Quoted(temp.Path() / "home"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    const boost::json::object& intro = values.at("TeamPlayIntro").as_object();
    for (const char* block : {"Ally1", "Ally2", "Enemy1", "Enemy2"})
        EXPECT_FALSE(intro.at(block).at("Faction").as_string().empty()) << block;
    EXPECT_FALSE(intro.at("AllyDeck").at("AverageMp").as_string().empty());
    // The 0.5 s run gets 0.03 s of slack: 0.52 passes, 0.53 fails. to_number also takes a position
    // written as an integer, where as_double would throw.
    EXPECT_LT(intro.at("ClipPosition").to_number<double>(), 0.53);
}

}  // namespace
}  // namespace Torka::Test

#endif
