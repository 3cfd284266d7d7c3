// torka screen corps-detail against a `torka serve` of the test's own whose seeded accounts share a corps:
// the popup of the server's document with its rows, a kick made from a member's profile, an open corps
// joined from it by a player of the faction, and --corps checked first.
#include "App/ScreenDump.h"
#include "App/TestServer.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

// The first three tests each start a server of their own with the same four accounts, run the
// screen as one of them, and check the requests logged on standard error and the values dumped on
// standard output. As no server is shared, the kick and the join leave the other tests' corps as
// seeded. Their touch scripts also hold expect steps, for states that must be seen while the
// screen runs. The last test needs no server, since its options are refused at once. This id is
// written out again in the accounts below, and the two must stay equal.
constexpr const char* kDetailCorps = "1000000001";

// A leader, an elder of the same score and a member of a lower one in one US corps, and a player without.
constexpr const char* kCorpsAccounts = R"([
 {"Id": "CORPSLEAD1", "Name": "Lead[b]er", "FactionLevel": 5, "SkillScore": 1500,
  "Corps": {"Id": "1000000001", "Name": "Al[ff0000]pha", "Role": "leader", "Medals": 12}},
 {"Id": "CORPSELDR1", "Name": "Bravo", "FactionLevel": 5, "SkillScore": 1500,
  "Corps": {"Id": "1000000001", "Name": "Al[ff0000]pha", "Role": "elder", "Medals": 3}},
 {"Id": "CORPSMEMB1", "Name": "Charlie", "FactionLevel": 5, "SkillScore": 900,
  "Corps": {"Id": "1000000001", "Name": "Al[ff0000]pha", "Role": "member", "Medals": 1}},
 {"Id": "CORPSNONE1", "Name": "Delta", "FactionLevel": 5, "SkillScore": 1000}
])";

class CorpsDetailScreenCommandTest : public ::testing::Test
{
protected:
    // Each account gets a home folder of its own, such as home-CORPSLEAD1, so no sign-in is
    // carried from one player to another. The extra options go last on the command line.
    ProgramRun Screen(const TestServer& server, const std::string& account, const std::string& more) const
    {
        return RunTorka("screen corps-detail --corps " + std::string(kDetailCorps) + " --server " +
                        server.Address() + " --account " + account + " --home " +
                        Quoted(temp.Path() / ("home-" + account)) + " --dump " + more);
    }
    // Keeps the order of the rows, so one comparison with a list checks both who is shown and in
    // which order.
    static std::vector<std::string> RowIds(const boost::json::object& values)
    {
        std::vector<std::string> ids;
        for (const boost::json::value& row : values.at("Members").as_array())
            ids.emplace_back(row.at("AccountId").as_string());
        return ids;
    }

    // A member of the fixture, so the folder outlives the server, which is a local of the test
    // body and keeps its files there.
    OstrelTest::TempFolder temp;
};

TEST_F(CorpsDetailScreenCommandTest, TheLeaderSeesTheServersCorpsAndCannotLeaveItsMembers)
{
    const TestServer server(temp.Path(), kCorpsAccounts);
    // Without an address there is nothing to connect to, so the test ends here rather than in a
    // confusing failure of the screen.
    ASSERT_FALSE(server.Address().empty());
    const ProgramRun run = Screen(server, "CORPSLEAD1", "--seconds 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request RequestCorpsData → ok"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.at("CorpsDetail").is_object()) << run.out;
    const boost::json::object& detail = values.at("CorpsDetail").as_object();
    // Another player's name shows as typed: its markup is escaped.
    EXPECT_EQ(detail.at("CorpsName"), boost::json::value("Al[[]ff0000]pha"));
    EXPECT_EQ(detail.at("CorpsTag"), boost::json::value("#1000000001"));
    // Three of the four seeded accounts are in the corps; CORPSNONE1 is not counted.
    EXPECT_EQ(detail.at("MemberCount"), boost::json::value(3));
    EXPECT_EQ(detail.at("ShowQuitButton"), boost::json::value(true));
    // Showing and enabling are separate values: the leader sees the quit button but cannot use it
    // while the corps has other members.
    EXPECT_EQ(detail.at("EnableQuitButton"), boost::json::value(false));
    EXPECT_EQ(detail.at("ShowModifyButton"), boost::json::value(true));
    EXPECT_EQ(detail.at("ShowJoinButton"), boost::json::value(false));
    // Equal scores keep the server's order.
    EXPECT_EQ(RowIds(values), (std::vector<std::string>{"CORPSLEAD1", "CORPSELDR1", "CORPSMEMB1"}));
    // The leader's own row is marked. The row at index 2 is the member with the score of 900,
    // whose seeded role "member" is shown as "Member".
    EXPECT_EQ(values.at("Members").at(0).at("Mine"), boost::json::value(true));
    EXPECT_EQ(values.at("Members").at(2).at("MemberRole"), boost::json::value("Member"));
}

TEST_F(CorpsDetailScreenCommandTest, AKickFromAMembersProfileClosesItAndDropsTheRow)
{
    const TestServer server(temp.Path(), kCorpsAccounts);
    ASSERT_FALSE(server.Address().empty());
    const std::filesystem::path touches = temp.Path() / "kick.json";
    // A kick takes two taps, the button in the profile and then the yes of the question. The last
    // step expects the profile to be gone while the screen is still running.
    std::ofstream(touches) << R"({"steps": [
      {"at": 1.0, "step": "tap", "target": "tag:Kick", "within": 3},
      {"after": 0.5, "step": "tap", "target": "action:OnClickYes", "within": 2},
      {"after": 1.0, "step": "expect", "key": "values.Profile", "value": "null"}
    ]})";
    // The --do action opens the member's profile, without which the script's first tap would have
    // no Kick button to find.
    const ProgramRun run =
        Screen(server, "CORPSLEAD1",
               "--do ShowMemberProfile=CORPSMEMB1 --touches " + Quoted(touches) + " --seconds 6");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request Profile → ok"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("request KickCorpsMember → ok"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    // Only the profile closes; the corps popup under it must still be open, and the checks below
    // read its rows.
    ASSERT_TRUE(values.at("CorpsDetail").is_object()) << run.out;
    EXPECT_EQ(RowIds(values), (std::vector<std::string>{"CORPSLEAD1", "CORPSELDR1"}));
    // The count follows the kick, from 3 to 2, in step with the rows.
    EXPECT_EQ(values.at("CorpsDetail").at("MemberCount"), boost::json::value(2));
    for (const boost::json::value& row : values.at("Members").as_array())
        EXPECT_EQ(row.at("ShowWatchButton"), boost::json::value(false));
}

TEST_F(CorpsDetailScreenCommandTest, APlayerWithoutACorpsJoinsTheOpenCorpsAndThePopupCloses)
{
    const TestServer server(temp.Path(), kCorpsAccounts);
    ASSERT_FALSE(server.Address().empty());
    const std::filesystem::path touches = temp.Path() / "join.json";
    // The enabled join button is checked before the tap because the popup closes after the join,
    // and the final dump no longer holds it.
    std::ofstream(touches) << R"({"steps": [
      {"at": 1.0, "step": "expect", "key": "values.CorpsDetail.EnableJoinButton", "value": "true"},
      {"at": 1.0, "step": "tap", "target": "tag:JoinCorps", "within": 3},
      {"after": 1.0, "step": "expect", "key": "values.CorpsDetail", "value": "null"}
    ]})";
    const ProgramRun run = Screen(server, "CORPSNONE1", "--touches " + Quoted(touches) + " --seconds 4");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request RequestJoinCorps → ok"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    // A closed popup keeps its key in the dump with the value null, so the key can be read without
    // a throw.
    EXPECT_TRUE(values.at("CorpsDetail").is_null()) << run.out;
    EXPECT_EQ(values.at("ActiveTab"), boost::json::value("Corps"));
    // The join must also reach the player's own account, under the US faction, and not just close
    // the popup.
    EXPECT_EQ(values.at("Account").at("Factions").at("US").at("CorpsId"), boost::json::value(kDetailCorps));
}

TEST_F(CorpsDetailScreenCommandTest, CorpsGoesWithTheCorpsDetailScreenOnly)
{
    // Both directions are covered: the screen without its option, and the option with another
    // screen.
    for (const auto& [args, error] : std::vector<std::pair<std::string, std::string>>{
             {"screen corps-detail", "screen corps-detail needs --corps ID"},
             {"screen lobby --corps 1000000001", "--corps goes with screen corps-detail"}}) {
        SCOPED_TRACE(args);
        const ProgramRun run = RunTorka(args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(error), std::string::npos) << run.err;
        // Opened layers are logged as "open " lines, so none of them may appear when the options
        // are refused.
        EXPECT_EQ(run.err.find("open "), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
