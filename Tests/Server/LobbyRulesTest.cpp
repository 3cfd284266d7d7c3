// The loopback server's lobby commands applied to an account: the daily-quest refresh, the event
// refresh, the attendance check, the crate fetch and confirmation, the Ace refresh, a ranked battle's pay
// and the advertisement after a won battle.
#include "Server/LobbyRules.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/Events.h"
#include "Server/ExpectRefused.h"
#include "Server/RankedBattle.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>

namespace TorkaServer {
namespace {

using namespace Torka;

// Calls the lobby rules directly on an account in memory, with no server process, and checks both
// the reply and the account that was changed in place. The account has US in arena_3 and SU
// opened, while GE and GO stay unopened and serve for the refusals. Results that depend on the
// date follow the fixture's clock, which starts at 12:00 UTC on March 1st 2024 and moves only
// through SetNow and Advance.
class ServerLobbyRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "acc";
        // At UTC+9 the local day changes at 15:00 UTC, three hours after the fixture's starting
        // time.
        account.TimeZone = 9;
        account.GetOrCreateFactionData(Faction::US).ArenaNum = ArenaType::arena_3;
        account.GetOrCreateFactionData(Faction::SU);
    }
    // Counts by the type in the quest's table row, not by its id, and passes over a quest that has
    // no row. The faction must already have its DailyQuest.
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
    // SU starts without any quest record, so the refresh has to create one and not merely renew
    // it.
    account.GetFactionData(Faction::SU)->DailyQuest = nullptr;
    const auto first = LobbyRules::UpdateDailyQuest(account);
    ASSERT_NE(first.Account, nullptr);
    for (const Faction f : {Faction::US, Faction::SU}) {
        const AccountFaction* part = first.Account->GetFactionData(f);
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->DailyQuest, nullptr);
        EXPECT_EQ(NormalQuests(*part), 3);
    }
    // The whole account is compared as text, so the second call on the same day may neither redraw
    // quests nor change anything else that is serialized.
    const std::string before = OstrelLib::LJson::ToJson(*first.Account);
    const auto second = LobbyRules::UpdateDailyQuest(account);
    EXPECT_EQ(OstrelLib::LJson::ToJson(*second.Account), before);
}

TEST_F(ServerLobbyRulesTest, RefreshEventInfoJoinsOpenEventsAndDropsEndedOnes)
{
    AccountFaction& us = *account.GetFactionData(Faction::US);
    // Neither id may survive the refresh: one names an ended sale, the other an event that the
    // table does not list.
    us.EventInfo.Events2 = {"gem_sale_past", "removed_from_the_table"};
    const auto reply = LobbyRules::RefreshEventInfo(account, C_RefreshEventInfo{Faction::US});
    ASSERT_NE(reply.Account, nullptr);
    // The gold rush comes first in the table, so the gem rush is refused; the ended sale is dropped.
    EXPECT_EQ(us.EventInfo.Events2, (std::vector<std::string>{"gold_rush_spring", "box_open_half"}));
    ASSERT_NE(us.EventInfo.RushEventSettingData, nullptr);
    // The rush settings are made for the arena the faction is in, arena_3 from SetUp.
    EXPECT_EQ(us.EventInfo.RushEventSettingData->arena, ArenaType::arena_3);
    ASSERT_TRUE(account.AccountEvent.has_value());
    // Events for the whole account are kept here, apart from the faction's own list.
    EXPECT_EQ(*account.AccountEvent, (std::vector<std::string>{"winter_token", "lend_lease_epic"}));
    EXPECT_TRUE(account.GetFactionData(Faction::SU)->EventInfo.Events2.empty());

    // A repeated refresh at the same time must be idempotent: no event joined twice and no setting
    // made anew.
    const std::string before = OstrelLib::LJson::ToJson(account);
    LobbyRules::RefreshEventInfo(account, C_RefreshEventInfo{Faction::US});
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    // A faction the account has not opened changes only the account-wide events.
    LobbyRules::RefreshEventInfo(account, C_RefreshEventInfo{Faction::GO});
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
}

TEST_F(ServerLobbyRulesTest, UpdateLendLeaseEpicEventStampsTheRecordOnlyWhileTheEpicEventRuns)
{
    // The table's epic event runs from 2024-01-01 00:00 at UTC+9 for 200000 hours.
    struct Case
    {
        const char* name;
        OstrelLib::DateTime now;
        bool hasRecord;
        bool refused;
    };
    // The start at UTC+9 is 2023-12-31 15:00 UTC, and 200000 hours are almost 23 years, so March
    // 2024 lies inside the event and December 1st 2023 before it.
    const Case cases[] = {
        {"running, stale record", OstrelLib::DateTime(2024, 3, 1, 12, 0, 0), true, false},
        {"running, no record yet", OstrelLib::DateTime(2024, 3, 1, 12, 0, 0), false, false},
        {"before the event", OstrelLib::DateTime(2023, 12, 1, 0, 0, 0), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.now);
        // Reset for each case, so that a stamp from the case before cannot pass for this one's.
        account.LendLeaseEpicEvent = nullptr;
        if (c.hasRecord) {
            account.LendLeaseEpicEvent = LendLeaseEpicEvent::New();
            // An old stamp that differs from the current time, so both a renewal and a refusal
            // that leaves it alone can be told apart.
            account.LendLeaseEpicEvent->LastUpdatedTime = 1000;
        }
        if (c.refused) {
            ExpectRefused([&] { LobbyRules::UpdateLendLeaseEpicEvent(account); }, c.name);
            ASSERT_NE(account.LendLeaseEpicEvent, nullptr);
            EXPECT_EQ(account.LendLeaseEpicEvent->LastUpdatedTime, 1000) << "untouched";
            continue;
        }
        const auto reply = LobbyRules::UpdateLendLeaseEpicEvent(account);
        ASSERT_NE(reply.Account, nullptr);
        ASSERT_NE(reply.Account->LendLeaseEpicEvent, nullptr);
        // Comparing with Now() for equality works because the test sets the clock and does not
        // advance it after the call.
        EXPECT_EQ(reply.Account->LendLeaseEpicEvent->LastUpdatedTime, OstrelLib::LDateTime::Now());
        EXPECT_EQ(account.LendLeaseEpicEvent->LastUpdatedTime, OstrelLib::LDateTime::Now());
    }
}

TEST_F(ServerLobbyRulesTest, AttendanceCheckCountsEachNewLocalDateOnce)
{
    account.Attendance = Attendance::New();
    account.Attendance->Init(20240101, account.TimeZone);
    account.Attendance->AttendCount = 3;
    // Dates are numbers of the form yyyymmdd. February 29th exists in 2024, so the next local date
    // is 20240301 and the count goes from 3 to 4.
    account.Attendance->LastUpdateDateNum = 20240229;
    // 12:00 UTC is 21:00 of March 1st at UTC+9.
    const auto reply = LobbyRules::AttendanceCheck(account, C_AttendanceCheck{Faction::US});
    ASSERT_NE(reply.Account, nullptr);
    ASSERT_NE(reply.Account->Attendance, nullptr);
    EXPECT_EQ(reply.Account->Attendance->AttendCount, 4);
    EXPECT_EQ(reply.Account->Attendance->LastUpdateDateNum, 20240301);
    LobbyRules::AttendanceCheck(account, C_AttendanceCheck{Faction::US});
    EXPECT_EQ(account.Attendance->AttendCount, 4) << "the same local date";
    Advance(3 * 3600);  // 15:00 UTC: March 2nd begins at UTC+9
    LobbyRules::AttendanceCheck(account, C_AttendanceCheck{Faction::US});
    EXPECT_EQ(account.Attendance->AttendCount, 5);
    EXPECT_EQ(account.Attendance->LastUpdateDateNum, 20240302);

    ExpectRefused([&] { LobbyRules::AttendanceCheck(account, C_AttendanceCheck{Faction::GE}); },
                  "a faction not opened");
    // With the record gone even the opened US is refused; the check does not create a record by
    // itself.
    account.Attendance = nullptr;
    ExpectRefused([&] { LobbyRules::AttendanceCheck(account, C_AttendanceCheck{Faction::US}); },
                  "no attendance record");
}

TEST_F(ServerLobbyRulesTest, FetchRewardOpensThePendingCratesAfterTheDraftAndConfirmClearsTheResult)
{
    // Builds a US crate whose contents are already decided, so the fetch has fixed amounts to pay
    // out.
    const auto box = [](uint32_t id, bool draft, int32_t gold) {
        auto result = std::make_shared<RewardBoxTakeResult>();
        result->UniqueId = id;
        result->Faction = Faction::US;
        result->IsDraft = draft;
        result->Gold = gold;
        return result;
    };
    auto cards = box(2, false, 10);
    cards->Gem = 2;
    cards->Cards["US_Rifleman"] = 3;
    // The draft stands first on purpose: the fetch has to pass over it and take crate 2, then
    // crate 3, in list order.
    account.PendingRewardBox = {box(1, true, 0), cards, box(3, false, 5)};
    account.TotalGold = 100;
    account.TotalGem = 7;
    // Read before the fetch, since the check is on the 3 cards added and not on a fixed total.
    const int32_t riflemen = account.GetCardInfo("US_Rifleman").CardCount;

    const auto first = LobbyRules::FetchReward(account);
    ASSERT_NE(first.TakeResult, nullptr);
    ASSERT_NE(first.Account, nullptr);
    EXPECT_EQ(first.TakeResult->UniqueId, 2u);
    // Crate 2 pays 10 gold and 2 gems: 100 + 10 = 110 and 7 + 2 = 9. The next fetch adds crate 3's
    // 5 gold for 115.
    EXPECT_EQ(first.Account->TotalGold, 110);
    EXPECT_EQ(first.Account->TotalGem, 9);
    EXPECT_EQ(first.Account->GetCardInfo("US_Rifleman").CardCount, riflemen + 3);
    ASSERT_NE(first.Account->LastBoxResult, nullptr);
    EXPECT_EQ(first.Account->LastBoxResult->UniqueId, 2u);
    EXPECT_EQ(first.Account->PendingRewardBox->size(), 2u);

    EXPECT_EQ(LobbyRules::FetchReward(account).TakeResult->UniqueId, 3u);
    EXPECT_EQ(account.TotalGold, 115);
    ASSERT_EQ(account.PendingRewardBox->size(), 1u);
    EXPECT_TRUE(account.PendingRewardBox->front()->IsDraft) << "the draft waits for its own selection";
    ExpectRefused([&] { LobbyRules::FetchReward(account); }, "only a draft pending");

    // The second fetch replaced the last result with crate 3's, so id 2 no longer matches and the
    // refusal must leave that result in place.
    ExpectRefused([&] { LobbyRules::ConfirmReward(account, C_ConfirmReward{2}); }, "another crate's id");
    ASSERT_NE(account.LastBoxResult, nullptr);
    LobbyRules::ConfirmReward(account, C_ConfirmReward{3});
    EXPECT_EQ(account.LastBoxResult, nullptr);
    ExpectRefused([&] { LobbyRules::ConfirmReward(account, C_ConfirmReward{3}); }, "nothing to confirm");
}

TEST_F(ServerLobbyRulesTest, AceRefreshBringsTheSeasonUpAndDropsTheBannedCards)
{
    // Seasons of 14 days from 2024-01-01: March 1st is day 60, season 4. US_Bulwark is ignored in all
    // three lists, so it is banned.
    AceInfo& ace = account.GetFactionData(Faction::US)->AceInfo;
    // Two seasons behind, so the refresh has to jump straight to the current season and not just
    // add one.
    ace.Season = 2;
    ace.RotationCards = {"US_Bulwark", "US_Rifleman"};
    ace.AdditionalCards = {"US_Bulwark"};
    ace.ChoiceCards = {"US_Jeep"};
    const auto reply = LobbyRules::RefreshAce(account, C_RefreshAce{Faction::US});
    ASSERT_NE(reply.Account, nullptr);
    const AceInfo& refreshed = reply.Account->GetFactionData(Faction::US)->AceInfo;
    // Seasons count from 0: day 60 divided by 14 gives 4, as season 4 covers days 56 to 69.
    EXPECT_EQ(refreshed.Season, 4);
    EXPECT_EQ(refreshed.RotationCards, (std::vector<std::string>{"US_Rifleman"}));
    EXPECT_TRUE(refreshed.AdditionalCards.empty());
    // The choice card is not banned, so it outlasts the change of season.
    EXPECT_EQ(refreshed.ChoiceCards, (std::vector<std::string>{"US_Jeep"}));
    EXPECT_FALSE(refreshed.HaveBanCard());

    ExpectRefused([&] { LobbyRules::RefreshAce(account, C_RefreshAce{Faction::GO}); },
                  "a faction not opened");
}

TEST_F(ServerLobbyRulesTest, ARankedBattlePaysAWinTakesALossUpToTheCapAndLeavesADraw)
{
    // ArenaData arena_3 pays 11 gold a win; the rank points are this table's.
    data->MatchCommonData = std::make_shared<MatchCommonData>();
    data->MatchCommonData->winPoint = 30;
    data->MatchCommonData->maxLoseRankPoint = 20;
    struct Case
    {
        const char* what;
        int32_t skillScore;
        int32_t myScore;
        int32_t yourScore;
        BattlePayout paid;
        int32_t skillAfter;
    };
    // Payouts are gold, rank points and medals. A win or a loss gives as many medals as the
    // player's own score, a draw none. A loss takes 20 points, but never more than the player has:
    // 800 drops to 780, 12 loses only 12, and 0 stays 0.
    const Case cases[] = {
        {"win", 800, 2, 1, {11, 30, 2}, 830},
        {"loss, capped", 800, 1, 2, {0, -20, 1}, 780},
        {"loss, floored at 0", 12, 0, 3, {0, -12, 0}, 0},
        {"loss at 0", 0, 1, 3, {0, 0, 1}, 0},
        {"draw", 800, 1, 1, {0, 0, 0}, 800},
    };
    for (const Case& c : cases) {
        Account player = account;
        player.TotalGold = 500;
        AccountFaction& part = *player.GetFactionData(Faction::US);
        // A fresh faction record for each case, so that scores and medals from one battle do not
        // carry into the next; the arena has to be set again after it.
        part = *AccountFaction::Create(Faction::US, player.TimeZone);
        part.ArenaNum = ArenaType::arena_3;
        part.SkillScore = c.skillScore;
        // The highest score starts level with the current one, so only the win raises it, to 830;
        // after the capped loss it stays at 800.
        part.HighestScore = c.skillScore;
        // A new faction may have no medal box yet, which counts as 0 medals; after the payment the
        // box must exist, even for a draw.
        const int32_t medals = part.MedalBoxInfo ? part.MedalBoxInfo->CollectedMedal : 0;
        const BattlePayout paid = PayRankedBattle(player, part, c.myScore, c.yourScore);
        EXPECT_EQ(paid.Gold, c.paid.Gold) << c.what;
        EXPECT_EQ(paid.MatchPoint, c.paid.MatchPoint) << c.what;
        EXPECT_EQ(paid.Medal, c.paid.Medal) << c.what;
        EXPECT_EQ(player.TotalGold, 500 + c.paid.Gold) << c.what;
        EXPECT_EQ(part.SkillScore, c.skillAfter) << c.what;
        EXPECT_EQ(part.HighestScore, std::max(c.skillScore, c.skillAfter)) << c.what;
        ASSERT_NE(part.MedalBoxInfo, nullptr) << c.what;
        EXPECT_EQ(part.MedalBoxInfo->CollectedMedal, medals + c.paid.Medal) << c.what;
    }
}

TEST_F(ServerLobbyRulesTest, TheAdPaysTheRecordedWonBattlesMedalsNotTheClaimedOnes)
{
    AccountFaction& us = *account.GetFactionData(Faction::US);
    us.MedalBoxInfo = std::make_shared<MedalBoxInfo>(account.TimeZone);
    us.MedalBoxInfo->CollectedMedal = 4;
    // One stack of MedalRewardData's 10 medals: 6 more fit.
    const auto reply = LobbyRules::ViewAdsBattleWin(account, FinishedBattle{Faction::US, 3, true});
    EXPECT_EQ(reply.Medal, 3);
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->MedalBoxInfo->CollectedMedal, 7);
    // The box now holds 4 + 3 = 7 of 10, so of this battle's 5 medals only 3 are paid.
    EXPECT_EQ(LobbyRules::ViewAdsBattleWin(account, FinishedBattle{Faction::US, 5, true}).Medal, 3)
        << "as far as the medal box takes them";

    // Without a recorded battle there is nothing to take the medals from, so the request is
    // refused and not answered with 0.
    ExpectRefused([&] { LobbyRules::ViewAdsBattleWin(account, std::nullopt); }, "no recorded battle");
    ExpectRefused(
        [&] {
            LobbyRules::ViewAdsBattleWin(account, FinishedBattle{Faction::US, 1, false});
        },
        "a lost battle");
}

}  // namespace
}  // namespace TorkaServer
