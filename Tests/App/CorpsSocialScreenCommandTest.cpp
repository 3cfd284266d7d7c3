// torka screen social --tab N against `torka serve`: a player creates the corps "Alpha" on the creation
// tab by touches (the name typed into its field, the create button tapped) and lands on the corps home
// tab; another player finds it by name on the search tab. A sub-tab position outside 0..2, or --tab with
// another screen, is refused before anything starts. Two members of one corps chat: a line typed on
// the home tab's input (its final line feed submits) reaches the other member's chat by the corps
// channel's push, without a new "GetCorpsChat".
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"
#include "Server/ServeProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// The whole standard error a child wrote so far.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(CorpsSocialScreenCommandTest, ALineTypedByOneMemberIsPushedIntoTheOthersChat)
{
    OstrelTest::TempFolder temp;
    TorkaTest::ServeProcess server;
    ASSERT_NO_FATAL_FAILURE(server.Start(temp.Path(),
                                         R"([{"Id": "CHATMEMBRA", "Name": "Ann", "FactionLevel": 5,
             "Corps": {"Id": "1000000001", "Name": "Alpha", "Role": "leader"}},
            {"Id": "CHATMEMBRB", "Name": "Bob", "FactionLevel": 5,
             "Corps": {"Id": "1000000001", "Name": "Alpha", "Role": "member"}}])",
                                         "1"));
    // B watches the corps home tab for long enough (screen time runs faster than the wall clock) that
    // A's line arrives while it is open.
    const fs::path bErr = temp.Path() / "b.err";
    TorkaTest::ChildProcess watcher({TORKA_EXE, "screen", "social", "--server", server.Address(), "--account",
                                     "CHATMEMBRB", "--tab", "1", "--seconds", "300", "--dump", "--home",
                                     (temp.Path() / "b").string()},
                                    bErr.string());
    const auto entered = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(bErr).find("request GetCorpsChat → ok") == std::string::npos &&
           std::chrono::steady_clock::now() < entered)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadAll(bErr).find("request GetCorpsChat → ok"), std::string::npos) << ReadAll(bErr);

    const fs::path typed = temp.Path() / "typed.json";
    std::ofstream(typed) << R"({"steps": [
        {"at": 0.5, "step": "type", "target": "tag:CorpsInfoChatButton", "text": "  hello [b]corps\n"}]})";
    const ProgramRun sent =
        RunTorka("screen social --server " + server.Address() + " --account CHATMEMBRA --tab 1 --touches " +
                 Quoted(typed) + " --seconds 2 --dump --home " + Quoted(temp.Path() / "a"));
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_NE(sent.err.find("request SendCorpsChat → ok"), std::string::npos) << sent.err;
    // The sender's own line, in place of its echo; the input is empty again.
    const boost::json::object own = ScreenValues(sent.out);
    const boost::json::array& mine = own.at("CorpsChatItems").as_array();
    ASSERT_EQ(mine.size(), 1u) << sent.out;
    EXPECT_EQ(mine[0].at("ChatMessage"), boost::json::value("hello [[]b]corps"));
    EXPECT_EQ(mine[0].at("Mine"), boost::json::value(true));

    const std::vector<std::string> lines = watcher.ReadLines(120000);
    ASSERT_EQ(watcher.Wait(), 0) << ReadAll(bErr);
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    const boost::json::object shown = ScreenValues(out);
    const boost::json::array& items = shown.at("CorpsChatItems").as_array();
    ASSERT_EQ(items.size(), 1u) << out;
    EXPECT_EQ(items[0].at("ChatType"), boost::json::value("Message"));
    EXPECT_EQ(items[0].at("AccountId"), boost::json::value("CHATMEMBRA"));
    EXPECT_EQ(items[0].at("UserName"), boost::json::value("Ann"));
    EXPECT_EQ(items[0].at("ChatMessage"), boost::json::value("hello [[]b]corps"));
    EXPECT_EQ(items[0].at("Mine"), boost::json::value(false));
    // The push was merged as it came: the chat was asked for once, when the corps was entered.
    EXPECT_EQ(Occurrences(ReadAll(bErr), "request GetCorpsChat"), 1u) << ReadAll(bErr);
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
