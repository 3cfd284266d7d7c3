// torka screen mail-box against torka serve with an account of the test's own whose mails are seeded:
// the box shows the mails of the lobby's faction and of none, newest first; taking every mail pays the
// gold of those with a reward and leaves the others shown.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

std::vector<int64_t> MailRowIds(const boost::json::object& values)
{
    std::vector<int64_t> ids;
    for (const boost::json::value& row : values.at("MailBox").at("Rows").as_array())
        ids.push_back(row.at("Id").to_number<int64_t>());
    return ids;
}

TEST(MailBoxScreenCommandTest, TakingEveryMailPaysTheRewardsAndLeavesTheMailsWithoutOne)
{
    OstrelTest::TempFolder temp;
    const fs::path accounts = temp.Path() / "accounts.json";
    // US is the lobby's faction: mail 4 (GE) is not shown, mail 5 has expired.
    std::ofstream(accounts) << R"([{"Id": "MAILTEST01", "Name": "Mailer", "Gold": 1000, "Mails": [
        {"Id": 1, "Faction": "US", "Gold": 100},
        {"Id": 2, "Gold": 50, "Gem": 3},
        {"Id": 3, "Faction": "US", "Message": "MessageBox.Text.Compensation|500"},
        {"Id": 4, "Faction": "GE", "Gold": 400},
        {"Id": 5, "Faction": "US", "Gold": 70, "DaysAgo": 31}]}])";
    TorkaTest::ChildProcess server(
        {TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts", accounts.string()},
        (temp.Path() / "serve.err").string());
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const std::string common = "screen mail-box --server " + m[1].str() + " --account MAILTEST01 --home ";

    const ProgramRun shown = RunTorka(common + Quoted(temp.Path() / "home1") + " --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object before = ScreenValues(shown.out);
    ASSERT_TRUE(before.at("MailBox").is_object()) << shown.out;
    EXPECT_EQ(MailRowIds(before), (std::vector<int64_t>{3, 2, 1}));
    EXPECT_EQ(before.at("MailBox").at("IsEmptyMailBox"), boost::json::value(false));
    const boost::json::array& rows = before.at("MailBox").at("Rows").as_array();
    EXPECT_EQ(rows[0].at("Message"), boost::json::value("Compensation of 500 gold"));
    EXPECT_EQ(rows[0].at("Title"), boost::json::value("Message from the GM"));
    EXPECT_EQ(rows[1].at("GoldCount"), boost::json::value(50));
    EXPECT_EQ(rows[1].at("GemCount"), boost::json::value(3));
    EXPECT_EQ(before.at("Gold"), boost::json::value(1000));

    const ProgramRun taken =
        RunTorka(common + Quoted(temp.Path() / "home2") + " --do AllTakeReward --seconds 2 --dump");
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    EXPECT_NE(taken.err.find("request TakeMail → ok"), std::string::npos) << taken.err;
    const boost::json::object after = ScreenValues(taken.out);
    ASSERT_TRUE(after.at("MailBox").is_object()) << taken.out;
    // Mails 1 and 2 paid 150 gold and left; mail 3 has no reward and stays shown.
    EXPECT_EQ(MailRowIds(after), (std::vector<int64_t>{3}));
    EXPECT_EQ(after.at("MailBox").at("IsEmptyMailBox"), boost::json::value(false));
    EXPECT_EQ(after.at("Gold"), boost::json::value(1150));

    // The server kept the take: a new session sees the same box and gold.
    const ProgramRun again = RunTorka(common + Quoted(temp.Path() / "home3") + " --dump");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const boost::json::object later = ScreenValues(again.out);
    EXPECT_EQ(MailRowIds(later), (std::vector<int64_t>{3}));
    EXPECT_EQ(later.at("Gold"), boost::json::value(1150));

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

#endif
