// "ClaimBoxReward" on the server's own record and the project's tables: steps are claimed in order once
// their points are reached, each paid as the pop-up shows it, and a claim that is not due is refused with
// its code, nothing changed.
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Events.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;
using Error = LobbyRules::ClaimBoxRewardError;

// The project's event "box_spring": steps 10 (100 gold), 30 (10 gems), 60 (500 gold), 100 (a rare crate)
// and 150 points (two epic crates).
class BoxEventRulesTest : public Test::LobbyRulesTest
{
protected:
    // 110 points reach the steps at 10, 30, 60 and 100 but not the one at 150. Steps 1 and 2 are
    // claimed, so step 3 is next, step 4 has its points but must wait for it, and step 5 is out of
    // reach.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "BOXEVENT01";
        account.TotalGold = 1000;
        account.TotalGem = 50;
        AccountFaction& us = account.GetOrCreateFactionData(Faction::US);
        us.ArenaNum = ArenaType::arena_3;
        us.BoxEventInfo = std::make_shared<BoxEventInfo>();
        BoxEventItem item("box_spring");
        item.EventPoints = 110;
        item.ClaimedRewardStep = 2;
        // The map holds a copy of the item, so the setup has to be finished before this line.
        us.BoxEventInfo->BoxEvents["box_spring"] = item;
    }
    static C_ClaimBoxReward Claim(int32_t step, const char* id = "box_spring", Faction faction = Faction::US)
    {
        C_ClaimBoxReward r;
        r.Faction = faction;
        r.EventId = id;
        r.ClaimRewardStep = step;
        return r;
    }
    // Looks the item up again at each call, so a test sees the state after the latest claim. The
    // operator[] would add an empty item for a missing id, which is why this is used only where
    // SetUp has put the event in.
    const BoxEventItem& Item()
    {
        return account.GetFactionData(Faction::US)->BoxEventInfo->BoxEvents["box_spring"];
    }
    Account account;
};

TEST_F(BoxEventRulesTest, AClaimThatIsNotDueIsRefusedWithItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* name;
        C_ClaimBoxReward request;
        Error code;
        // The rows that leave this out run with SetUp's 110 points.
        int32_t points = 110;
    };
    // The first two rows sit on the edges. With 59 points step 3 is one short of its 60. With 150
    // points step 5 has all it needs, yet it is OutOfOrder because steps 3 and 4 are unclaimed. A
    // claim at or below step 2 is AlreadyClaimed, whatever the points.
    const Case cases[] = {
        {"a step not reached", Claim(3), Error::NotReached, 59},
        {"the last step, before the one after the claimed", Claim(5), Error::OutOfOrder, 150},
        {"a step already claimed", Claim(2), Error::AlreadyClaimed},
        {"the first step, claimed", Claim(1), Error::AlreadyClaimed},
        {"a later step while an earlier one is unclaimed", Claim(4), Error::OutOfOrder},
        {"a step without a row", Claim(9), Error::NoStep},
        {"an event the faction has not", Claim(3, "box_winter"), Error::NoEvent},
        {"a faction not held", Claim(3, "box_spring", Faction::GE), Error::NoEvent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.GetFactionData(Faction::US)->BoxEventInfo->BoxEvents["box_spring"].EventPoints = c.points;
        // The points are set above, before the snapshot, so they don't show up as a change made by
        // the claim.
        const std::string before = OstrelLib::LJson::ToJson(account);
        try {
            LobbyRules::ClaimBoxReward(account, c.request);
            ADD_FAILURE() << "not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
            EXPECT_EQ(e.Code, static_cast<int32_t>(c.code)) << e.what();
        }
        EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    }
}

TEST_F(BoxEventRulesTest, DueStepsArePaidFromTheTablesInOrderAndTheCrateWaitsForItsConfirmation)
{
    auto reply = LobbyRules::ClaimBoxReward(account, Claim(3));
    ASSERT_NE(reply.TakeResult, nullptr);
    EXPECT_EQ(reply.TakeResult->Gold, 500);
    EXPECT_EQ(reply.TakeResult->Box, nullptr) << "gold comes first, the row's crate is not paid";
    // 1000 + 500 = 1500. The claim also moves ClaimedRewardStep from 2 to 3, and that makes step 4
    // the next in order.
    EXPECT_EQ(account.TotalGold, 1500);
    EXPECT_EQ(Item().ClaimedRewardStep, 3);

    reply = LobbyRules::ClaimBoxReward(account, Claim(4));
    ASSERT_NE(reply.TakeResult->Box, nullptr);
    EXPECT_EQ(reply.TakeResult->Box->Key, "arena_3_rare");
    ASSERT_NE(account.LastBoxResult, nullptr);
    // The crate in the reply and the one waiting on the account must be the same, because the
    // confirmation below names it by this id.
    EXPECT_EQ(account.LastBoxResult->UniqueId, reply.TakeResult->Box->UniqueId);
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(
        reply.Account->GetFactionData(Faction::US)->BoxEventInfo->BoxEvents["box_spring"].ClaimedRewardStep,
        4);

    C_ConfirmReward confirm;
    // Confirming with the crate's own id clears LastBoxResult, so the account no longer holds a
    // crate waiting to be confirmed.
    confirm.RewardUniqueId = reply.TakeResult->Box->UniqueId;
    LobbyRules::ConfirmReward(account, confirm);
    EXPECT_EQ(account.LastBoxResult, nullptr);
}

}  // namespace
}  // namespace TorkaServer
