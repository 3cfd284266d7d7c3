// "TakeMail" and "DeleteMail" on an account of the project's tables: the server pays from its own record
// of the mail, removes what it paid and refuses, with the mail codes, what the account cannot take or
// delete; a refusal changes nothing.
#include "Server/MailService.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Mail.h"
#include "Share/LobbyRulesFixture.h"

#include <optional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;

// Each test puts mails into the box of an in-memory account through Mail, runs MailRules through
// Take or Delete, and then compares the code, the reply and the account's balances. Take and
// Delete turn a thrown RequestError into its code, so std::nullopt means the request was granted.
// A granted take also stores its answer in the shared member reply; a refused one leaves the
// previous answer there, so reply is only worth reading after a grant. The expected totals build
// on the balances set in SetUp.
class MailServiceTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "acc";
        account.TotalGold = 1000;
        account.TotalGem = 50;
        // Only US and GE are opened; the refusal table relies on SU having no data here.
        account.GetOrCreateFactionData(Faction::US).ArenaNum = ArenaType::arena_1;
        account.GetOrCreateFactionData(Faction::GE).ArenaNum = ArenaType::arena_1;
        // Mail and Holds dereference the mailbox without a null check, so it has to exist before a
        // test body runs.
        account.MailBox = std::make_shared<MailBox>();
    }
    // Returns the stored item, so a test can set one more field in the same statement, as in
    // Mail(2, ...).RewardTaken = true. Using an id twice overwrites the earlier mail.
    MailItem& Mail(int32_t id, Faction faction, int32_t gold, int32_t gem = 0, const std::string& box = {},
                   int32_t daysAgo = 1)
    {
        MailItem mail;
        mail.Id = id;
        mail.Type = MailType::GM;
        mail.Faction = faction;
        mail.Gold = gold;
        mail.Gem = gem;
        mail.BoxKey = box;
        mail.SendTime = Now() - daysAgo * OstrelLib::LDateTime::SecondsInDay;
        // The assignment yields the element inside Items, not the local mail, so the returned
        // reference outlives this call.
        return account.MailBox->Items[id] = mail;
    }
    // The refusal code of the take, or none when it was granted.
    std::optional<int32_t> Take(int32_t id, Faction faction = Faction::US)
    {
        // Only RequestError is turned into a code; an exception of another type escapes and fails
        // the test.
        try {
            reply = MailRules::TakeMail(account, C_TakeMail{id, faction});
            return std::nullopt;
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400) << id;
            return e.Code;
        }
    }
    std::optional<int32_t> Delete(int32_t id)
    {
        try {
            MailRules::DeleteMail(account, C_DeleteMail{id});
            return std::nullopt;
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400) << id;
            return e.Code;
        }
    }
    bool Holds(int32_t id) const { return account.MailBox->Items.contains(id); }

    Account account;
    S_TakeMail reply;
};

TEST_F(MailServiceTest, OneMailPaysItsGoldAndGemsAndLeavesTheBox)
{
    // The mail names no faction, yet a take for US is granted it: 1000 + 300 gives 1300 gold and
    // 50 + 7 gives 57 gems.
    Mail(1, Faction::none, 300, 7);
    ASSERT_EQ(Take(1), std::nullopt);
    EXPECT_EQ(reply.Gold, 300);
    EXPECT_EQ(reply.Gem, 7);
    EXPECT_TRUE(reply.Deleted);
    EXPECT_EQ(reply.TakeResult, nullptr);
    EXPECT_EQ(account.TotalGold, 1300);
    EXPECT_EQ(account.TotalGem, 57);
    EXPECT_FALSE(Holds(1));
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(reply.Account->TotalGold, 1300);
    EXPECT_FALSE(reply.Account->MailBox->Items.contains(1));
}

TEST_F(MailServiceTest, ACrateMailGrantsOneCrateAndCountsItsGold)
{
    // A count of zero beside a box key still has to yield a crate.
    Mail(1, Faction::US, 100, 0, "arena_1_normal").BoxCount = 0;
    ASSERT_EQ(Take(1), std::nullopt);
    ASSERT_NE(reply.TakeResult, nullptr);
    // The crate's gold (25 to 38 for arena_1_normal) is part of the gold gained.
    EXPECT_EQ(reply.Gold, 100 + reply.TakeResult->Gold);
    EXPECT_GE(reply.TakeResult->Gold, 25);
    // reply.Gold already contains the crate's gold, so it is added once: a crate with 25 gold
    // gives a reply of 125 and a balance of 1125.
    EXPECT_EQ(account.TotalGold, 1000 + reply.Gold);
}

TEST_F(MailServiceTest, RefusalsCarryTheMailCodeAndChangeNothing)
{
    Mail(1, Faction::GE, 100);
    // The gold stays at 100; the flag alone turns the answer into AlreadyTaken instead of Invalid.
    Mail(2, Faction::US, 100).RewardTaken = true;
    Mail(3, Faction::US, 0);
    // Thirty full days already count as expired, since the take runs no earlier than the moment
    // this send time was computed from.
    Mail(4, Faction::US, 100, 0, {}, 30);
    Mail(5, Faction::US, 0, 0, "arena_1_nothing");
    struct Case
    {
        const char* name;
        int32_t id;
        Faction faction;
        E_Mail code;
    };
    const Case cases[] = {
        {"unknown mail", 99, Faction::US, E_Mail::Invalid},
        {"another faction's mail", 1, Faction::US, E_Mail::Invalid},
        {"reward taken before", 2, Faction::US, E_Mail::AlreadyTaken},
        {"mail without a reward", 3, Faction::US, E_Mail::Invalid},
        {"expired mail (30 days, not kept)", 4, Faction::US, E_Mail::Invalid},
        {"crate key without a row", 5, Faction::US, E_Mail::Invalid},
        {"faction the account has not opened", 1, Faction::SU, E_Mail::Invalid},
    };
    for (const Case& c : cases) {
        // Copied afresh for each case, so a change of gold is reported under the case that caused
        // it.
        const Account before = account;
        EXPECT_EQ(Take(c.id, c.faction), static_cast<int32_t>(c.code)) << c.name;
        EXPECT_EQ(account.TotalGold, before.TotalGold) << c.name;
    }
}

TEST_F(MailServiceTest, TakingEveryMailPaysTheFactionsRewardsAndKeepsTheRest)
{
    Mail(1, Faction::none, 100);
    Mail(2, Faction::US, 200, 3);
    Mail(3, Faction::GE, 400);                     // another faction's
    Mail(4, Faction::US, 0);                       // nothing to take
    Mail(5, Faction::US, 800, 0, {}, 31);          // expired: dropped
    Mail(6, Faction::US, 0, 0, "arena_1_normal");  // the one crate of this take
    Mail(7, Faction::US, 0, 0, "arena_1_rare");    // waits for the next take
    Mail(8, Faction::US, 50).PreventExpire = true;
    // At 40 days this mail is older than the dropped mail 5, so only PreventExpire can explain
    // that it is still paid.
    account.MailBox->Items[8].SendTime = Now() - 40 * OstrelLib::LDateTime::SecondsInDay;
    // Id 0 stands for every mail the faction can take, not for a single mail.
    ASSERT_EQ(Take(0), std::nullopt);
    ASSERT_NE(reply.TakeResult, nullptr);
    // The mails add up to 350 besides the crate's gold; the 400 of mail 3 and the 800 of mail 5
    // must not be in the sum.
    EXPECT_EQ(reply.Gold, 100 + 200 + 50 + reply.TakeResult->Gold);
    EXPECT_EQ(reply.Gem, 3);
    EXPECT_TRUE(reply.Deleted);
    for (const int32_t id : {1, 2, 5, 6, 8})
        EXPECT_FALSE(Holds(id)) << id;
    // Mail 4 stays although it holds no reward: a take removes what it paid or found expired, and
    // clearing empty mails is left to DeleteMail.
    for (const int32_t id : {3, 4, 7})
        EXPECT_TRUE(Holds(id)) << id;

    // The next take pays the crate left; then nothing is left to take, and that is no error.
    ASSERT_EQ(Take(0), std::nullopt);
    ASSERT_NE(reply.TakeResult, nullptr);
    EXPECT_FALSE(Holds(7));
    ASSERT_EQ(Take(0), std::nullopt);
    // Mails 3 and 4 are still in the box, so this covers a box with nothing payable, not an empty
    // one. Asking for such a mail by its own id is refused instead.
    EXPECT_EQ(reply.Gold, 0);
    EXPECT_EQ(reply.TakeResult, nullptr);
    EXPECT_FALSE(reply.Deleted);
}

TEST_F(MailServiceTest, DeleteRemovesOnlyMailsWithoutARewardLeft)
{
    Mail(1, Faction::US, 100);
    Mail(2, Faction::US, 0);
    Mail(3, Faction::US, 100).RewardTaken = true;
    EXPECT_EQ(Delete(1), static_cast<int32_t>(E_Mail::NotEmptyMail));
    EXPECT_TRUE(Holds(1));
    EXPECT_EQ(Delete(99), static_cast<int32_t>(E_Mail::Invalid));
    EXPECT_EQ(Delete(2), std::nullopt);
    // Mail 3 still lists 100 gold, but a reward already taken no longer blocks the deletion.
    EXPECT_EQ(Delete(3), std::nullopt);
    EXPECT_FALSE(Holds(2));
    EXPECT_FALSE(Holds(3));
    // Deleting twice is not silently accepted: the second request is answered like one for an
    // unknown id.
    EXPECT_EQ(Delete(2), static_cast<int32_t>(E_Mail::Invalid));
}

}  // namespace
}  // namespace TorkaServer
