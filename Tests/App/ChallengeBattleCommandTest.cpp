// torka client --lobby --ai against a `torka serve` of the test's own with the demo accounts: DEMOCHAL02's
// challenge battles entered from the entry panel ("MatchChallenge"), played by the battle AI against the
// server's seat in the relay's challenge room, settled by the server from its own machine, the result
// closed and the reward taken. The reward the lobby gets is the one the server settled, and the account
// the lobby ends with is the one the server stored.
#include "App/ClientJson.h"
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LJson.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Server/ChildProcess.h"
#include "Server/ClientView.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

struct Battle
{
    const char* touches;
    const char* faction;
    const char* challenge;
    Faction side;
    bool crate;      // the reward is a crate (the lobby shows and confirms it), else gold
    int32_t medals;  // left after the entry
    std::vector<std::string> lines;

    // The test's name in ctest's list, not the structure's bytes.
    friend void PrintTo(const Battle& battle, std::ostream* os) { *os << battle.touches; }
};

class ChallengeBattleCommandTest : public ::testing::TestWithParam<Battle>
{
};

TEST_P(ChallengeBattleCommandTest, TheBattleIsPlayedSettledByTheServerAndItsRewardTaken)
{
    const Battle& battle = GetParam();
    OstrelTest::TempFolder temp;
    const fs::path state = temp.Path() / "state";
    TorkaTest::ChildProcess server({TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--speed", "4",
                                    "--accounts", (kDataDir / "Server" / "demo_accounts.json").string(),
                                    "--state", state.string()},
                                   (temp.Path() / "serve.err").string());
    std::smatch m;
    const std::string listening = server.ReadLine().value_or("");
    ASSERT_TRUE(std::regex_match(listening, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << listening;
    const ProgramRun run = RunTorka(
        "client --server " + m[1].str() + " --account DEMOCHAL02 --home " + Quoted(temp.Path() / "home") +
        " --lobby --touches " + Quoted(kDataDir / "Touches" / battle.touches) + " --seconds 600 --ai --dump");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    // The flow in order, nothing refused.
    std::size_t after = 0;
    for (const std::string& line : battle.lines) {
        const std::size_t at = run.out.find("torka client: " + line + "\n", after);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.out;
        after = at;
    }
    EXPECT_EQ(run.out.find("→ error"), std::string::npos) << run.out;

    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.contains("Account")) << run.out;
    EXPECT_EQ(values.at("Faction"), battle.faction);
    EXPECT_EQ(values.at("ActiveTab"), "Challenge");
    const Account shown =
        OstrelLib::LJson::FromJson<Account>(boost::json::serialize(values.at("Account")), true);
    // The reward is taken: the run is left, the settled crate is the lobby's last and confirmed one.
    const AccountFaction* part = shown.GetFactionData(battle.side);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->ChallengeInfo, nullptr);
    const auto status = part->ChallengeInfo->ActiveMode.find(battle.challenge);
    EXPECT_TRUE(status == part->ChallengeInfo->ActiveMode.end() || !status->second.Entered());
    // The entry panel offers the first cost of the list.
    EXPECT_EQ(part->ChallengeInfo->ChallengeMedal, battle.medals);

    // The server settled the run once, from its own machine; its log names the reward.
    server.Signal(SIGTERM);
    const std::vector<std::string> log = server.ReadLines();
    EXPECT_EQ(server.Wait(), 0);
    const std::regex settlement("torka serve: DEMOCHAL02 " + std::string(battle.challenge) +
                                R"( settled: .*, reward (\w+))");
    std::vector<std::string> settled;
    for (const std::string& line : log)
        if (std::smatch s; std::regex_match(line, s, settlement))
            settled.push_back(s[1].str());
    ASSERT_EQ(settled.size(), 1u) << server.Output();
    if (!battle.crate) {
        EXPECT_EQ(shown.TotalGold, 1000 + std::stoi(settled[0])) << "the settled gold is paid";
    }

    const Account stored = OstrelLib::LJson::FromJson<Account>(ReadText(state / "DEMOCHAL02.json"), true);
    EXPECT_EQ(ClientJson(shown), ClientJson(stored));
}

// The defence's crate is the highest step's draft crate whenever the attack reached its fifth stage: its
// show is started and waits for the picks. The deck battle's crate comes without a panel, at the return.
const Battle kBattles[] = {
    {"challenge_defense.json",
     "GE",
     "ch_defense_week",
     Faction::GE,
     true,
     20,
     {"request Login → ok", "open Challenge_Troop_Popup 124", "request MatchChallenge → ok",
      "open Challenge_Result 124", "close Challenge_Result", "request TakeChallenge → ok", "open SkipUI 100",
      "request ConfirmReward → ok", "open RewardBox_UnitUI 102"}},
    {"challenge_totalwar.json",
     "SU",
     "ch_totalwar_week",
     Faction::SU,
     false,
     15,
     {"request Login → ok", "open Challenge_Troop_Popup 124", "request MatchChallenge → ok",
      "open Challenge_Result 124", "close Challenge_Result", "request TakeChallenge → ok"}},
    {"challenge_deck.json",
     "US",
     "ch_deck_week",
     Faction::US,
     true,
     20,
     {"request Login → ok", "open Challenge_Troop_Popup 124", "request MatchChallenge → ok",
      "open Challenge_Result 124", "close Challenge_Result", "request ConfirmReward → ok",
      "open RewardBoxResult 103", "close RewardBoxResult"}},
};

INSTANTIATE_TEST_SUITE_P(Modes, ChallengeBattleCommandTest, ::testing::ValuesIn(kBattles),
                         [](const ::testing::TestParamInfo<Battle>& info) {
                             return std::string(info.param.faction) + "_" + info.param.challenge;
                         });

}  // namespace
}  // namespace Torka::Test

#endif
