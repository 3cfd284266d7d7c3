// The typed handler form of the game server on 127.0.0.1, over enciphered bodies as a client sends them: a
// request record that does not fit is refused with code 0 and a reason naming the member, and the account
// files stay as they were; a command without a signed-in session gets the expired-session code; a path the
// server does not serve gets code 0 and says so; the account's server-only fields never leave it; and a
// lobby rule's own refusal codes reach the client.
#include "Externals/OstrelLib/LJson.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/ClientView.h"
#include "Server/FriendService.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"
#include "Server/LobbyRules.h"
#include "Server/MatchService.h"
#include "Server/RankedBattle.h"
#include "Server/SocialService.h"
#include "Share/LobbyRulesFixture.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace TorkaServer {
namespace {

using namespace Torka;

// One 16-byte key serves the server, both sessions and the client side of Post, so a body
// enciphered on one end can be deciphered on the other.
const std::vector<uint8_t> kKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const std::string kAnn = "ANN0000001";
const std::string kBob = "BOB0000002";

// code stays "" when the reply carries no "qv.err" header, which is what a successful request is
// expected to give. text is readable in both cases, since Post deciphers the body of a 200.
struct Answer
{
    int status = 0;
    std::string code;  // "qv.err"
    std::string text;  // the body: a refusal's reason, or the deciphered JSON of a reply
};

// Each test talks over HTTP to one GameServer that has the lobby, social, match and friend
// services around it. What a request stored is then read through accounts, the same store the
// services were given.
class TypedHandlerTest : public Test::LobbyRulesTest
{
protected:
    // The order matters: the accounts are saved before a service gets the store, the relay exists
    // before the friend service takes a reference to it, and handlers and sessions are in place
    // before the server starts to take requests.
    void SetUp() override
    {
        // The base class goes first because it provides data, whose battle datasheet hash is
        // handed to RegisterFriendService further down.
        LobbyRulesTest::SetUp();
        accounts = std::make_unique<AccountStore>(dir.Path() / "state");
        for (const std::string& id : {kAnn, kBob}) {
            Account account;
            account.Id = id;
            account.UserName = id.substr(0, 3);
            auto& part = account.GetOrCreateFactionData(Faction::US);
            // The fields that must not reach a client get visible values here, two cards and a
            // cycle of 7. Were they left empty, the test of the blanked reply would pass even with
            // nothing withheld.
            part.CardShopInfo = std::make_shared<CardShopInfo>();
            part.CardShopInfo->CardCycle = {"US_Rifleman", "US_Sherman"};
            part.BattleStat = std::make_shared<BattleStat>();
            part.BattleStat->BoxCycle->BattleCycle = 7;
            accounts->Save(account);
        }
        lobby = std::make_unique<LobbyService>(server, *accounts);
        lobby->Register();
        RegisterSocialService(server, *accounts);
        matches = std::make_unique<MatchService>(server);
        matches->Register();
        // The tests need the relay only as a dependency and play no battle through it. The
        // callback that should supply match data therefore throws instead of inventing some, and
        // the other returns no bytes.
        relay = std::make_unique<GameRelay>(
            *matches,
            [](const std::vector<WaitingPlayer>&) -> MatchInfoData {
                throw std::runtime_error("no battles here");
            },
            [](const MatchInfoData&) { return std::vector<uint8_t>{}; });
        relay->Start(0);
        RegisterFriendService(server, *accounts, *relay, data->BattleDatasheet->Hash);
        // Both sessions share the key and differ in the account id, which is empty for "bare". A
        // refusal of "bare" thus comes from the missing account and not from a body that could not
        // be deciphered.
        server.OpenSession(Session{"ann", kKey, kAnn, 0});
        server.OpenSession(Session{"bare", kKey, "", 0});
        // Port 0 leaves the choice to the system, so parallel runs do not collide. Post connects
        // to the number returned here.
        port = server.Start(0);
    }
    void TearDown() override
    {
        // The server stops before the relay goes, because the friend handlers were registered with
        // a reference to the relay and a late request could still reach it.
        server.Stop();
        relay.reset();
        LobbyRulesTest::TearDown();
    }
    // Sends json as a client would: enciphered with kKey, under the "/tp257/1/" prefix, with the
    // session id in the "qv.sid" header. Tests pass "bare" as the session to act without an
    // account.
    Answer Post(const std::string& path, const std::string& json, const std::string& session = "ann")
    {
        httplib::Client client("127.0.0.1", port);
        const std::vector<uint8_t> body = EncodeBody(json, kKey);
        const auto result = client.Post(("/tp257/1/" + path).c_str(), {{"qv.sid", session}},
                                        std::string(body.begin(), body.end()), "application/octet-stream");
        // A result without a response is a transport failure. Throwing keeps it from being taken
        // for a refusal with status 0.
        if (!result)
            throw std::runtime_error("no answer to " + path);
        Answer answer{result->status, result->get_header_value("qv.err"), result->body};
        // The body of a refusal is plain text and stays as received; the body of a 200 is
        // enciphered and has to be turned back into JSON.
        if (answer.status == 200) {
            const std::vector<uint8_t> bytes(result->body.begin(), result->body.end());
            answer.text = DecodeBody(bytes, kKey, 1 << 24);
        }
        return answer;
    }
    // The text of every account file.
    std::map<std::string, std::string> AccountFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "state")) {
            // Binary mode keeps the bytes as they are on disk, so comparing two snapshots compares
            // the real files.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // Keyed by file name, two snapshots compare equal whatever order the directory is
            // listed in, and a file added or removed counts as a difference too.
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }

    // Members are destroyed in reverse order, so the services go before the server and the account
    // store they refer to, and the folder under the store goes last.
    OstrelTest::TempFolder dir;
    std::unique_ptr<AccountStore> accounts;
    GameServer server{kKey};
    std::unique_ptr<LobbyService> lobby;
    std::unique_ptr<MatchService> matches;
    std::unique_ptr<GameRelay> relay;
    int32_t port = 0;
};

TEST_F(TypedHandlerTest, ARecordThatDoesNotFitIsRefusedNamingTheMemberAndChangesNoAccount)
{
    const auto before = AccountFiles();
    // The two accounts saved by SetUp must be there, otherwise the final comparison could pass by
    // matching nothing with nothing.
    ASSERT_EQ(before.size(), 2u);
    // Two kinds of reason appear. One found while reading the record starts with the path in lower
    // case and points at the member, as in "requestfriend: $.FriendAccountId". One from a rule
    // applied to a record that did fit keeps the command's own spelling: "{}" for RequestFriend
    // reads with an empty id and is refused only then.
    const struct
    {
        const char* path;
        const char* json;
        const char* reason;
    } cases[] = {
        {"RequestFriend", R"({"FriendAcountId":"BOB0000002"})",
         R"(requestfriend: $.FriendAcountId: unknown member (did you mean "FriendAccountId"?))"},
        {"RequestFriend", R"({"FriendAccountId":5})",
         "requestfriend: $.FriendAccountId: expected a string, found an integer"},
        {"RequestFriend", "{}", R"(RequestFriend: FriendAccountId must name another account, not "")"},
        {"AcceptFriend", R"({"FriendAccountId":["BOB0000002"]})",
         "acceptfriend: $.FriendAccountId: expected a string, found an array"},
        {"RefreshEventInfo", R"({"Faction":"Martians"})",
         R"(refresheventinfo: $.Faction: "Martians" names no member of Faction)"},
        {"UpdateDailyQuest", R"({"Day":3})", "updatedailyquest: $.Day: unknown member"},
        {"Profile", "{}", "Profile: AccountId is empty"},
        {"Profile", R"({"AccountId":null,"Faction":1})", "profile: $.Faction: unknown member"},
        {"EnterMatch", R"({"PresetIndex":"first"})",
         "entermatch: $.PresetIndex: expected an integer, found a string"},
        {"InviteFriendlyBattle", R"({"InviteFriendId":true})",
         "invitefriendlybattle: $.InviteFriendId: expected a string, found a boolean"},
        {"EnterFriendlyMatch", R"({"EnterKey":1.5})",
         "enterfriendlymatch: $.EnterKey: expected an integer, found a number with a fraction or exponent"},
    };
    for (const auto& c : cases) {
        const Answer answer = Post(c.path, c.json);
        EXPECT_EQ(answer.status, 400) << c.path << " " << c.json;
        EXPECT_EQ(answer.code, "0") << c.path << " " << c.json;
        // rfind with position 0 can match only at the very start, so this is a prefix test: the
        // reason must open the text, and whatever follows it is accepted.
        EXPECT_EQ(answer.text.rfind(c.reason, 0), 0u) << answer.text;
    }
    EXPECT_EQ(AccountFiles(), before);
}

TEST_F(TypedHandlerTest, FriendRefusalsCarryTheirCodes)
{
    // The rows run in order against one server and build on each other. The third sends Bob a
    // request and succeeds, so the identical fourth gets code 1. Bob has not answered, so Ann has
    // nothing of his to accept and the later rows still find no friendship.
    const struct
    {
        const char* path;
        std::string json;
        int status;
        const char* code;
    } cases[] = {
        {"RequestFriend", R"({"FriendAccountId":"NOBODY0000"})", 404, "0"},
        {"RequestFriend", R"({"FriendAccountId":")" + kAnn + R"("})", 400, "0"},
        {"RequestFriend", R"({"FriendAccountId":")" + kBob + R"("})", 200, ""},
        {"RequestFriend", R"({"FriendAccountId":")" + kBob + R"("})", 400, "1"},
        {"AcceptFriend", R"({"FriendAccountId":")" + kBob + R"("})", 400, "0"},
        {"GetFriendsInfo", R"({"FriendAccountId":")" + kBob + R"("})", 400, "0"},
        {"InviteFriendlyBattle", R"({"InviteFriendId":")" + kBob + R"("})", 400, "0"},
    };
    for (const auto& c : cases) {
        const Answer answer = Post(c.path, c.json);
        EXPECT_EQ(std::make_pair(answer.status, answer.code), std::make_pair(c.status, std::string(c.code)))
            << c.path << " " << c.json << ": " << answer.text;
    }
}

TEST_F(TypedHandlerTest, ACommandWithoutASignedInSessionGetsTheExpiredSessionCode)
{
    // The session check comes before the record's own rules: "{}" sent to Profile gets 400 from a
    // signed-in account because AccountId is empty, but 401 here.
    for (const char* path : {"UpdateDailyQuest", "RequestFriend", "EnterMatch", "Profile"}) {
        const Answer answer = Post(path, "{}", "bare");
        EXPECT_EQ(answer.status, 401) << path;
        EXPECT_EQ(answer.code, "-998") << path;
    }
}

TEST_F(TypedHandlerTest, APathTheServerDoesNotServeGetsCodeZeroAndSaysSo)
{
    // The two 404 replies differ in their text: a command the server knows but does not serve is
    // named in lower case, while an unknown one is quoted exactly as it was sent.
    const Answer unserved = Post("LeagueReward", "{}");
    EXPECT_EQ(unserved.status, 404);
    EXPECT_EQ(unserved.code, "0");
    EXPECT_EQ(unserved.text, "leaguereward: not served by this server");
    const Answer unknown = Post("NoSuchCommand", "{}");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.code, "0");
    EXPECT_EQ(unknown.text, R"(unknown command "NoSuchCommand")");
}

TEST_F(TypedHandlerTest, TheServerOnlyAccountFieldsAreSentEmptyAndStayStored)
{
    const Answer answer = Post("UpdateDailyQuest", "{}");
    ASSERT_EQ(answer.status, 200) << answer.text;
    const auto reply = OstrelLib::LJson::FromJson<S_UpdateDailyQuest>(answer.text);
    ASSERT_TRUE(reply.Account);
    const AccountFaction* sent = reply.Account->GetFactionData(Faction::US);
    // Withholding empties the fields but leaves the objects around them in place, so the client
    // still gets a shop and a battle record.
    ASSERT_TRUE(sent && sent->CardShopInfo && sent->BattleStat && sent->BattleStat->BoxCycle);
    EXPECT_TRUE(sent->CardShopInfo->CardCycle.empty());
    // "{}" shows that no member of the cycle was written, the stored 7 included.
    EXPECT_EQ(OstrelLib::LJson::ToJson(*sent->BattleStat->BoxCycle), "{}");
    // Searching the whole reply also catches a card id that slips out through some other member.
    EXPECT_EQ(answer.text.find("US_Sherman"), std::string::npos);

    // Read from the store and not from the reply: the blanking must have worked on a copy, or the
    // account would have lost its cycles.
    const auto stored = accounts->Find(kAnn);
    const AccountFaction* kept = stored->GetFactionData(Faction::US);
    EXPECT_EQ(kept->CardShopInfo->CardCycle, (std::vector<std::string>{"US_Rifleman", "US_Sherman"}));
    EXPECT_EQ(kept->BattleStat->BoxCycle->BattleCycle, 7);
}

TEST_F(TypedHandlerTest, ARankedWinIsStoredAndItsAdPaysTheRecordedMedalsOnce)
{
    // Looks the account up again on each call, so it reports what is stored at that moment. A part
    // without a medal box counts as 0.
    const auto collected = [this] {
        const auto stored = accounts->Find(kAnn);
        const AccountFaction* us = stored->GetFactionData(Faction::US);
        return us->MedalBoxInfo ? us->MedalBoxInfo->CollectedMedal : 0;
    };
    // The starting amounts are taken first and the checks add to them, so they hold whatever a new
    // account begins with.
    const int32_t gold = accounts->Find(kAnn)->TotalGold;
    const int32_t medals = collected();
    WaitingPlayer ann{kAnn, 1, 1, {}};
    ann.Entry.CmdrCategory = "US_Hartley";
    // The payout rule is called directly, which records a battle result for Ann without a relay
    // match.
    const GameRelay::PayoutRule pay = RankedBattlePayouts(*accounts);
    // Ann plays in arena_0, whose win pays 5 gold; her score of 3 pays 3 medals.
    const BattlePayout paid = pay(ann, 3, 1);
    EXPECT_EQ(paid.Gold, 5);
    EXPECT_EQ(paid.Medal, 3);
    EXPECT_EQ(accounts->Find(kAnn)->TotalGold, gold + 5);
    EXPECT_EQ(collected(), medals + 3);

    // The claim asks for 99 medals, but the reply must carry the 3 recorded by the payout: the
    // amount sent by the client has no effect.
    const std::string claim = R"({"Faction":"US","Medal":99})";
    const Answer ad = Post("ViewAdsBattleWin", claim);
    ASSERT_EQ(ad.status, 200) << ad.text;
    const auto reply = OstrelLib::LJson::FromJson<S_ViewAdsBattleWin>(ad.text);
    EXPECT_EQ(reply.Medal, 3);
    // 3 medals from the win and 3 more from the ad make 6 above the start.
    EXPECT_EQ(collected(), medals + 6);
    ASSERT_TRUE(reply.Account);
    EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->MedalBoxInfo->CollectedMedal, medals + 6);
    const Answer again = Post("ViewAdsBattleWin", claim);
    EXPECT_EQ(std::make_pair(again.status, again.code), std::make_pair(400, std::string("0"))) << "paid once";

    // This result, 0 against the earlier 3, is a loss. It must not open a new ad reward, so the
    // claim is refused just as the repeated one was.
    pay(ann, 0, 2);
    const Answer afterLoss = Post("ViewAdsBattleWin", claim);
    EXPECT_EQ(std::make_pair(afterLoss.status, afterLoss.code), std::make_pair(400, std::string("0")));
}

TEST_F(TypedHandlerTest, TheAceRefreshIsStoredAndAFactionNotOpenedIsRefused)
{
    const Answer answer = Post("AceRefresh", R"({"Faction":"US"})");
    // January and February 2024 have 31 + 29 = 60 days, and 60 / 14 gives 4 whole seasons, counted
    // from 0.
    ASSERT_EQ(answer.status, 200) << answer.text;
    // Seasons of 14 days from 2024-01-01: March 1st is in season 4.
    EXPECT_EQ(accounts->Find(kAnn)->GetFactionData(Faction::US)->AceInfo.Season, 4);
    // SetUp opened only the US part for Ann, so any other faction has nothing to refresh.
    const Answer refused = Post("AceRefresh", R"({"Faction":"GO"})");
    EXPECT_EQ(std::make_pair(refused.status, refused.code), std::make_pair(400, std::string("0")));
}

TEST_F(TypedHandlerTest, TheUnlockCodesReachTheClientAndAnUpgradeIsStored)
{
    // Prepares a state where each unlock below meets a different obstacle: the first active line
    // is already open, the faction level is 1 and there are no gems. The 18 experience and 4 card
    // copies are for the upgrade at the end.
    ASSERT_TRUE(accounts->Update(kAnn, [](Account& account) {
        AccountFaction& us = *account.GetFactionData(Faction::US);
        us.CreateCmdrData("US_Hartley")->OpenSkill(0, true);
        us.FactionLevel = FactionLevel{1, 18};
        us.SetCardInvenInfo("US_Rifleman", CardInvenInfo(1, 4));
        account.TotalGold = 250;
        account.TotalGem = 0;
    }));
    const struct
    {
        const char* condition;
        int status;
        const char* code;
    } unlocks[] = {
        {"activeLine_1", 400, "2"},   {"activeLine_3", 400, "1"}, {"activeLine_2", 400, "4"},
        {"passiveDepth_1", 400, "4"}, {"cmdr_1", 400, "0"},
    };
    for (const auto& c : unlocks) {
        const Answer answer = Post("OpenCmdr", R"({"CmdrCategory":"US_Hartley","CmdrOpenCondition":")" +
                                                   std::string(c.condition) + R"(","UseGem":true})");
        EXPECT_EQ(std::make_pair(answer.status, answer.code), std::make_pair(c.status, std::string(c.code)))
            << c.condition << ": " << answer.text;
    }
    // At level 2 the same passive, now asked for without gems, gets past code 4 and fails with
    // code 3, as 250 gold does not pay for it.
    accounts->Update(kAnn,
                     [](Account& account) { account.GetFactionData(Faction::US)->FactionLevel.Level = 2; });
    const Answer poor =
        Post("OpenCmdr", R"({"CmdrCategory":"US_Hartley","CmdrOpenCondition":"passiveDepth_1"})");
    EXPECT_EQ(std::make_pair(poor.status, poor.code), std::make_pair(400, std::string("3"))) << poor.text;
    // Back to level 1, since the upgrade has to raise the level itself for FactionLevelChanged to
    // be seen.
    accounts->Update(kAnn,
                     [](Account& account) { account.GetFactionData(Faction::US)->FactionLevel.Level = 1; });

    const Answer upgrade =
        Post("Upgrade", R"({"CardId":"US_Rifleman","UseGem":false,"CurrentFaction":"US"})");
    ASSERT_EQ(upgrade.status, 200) << upgrade.text;
    const auto reply = OstrelLib::LJson::FromJson<S_UpgradeCard>(upgrade.text);
    EXPECT_TRUE(reply.FactionLevelChanged);
    const auto stored = accounts->Find(kAnn);
    // The upgrade used all 4 copies and 10 of the 250 gold, and its experience on top of the 18
    // was enough for faction level 2.
    EXPECT_EQ(stored->GetCardInfo("US_Rifleman"), CardInvenInfo(2, 0));
    EXPECT_EQ(stored->TotalGold, 240);
    EXPECT_EQ(stored->GetFactionData(Faction::US)->FactionLevel.Level, 2);
    // With no copies left the next upgrade is refused, which also shows that the first one was
    // stored.
    const Answer again = Post("Upgrade", R"({"CardId":"US_Rifleman","CurrentFaction":"US"})");
    EXPECT_EQ(std::make_pair(again.status, again.code), std::make_pair(400, std::string("0"))) << again.text;
}

// Calls ClientView directly, without a server, and checks both the blanked reply and the objects
// it was built from.
TEST(ClientViewTest, WithholdingBlanksTheServerOnlyFieldsOfACopyAndTheBagsRankingTable)
{
    auto account = std::make_shared<Account>();
    account->Id = kAnn;
    auto& part = account->GetOrCreateFactionData(Faction::GE);
    part.CardShopInfo = std::make_shared<CardShopInfo>();
    part.CardShopInfo->CardCycle = {"GE_Panzer"};
    part.BattleStat = std::make_shared<BattleStat>();
    part.BattleStat->BoxCycle->BonusCycles["gold"] = {};
    RankingCommonData ranking{30, 100, 20, 10, 1440};
    PropertyBag bag;
    bag.Set("RankingCommonData", OstrelLib::LJson::ToJson(ranking));
    bag.Set("FriendData", R"({"friendMax":50})");
    const PropertyBag original = bag;

    S_Login login;
    login.Account = account;
    login.ChangedDatasheet = std::make_shared<PropertyBag>(bag);
    // Keeps hold of the bag the reply had before the call. Withhold has to put a new bag in the
    // reply, not write into this one, which others may share.
    const auto sharedBag = login.ChangedDatasheet;
    EXPECT_TRUE(ClientView::Withhold(login));
    const AccountFaction* sent = login.Account->GetFactionData(Faction::GE);
    EXPECT_TRUE(sent->CardShopInfo->CardCycle.empty());
    EXPECT_EQ(OstrelLib::LJson::ToJson(*sent->BattleStat->BoxCycle), "{}");
    EXPECT_EQ(login.ChangedDatasheet->Bag.at("RankingCommonData").Json, R"({"rankingCount":100})");
    // The hash has to be that of the shortened text; with the old one, Json and Hash of the
    // property would no longer belong together.
    EXPECT_EQ(login.ChangedDatasheet->Bag.at("RankingCommonData").Hash,
              PropertyBag::GetPropertyHash(R"({"rankingCount":100})"));
    EXPECT_EQ(login.ChangedDatasheet->Bag.at("FriendData").Json, original.Bag.at("FriendData").Json);
    // What the reply was built from keeps its values.
    EXPECT_EQ(part.CardShopInfo->CardCycle, std::vector<std::string>{"GE_Panzer"});
    // part still refers to the original account, which the local pointer keeps alive after
    // login.Account was replaced by a copy.
    EXPECT_TRUE(part.BattleStat->BoxCycle->BonusCycles.contains("gold"));
    EXPECT_EQ(sharedBag->Bag.at("RankingCommonData").Json, original.Bag.at("RankingCommonData").Json);
    // The result tells whether anything was blanked, so a second call on the same reply returns
    // false.
    EXPECT_FALSE(ClientView::Withhold(login)) << "nothing left to blank";
}

}  // namespace
}  // namespace TorkaServer
