// Card support end to end against `torka serve`: A asks for a card from the corps home tab's request
// pop-up, B taps the request's donate button three times half a second apart, which the client sends as
// one "SupportCard"; the board then shows the three copies taken, and A's next entry tells the
// donation in one notice with B's row.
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

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(CardSupportScreenCommandTest, ThreeTapsGiveThreeCopiesInOneDonationThatTheAskerIsToldOf)
{
    OstrelTest::TempFolder temp;
    TorkaTest::ServeProcess server;
    // Arena 10 lets one member give three rare copies; B holds enough of them to keep two.
    ASSERT_NO_FATAL_FAILURE(
        server.Start(temp.Path(),
                     R"([{"Id": "SUPPORTERA", "Name": "Ann", "FactionLevel": 5, "Arena": 10,
             "Corps": {"Id": "1000000001", "Name": "Alpha", "Role": "leader"}},
            {"Id": "SUPPORTERB", "Name": "Bob", "FactionLevel": 5, "Arena": 10, "Cards": {"US_Bazooka": 10},
             "Corps": {"Id": "1000000001", "Name": "Alpha", "Role": "member"}}])",
                     "1"));
    const auto screen = [&](const std::string& account, const std::string& home, const std::string& more) {
        return RunTorka("screen social --server " + server.Address() + " --account " + account +
                        " --tab 1 --dump --home " + Quoted(temp.Path() / home) + " " + more);
    };
    // The pop-up lists the highest rarity first: its first card is the rare US_Bazooka.
    const fs::path ask = temp.Path() / "ask.json";
    std::ofstream(ask) << R"({"steps": [{"at": 1.0, "step": "tap", "target": "action:RequestCard"},
        {"after": 1.0, "step": "tap", "target": "action:CardSelect:{Id}", "within": 3}]})";
    const ProgramRun asked = screen("SUPPORTERA", "a", "--touches " + Quoted(ask) + " --seconds 4");
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_NE(asked.err.find("request RequestCard → ok"), std::string::npos) << asked.err;

    const fs::path give = temp.Path() / "give.json";
    std::ofstream(give)
        << R"({"steps": [{"at": 1.0, "step": "tap", "target": "action:DonateButton", "within": 3},
        {"after": 0.5, "step": "tap", "target": "action:DonateButton"},
        {"after": 0.5, "step": "tap", "target": "action:DonateButton"}]})";
    const ProgramRun given = screen("SUPPORTERB", "b", "--touches " + Quoted(give) + " --seconds 5");
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_EQ(CountOf(given.err, "request SupportCard"), 1u) << given.err;

    const ProgramRun board =
        RunTorka("request --server " + server.Address() + " --home " + Quoted(temp.Path() / "b") +
                 R"( RefreshCorpsSupport '{"CorpsId":"1000000001"}')");
    ASSERT_EQ(board.exitCode, 0) << board.err;
    const boost::json::value reply = boost::json::parse(board.out);
    const boost::json::value& asker = reply.at("SupportInfo").at("MemberSupport").at(0);
    EXPECT_EQ(asker.at("AccountId"), boost::json::value("SUPPORTERA"));
    EXPECT_EQ(asker.at("ActiveSupport").at("CardId"), boost::json::value("US_Bazooka"));
    EXPECT_EQ(asker.at("ActiveSupport").at("TakeCount"), boost::json::value(3));
    EXPECT_EQ(asker.at("ActiveSupport").at("CardGiver").at("SUPPORTERB"), boost::json::value(3));

    const ProgramRun told = screen("SUPPORTERA", "a", "--seconds 3");
    ASSERT_EQ(told.exitCode, 0) << told.err;
    EXPECT_EQ(CountOf(told.err, "open CardSupportNotifyPopup"), 1u) << told.err;
    server.Stop();
}

}  // namespace
}  // namespace Torka::Test

#endif
