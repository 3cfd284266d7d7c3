// torka screen social --tab N against `torka serve`: a player creates the corps "Alpha" on the creation
// tab by touches (the name typed into its field, the create button tapped) and lands on the corps home
// tab; another player finds it by name on the search tab. A sub-tab position outside 0..2, or --tab with
// another screen, is refused before anything starts.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ServeProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

TEST(CorpsSocialScreenCommandTest, APlayerCreatesAlphaAndAnotherFindsIt)
{
    OstrelTest::TempFolder temp;
    TorkaTest::ServeProcess server;
    ASSERT_NO_FATAL_FAILURE(
        server.Start(temp.Path(),
                     R"([{"Id": "CORPSALPHA", "Name": "Alfred", "FactionLevel": 3, "Gold": 5000},
                                             {"Id": "CORPSBRAVO", "Name": "Bertha", "FactionLevel": 3}])",
                     "1"));
    const fs::path alpha = temp.Path() / "alpha.json";
    std::ofstream(alpha) << R"({"steps": [
        {"at": 0.5, "step": "type", "target": "path:Corps_Name/InputBox", "text": "Alpha"},
        {"at": 1.0, "step": "tap", "target": "action:Generate"}]})";
    const ProgramRun created =
        RunTorka("screen social --server " + server.Address() + " --account CORPSALPHA --tab 2 --touches " +
                 Quoted(alpha) + " --seconds 2 --dump --home " + Quoted(temp.Path() / "a"));
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_NE(created.err.find("request CreateCorps → ok"), std::string::npos) << created.err;
    const boost::json::object values = ScreenValues(created.out);
    EXPECT_EQ(values.at("Social").at("TabIndex"), boost::json::value(1));
    EXPECT_EQ(values.at("Social").at("ActiveTab"), boost::json::value("corps"));
    // The home tab shows the new corps.
    EXPECT_EQ(values.at("CorpsInfoTab").at("CorpsName"), boost::json::value("Alpha")) << created.out;

    const fs::path bravo = temp.Path() / "bravo.json";
    std::ofstream(bravo) << R"({"steps": [
        {"at": 0.5, "step": "type", "target": "tag:CorpsSearchInputBox", "text": "Alpha"},
        {"at": 1.0, "step": "tap", "target": "action:Search"}]})";
    const ProgramRun found =
        RunTorka("screen social --server " + server.Address() + " --account CORPSBRAVO --tab 1 --touches " +
                 Quoted(bravo) + " --seconds 2 --dump --home " + Quoted(temp.Path() / "b"));
    ASSERT_EQ(found.exitCode, 0) << found.err;
    const boost::json::object shown = ScreenValues(found.out);
    EXPECT_EQ(shown.at("Social").at("ActiveTab"), boost::json::value("searchCorps"));
    const boost::json::array& rows = shown.at("CorpsSearchRows").as_array();
    ASSERT_EQ(rows.size(), 1u) << found.out;
    EXPECT_EQ(rows[0].at("CorpsName"), boost::json::value("Alpha"));
    EXPECT_EQ(rows[0].at("MemberCount"), boost::json::value("1 / 50"));
    server.Stop();
}

TEST(CorpsSocialScreenCommandTest, ABadTabIsRefused)
{
    OstrelTest::TempFolder temp;
    for (const char* args : {"screen social --tab 3", "screen friends --tab 1"}) {
        const ProgramRun run = RunTorka(std::string(args) + " --home " + Quoted(temp.Path() / "home"));
        EXPECT_EQ(run.exitCode, 1) << args;
        EXPECT_NE(run.err.find("--tab"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
