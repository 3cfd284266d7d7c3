// The reward events' claims on the server's own record and the project's tables: what is not due is
// refused with its code and changes nothing, and the request only names which reward it asks for.
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Events.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;
using WinterError = LobbyRules::WinterTokenError;

// The project's winter steps need 10, 30 and 60 collected tokens (500 gold; 20 gems and a rare crate;
// one ace ticket); its shop sells 1000 gold for 20 tokens (3 times), a rare crate for 60 (once) and an
// ace ticket for 40 (twice).
class EventRewardRulesTest : public Test::LobbyRulesTest
{
protected:
    // The account is built by a separate Reset and not here, because the refusal table calls Reset
    // again before each of its rows.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        Reset();
    }
    // The account of every case: US at arena 3, SU at arena 0, 35 tokens held and collected, nothing
    // claimed or bought.
    void Reset()
    {
        // Assigning a fresh Account drops whatever an earlier row left behind, such as claimed
        // flags or a cleared event list. The 1000 gold and 50 gems below are the starting points
        // for the 1500 and 70 expected after the claims.
        account = Account();
        account.Id = "EVENTER01";
        account.TotalGold = 1000;
        account.TotalGem = 50;
        account.GetOrCreateFactionData(Faction::US).ArenaNum = ArenaType::arena_3;
        // GE is deliberately absent from this account: SU is held but at arena 0, GE is not held
        // at all, and a crate claim for either must end in NoFaction.
        account.GetOrCreateFactionData(Faction::SU);  // arena 0
        // The event counts as running only while this list names it. Clearing the list turns
        // claims and purchases into EventOff even though the token record is still there.
        account.AccountEvent = std::vector<std::string>{"winter_token"};
        account.CollectEvent = CollectEvent::New();
        // With 35 collected, steps 0 and 1 (10 and 30) are reached and step 2 (60) is not. With 35
        // held, item 0 (20) is affordable, but item 2 (40) and item 1 (60) are not.
        account.CollectEvent->WinterTokenEvent =
            std::make_shared<WinterTokenEvent>(WinterTokenEvent{35, 35, {false, false, false}, {0, 0, 0}});
    }
    // Returns a reference so that a test can set the held tokens directly. Both pointers are
    // followed unchecked, so it may be used only while the account has its record.
    WinterTokenEvent& Winter() { return *account.CollectEvent->WinterTokenEvent; }
    static C_ClaimWinterTokenCollectReward Claim(int32_t index, Faction faction = Faction::US)
    {
        return C_ClaimWinterTokenCollectReward{index, faction};
    }
    static C_BuyWinterTokenShop Buy(int32_t index, Faction faction = Faction::US)
    {
        return C_BuyWinterTokenShop{index, faction};
    }
    Account account;
};

TEST_F(EventRewardRulesTest, WhatIsNotDueIsRefusedWithItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(Account&)> rule;
        int32_t code;
        std::function<void(Account&)> setup = {};
    };
    // The inner lambda must capture by copy: it runs in the loop further down, long after the
    // parameters of this call are gone.
    const auto claim = [](int32_t index, Faction faction = Faction::US) {
        return [=](Account& a) { LobbyRules::ClaimWinterTokenCollectReward(a, Claim(index, faction)); };
    };
    const auto buy = [](int32_t index, Faction faction = Faction::US) {
        return [=](Account& a) { LobbyRules::BuyWinterTokenShop(a, Buy(index, faction)); };
    };
    const auto code = [](WinterError e) { return static_cast<int32_t>(e); };
    const auto claimed = [](std::vector<bool> steps) {
        return [=](Account& a) { a.CollectEvent->WinterTokenEvent->ClaimedCollectRewards = steps; };
    };
    // Each row is set up so that the expected reason decides. Step 2 has steps 0 and 1 marked as
    // claimed, so the order is kept and only 35 < 60 is left to refuse it; step 1 alone is out of
    // order although 35 >= 30.
    const Case cases[] = {
        {"a step out of order", claim(1), code(WinterError::OutOfOrder)},
        {"a step not reached", claim(2), code(WinterError::NotReached), claimed({true, true, false})},
        {"a step claimed", claim(0), code(WinterError::AlreadyClaimed), claimed({true, false, false})},
        {"a step without a row", claim(3), code(WinterError::NoRow)},
        {"a crate for a faction not held", claim(1, Faction::GE), code(WinterError::NoFaction),
         claimed({true, false, false})},
        {"a crate for a faction at arena 0", claim(1, Faction::SU), code(WinterError::NoFaction),
         claimed({true, false, false})},
        {"a claim after the event", claim(0), code(WinterError::EventOff),
         [](Account& a) { a.AccountEvent->clear(); }},
        {"a claim without a record", claim(0), code(WinterError::EventOff),
         [](Account& a) { a.CollectEvent->Reset(); }},
        {"a sold-out item", buy(2), code(WinterError::SoldOut),
         [](Account& a) {
             // Two purchases are the limit of item 2. Its price of 40 is also above the 35 tokens
             // held, so this row also fixes that the limit is checked before the price.
             a.CollectEvent->WinterTokenEvent->ShopBuyCount = {0, 0, 2};
         }},
        {"too few tokens", buy(1), code(WinterError::NotEnoughToken)},
        {"an item without a row", buy(-1), code(WinterError::NoRow)},
        {"a purchase after the event", buy(0), code(WinterError::EventOff),
         [](Account& a) { a.AccountEvent->clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        if (c.setup)
            c.setup(account);
        // The snapshot is taken after the row's setup, so that only changes made by the rule
        // itself show up in the comparison at the end.
        const std::string before = OstrelLib::LJson::ToJson(account);
        try {
            c.rule(account);
            // ADD_FAILURE records the miss without leaving the test, so the remaining rows still
            // run.
            ADD_FAILURE() << "not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
            EXPECT_EQ(e.Code, c.code) << e.what();
        }
        EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    }
}

TEST_F(EventRewardRulesTest, AWinterClaimPaysItsStepFromTheTableInOrder)
{
    // Step 0 needs 10 tokens and 35 are collected, so it pays its 500 gold: 1000 + 500 = 1500. It
    // has no crate, hence the null TakeResult.
    auto reply = LobbyRules::ClaimWinterTokenCollectReward(account, Claim(0));
    EXPECT_EQ(reply.Gold, 500);
    EXPECT_EQ(reply.TakeResult, nullptr);
    EXPECT_EQ(account.TotalGold, 1500);
    EXPECT_EQ(Winter().ClaimedCollectRewards, (std::vector<bool>{true, false, false}));
    ASSERT_NE(reply.Account, nullptr);

    // The second step's crate is the rare crate of the faction's arena; the reply's gold is the crate's.
    reply = LobbyRules::ClaimWinterTokenCollectReward(account, Claim(1));
    // This claim works only because the first one set flag 0; on a fresh account the same request
    // is refused as OutOfOrder. The gems go from 50 to 70.
    EXPECT_EQ(reply.Gem, 20);
    EXPECT_EQ(account.TotalGem, 70);
    ASSERT_NE(reply.TakeResult, nullptr);
    EXPECT_EQ(reply.TakeResult->Key, "arena_3_rare");
    EXPECT_EQ(reply.Gold, reply.TakeResult->Gold);
    // The opened crate is also kept on the account, and the equal ids show that it is the same
    // result as the one in the reply.
    ASSERT_NE(account.LastBoxResult, nullptr);
    EXPECT_EQ(account.LastBoxResult->UniqueId, reply.TakeResult->UniqueId);
    EXPECT_EQ(Winter().Token, 35) << "a claim spends no tokens";
}

TEST_F(EventRewardRulesTest, AWinterPurchaseSpendsHeldTokensAndCountsTowardsItsLimit)
{
    // Tokens equal to the price suffice.
    Winter().Token = 40;
    const auto reply = LobbyRules::BuyWinterTokenShop(account, Buy(2));
    EXPECT_EQ(reply.AceTicket, 1);
    EXPECT_EQ(Winter().Token, 0);
    EXPECT_EQ(Winter().CollectedToken, 35) << "spending leaves the collected count";
    EXPECT_EQ(Winter().ShopBuyCount, (std::vector<int32_t>{0, 0, 1}));
    ASSERT_NE(account.AccountResource, nullptr);
    EXPECT_EQ(account.AccountResource->AceTicket, 1);

    // The second purchase brings 100 down to 60 and the count to 2. The third is refused although
    // 60 would still cover the price of 40, so the limit is the reason, and the 60 found
    // afterwards shows that the refusal took nothing.
    Winter().Token = 100;
    LobbyRules::BuyWinterTokenShop(account, Buy(2));
    try {
        LobbyRules::BuyWinterTokenShop(account, Buy(2));
        ADD_FAILURE() << "a third purchase of an item sold twice";
    } catch (const RequestError& e) {
        EXPECT_EQ(e.Code, static_cast<int32_t>(WinterError::SoldOut));
    }
    EXPECT_EQ(Winter().Token, 60);

    // The 60 tokens left over are exactly the price of the rare crate, which comes from the same
    // arena 3 of US as a claimed one.
    const auto crate = LobbyRules::BuyWinterTokenShop(account, Buy(1));
    ASSERT_NE(crate.TakeResult, nullptr);
    EXPECT_EQ(crate.TakeResult->Key, "arena_3_rare");
    EXPECT_EQ(Winter().Token, 0);
}

}  // namespace
}  // namespace TorkaServer
