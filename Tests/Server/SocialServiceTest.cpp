// The loopback server's social commands on a store of accounts: the public profile of a named account
// and the friend lists of the session's account, with the errors of bad requests.
#include "Server/SocialService.h"
#include "Scripts/Share/AccountModel.h"
#include "Share/LobbyRulesFixture.h"

namespace TorkaServer {
namespace {

using namespace Torka;

// Calls SocialRules directly, without a server process, on a store holding two accounts. The
// session's account is also kept as a field, since the friend lookup takes it as an argument
// beside the store.
class SocialServiceTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        Account ann;
        ann.Id = "ANN0000001";
        ann.UserName = "Ann";
        // GE and SU tie at 1400 above US with 900, so picking the best faction needs a tie-break
        // that a test can see. GO is not created and must therefore be missing from the profile.
        ann.GetOrCreateFactionData(Faction::US).SkillScore = 900;
        ann.GetOrCreateFactionData(Faction::GE).SkillScore = 1400;
        ann.GetOrCreateFactionData(Faction::SU).SkillScore = 1400;
        // The mail box gives the stored account something private, which the profile reply must
        // not bring along through its Account field.
        ann.MailBox = std::make_shared<MailBox>();
        ann.MailBox->Items[1].Title = "private";
        accounts.Save(ann);
        me.Id = "BOB0000002";
        me.UserName = "Bob";
        me.FriendsManager = FriendsManager::New();
        // One friend is in the store and the other is not, so the friend list has to drop an id it
        // cannot find.
        me.FriendsManager->MyFriends = {"ANN0000001", "GONE000003"};
        // This pending friend is not in the store either; its name has to come from the session
        // account's own record.
        me.FriendsManager->PendingFriends["CAT0000004"] = Friend("CAT0000004", 10, Faction::GO, 300, "Cat");
        accounts.Save(me);
    }

    AccountStore accounts;
    Account me;
};

TEST_F(SocialServiceTest, ProfileOfANamedAccountHasOneEntryPerFactionPartAndNoAccount)
{
    C_Profile ask;
    ask.AccountId = "ANN0000001";
    const S_Profile reply = SocialRules::Profile(accounts, ask);
    ASSERT_NE(reply.Profile, nullptr);
    EXPECT_EQ(reply.Profile->AccountId, "ANN0000001");
    EXPECT_EQ(reply.Profile->UserName, "Ann");
    std::vector<Faction> factions;
    for (const auto& [faction, fact] : reply.Profile->Factions)
        factions.push_back(faction);
    // Comparing vectors also fixes the order of the entries: US, GE, SU, although GE scores higher
    // than US.
    EXPECT_EQ(factions, (std::vector<Faction>{Faction::US, Faction::GE, Faction::SU}));
    EXPECT_EQ(reply.Profile->GetFactionData(Faction::GE)->SkillScore, 1400);
    EXPECT_EQ(reply.Account, nullptr);
    EXPECT_TRUE(reply.CorpsCoreInfo.empty());
}

TEST_F(SocialServiceTest, BadProfileRequestsNameWhatIsWrong)
{
    const struct
    {
        const char* id;
        int32_t status;
        const char* message;
    } cases[] = {{"", 400, "Profile: AccountId is empty"},
                 {"NOBODY0000", 404, "Profile: no account \"NOBODY0000\""}};
    for (const auto& c : cases) {
        C_Profile ask;
        ask.AccountId = c.id;
        try {
            SocialRules::Profile(accounts, ask);
            // Reached only if the call did not throw. An empty id is a malformed request (400),
            // while a well-formed id without an account is not found (404).
            ADD_FAILURE() << c.id << ": no error";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, c.status);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(SocialServiceTest, FriendsInfoListsTheKnownFriendsWithTheirBestFaction)
{
    const S_Friends reply = SocialRules::GetFriendsInfo(accounts, me, C_Friends{});
    EXPECT_EQ(reply.UserName, "Bob");
    ASSERT_NE(reply.FriendsManager, nullptr);
    EXPECT_EQ(reply.FriendsManager->PendingFriends.at("CAT0000004").Name, "Cat");
    ASSERT_EQ(reply.Friends.size(), 1u);  // GONE000003 is not in the store
    const Friend& ann = reply.Friends.at("ANN0000001");
    EXPECT_EQ(ann.Name, "Ann");
    EXPECT_EQ(ann.Faction, Faction::GE);  // the first of the two best scores
    EXPECT_EQ(ann.Score, 1400);

    C_Friends named;
    named.FriendAccountId = "ANN0000001";
    // Naming a friend in the request is refused, even one that is in the list and in the store.
    EXPECT_THROW(SocialRules::GetFriendsInfo(accounts, me, named), RequestError);
}

}  // namespace
}  // namespace TorkaServer
