// The corps commands over a real session: test accounts seeded into a corps, the login reply's and the
// profile's corps records, a member's command without the right refused for the session's account, and
// the faults of seeded corps.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LocalData.h"
#include "Server/CorpsService.h"
#include "Server/CorpsStore.h"
#include "Server/SocialService.h"
#include "Server/TestAccounts.h"
#include "System/LoginFixture.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using namespace Torka;

// Sends corps commands by name from a logged-in client and checks both the reply and the corps
// left in the store. The accounts and their corps come from a JSON text passed to SeedAccounts,
// which fills the same store the corps service works on. A test seeds first, then signs in as one
// of the seeded accounts, and from then on its requests count as that account's. The last test
// stays with the seeding and checks that a faulty text leaves nothing behind.
const std::string kAlpha = "1000000001";

// A leader and a member of the US corps "Alpha" and a player without a corps.
const char* const kSeeds = R"([
    {"Id": "LEADER0001", "Name": "Lead", "FactionLevel": 5, "SkillScore": 1200,
     "Corps": {"Id": "1000000001", "Name": "Alpha", "Role": "leader", "Medals": 3}},
    {"Id": "MEMBER0002", "Name": "Mem", "FactionLevel": 5, "SkillScore": 800,
     "Corps": {"Id": "1000000001", "Medals": 2}},
    {"Id": "LONER00003", "Name": "Lone", "FactionLevel": 5}])";

class CorpsCommandTest : public LoginFixture
{
protected:
    // The services must be running before the corps service is built on their accounts and
    // registered with the server. The two hooks after that put corps records into other replies:
    // one for the login, one for the profile.
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        service = std::make_unique<TorkaServer::CorpsService>(*accounts, store);
        service->Register(*server);
        logins->SetCorpsOf([this](const Account& account) { return service->BasicInfosOf(account); });
        TorkaServer::RegisterSocialService(*server, *accounts, service.get());
    }
    // Returns the number of accounts seeded. It passes the store, without which an account with a
    // corps can't be seeded.
    int32_t Seed(const std::string& json)
    {
        return TorkaServer::SeedAccounts(json, "accounts.json", *ServerData(), *logins, *accounts, &store);
    }
    // Sets the account id before the login, which then must return that very account. Afterwards
    // the client is pointed at the fixture's server for its further requests. Calling it again
    // changes who the requests come from.
    void SignIn(const std::string& id)
    {
        GetLocalData()->AccountId = id;
        ASSERT_EQ(Login(), std::nullopt);
        ASSERT_EQ(GetAccount()->Id, id);
        comm->OverrideServerHost(server->HostAddr());
    }
    // The whole stored corps as one text, so comparing two of them shows a change in any field
    // written to JSON. The corps must have been seeded, as the result of Find is used without a
    // check.
    std::string StoredText() const { return OstrelLib::LJson::ToJson(*store.Find(kAlpha), false, true); }

    // Declared before the service that refers to it, so that it is destroyed after it.
    TorkaServer::CorpsStore store;
    std::unique_ptr<TorkaServer::CorpsService> service;
};

TEST_F(CorpsCommandTest, SeededMembersFindTheirCorpsInTheLoginAndTheProfile)
{
    ASSERT_EQ(Seed(kSeeds), 3);
    const auto alpha = store.Find(kAlpha);
    ASSERT_NE(alpha, nullptr);
    const CorpsCoreInfo& core = *alpha->Corps->CoreInfo;
    EXPECT_EQ(core.Name, "Alpha");
    EXPECT_EQ(core.Faction, Faction::US);
    EXPECT_EQ(core.LeaderId, "LEADER0001");
    EXPECT_EQ(core.MemberCount, 2);
    // The seed gives this account no role, and it becomes a plain member. Nor does it repeat the
    // corps name, which is taken from the leader's entry.
    EXPECT_EQ(core.Members.at("MEMBER0002")->Role, CorpsMemberRole::member);
    // The corps total is the sum of what its members were seeded with: 3 + 2 = 5.
    EXPECT_EQ(alpha->Corps->MedalInfo->GetTotalMedal(false), 5);
    EXPECT_EQ(alpha->Corps->MedalInfo->GetMemberMedal("LEADER0001", false), 3);
    EXPECT_EQ(accounts->Find("MEMBER0002")->GetFactionData(Faction::US)->CorpsId, kAlpha);

    SignIn("MEMBER0002");
    ASSERT_EQ(lastLogin.CorpsBasicInfo.size(), 1u);
    const CorpsBasicInfo& basic = lastLogin.CorpsBasicInfo[0];
    EXPECT_EQ(basic.Id, kAlpha);
    EXPECT_EQ(basic.Name, "Alpha");
    EXPECT_EQ(basic.LeaderId, "LEADER0001");
    EXPECT_EQ(basic.MemberCount, 2);
    // The mean of the two members' scores: (1200 + 800) / 2 = 1000.
    EXPECT_EQ(basic.AverageSkillScore, 1000);

    S_Profile profile;
    ASSERT_EQ(Request("Profile", C_Profile{"LEADER0001"}, &profile), std::nullopt);
    ASSERT_EQ(profile.CorpsCoreInfo.size(), 1u);
    EXPECT_EQ(profile.CorpsCoreInfo[0].Id, kAlpha);
    EXPECT_EQ(profile.CorpsCoreInfo[0].Members.size(), 2u);
    ASSERT_EQ(profile.CorpsBasicInfo.size(), 1u);
    EXPECT_EQ(profile.CorpsBasicInfo[0].Name, "Alpha");
    // Reuses the filled reply on purpose: the lists must come back empty for a player without a
    // corps, not keep the leader's records.
    ASSERT_EQ(Request("Profile", C_Profile{"LONER00003"}, &profile), std::nullopt);
    EXPECT_TRUE(profile.CorpsCoreInfo.empty());
    EXPECT_TRUE(profile.CorpsBasicInfo.empty());
}

TEST_F(CorpsCommandTest, TheSessionsAccountIsTheOneWhoseRightsAreChecked)
{
    ASSERT_EQ(Seed(kSeeds), 3);
    SignIn("MEMBER0002");
    // Taken before three requests the member has no right to: new settings, kicking the leader and
    // its own promotion. The comparison after them shows that a refusal stored nothing.
    const std::string before = StoredText();
    C_ModifyCorps modify;
    modify.Id = kAlpha;
    modify.BadgeId = 2;
    modify.Region = "World";
    EXPECT_EQ(Request<S_ModifyCorps>("ModifyCorps", modify), static_cast<int32_t>(E_Corps::Privilege));
    EXPECT_EQ(Request<S_KickCorpsMember>("KickCorpsMember", C_KickCorpsMember{kAlpha, "LEADER0001"}),
              static_cast<int32_t>(E_Corps::Privilege));
    EXPECT_EQ(Request<S_ModifyCorpsRole>(
                  "ModifyCorpsRole", C_ModifyCorpsRole{kAlpha, "MEMBER0002", true, CorpsMemberRole::elder}),
              static_cast<int32_t>(E_Corps::Privilege));
    EXPECT_EQ(StoredText(), before);

    // The leader's own session may.
    SignIn("LEADER0001");
    S_ModifyCorps changed;
    // The same request that was refused to the member, now accepted. So its settings were valid
    // and the refusal rested on the role alone.
    ASSERT_EQ(Request("ModifyCorps", modify, &changed), std::nullopt);
    ASSERT_NE(changed.CorpsCoreInfo, nullptr);
    EXPECT_EQ(changed.CorpsCoreInfo->BadgeId, 2);
}

// Each text has one fault, and its error must contain the given part. The seeding must also be all
// or nothing: account a is valid in each text and still may not be stored.
TEST_F(CorpsCommandTest, ABadSeededCorpsNamesTheAccountAndTheField)
{
    // Builds two accounts: a, the proper leader of Alpha, and b, whose corps fields are the
    // argument. The fault thus sits in the second entry, which the messages count as account 1.
    const auto corps = [](const std::string& fields) {
        return R"([{"Id":"a","Corps":{"Id":"1000000009","Name":"Alpha","Role":"leader"}},{"Id":"b","Corps":{)" +
               fields + "}}]";
    };
    const struct
    {
        std::string json;
        const char* part;
    } cases[] = {
        {corps(R"("Id":"5000000001","Name":"Beta","Role":"leader")"),
         "account 1 (b): Corps: Id \"5000000001\" is not digits beginning with a faction's number"},
        {corps(R"("Id":"1x","Name":"Beta","Role":"leader")"),
         "account 1 (b): Corps: Id \"1x\" is not digits"},
        {corps(R"("Id":"1000000009","Name":"Other")"),
         "account 1 (b): Corps: Name \"Other\" differs from \"Alpha\""},
        {corps(R"("Id":"1000000008","Name":"B","Role":"leader")"),
         "account 1 (b): Corps: Name \"B\" is no corps name"},
        {corps(R"("Id":"1000000009","Medals":-1)"), "account 1 (b): Corps: Medals -1 is negative"},
        {corps(R"("Id":"1000000009","Role":"leader")"), "corps 1000000009 has 2 leaders, not exactly 1"},
        {corps(R"("Id":"1000000008")"), "corps 1000000008 has no Name"},
        {corps(R"("Id":"1000000009","Role":"chief")"), "accounts.json: "},
    };
    // A text that seeds without an error is reported by ADD_FAILURE, and the loop goes on, so one
    // run shows each row that fails.
    for (const auto& c : cases) {
        try {
            Seed(c.json);
            ADD_FAILURE() << c.json << " was seeded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
        }
        EXPECT_FALSE(accounts->Find("a")) << c.json;
        EXPECT_TRUE(store.Ids().empty()) << c.json;
    }
    // This text is valid, as b simply joins a's corps. The call leaves out the store, and that
    // alone must make it throw.
    EXPECT_THROW(TorkaServer::SeedAccounts(corps(R"("Id":"1000000009")"), "accounts.json", *ServerData(),
                                           *logins, *accounts),
                 std::runtime_error)
        << "a server without a corps store";
}

}  // namespace
}  // namespace TorkaTest
