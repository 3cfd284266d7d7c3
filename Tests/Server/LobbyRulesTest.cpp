// The loopback server's lobby commands applied to an account: the daily-quest refresh and the event
// refresh.
#include "Server/LobbyRules.h"
#include "Scripts/Share/AccountModel.h"
#include "Share/LobbyRulesFixture.h"

namespace TorkaServer {
namespace {

using namespace Torka;

class ServerLobbyRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "acc";
        account.TimeZone = 9;
        account.GetOrCreateFactionData(Faction::US).ArenaNum = ArenaType::arena_3;
        account.GetOrCreateFactionData(Faction::SU);
    }
    static int32_t NormalQuests(const AccountFaction& part)
    {
        int32_t normal = 0;
        for (const auto& [id, item] : part.DailyQuest->QuestItems)
            if (const auto row = item.GetDailyQuestDataOrNull(); row && row->type == DailyQuestType::normal)
                ++normal;
        return normal;
    }

    Account account;
};

TEST_F(ServerLobbyRulesTest, UpdateDailyQuestDrawsOncePerLocalDay)
{
    account.GetFactionData(Faction::SU)->DailyQuest = nullptr;
    const auto first = LobbyRules::UpdateDailyQuest(account);
    ASSERT_NE(first.Account, nullptr);
    for (const Faction f : {Faction::US, Faction::SU}) {
        const AccountFaction* part = first.Account->GetFactionData(f);
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->DailyQuest, nullptr);
        EXPECT_EQ(NormalQuests(*part), 3);
    }
    const std::string before = OstrelLib::LJson::ToJson(*first.Account);
    const auto second = LobbyRules::UpdateDailyQuest(account);
    EXPECT_EQ(OstrelLib::LJson::ToJson(*second.Account), before);
}

TEST_F(ServerLobbyRulesTest, RefreshEventInfoJoinsOpenEventsAndDropsEndedOnes)
{
    AccountFaction& us = *account.GetFactionData(Faction::US);
    us.EventInfo.Events2 = {"gem_sale_past", "removed_from_the_table"};
    const auto reply = LobbyRules::RefreshEventInfo(account, C_RefreshEventInfo{Faction::US});
    ASSERT_NE(reply.Account, nullptr);
    // The gold rush comes first in the table, so the gem rush is refused; the ended sale is dropped.
    EXPECT_EQ(us.EventInfo.Events2, (std::vector<std::string>{"gold_rush_spring", "box_open_half"}));
    ASSERT_NE(us.EventInfo.RushEventSettingData, nullptr);
    EXPECT_EQ(us.EventInfo.RushEventSettingData->arena, ArenaType::arena_3);
    ASSERT_TRUE(account.AccountEvent.has_value());
    EXPECT_EQ(*account.AccountEvent, (std::vector<std::string>{"winter_token", "lend_lease_epic"}));
    EXPECT_TRUE(account.GetFactionData(Faction::SU)->EventInfo.Events2.empty());

    const std::string before = OstrelLib::LJson::ToJson(account);
    LobbyRules::RefreshEventInfo(account, C_RefreshEventInfo{Faction::US});
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    // A faction the account has not opened changes only the account-wide events.
    LobbyRules::RefreshEventInfo(account, C_RefreshEventInfo{Faction::GO});
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
}

}  // namespace
}  // namespace TorkaServer
