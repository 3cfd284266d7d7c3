// The loopback server's account commands: device links (a single-use code valid 10 minutes that dies at
// its fifth wrong try, the platform id bound and reached by the next login), account deletion, skin
// activation, the cross-promotion click and its reward paid once from the table, one advertisement
// entry per challenge run, and the demo account's tank-ace entries and saves as served.
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Server/DatasheetService.h"
#include "Server/DeviceLink.h"
#include "Server/ExpectRefused.h"
#include "Server/GameServer.h"
#include "Server/LobbyRules.h"
#include "Server/LoginService.h"
#include "Server/TestAccounts.h"
#include "Share/LobbyRulesFixture.h"

#include <httplib.h>

#include <set>
#include <stdexcept>

namespace TorkaServer {
namespace {

using namespace Torka;

// One key serves both the server's initial key and the sessions opened in these tests, so Post can
// encipher and decipher with it whichever session it sends.
const std::vector<uint8_t> kKey = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
const std::string kOld = "OLD0000001";  // the account to move
const std::string kNew = "NEW0000002";  // the fresh account of the other device
const std::string kThird = "TRD0000003";

// What `text` holds depends on the status: Post deciphers the body of a 200 and keeps any other
// body as received, so tests can print a refusal's reason or search it.
struct Answer
{
    int status = 0;
    std::string code;  // "qv.err"
    std::string text;  // a refusal's reason, or the deciphered JSON of a reply
};

// Runs the real services behind a server on the loopback address, with three saved accounts. Each
// one's session id equals its account id, so the tests pass an account id wherever a session is
// asked for. The clock and the table `data` come from the base fixture.
class AccountCommandsTest : public Test::LobbyRulesTest
{
protected:
    // The base part comes first because the login service is built with `data`. Accounts are saved
    // before their sessions open, and both services register their commands before the server
    // starts, so the first request already finds its handler.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        for (const std::string& id : {kOld, kNew, kThird}) {
            Account account;
            account.Id = id;
            account.GetOrCreateFactionData(Faction::US);
            store.Save(account);
            server.OpenSession(Session{id, kKey, id, 0});
        }
        lobby = std::make_unique<LobbyService>(server, store);
        lobby->Register();
        logins = std::make_unique<LoginService>(server, datasheets, StringTableDepot{}, data, store,
                                                LoginOptions{});
        logins->Register();
        // The port is taken from the return value, since the number passed in is 0 and the clients
        // need the real one.
        port = server.Start(0);
    }
    void TearDown() override
    {
        // The server stops while the services and the base fixture still exist, so they are not
        // taken down under a running server.
        server.Stop();
        LobbyRulesTest::TearDown();
    }
    // One command as `session` sends it (none: the login's initial key).
    Answer Post(const std::string& path, const std::string& json, const std::string& session)
    {
        httplib::Client client("127.0.0.1", port);
        const std::vector<uint8_t> body = EncodeBody(json, kKey);
        // An empty session sends no "qv.sid" header at all. Login relies on this, and so does the
        // check that a link code needs a signed-in account.
        httplib::Headers headers;
        if (!session.empty())
            headers.emplace("qv.sid", session);
        const auto result = client.Post(("/tp257/1/" + path).c_str(), headers,
                                        std::string(body.begin(), body.end()), "application/octet-stream");
        // The result is empty when the transport fails. Throwing ends the test with the command's
        // name, where a default Answer would show up as a puzzling status 0.
        if (!result)
            throw std::runtime_error("no answer to " + path);
        Answer answer{result->status, result->get_header_value("qv.err"), result->body};
        // Refusals are not deciphered: their body is already the plain reason.
        if (answer.status == 200) {
            const std::vector<uint8_t> bytes(result->body.begin(), result->body.end());
            answer.text = DecodeBody(bytes, kKey, 1 << 24);
        }
        return answer;
    }
    // Redeems a code. The account that gets the platform id is the one that issued the code;
    // `session` is merely the account typing it in, by default the fresh one.
    Answer Link(const std::string& code, const std::string& platformId, const std::string& session = kNew)
    {
        C_DeviceLink request;
        request.Code = code;
        request.PlatformId = platformId;
        return Post("DeviceLink", OstrelLib::LJson::ToJson(request), session);
    }
    // The same command with neither code nor platform id issues a code for the session's account.
    // The status is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::string IssueCode(const std::string& session = kOld)
    {
        const Answer answer = Post("DeviceLink", "{}", session);
        EXPECT_EQ(answer.status, 200) << answer.text;
        return OstrelLib::LJson::FromJson<S_DeviceLink>(answer.text, true).Code;
    }
    // The account a device signs in to with this stored account id and platform id.
    std::string LoginAs(const std::string& accountId, const std::string& platformId)
    {
        C_Login login;
        login.AccountId = accountId;
        login.PlatformId = platformId;
        login.ConfirmOverride = true;
        const Answer answer = Post("Login", OstrelLib::LJson::ToJson(login), "");
        EXPECT_EQ(answer.status, 200) << answer.text;
        const auto reply = OstrelLib::LJson::FromJson<S_Login>(answer.text, true);
        // A reply without an account becomes an empty string, which is why tests that expect a new
        // account first check that the id is not empty.
        return reply.Account ? reply.Account->Id : std::string();
    }
    // Joins status and error code so that one comparison shows both on failure. A success carries
    // no "qv.err", so it compares equal to 200 with an empty string.
    static std::pair<int, std::string> Of(const Answer& answer) { return {answer.status, answer.code}; }
    // The enum value is the index into the account's platform ids. A missing account or a list too
    // short for the type also gives "", so an empty result alone does not prove that the account
    // exists.
    std::string PlatformSlot(const std::string& id, PlatformId::Type type) const
    {
        const auto account = store.Find(id);
        const auto slot = static_cast<std::size_t>(type);
        return account && slot < account->PlatformIds.size() ? account->PlatformIds[slot] : std::string();
    }

    // The services are declared after the store, datasheets and server they are built from, so
    // they are destroyed before them.
    AccountStore store;
    DatasheetService datasheets{PropertyBag{}};
    GameServer server{kKey};
    std::unique_ptr<LobbyService> lobby;
    std::unique_ptr<LoginService> logins;
    int32_t port = 0;
};

TEST_F(AccountCommandsTest, ALinkCodeBindsThePlatformIdOnceAndTheNextLoginReachesTheAccount)
{
    const std::string code = IssueCode();
    ASSERT_EQ(code.size(), 8u);
    // The 32 permitted characters leave out I, O, 0 and 1.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos) << code;
    // Codes come from the OS random source: another account's code differs.
    EXPECT_NE(IssueCode(kThird), code);

    const Answer linked = Link(code, "GG_newdevice");
    ASSERT_EQ(linked.status, 200) << linked.text;
    EXPECT_EQ(OstrelLib::LJson::FromJson<S_DeviceLink>(linked.text, true).AccountId, kOld);
    EXPECT_EQ(PlatformSlot(kOld, PlatformId::Type::Google), "GG_newdevice");
    // The second try brings an id of another type, so the taken Google slot cannot be the cause of
    // the refusal. That case would answer "1", while a spent code answers "0".
    EXPECT_EQ(Of(Link(code, "AP_other")), std::make_pair(400, std::string("0"))) << "used once";

    // A device without a stored account, signed in to the platform, reaches the linked account; its own
    // stored account wins over the platform id.
    EXPECT_EQ(LoginAs("", "GG_newdevice"), kOld);
    EXPECT_EQ(LoginAs(kNew, "GG_newdevice"), kNew);
    // An unknown platform id is no failure: the login answers with an account of its own.
    const std::string stranger = LoginAs("", "GG_unlinked");
    EXPECT_FALSE(stranger.empty());
    EXPECT_NE(stranger, kOld);
}

TEST_F(AccountCommandsTest, ALinkCodeExpiresAfterTenMinutesAndANewOneReplacesTheOld)
{
    std::string code = IssueCode();
    Advance(599);
    const std::string replaced = code;
    code = IssueCode();
    EXPECT_EQ(Of(Link(replaced, "GG_a")), std::make_pair(400, std::string("0"))) << "replaced";
    // Now 1198 seconds have passed since the first code but 599 since the second, which still
    // works: a new code gets its own full ten minutes.
    Advance(599);
    EXPECT_EQ(Of(Link(code, "GG_a")), std::make_pair(200, std::string()));

    code = IssueCode(kThird);
    Advance(600);
    // The limit itself is excluded: a code works after 599 seconds and is refused after 600. The
    // refused link must also leave the slot empty.
    EXPECT_EQ(Of(Link(code, "GG_b")), std::make_pair(400, std::string("0"))) << "expired";
    EXPECT_EQ(PlatformSlot(kThird, PlatformId::Type::Google), "");
}

TEST_F(AccountCommandsTest, ALinkCodeDiesAtItsFifthWrongTryWhoeverTries)
{
    // Two rounds around the limit: after four wrong tries the right code still links, after five
    // it is refused like a wrong one.
    for (const int wrong : {4, 5}) {
        SCOPED_TRACE(wrong);
        const std::string code = IssueCode();
        for (int i = 0; i < wrong; ++i) {
            // The guesses come from different accounts: a new account gets no new tries.
            const Answer answer = Link("WRONG" + std::to_string(i), "GG_guess", i % 2 ? kNew : kThird);
            EXPECT_EQ(Of(answer), std::make_pair(400, std::string("0")));
            EXPECT_EQ(answer.text.find(code), std::string::npos) << "the code is never told";
        }
        // The rounds use different platform types. The first fills the Google slot, so a second
        // Google id would be refused for that reason and prove nothing about the fifth try.
        const Answer answer = Link(code, wrong < 5 ? "GG_wrong4" : "AP_wrong5");
        EXPECT_EQ(Of(answer),
                  wrong < 5 ? std::make_pair(200, std::string()) : std::make_pair(400, std::string("0")))
            << answer.text;
    }
    EXPECT_EQ(PlatformSlot(kOld, PlatformId::Type::Google), "GG_wrong4");
    EXPECT_EQ(PlatformSlot(kOld, PlatformId::Type::AppleLegacy), "");
    int links = 0;
    // The server records the path in lower case and without its prefix, hence "devicelink" for a
    // command posted as DeviceLink.
    for (const ServedRequest& request : server.Requests())
        if (request.Path == "devicelink") {
            EXPECT_EQ(request.Json, "") << "the server keeps no typed code";
            ++links;
        }
    // Issuing and redeeming are the same command: 2 codes issued, 4 + 5 wrong tries and 2 tries
    // with the right code make 13. The count also shows that the check inside the loop really ran.
    EXPECT_EQ(links, 13);
}

TEST_F(AccountCommandsTest, ALinkRefusesTheSameTypeAnIdLinkedElsewhereAndIncompleteRequests)
{
    // These two links give the cases below something to collide with: an id held by kThird and a
    // Google slot already filled on kOld.
    ASSERT_EQ(Link(IssueCode(kThird), "NA_third").status, 200);
    ASSERT_EQ(Link(IssueCode(), "GG_old").status, 200);
    // The code tells the causes apart: "1" for a type the account already has, "2" for an id bound
    // to another account, "0" for an id of no known type.
    const struct
    {
        const char* platformId;
        std::string code;  // "qv.err"
    } cases[] = {
        {"GG_old", "1"},    // the account's own id
        {"GG_other", "1"},  // the account has a Google id already
        {"NA_third", "2"},  // bound to another account
        {"XX_nothing", "0"},
    };
    for (const auto& c : cases) {
        // A new code for each case, so the refusal comes from the platform id and not from a code
        // already used.
        const Answer answer = Link(IssueCode(), c.platformId);
        EXPECT_EQ(Of(answer), std::make_pair(400, c.code)) << c.platformId << ": " << answer.text;
    }
    // Half a request is refused, whichever half is absent. It must not be taken for the request
    // without both, which issues a code.
    EXPECT_EQ(Of(Link(IssueCode(), "")), std::make_pair(400, std::string("0"))) << "no platform id";
    EXPECT_EQ(Of(Link("", "AP_old")), std::make_pair(400, std::string("0"))) << "no code";
    EXPECT_EQ(PlatformSlot(kOld, PlatformId::Type::Google), "GG_old");
    EXPECT_EQ(PlatformSlot(kOld, PlatformId::Type::AppleNew), "");
    EXPECT_EQ(Post("DeviceLink", "{}", "").code, "-998") << "a code needs a signed-in account";
}

TEST_F(AccountCommandsTest, ADeletedAccountSignsInNoMoreAndLetsItsPlatformIdGo)
{
    ASSERT_EQ(Link(IssueCode(), "GG_old").status, 200);
    // Issued before the deletion and tried after it, to show that a code does not outlive its
    // account.
    const std::string leftCode = IssueCode();
    // A second session of the same account under another id: the first field names the session,
    // the third the account.
    server.OpenSession(Session{"elsewhere", kKey, kOld, 0});
    const Answer deleted = Post("DeleteAccount", "{}", kOld);
    ASSERT_EQ(deleted.status, 200) << deleted.text;
    const auto reply = OstrelLib::LJson::FromJson<S_LoadAccount>(deleted.text, true);
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(reply.Account->Id, kOld);
    EXPECT_TRUE(reply.Account->GetAccountFlag(AccountFlag::DeleteAccount));
    // Pins the flag's place in the saved mask: bit 9, value 512, with no other flag set.
    EXPECT_EQ(reply.Account->AccountFlags, uint64_t{1} << 9);
    // An ended session answers "-997", unlike the "-998" of a request that names no session.
    EXPECT_EQ(Post("LoadAccount", "{}", "elsewhere").code, "-997") << "its other sessions end";

    // The device still holds both the deleted account's id and its platform id. Neither may lead
    // back to it, so the login must give a different account.
    const std::string fresh = LoginAs(kOld, "GG_old");
    EXPECT_FALSE(fresh.empty());
    EXPECT_NE(fresh, kOld);
    ASSERT_NE(store.Find(fresh), nullptr);
    EXPECT_NE(store.Find(fresh)->CodePromotionInfo, nullptr) << "the login gives the promotion record";
    EXPECT_EQ(Of(Link(leftCode, "AP_new")), std::make_pair(400, std::string("0"))) << "its code is void";
    // This also shows that the login just above did not bind the id to the fresh account, or the
    // link would be refused as bound elsewhere.
    ASSERT_EQ(Link(IssueCode(kThird), "GG_old").status, 200) << "the platform id is free";
    EXPECT_EQ(LoginAs("", "GG_old"), kThird);
}

TEST_F(AccountCommandsTest, ActivateSkinTurnsOnAnOwnedSkinOfTheCardOnly)
{
    Account account;
    AccountFaction& us = account.GetOrCreateFactionData(Faction::US);
    us.SkinInven = std::make_shared<SkinInven>();
    us.SkinInven->AddSkin(1, false);  // US_Rifleman's first skin; its second (2) is not owned
    auto skin = [](UnitFaction faction, const char* card, int32_t id) {
        return C_ActivateSkin{faction, card, id};
    };

    // These calls apply the rule straight to an account in memory; server and store take no part.
    // The skin was added inactive, so the activation has something to change, and it also clears
    // the "new" mark.
    LobbyRules::ActivateSkin(account, skin(UnitFaction::US, "US_Rifleman", 1));
    EXPECT_TRUE(us.SkinInven->IsActiveSkin(1));
    EXPECT_FALSE(us.SkinInven->IsNewSkin(1));
    LobbyRules::ActivateSkin(account, skin(UnitFaction::US, "US_Rifleman", 0));
    EXPECT_FALSE(us.SkinInven->IsActiveSkin(1)) << "skin 0 is the default look";
    // Skin 0 is accepted for a card none of whose skins the account was given.
    LobbyRules::ActivateSkin(account, skin(UnitFaction::US, "US_Gunner", 0));

    // Each case names its expected reason, because a request could be refused by a different
    // check. For one card, skin 2 is its own but not owned, 3 belongs to something else and 99
    // does not exist.
    const struct
    {
        C_ActivateSkin request;
        const char* why;
    } refused[] = {
        {skin(UnitFaction::US, "US_Rifleman", 2), "does not own skin 2"},
        {skin(UnitFaction::US, "US_Rifleman", 3), "skin 3 is no skin of US_Rifleman"},
        {skin(UnitFaction::US, "US_Rifleman", 99), "skin 99 is no skin"},
        {skin(UnitFaction::GE, "US_Rifleman", 0), "is no card of unit faction GE"},
        {skin(UnitFaction::US, "US_NoSuchCard", 0), "is no card"},
        {skin(UnitFaction::GE, "GE_Grenadier", 0), "has no faction GE"},
        {skin(UnitFaction::UK, "UK_Tommy", 0), "does not own skin 0"},
    };
    for (const auto& c : refused)
        ExpectRefused([&] { LobbyRules::ActivateSkin(account, c.request); }, c.request.CardId, c.why);
    // Going back to the default look turned the skin off but did not take it out of the inventory.
    EXPECT_TRUE(us.SkinInven->Skins.contains(1));
}

TEST_F(AccountCommandsTest, APromotionRewardIsPaidOnceFromTheTableForTheRightCode)
{
    const std::string hollin = "com.quorvane.hollin";
    // Read from the table, so the test holds when the code in the data changes.
    const std::string code = data->CrossPromotionData.at(hollin)->promotionCode;
    Account account;
    // A balance other than zero shows that a reward is added to it rather than replacing it, and
    // that refused claims leave it alone.
    account.TotalGem = 7;
    const auto clicked = LobbyRules::PromotionClick(account, C_CrossPromotion{hollin, ""});
    ASSERT_NE(clicked.Account, nullptr);
    ASSERT_NE(clicked.Account->CodePromotionInfo, nullptr);
    EXPECT_TRUE(clicked.Account->CodePromotionInfo->IsClickPromotionButton(hollin));
    ExpectRefused(
        [&] {
            LobbyRules::PromotionClick(account, C_CrossPromotion{"com.example.none", ""});
        },
        "click of an unknown package");

    ExpectRefused(
        [&] {
            LobbyRules::PromotionReward(account, C_CrossPromotion{hollin, "WRONG"});
        },
        "wrong code");
    ExpectRefused(
        [&] {
            LobbyRules::PromotionReward(account, C_CrossPromotion{"com.example.none", code});
        },
        "unknown package");
    // This game's own row shows the code for the other game and pays nothing here.
    const std::string own = "com.quorvane.torka";
    ExpectRefused(
        [&] {
            LobbyRules::PromotionReward(
                account, C_CrossPromotion{own, data->CrossPromotionData.at(own)->promotionCode});
        },
        "own package", "has no reward");

    // Through the store, as the command runs: a refusal saves nothing.
    Account stored;
    stored.Id = "PROMO00001";
    stored.TotalGem = 7;
    store.Save(stored);
    // Runs the rule inside the store's update. The rule's exception passes through to the caller,
    // so a refusal can be caught here, and the saved balance shows what was kept: 7, then 57 after
    // the one paid claim.
    auto reward = [&](const C_CrossPromotion& request) {
        return store.Update(stored.Id, [&](Account& a) { LobbyRules::PromotionReward(a, request); });
    };
    EXPECT_THROW(reward(C_CrossPromotion{hollin, "WRONG"}), RequestError);
    EXPECT_TRUE(reward(C_CrossPromotion{hollin, code}));
    EXPECT_EQ(store.Find(stored.Id)->TotalGem, 57) << "\"Gem|50\" pays 50 gems";
    EXPECT_EQ(store.Find(stored.Id)->CodePromotionInfo->PackageUsedPromotionCode.at(hollin).UsedCodeName,
              code);
    EXPECT_THROW(reward(C_CrossPromotion{hollin, code}), RequestError) << "once per account";
    EXPECT_EQ(store.Find(stored.Id)->TotalGem, 57);

    // A gold reward, and one whose amount is no number.
    data->CrossPromotionData.at(hollin)->reward = "Gold|300";
    // The account in memory can still claim: the paid claim went to the stored account, and its
    // own earlier tries were refused. The 300 gold goes to the gold balance and the 7 gems stay.
    LobbyRules::PromotionReward(account, C_CrossPromotion{hollin, code});
    EXPECT_EQ(account.TotalGold, 300);
    EXPECT_EQ(account.TotalGem, 7);
    data->CrossPromotionData.at(hollin)->reward = "Gold|many";
    // A new account, since the first has now used its code and would be refused for that. Here the
    // refusal must come from the unreadable amount.
    Account other;
    ExpectRefused(
        [&] {
            LobbyRules::PromotionReward(other, C_CrossPromotion{hollin, code});
        },
        "Gold|many", "has no reward");
}

TEST_F(AccountCommandsTest, AnAdEntersAnOpenChallengesRunOncePerRun)
{
    // Friday 12:00 UTC: the week's rotating challenge is open from Friday 00:00 for 72 hours.
    const std::string open = ChallengeRotationInfo{}.GetNextChallengeId(0);
    ASSERT_FALSE(open.empty());
    std::string closed;
    // Takes some challenge of the table other than the open one, to stand for a challenge that
    // exists but cannot be entered now. The last match wins.
    for (const auto& [id, row] : data->ChallengeData)
        if (id != open)
            closed = id;
    Account account;
    AccountFaction& us = account.GetOrCreateFactionData(Faction::US);
    auto ad = [](Faction faction, const std::string& id) { return C_ViewAdsChallengeMode{faction, id}; };

    // The account has no run yet: viewing the ad creates the entry in ActiveMode, which the reply
    // already shows.
    const auto reply = LobbyRules::ViewAdsChallengeMode(account, ad(Faction::US, open));
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_TRUE(reply.Account->GetFactionData(Faction::US)->ChallengeInfo->ActiveMode.at(open).ViewAds);
    ExpectRefused([&] { LobbyRules::ViewAdsChallengeMode(account, ad(Faction::US, open)); }, "second ad",
                  "has its ad entry already");

    // Held by reference, so the changes made by later calls to the rule can be read through `run`.
    ChallengeInfo::ModeStatus& run = us.ChallengeInfo->ActiveMode.at(open);
    run.TryEnter();
    // The ad mark is cleared by hand. Otherwise the refusal could come from the ad already seen,
    // and the check for an entered run would go untested.
    run.ViewAds = false;
    ExpectRefused([&] { LobbyRules::ViewAdsChallengeMode(account, ad(Faction::US, open)); }, "entered run",
                  "is entered already");
    // Leaving ends the run, after which an ad is accepted again.
    run.Exit();
    LobbyRules::ViewAdsChallengeMode(account, ad(Faction::US, open));
    EXPECT_TRUE(run.ViewAds) << "the next run has its own ad";

    ExpectRefused([&] { LobbyRules::ViewAdsChallengeMode(account, ad(Faction::US, closed)); }, closed,
                  "is not open");
    ExpectRefused([&] { LobbyRules::ViewAdsChallengeMode(account, ad(Faction::US, "ch_none")); }, "ch_none",
                  "no challenge");
    ExpectRefused([&] { LobbyRules::ViewAdsChallengeMode(account, ad(Faction::GE, open)); }, "GE",
                  "has no faction GE");
    // The Thursday before, the same week's challenge is not open yet.
    SetNow(OstrelLib::DateTime(2024, 2, 29, 12, 0, 0));
    // Makes sure the rotation still names the same challenge on this date, so the refusal below
    // comes from the opening time and not from a different challenge.
    ASSERT_EQ(ChallengeRotationInfo{}.GetNextChallengeId(0), open);
    // A fresh account, because the first one already has its ad entry for this challenge.
    Account later;
    later.GetOrCreateFactionData(Faction::US);
    ExpectRefused([&] { LobbyRules::ViewAdsChallengeMode(later, ad(Faction::US, open)); },
                  "before the window", "is not open");
}

TEST_F(AccountCommandsTest, TheDemoAccountEntersAndSavesTheTankAceRunOfEveryFaction)
{
    const std::string demo = "DEMOACE001";
    ASSERT_GT(SeedAccounts(Torka::Test::ReadText(Torka::Test::kDataDir / "Server" / "demo_accounts.json"),
                           "demo_accounts.json", *data, *logins, store),
              0);
    // The session is opened by hand once the account is seeded, under the account's own id like
    // those of the fixture.
    server.OpenSession(Session{demo, kKey, demo, 0});
    auto entry = [](Faction faction, const std::string& unitId) {
        C_EnterDozadiRid request;
        request.ChallengeId = "dozadiRid";
        request.Faction = faction;
        request.UseChallengeMedal = 5;
        request.UnitId = unitId;
        return OstrelLib::LJson::ToJson(request);
    };
    for (const auto& [faction, ace] :
         {std::pair{Faction::US, "arcade_US_1"}, std::pair{Faction::GE, "arcade_GE_1"},
          std::pair{Faction::SU, "arcade_SU_1"}, std::pair{Faction::GO, "arcade_GO_1"}}) {
        // The unit comes from the ace's own table row, so each entry names the tank that belongs
        // to that ace.
        const Answer answer =
            Post("EnterDozadiRid", entry(faction, data->ArcadePlayerData.at(ace)->unitId), demo);
        ASSERT_EQ(answer.status, 200) << ace << ": " << answer.text;
        const auto reply = OstrelLib::LJson::FromJson<S_EnterDozadiRid>(answer.text, true);
        ASSERT_NE(reply.Account, nullptr);
        // Medals are counted per faction: each faction shows 15 after an entry using 5, instead of
        // the number falling from one faction to the next.
        EXPECT_EQ(reply.Account->GetFactionData(faction)->ChallengeInfo->ChallengeMedal, 15) << ace;
    }
    // The loop has already entered the US run, so another entry meets the limit, code "1". An ace
    // the account does not have gives the general "0" instead.
    EXPECT_EQ(Of(Post("EnterDozadiRid", entry(Faction::US, "US_Bulwark"), demo)),
              std::pair(400, std::string("1")))
        << "EnterLimit";
    EXPECT_EQ(Of(Post("EnterDozadiRid", entry(Faction::US, "US_Greyhound"), demo)),
              std::pair(400, std::string("0")))
        << "an ace the account lacks";
    // Saves the GE run entered in the loop above. The 99 wins are turned into the reward "epic",
    // read back from the store to show that the result was kept.
    C_SaveDozadiRid save;
    save.ChallengeId = "dozadiRid";
    save.Faction = Faction::GE;
    save.WinCount = 99;
    EXPECT_EQ(Of(Post("SaveDozadiRid", OstrelLib::LJson::ToJson(save), demo)), std::pair(200, std::string()));
    EXPECT_EQ(store.Find(demo)
                  ->GetFactionData(Faction::GE)
                  ->ChallengeInfo->ActiveMode.at(save.ChallengeId)
                  .RewardValue,
              "epic");
    // Another account has no run to save and no rotation open.
    EXPECT_EQ(Of(Post("SaveDozadiRid", OstrelLib::LJson::ToJson(save), kOld)),
              std::pair(400, std::string("0")));
    EXPECT_EQ(Of(Post("EnterDozadiRid", entry(Faction::US, "US_Bulwark"), kOld)),
              std::pair(400, std::string("8")));
}

TEST_F(AccountCommandsTest, TheCrateDemoAccountHoldsCratesInEveryStateAndTakesThemAsServed)
{
    const std::string demo = "DEMOCRATE1";
    SeedAccounts(Torka::Test::ReadText(Torka::Test::kDataDir / "Server" / "demo_accounts.json"),
                 "demo_accounts.json", *data, *logins, store);
    server.OpenSession(Session{demo, kKey, demo, 0});
    const auto seeded = store.Find(demo);
    // The seeding result is not checked here, so this is what stops the test if the account was
    // not created.
    ASSERT_TRUE(seeded);
    const AccountFaction& us = *seeded->GetFactionData(Faction::US);
    const auto& slots = us.RewardBoxInfo->BoxList;
    ASSERT_EQ(slots.size(), 4u);
    // Checked before the slots are followed, as an empty slot is a null pointer, like the fourth
    // one below.
    ASSERT_TRUE(slots[0] && slots[1] && slots[2]);
    EXPECT_EQ(slots[0]->Status(), "Locked");
    // A locked crate has no countdown running and reports its whole opening time, 3 hours. The
    // opening one reports what is left, 5400 seconds.
    EXPECT_EQ(slots[0]->GetRemainTimeForOpen(), 10800) << "arena_1_normal's unlockTime";
    EXPECT_EQ(slots[1]->Status(), "Opening");
    EXPECT_EQ(slots[1]->GetRemainTimeForOpen(), 90 * 60);
    EXPECT_EQ(slots[2]->Status(), "Opened");
    EXPECT_EQ(slots[3], nullptr);
    EXPECT_EQ(us.FreeBoxInfo->GetBoxCount(), 1);
    EXPECT_EQ(us.MedalBoxInfo->GetBoxCount(), 1);
    // The counter is read against the day number in the account's own time zone, so the day
    // changes when it does for the player.
    EXPECT_EQ(DailyCounter::ExtractCurrent(us.AdsViewCount,
                                           OstrelLib::LDateTime::TimeZoneDateNum(seeded->TimeZone)),
              2);
    // Two crates to fetch, then a draft, a choice crate with two swaps and a re-openable crate, in order.
    ASSERT_TRUE(seeded->PendingRewardBox);
    const auto& pending = *seeded->PendingRewardBox;
    ASSERT_EQ(pending.size(), 5u);
    EXPECT_EQ(pending[0]->Key, "arena_1_normal");
    EXPECT_EQ(pending[1]->Key, "arena_1_basic");
    EXPECT_EQ(pending[2]->Key, "arena_1_draft");
    EXPECT_TRUE(pending[2]->IsDraft);
    EXPECT_EQ(pending[3]->Key, "arena_1_normal");
    EXPECT_TRUE(pending[3]->IsChoice);
    EXPECT_EQ(pending[3]->ChoiceCount, 2);
    EXPECT_EQ(pending[4]->Key, "arena_1_basic");
    EXPECT_TRUE(pending[4]->Reopen);
    // The marks do not spill over: the plain crate at the front has neither, and the re-openable
    // one is no choice crate.
    EXPECT_FALSE(pending[0]->Reopen || pending[0]->IsChoice || pending[4]->IsChoice);
    ASSERT_NE(seeded->LastBoxResult, nullptr);
    EXPECT_EQ(seeded->LastBoxResult->Key, "arena_1_rare");
    // Its crate gave the skin US_Rifleman_Winter, new to the account: no gems instead.
    EXPECT_EQ(seeded->LastBoxResult->SkinId, 1);
    EXPECT_EQ(seeded->LastBoxResult->SkinGem, 0);
    EXPECT_TRUE(seeded->HaveSkin(1, Faction::US));
    EXPECT_GT(seeded->LastBoxResult->Gold, 0);

    const auto take = [&](int32_t slot) {
        return Post("TakeVictoryReward",
                    OstrelLib::LJson::ToJson(C_TakeVictoryReward{Faction::US, slot, false}), demo);
    };
    EXPECT_EQ(Of(take(0)), std::pair(400, std::string("0"))) << "locked";
    // Slots count from 0, so this is the third crate, the one seeded as opened.
    const Answer opened = take(2);
    ASSERT_EQ(opened.status, 200) << opened.text;
    const auto reply = OstrelLib::LJson::FromJson<S_TakeReward>(opened.text, true);
    ASSERT_NE(reply.TakeResult, nullptr);
    EXPECT_EQ(reply.TakeResult->Key, "arena_1_epic");
    EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->RewardBoxInfo->BoxList[2], nullptr);
    // The reply and the saved account must describe the same opening. The seeded result was a rare
    // crate, so the match also shows that it was replaced.
    EXPECT_EQ(store.Find(demo)->LastBoxResult->UniqueId, reply.TakeResult->UniqueId);
    // The crate in slot 0 is locked and could be started, but not while another is still opening.
    EXPECT_EQ(Of(Post("OpenVictoryRewardBox",
                      OstrelLib::LJson::ToJson(C_OpenVictoryRewardBox{Faction::US, 0}), demo)),
              std::pair(400, std::string("0")))
        << "slot 1 is opening";
    // The account was seeded with one crate of each kind, so both requests have something to take.
    for (const char* path : {"TakeFreeBoxReward", "TakeMedalBoxReward"}) {
        const Answer answer = Post(path, R"({"Faction":1})", demo);
        ASSERT_EQ(answer.status, 200) << path << ": " << answer.text;
        EXPECT_NE(OstrelLib::LJson::FromJson<S_TakeReward>(answer.text, true).TakeResult, nullptr) << path;
    }
    // The crates waiting for the player's word are settled as served: the declined re-open leaves the
    // queue, a swap of a card the choice crate does not hold is refused.
    const Answer declined = Post("ReopenBox", R"({"BoxKey":"arena_1_basic","NoReopen":true})", demo);
    ASSERT_EQ(declined.status, 200) << declined.text;
    // The queue held five and one was declined. The free and medal crates taken just before went
    // straight to their results and added nothing to it.
    EXPECT_EQ(store.Find(demo)->PendingRewardBox->size(), 4u);
    EXPECT_EQ(Of(Post("ChoiceSelect", R"({"SourceCard":"US_None"})", demo)),
              std::pair(400, std::string("0")));
}

}  // namespace
}  // namespace TorkaServer
