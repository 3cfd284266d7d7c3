// The developer command "Dev" on the server's rules and the project's tables: each served command changes
// what it names and answers with the account; a bad argument is refused (code 2) changing nothing; any
// other command answers "unsupported" without a change. Who may send it is the service's check (the
// client tests hold it: code 1 for an account that is no developer's).
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/DevService.h"
#include "Server/RequestDecoding.h"
#include "Share/LobbyRulesFixture.h"

#include <boost/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;

// Runs `DevRules::Serve` directly on an account in memory, with a context whose token and account
// factory have values the tests can recognize.
class DevRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        Prepare();
    }
    // Separate from `SetUp` so that a table of cases can return to the same starting values before
    // each command.
    void Prepare()
    {
        // Assigning a new `Account` drops everything an earlier command left, including faction
        // data.
        account = Account{};
        account.Id = "DEVELOPER1";
        account.TotalGold = 1000;
        account.TotalGem = 50;
        Us().ArenaNum = ArenaType::arena_1;
        Us().TutorialPhaseStep = 101;
        // The inventory holds a card's info packed into an integer, hence `ToUInt` here and
        // `FromUInt` when reading it back. This one is level 2 with a count of 5.
        Us().CardInven["US_Rifle"] = CardInvenInfo(2, 5).ToUInt();
        context.DevToken = 123;
        context.Data = data;
        // Stands in for the creation of a new account. Its id, its 7 gold and its tutorial step
        // 101 let the `ResetAccount` cases tell which values were taken from it and which were
        // kept.
        context.NewAccount = [] {
            auto fresh = std::make_shared<Account>();
            fresh->Id = "FRESHID001";
            fresh->TotalGold = 7;
            fresh->GetOrCreateFactionData(Faction::US).TutorialPhaseStep = 101;
            return fresh;
        };
    }
    // Creates the US faction on first use, so `Prepare` can call it right after the account is
    // emptied.
    AccountFaction& Us() { return account.GetOrCreateFactionData(Faction::US); }
    // `strArg` is optional because a missing argument and an empty string are different requests;
    // the `Tutorial` refusals include a missing one.
    S_Dev Send(const std::string& command, std::optional<std::string> strArg, int32_t intArg)
    {
        C_Dev request;
        request.Command = command;
        request.StrArg = std::move(strArg);
        request.IntArg = intArg;
        return DevRules::Serve(account, request, context);
    }

    Account account;
    DevContext context;
};

TEST_F(DevRulesTest, ServedCommandsChangeTheAccountAndAnswerWithIt)
{
    // Each predicate looks at the account after one command, starting from the values of
    // `Prepare`: `AddGold` with 10000 takes 1000 to 11000. `ChangeArena` with 4 ends at `arena_3`,
    // so its argument is one above the arena's number.
    const struct
    {
        const char* command;
        std::optional<std::string> strArg;
        int32_t intArg;
        std::function<bool(const Account&)> changed;
    } cases[] = {
        {"AddGold", "", 10000, [](const Account& a) { return a.TotalGold == 11000; }},
        {"AddGem", "", 80, [](const Account& a) { return a.TotalGem == 130; }},
        {"ResetGold", "", 0, [](const Account& a) { return a.TotalGold == 0; }},
        {"ResetGem", "", 0, [](const Account& a) { return a.TotalGem == 0; }},
        {"AddCardCount", "", 10,
         [](const Account& a) {
             // 5 cards at the start plus the 10 sent.
             return CardInvenInfo::FromUInt(a.Factions.at(Faction::US)->CardInven.at("US_Rifle")).CardCount ==
                    15;
         }},
        {"ChangeFactionLevel", "US", 3,
         [](const Account& a) { return a.Factions.at(Faction::US)->FactionLevel.Level == 3; }},
        {"ChangeArena", "US", 4,
         [](const Account& a) { return a.Factions.at(Faction::US)->ArenaNum == ArenaType::arena_3; }},
        {"Tutorial", "701", 1,
         [](const Account& a) { return a.Factions.at(Faction::US)->TutorialPhaseStep == 701; }},
        {"Tutorial", "0", 1,
         [](const Account& a) { return a.Factions.at(Faction::US)->TutorialPhaseStep == 0; }},
        {"GrowthTest", "growth_early", 1,
         [](const Account& a) {
             // One command moves several values together: gold from 1000 to 6000, gems from 50 to
             // 150, and the faction's level and skill score.
             const AccountFaction& us = *a.Factions.at(Faction::US);
             return a.TotalGold == 6000 && a.TotalGem == 150 && us.FactionLevel.Level == 3 &&
                    us.SkillScore == 400;
         }},
        {"ResetAccount", "", 0,
         [](const Account& a) {
             // The id stays the developer's while the gold comes from the fresh account, so a
             // reset replaces the contents but not the identity.
             return a.Id == "DEVELOPER1" && a.TotalGold == 7 &&
                    a.Factions.at(Faction::US)->TutorialPhaseStep == 101;
         }},
        {"ResetAccount", "", 1,
         [](const Account& a) {
             // With 1 as the argument the tutorial starts over at 0 instead of keeping the fresh
             // account's 101.
             return a.Id == "DEVELOPER1" && a.Factions.at(Faction::US)->TutorialPhaseStep == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.strArg.value_or("(missing)"));
        // Without this the results would add up from case to case, and the expected totals would
        // no longer hold.
        Prepare();
        const S_Dev reply = Send(c.command, c.strArg, c.intArg);
        EXPECT_TRUE(c.changed(account));
        ASSERT_NE(reply.Account, nullptr);
        // The reply has to show the account as it is after the change, not a copy taken before it.
        EXPECT_EQ(OstrelLib::LJson::ToJson(*reply.Account), OstrelLib::LJson::ToJson(account));
    }
}

TEST_F(DevRulesTest, TheCodeAndTheSimulatedResultAreAnsweredAsText)
{
    EXPECT_EQ(Send("AuthDev", "", 0).Result, "123");
    // The integer argument decides the simulated outcome: 7 gives a score of 1 and 6 gives 0.
    for (const auto& [intArg, score] : {std::pair{7, 1}, std::pair{6, 0}}) {
        const S_Dev reply = Send("SimulateBattleResult", "US_Cmdr", intArg);
        const auto json = boost::json::parse(reply.Result).as_object();
        EXPECT_EQ(json.at("MyScore").as_int64(), score) << intArg;
    }
    EXPECT_EQ(account.TotalGold, 1000) << "nothing changes";
}

TEST_F(DevRulesTest, UnknownCommandsAreUnsupportedAndBadArgumentsRefusedWithoutAChange)
{
    const std::string before = OstrelLib::LJson::ToJson(account);
    // An unknown command is answered normally rather than thrown, and carries no account because
    // nothing was changed.
    const S_Dev reply = Send("ResetFriend", "", 0);
    EXPECT_EQ(reply.Result, "unsupported");
    EXPECT_EQ(reply.Account, nullptr);
    // Covers an unknown faction, a level and an arena out of range, a faction the account has not
    // opened, text that is no number, a missing argument, an integer that is not accepted and an
    // unknown growth name.
    const struct
    {
        const char* command;
        std::optional<std::string> strArg;
        int32_t intArg;
    } refused[] = {
        {"ChangeFactionLevel", "XX", 3}, {"ChangeFactionLevel", "US", 0}, {"ChangeArena", "US", 18},
        {"ChangeArena", "GE", 2},        {"Tutorial", "abc", 1},          {"Tutorial", std::nullopt, 1},
        {"Tutorial", "101", 9},          {"GrowthTest", "nothing", 1},
    };
    // There is no `Prepare` between cases: none may change anything, so the single comparison
    // after the loop covers them all.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.command);
        try {
            Send(c.command, c.strArg, c.intArg);
            // Reached only if the command did not throw. An exception of another type is not
            // caught here and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Code, static_cast<int32_t>(E_Dev::BadArgument));
        }
    }
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
}

}  // namespace
}  // namespace TorkaServer
