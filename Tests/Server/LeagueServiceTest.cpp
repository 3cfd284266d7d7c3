// "LeagueReward" on an account of the project's tables: the season result of the faction is paid from the
// account's own record, once, and cleared; a result without a crate is cleared with nothing paid.
#include "Server/LeagueService.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/RewardBox.h"
#include "Share/LobbyRulesFixture.h"

#include <optional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;

class LeagueServiceTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "acc";
        account.TotalGold = 1000;
        account.GetOrCreateFactionData(Faction::US).ArenaNum = ArenaType::arena_1;
    }
    void SetSeason(const std::string& reward)
    {
        AccountFaction& us = *account.GetFactionData(Faction::US);
        if (!us.LeagueInfo)
            us.LeagueInfo = std::make_shared<LeagueInfo>();
        us.LeagueInfo->SeasonReward = reward;
    }
    std::string Season() const
    {
        const AccountFaction* us = account.GetFactionData(Faction::US);
        return us->LeagueInfo ? us->LeagueInfo->SeasonReward : std::string();
    }
    // The refusal code, or none when it was granted.
    std::optional<int32_t> Take(Faction faction = Faction::US)
    {
        try {
            reply = LeagueRules::LeagueReward(account, C_LeagueReward{faction});
            return std::nullopt;
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
            return e.Code;
        }
    }

    Account account;
    S_LeagueReward reply;
};

TEST_F(LeagueServiceTest, TheSeasonCrateIsPaidOnceAndTheResultCleared)
{
    SetSeason("3300|3600|rare");
    ASSERT_EQ(Take(), std::nullopt);
    ASSERT_NE(reply.TakeResult, nullptr);
    EXPECT_GT(reply.TakeResult->Gold, 0);
    EXPECT_EQ(Season(), "");
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->LeagueInfo->SeasonReward, "");
    EXPECT_EQ(account.TotalGold, 1000 + reply.TakeResult->Gold);
    // The second hand-in finds nothing waiting.
    EXPECT_EQ(Take(), static_cast<int32_t>(E_League::NotAvailable));
}

TEST_F(LeagueServiceTest, AResultWithoutACrateIsClearedWithNothingPaid)
{
    for (const char* reward : {"3300|3600|", "3300", "3300|3600|NoSuchGrade"}) {
        SetSeason(reward);
        ASSERT_EQ(Take(), std::nullopt) << reward;
        EXPECT_EQ(reply.TakeResult, nullptr) << reward;
        EXPECT_EQ(Season(), "") << reward;
        EXPECT_EQ(account.TotalGold, 1000) << reward;
    }
}

TEST_F(LeagueServiceTest, RefusalsNameTheFactionOrTheMissingResultAndChangeNothing)
{
    EXPECT_EQ(Take(), static_cast<int32_t>(E_League::NotAvailable));  // no league record at all
    SetSeason("");
    EXPECT_EQ(Take(), static_cast<int32_t>(E_League::NotAvailable));
    SetSeason("3300|3600|rare");
    EXPECT_EQ(Take(Faction::GE), static_cast<int32_t>(E_League::Invalid));  // not opened
    EXPECT_EQ(Season(), "3300|3600|rare");
    EXPECT_EQ(account.TotalGold, 1000);
}

}  // namespace
}  // namespace TorkaServer
