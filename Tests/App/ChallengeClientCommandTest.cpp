// torka client --lobby against a `torka serve` of the test's own with the demo accounts, as a player goes
// through the challenge tab: the tank-ace challenge entered through the entry panel and the ace popup,
// the run played by the robot (--ai), its result closed and its crate taken and shown; the completed
// defence and total war of the other factions taken, a crate and the gold. Each flow prints its layers
// and requests in order, none refused.
#include "App/TestServer.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

class ChallengeClientCommandTest : public ::testing::Test
{
protected:
    // The demo account from a fresh home of its own, on a server of its own (an account signs in once).
    ProgramRun Client(const std::string& touches, int seconds, const std::string& more = {}) const
    {
        // Accounts whose tutorials are finished: the touches pick the faction on the lobby's faction label.
        const TestServer server(temp.Path(), ReadText(kDataDir / "Server" / "demo_accounts.json"));
        EXPECT_FALSE(server.Address().empty());
        return RunTorka("client --server " + server.Address() + " --account DEMOCHAL01 --home " +
                        Quoted(temp.Path() / "home") + " --lobby --touches " +
                        Quoted(kDataDir / "Touches" / touches) + " --seconds " + std::to_string(seconds) +
                        " --dump" + more);
    }
    // Each line found after the one before.
    static void ExpectInOrder(const std::string& out, const std::vector<std::string>& lines)
    {
        std::size_t after = 0;
        for (const std::string& line : lines) {
            const std::size_t at = out.find("torka client: " + line + "\n", after);
            ASSERT_NE(at, std::string::npos) << line << "\n" << out;
            after = at;
        }
    }
    // The dump's values (the JSON object after the printed lines).
    static boost::json::object Values(const std::string& out)
    {
        const std::size_t at = out.find("{\"layers\"");
        if (at == std::string::npos)
            return {};
        return boost::json::parse(out.substr(at)).as_object().at("values").as_object();
    }

    OstrelTest::TempFolder temp;
};

TEST_F(ChallengeClientCommandTest, TheTankAceChallengeIsEnteredPlayedAndItsCrateTaken)
{
    const ProgramRun run = Client("challenge_tankace.json", 290, " --ai");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ExpectInOrder(run.out,
                  {"request Login → ok", "open Challenge_DozadiRid_Popup 124", "request EnterDozadiRid → ok",
                   "close Challenge_DozadiRid_Popup", "open DozadiRidIntro 124", "request SaveDozadiRid → ok",
                   "open DozadiRid_Result 124", "request LoadAccount → ok", "close DozadiRid_Result",
                   "request TakeDozadiRid → ok", "request ConfirmReward → ok", "open RewardBoxResult 103",
                   "close SkipUI"});
    EXPECT_EQ(run.out.find("→ error"), std::string::npos) << run.out;
    const boost::json::object values = Values(run.out);
    ASSERT_FALSE(values.empty()) << run.out;
    EXPECT_EQ(values.at("Faction"), "GE");
    EXPECT_EQ(values.at("ActiveTab"), "Challenge");
    // Every crate of the tank-ace tables holds gold.
    EXPECT_GT(values.at("TotalGold").to_number<int64_t>(), 1000);
}

TEST_F(ChallengeClientCommandTest, TheCompletedDefenceAndTotalWarAreTakenOnce)
{
    const ProgramRun run = Client("challenge_take.json", 40);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // SU's defence: its rare crate shown and confirmed; then US's total war: 300 gold, no crate.
    ExpectInOrder(run.out, {"request Login → ok", "request TakeChallenge → ok", "request ConfirmReward → ok",
                            "open SelectFaction 124", "close SelectFaction", "request TakeChallenge → ok"});
    EXPECT_EQ(run.out.find("→ error"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("request ConfirmReward", run.out.rfind("request TakeChallenge")),
              std::string::npos)
        << "the gold reward queues no crate\n"
        << run.out;
    const boost::json::object values = Values(run.out);
    ASSERT_FALSE(values.empty()) << run.out;
    EXPECT_EQ(values.at("Faction"), "US");
    // 1000 to start, the rare crate's 60 to 90 and the copies past a card's limit, the total war's 300.
    EXPECT_GE(values.at("TotalGold").to_number<int64_t>(), 1000 + 60 + 300);
}

}  // namespace
}  // namespace Torka::Test

#endif
