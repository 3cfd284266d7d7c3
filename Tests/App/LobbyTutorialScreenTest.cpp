// torka screen lobby against torka serve with an account seeded in the lobby phase of the tutorial
// (US at 201, the upgrade phase): the lobby creates the phase, and after its short wait the deck button
// is lifted above the dimmed overlay with the hand and the caption, as the recorded frame shows.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

TEST(LobbyTutorialScreenTest, AnAccountAtTheUpgradePhaseSeesTheDeckButtonHighlighted)
{
    OstrelTest::TempFolder temp;
    const fs::path accounts = temp.Path() / "accounts.json";
    std::ofstream(accounts) << R"([{"Id":"TUTORUS201","Name":"Tutor","Tutorial":{"US":201}}])";
    TorkaTest::ChildProcess server({TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--seed", "7",
                                    "--accounts", accounts.string()},
                                   (temp.Path() / "serve.err").string());
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const fs::path png = temp.Path() / "tutorial.png";
    const ProgramRun shown = RunTorka("screen lobby --server " + m[1].str() +
                                      " --account TUTORUS201 --home " + Quoted(temp.Path() / "home") +
                                      " --seconds 3 --dump --out " + Quoted(png) + " --size 160x90");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    EXPECT_EQ(values.at("Account").at("Factions").at("US").at("TutorialPhaseStep"), boost::json::value(201));
    ExpectRecordedFrame(Host::ReadPng(png.string()), "screen_lobby_tutorial_highlight");

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
