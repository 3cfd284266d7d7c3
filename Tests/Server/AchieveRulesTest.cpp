// "Achieve" on the server's own record and the project's tables: the next completed step's reward is paid
// from the table once, and what is not due is refused with its code, changing nothing.
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Achievement.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;

// Achievement 120 counts ads in three steps of 3, 10 and 25 (200 gold, 400 gold, 20 gems); 103 has one
// step of 5 ads.
class AchieveRulesTest : public Test::LobbyRulesTest
{
protected:
    // The fixture's 12 ads lie past the marks of 3 and 10 but short of 25. Both records say step 1
    // is completed and rewarded, so step 2 of 120 is due though its record doesn't show it as
    // completed, and 103 has nothing left to pay.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "ACHIEVER01";
        account.TotalGold = 1000;
        account.TotalGem = 50;
        account.AchieveMeasure.AdsCount = 12;
        account.Achievements2.emplace();
        (*account.Achievements2)[120] = Steps(1, 1);
        (*account.Achievements2)[103] = Steps(1, 1);
    }
    // Achievements2 holds one packed int for each achievement id, so both counters have to go
    // through PackToInt. The tests read them back with GetAchievementStepInfo.
    static int32_t Steps(int32_t completed, int32_t rewarded)
    {
        AchievementStepInfo info;
        info.CompletedStep = completed;
        info.RewardReceivedStep = rewarded;
        return info.PackToInt();
    }
    static C_Achieve Ask(int32_t id, int32_t step)
    {
        C_Achieve request;
        request.AchievementId = id;
        request.Step = step;
        return request;
    }
    Account account;
};

TEST_F(AchieveRulesTest, WhatIsNotDueIsRefusedWithItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* name;
        C_Achieve request;
        E_Achieve code;
        // A row that leaves this out runs with the same 12 ads as SetUp.
        int32_t ads = 12;
    };
    // Two rows depend on their own ad count. With 9 ads step 2 is one short of its 10, so it is
    // NotCompleted. With 30 ads step 3 has its 25, yet it is InvalidAchieve because step 2 is
    // still unpaid: the order of steps counts as well as the measure.
    const Case cases[] = {
        {"an achievement step already rewarded", Ask(120, 1), E_Achieve::AlreadyReceiveReward},
        {"every step rewarded", Ask(103, 1), E_Achieve::AlreadyReceiveReward},
        {"a step not reached", Ask(120, 2), E_Achieve::NotCompleted, 9},
        {"a step past the next one", Ask(120, 3), E_Achieve::InvalidAchieve, 30},
        {"a step the achievement lacks", Ask(120, 4), E_Achieve::InvalidAchieve},
        {"an achievement without rows", Ask(999, 1), E_Achieve::InvalidAchieve},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.AchieveMeasure.AdsCount = c.ads;
        // The ad count is set before this snapshot, so a difference found afterwards can only come
        // from Achieve. Comparing the whole account as JSON also catches a change in a field that
        // no row names.
        const std::string before = OstrelLib::LJson::ToJson(account);
        try {
            LobbyRules::Achieve(account, c.request);
            // ADD_FAILURE records the failure and goes on, so one row that isn't refused doesn't
            // hide the results of the rows after it.
            ADD_FAILURE() << "not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
            EXPECT_EQ(e.Code, static_cast<int32_t>(c.code)) << e.what();
        }
        EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    }
    // The loop compares against the enum itself and would still pass if its values were
    // renumbered. These three lines pin the numbers that go out as the error code.
    EXPECT_EQ(static_cast<int32_t>(E_Achieve::InvalidAchieve), 0);
    EXPECT_EQ(static_cast<int32_t>(E_Achieve::NotCompleted), 1);
    EXPECT_EQ(static_cast<int32_t>(E_Achieve::AlreadyReceiveReward), 2);
}

TEST_F(AchieveRulesTest, TheNextCompletedStepIsPaidFromTheTableOnce)
{
    // 12 ads reach the mark of 10, so step 2 pays its 400 gold: 1000 + 400 = 1400, with the gems
    // left at 50.
    const S_Achieve reply = LobbyRules::Achieve(account, Ask(120, 2));
    EXPECT_EQ(reply.RewardGold, 400);
    EXPECT_EQ(reply.RewardGem, 0);
    EXPECT_EQ(account.TotalGold, 1400);
    EXPECT_EQ(account.TotalGem, 50);
    const AchievementStepInfo info = account.GetAchievementStepInfo(120);
    EXPECT_EQ(info.CompletedStep, 2);
    EXPECT_EQ(info.RewardReceivedStep, 2);
    ASSERT_NE(reply.Account, nullptr);
    // The reply carries an account of its own, which must show the state after the payment and not
    // the one before it.
    EXPECT_EQ(reply.Account->GetAchievementStepInfo(120).RewardReceivedStep, 2);
    EXPECT_EQ(reply.Account->TotalGold, 1400);

    // The first call moved RewardReceivedStep to 2, so the same request is no longer due. Neither
    // refusal may disturb the record, since the step 3 claim below builds on it.
    EXPECT_THROW(LobbyRules::Achieve(account, Ask(120, 2)), RequestError) << "taken twice";
    EXPECT_THROW(LobbyRules::Achieve(account, Ask(120, 3)), RequestError) << "12 of 25 ads";
    // 25 is exactly the mark of step 3, so reaching a mark is enough and passing it isn't needed.
    // The 20 gems then make 50 + 20 = 70.
    account.AchieveMeasure.AdsCount = 25;
    EXPECT_EQ(LobbyRules::Achieve(account, Ask(120, 3)).RewardGem, 20);
    EXPECT_EQ(account.TotalGem, 70);
}

TEST_F(AchieveRulesTest, AStepCompletedOnTheMeasuresCountsWithoutTheRecordSayingSo)
{
    // The record has never seen step 1 completed; the measured ads reach it.
    (*account.Achievements2)[120] = Steps(0, 0);
    EXPECT_EQ(LobbyRules::Achieve(account, Ask(120, 1)).RewardGold, 200);
    // Paying the step also brings the record up to date: CompletedStep goes from 0 to 1 although
    // only the ad count said so before.
    EXPECT_EQ(account.GetAchievementStepInfo(120).CompletedStep, 1);
}

}  // namespace
}  // namespace TorkaServer
