// torka client --friendly and --party as processes: their words and options are checked before anything
// starts, and against a server of the test's own a walk that cannot open its room says why and fails: a
// friendly key of no room closes the room with the notice it showed, a party cannot be made from a battle
// tab whose 2v2 button the battle data hides, and a fresh account's tutorial holds the lobby.
#include "App/TestServer.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

TEST(FriendBattleWalkOptionsTest, WordsAndOptionsAreCheckedBeforeAnythingStarts)
{
    const struct
    {
        const char* args;
        const char* says;
    } cases[] = {
        {"--friendly join 123", "the key of join must be a number of 10000 to 99999, not \"123\""},
        {"--friendly join 100000", "the key of join must be a number of 10000 to 99999, not \"100000\""},
        {"--party open", "must be \"create\", \"join KEY\" or \"accept\""},
        {"--party join", "must be \"create\", \"join KEY\" or \"accept\""},
        {"--friendly create --script match.json", "--script"},
        {"--party create --frames out", "--window"},
        {"--friendly accept --invite PLAYERB001", "--invite"},
        {"--friendly create --party create", "excludes"},
    };
    for (const auto& c : cases) {
        const ProgramRun run =
            RunTorka(std::string("client --server 127.0.0.1:1 --account PLAYERA001 ") + c.args);
        EXPECT_GE(run.exitCode, 100) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << "\n" << run.err;
    }
}

class FriendBattleWalkCommandTest : public ::testing::Test
{
protected:
    ProgramRun Client(const std::string& account, const std::string& more) const
    {
        return RunTorka("client --server " + server.Address() + " --account " + account + " --home " +
                        Quoted(temp.Path() / account) + " --timeout 20 " + more);
    }

    OstrelTest::TempFolder temp;
    const TestServer server{temp.Path(), R"([{"Id": "PLAYERA001", "Name": "Anna", "FactionLevel": 3},
        {"Id": "PLAYERB001", "Name": "Bob", "FactionLevel": 3}])"};
};

TEST_F(FriendBattleWalkCommandTest, AWalkThatCannotOpenItsRoomSaysWhyAndFails)
{
    ASSERT_FALSE(server.Address().empty());
    const ProgramRun wrongKey = Client("PLAYERA001", "--friendly join 12345");
    EXPECT_EQ(wrongKey.exitCode, 1) << wrongKey.out << wrongKey.err;
    EXPECT_NE(wrongKey.out.find("torka client: request EnterFriendlyMatch → error 3\n"), std::string::npos)
        << wrongKey.out;
    EXPECT_NE(
        wrongKey.out.find("torka client: the friendly room closed: There is no room with this key. [fail]\n"),
        std::string::npos)
        << wrongKey.out;

    const ProgramRun hidden = Client("PLAYERB001", "--party create");
    EXPECT_EQ(hidden.exitCode, 1) << hidden.out << hidden.err;
    EXPECT_NE(hidden.out.find("torka client: the battle tab's 2v2 button is hidden"), std::string::npos)
        << hidden.out;
}

TEST(FriendBattleWalkTutorialTest, AnAccountInItsTutorialCannotOpenARoom)
{
    OstrelTest::TempFolder temp;
    const TestServer server{temp.Path(), R"([{"Id": "PLAYERC001", "Name": "Cleo"}])", false};
    ASSERT_FALSE(server.Address().empty());
    // The terms and the first faction choice are answered as a new player answers them.
    const ProgramRun run = RunTorka("client --server " + server.Address() + " --account PLAYERC001 --home " +
                                    Quoted(temp.Path() / "c") + " --timeout 20 --friendly create");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("torka client: the account is in its tutorial"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace Torka::Test

#endif
