// torka client --lobby as a process against a server of the test's own: the boot's layers in order, the
// title's login, the lobby and its values once the terms are confirmed and a new player's faction chosen,
// which starts that faction's tutorial at its first phase; a fresh home
// waits at the terms dialog, a banned account meets the banned dialog; the title and the lobby drawn as
// recorded.
#include "App/TestServer.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

class ClientLobbyTest : public ::testing::Test
{
protected:
    // Each account signs in once, from a home of its own: a second device would be asked to take it over.
    ProgramRun Client(const std::string& account, const std::string& more) const
    {
        return RunTorka("client --server " + server.Address() + " --account " + account + " --home " +
                        Quoted(temp.Path() / account) + " --lobby --seconds 10 --dump --size 320x180" + more);
    }

    OstrelTest::TempFolder temp;
    // A new player's first entry: the faction choice of accounts whose tutorials have not begun.
    const TestServer server{temp.Path(), R"([{"Id": "PLAYERA001", "Name": "Anna"},
        {"Id": "PLAYERB001", "Name": "Bob"}, {"Id": "BANNED0001", "Name": "Bert", "BanTag": "B4D7"}])",
                            false};
};

TEST_F(ClientLobbyTest, TheClientBootsSignsInAndEntersTheLobbyAndTheTutorialOnceTheTermsAndAFactionAreChosen)
{
    ASSERT_FALSE(server.Address().empty());
    const fs::path touches = temp.Path() / "enter.json";
    std::ofstream(touches) << R"({"steps": [{"at": 4, "dialog": "positive"},
        {"at": 5, "step": "tap", "target": "tag:SelectFactionUS"},
        {"at": 6, "step": "tap", "target": "action:Close"}]})";
    const fs::path frame = temp.Path() / "lobby.png";
    const ProgramRun run = Client("PLAYERA001", " --touches " + Quoted(touches) + " --out " + Quoted(frame));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The boot's layers in order, then the title's login and the lobby it makes.
    const std::string lines[] = {
        "torka client: open DevPanel 1000\n",     "torka client: open Hud 1 inactive\n",
        "torka client: open LobbyFunc 900\n",     "torka client: open Intro 600\n",
        "torka client: request Login → ok\n",     "torka client: open Lobby ",
        "torka client: open SelectFaction 700\n", "torka client: close Intro\n"};
    std::size_t after = 0;
    for (const std::string& line : lines) {
        const std::size_t at = run.out.find(line, after);
        ASSERT_NE(at, std::string::npos) << line << " after " << after << "\n" << run.out;
        after = at;
    }
    EXPECT_NE(run.out.find(R"("UserName":"Anna")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("Faction":"US")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("ArenaNum":0)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("ActiveTab":"Battle")"), std::string::npos) << run.out;
    // A new account's faction starts at the tutorial's first step (101): its first phase runs.
    EXPECT_NE(run.out.find(R"("TutorialPhase":1)"), std::string::npos) << run.out;
    ExpectRecordedFrame(Host::ReadPng(frame.string()), "client_lobby");
}

TEST_F(ClientLobbyTest, AFreshHomeWaitsAtTheTermsAndABannedAccountMeetsItsDialog)
{
    ASSERT_FALSE(server.Address().empty());
    const fs::path frame = temp.Path() / "title.png";
    const ProgramRun fresh = Client("PLAYERB001", " --out " + Quoted(frame));
    ASSERT_EQ(fresh.exitCode, 0) << fresh.out << fresh.err;
    // The lobby is made behind the title, which waits at the terms dialog.
    EXPECT_NE(fresh.out.find("torka client: open Lobby "), std::string::npos) << fresh.out;
    EXPECT_EQ(fresh.out.find("torka client: close Intro\n"), std::string::npos) << fresh.out;
    EXPECT_NE(fresh.out.find(R"("Dialog":"Terms of Service")"), std::string::npos) << fresh.out;
    ExpectRecordedFrame(Host::ReadPng(frame.string()), "client_title");

    const ProgramRun banned = Client("BANNED0001", "");
    ASSERT_EQ(banned.exitCode, 0) << banned.out << banned.err;
    EXPECT_NE(banned.out.find("torka client: request Login → error 6\n"), std::string::npos) << banned.out;
    EXPECT_NE(banned.out.find("torka client: open Popup 800\n"), std::string::npos) << banned.out;
    EXPECT_NE(banned.out.find("(#B4D7)"), std::string::npos) << banned.out;
    EXPECT_EQ(banned.out.find("torka client: open Lobby "), std::string::npos) << banned.out;
}

TEST_F(ClientLobbyTest, LobbyOptionsAreCheckedBeforeAnythingStarts)
{
    const struct
    {
        const char* args;
        const char* says;
    } cases[] = {
        {"client --server 127.0.0.1:1 --account PLAYERA001 --lobby --matchmaking", "excludes"},
        {"client --server 127.0.0.1:1 --account PLAYERA001 --lobby --frames x", "--window or --out"},
        {"client --server 127.0.0.1:1 --account PLAYERA001 --touches x.json", "--lobby"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunTorka(c.args);
        EXPECT_GE(run.exitCode, 100) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << "\n" << run.err;
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
