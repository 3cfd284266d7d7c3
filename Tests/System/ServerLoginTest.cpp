// The login against the loopback server's sign-in: the 13 steps, what the reply changes on the device,
// the platform sign-in, the server's refusals (503, 426, an account signed in elsewhere), the developer
// button, and that nothing secret reaches a log.
#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Host/AttributionSdk.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Platform/AttributionManager.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Server/TestAccounts.h"
#include "System/LoginFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace TorkaTest {
namespace {

using namespace Torka;

class ServerLoginTest : public LoginFixture
{
protected:
    // Answers "Login" with `account` (and `edit` applied) on a fresh session.
    void AnswerLoginWith(std::shared_ptr<struct Account> account, std::function<void(S_Login&)> edit = {})
    {
        server->SetHandler(
            "Login", [this, account, edit](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                S_Login reply = LoginWith(OstrelLib::RandomBytes(16));
                reply.Account = account;
                reply.ServerNow = OstrelLib::LDateTime::Now();
                if (edit)
                    edit(reply);
                TorkaServer::Reply answer;
                answer.Json = OstrelLib::LJson::ToJson(reply);
                return answer;
            });
    }
    static std::shared_ptr<struct Account> AccountOf(const std::string& id, AccountVersion version)
    {
        auto account = std::make_shared<struct Account>();
        account->Id = id;
        account->Version = version;
        return account;
    }
};

const std::vector<std::string> kSteps = {"1 SyncTo",
                                         "2 SetLoginData",
                                         "3 ClientRoom.OnLogin",
                                         "4 Datasheet",
                                         "5 StringTable",
                                         "6 SetAccountId",
                                         "7 ApplyToTorkaAccount",
                                         "8 UpdateLocalData",
                                         "9 ApplyLoginData",
                                         "10 Analytics, PushMessaging",
                                         "11 onSuccess",
                                         "12 ClearActiveLogin",
                                         "13 AttributionManager"};

TEST_F(ServerLoginTest, ANewAccountSignsInThroughTheThirteenSteps)
{
    StartServices();
    EXPECT_EQ(Torka::GetAttributionManager(), nullptr) << "filled by the login";
    ASSERT_EQ(Login(), std::nullopt);
    EXPECT_EQ(ServerLogin::StepLog(), kSteps);
    EXPECT_EQ(ServerLogin::ActiveLogin(), nullptr);
    EXPECT_EQ(Torka::GetAttributionManager(), &AttributionManager::Instance());
    // No app token in the settings: the attribution SDK is not started and the login event not sent.
    EXPECT_FALSE(Host::AttributionSdk::IsStarted());

    const auto& account = Torka::GetAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ(GetLocalData()->AccountId, account->Id);
    EXPECT_EQ(account->Id.size(), 10u) << "the UDP rooms carry an account id as 10 ASCII bytes";
    // DefaultAccountSetData: 1000 gold, 100 gems; one part per faction, each with its first commander
    // holding its default deck, and those cards.
    EXPECT_EQ(account->TotalGold, 1000);
    EXPECT_EQ(account->TotalGem, 100);
    const std::pair<Faction, const char*> firsts[] = {{Faction::US, "US_Hartley"},
                                                      {Faction::GE, "GE_Vossberg"},
                                                      {Faction::SU, "SU_Orlov"},
                                                      {Faction::GO, "GO_Caravel"}};
    for (const auto& [faction, category] : firsts) {
        const AccountFaction* part = account->GetFactionData(faction);
        ASSERT_NE(part, nullptr) << static_cast<int>(faction);
        ASSERT_EQ(part->CmdrData.size(), 1u);
        const auto deck = part->GetDeck(category, 0);
        ASSERT_TRUE(deck && deck->Cards) << category;
        EXPECT_EQ(*deck->Cards, ServerData()->DefaultCardSetData.at(faction)->cardId);
        for (const std::string& card : *deck->Cards)
            EXPECT_TRUE(part->HaveCard(card, {})) << card;
    }
    // The whole bag arrived (the client had none), the texts too.
    EXPECT_EQ(lastLogin.ChangedDatasheet->Bag.size(), datasheets->ClientBag().Bag.size());
    ASSERT_TRUE(GameData()->BattleDatasheet);
    EXPECT_EQ(Torka::String()->LangHash(), ProjectStrings().GetLangHash("ENG"));
    EXPECT_FALSE(Torka::String()->DepotLoaded());
    EXPECT_EQ(Torka::GetString("System.Error.Title"), "Error");
    EXPECT_EQ(lastLogin.UdpAddr, UdpAddr::Compose("127.0.0.1", server->Port()));
    EXPECT_EQ(Session()->DatasheetTag(), datasheets->Tag());
    // The session serves the lobby commands.
    S_LoadAccount loaded;
    ASSERT_EQ(Request<S_LoadAccount>("LoadAccount", C_LoadAccount{}, &loaded), std::nullopt);
    ASSERT_TRUE(loaded.Account);
    EXPECT_EQ(loaded.Account->Id, account->Id);
}

TEST_F(ServerLoginTest, TheNextLoginGetsNoTablesOrTextsAndStillAppliesTheCachedBag)
{
    StartServices();
    ASSERT_EQ(Login(), std::nullopt);
    const std::string id = GetLocalData()->AccountId;
    SetGameData(std::make_shared<TorkaGameData>());
    ASSERT_EQ(Login(true), std::nullopt);
    EXPECT_EQ(lastLogin.ChangedDatasheet, nullptr);
    EXPECT_TRUE(lastLogin.StringTable.empty());
    EXPECT_EQ(GetLocalData()->AccountId, id);
    ASSERT_TRUE(GameData()->BattleDatasheet) << "the cached bag is applied without changes";
    EXPECT_FALSE(Torka::String()->DepotLoaded());
    EXPECT_EQ(Torka::GetString("System.Error.Title"), "Error");
}

TEST_F(ServerLoginTest, AStepThatThrowsEndsWithProcessLoginErrorAndClearsTheLogin)
{
    StartServices();
    AnswerLoginWith(nullptr);
    EXPECT_EQ(Login(), static_cast<int32_t>(PacketError::ProcessLoginError));
    EXPECT_EQ(ServerLogin::StepLog(), std::vector<std::string>(kSteps.begin(), kSteps.begin() + 5));
    EXPECT_EQ(ServerLogin::ActiveLogin(), nullptr);
    // The steps done stay done: the new session serves.
    EXPECT_FALSE(comm->SessionId().empty());
}

TEST_F(ServerLoginTest, AnotherAccountOrVersionResetsTheLocalDataButKeepsTheLanguage)
{
    struct Case
    {
        const char* keptId;
        AccountVersion keptVersion;
        const char* replyId;
        AccountVersion replyVersion;
        bool reset;
    };
    const Case cases[] = {{"A1", AccountVersion::GlobalRelease, "B2", AccountVersion::GlobalRelease, true},
                          {"A1", AccountVersion::Beta, "A1", AccountVersion::GlobalRelease, true},
                          {"", AccountVersion::GlobalRelease, "A1", AccountVersion::GlobalRelease, false},
                          {"A1", AccountVersion::GlobalRelease, "A1", AccountVersion::GlobalRelease, false}};
    StartServices();
    for (const Case& c : cases) {
        GetLocalData()->AccountId = c.keptId;
        GetLocalData()->AccountVersion = c.keptVersion;
        GetLocalData()->Language = "KOR";
        GetLocalData()->BitFlags = 4;
        AnswerLoginWith(AccountOf(c.replyId, c.replyVersion));
        ASSERT_EQ(Login(), std::nullopt) << c.keptId;
        EXPECT_EQ(GetLocalData()->BitFlags, c.reset ? 0u : 4u) << c.keptId << " -> " << c.replyId;
        EXPECT_EQ(GetLocalData()->Language, "KOR");
        EXPECT_EQ(GetLocalData()->AccountId, c.replyId);
        EXPECT_EQ(GetLocalData()->AccountVersion, c.replyVersion);
    }
}

TEST_F(ServerLoginTest, AShortRankListTouchesOnlyItsFactionsOnceADay)
{
    StartServices();
    const int32_t today = OstrelLib::LDateTime::DateNum();
    struct Case
    {
        std::vector<int32_t> ranks;
        int32_t usLastCheck;
        bool usRaised;
    };
    for (const Case& c :
         {Case{{7}, 0, true}, Case{{3}, 0, false}, Case{{7}, today, false}, Case{{}, 0, false}}) {
        for (auto it = GetLocalData()->FactionData.begin(); it != GetLocalData()->FactionData.end(); ++it) {
            it.value().MyRank = 3;
            it.value().LastCheckMyRankDateNum = 0;
            it.value().IsShowMyRankHighlight = false;
        }
        GetLocalData()->FactionData[Faction::US].LastCheckMyRankDateNum = c.usLastCheck;
        AnswerLoginWith(AccountOf("A1", AccountVersion::GlobalRelease),
                        [&](S_Login& reply) { reply.MyRanks = c.ranks; });
        ASSERT_EQ(Login(), std::nullopt);
        EXPECT_EQ(GetLocalData()->FactionData[Faction::US].IsShowMyRankHighlight, c.usRaised)
            << c.usLastCheck;
        EXPECT_FALSE(GetLocalData()->FactionData[Faction::GE].IsShowMyRankHighlight);
    }
}

TEST_F(ServerLoginTest, ASecondStartFailsAtOnceAndAFailedPlatformSignInIsRemembered)
{
    StartServices();
    std::vector<int32_t> errors;
    ASSERT_TRUE(ServerLogin::StartLogin(
        {}, [&](int32_t code, const std::any&) { errors.push_back(code); }, false));
    EXPECT_FALSE(ServerLogin::StartLogin(
        {}, [&](int32_t code, const std::any&) { errors.push_back(code); }, false));
    EXPECT_EQ(errors, std::vector<int32_t>{0});
    RunUntilIdle();
    EXPECT_EQ(ServerLogin::ActiveLogin(), nullptr);
    EXPECT_EQ(errors, std::vector<int32_t>{0}) << "the first login succeeded";
    // The platform sign-in failed (a signed-out device): remembered and saved; the login went on without ids.
    EXPECT_TRUE(GetLocalData()->LastPlatformLoginFailed);
    EXPECT_TRUE(LocalDataSerializer::Load()->LastPlatformLoginFailed);
    const auto signIns = [] {
        const auto& calls = Host::PlatformSdk::Calls();
        return std::count(calls.begin(), calls.end(), "GameService.Authenticate");
    };
    EXPECT_EQ(signIns(), 1);
    ASSERT_EQ(Login(true), std::nullopt);
    EXPECT_EQ(signIns(), 1) << "the next login skips the platform";
    const auto requests = server->Requests();
    const auto login = std::find_if(requests.begin(), requests.end(),
                                    [](const TorkaServer::ServedRequest& r) { return r.Path == "login"; });
    ASSERT_NE(login, requests.end());
    EXPECT_EQ(login->Json.find("PlatformId"), std::string::npos) << login->Json;
}

TEST_F(ServerLoginTest, TheServerRefusesAnOldBuildAndDuringMaintenance)
{
    TorkaServer::LoginOptions options;
    options.MinBuild = 346;  // the client is 1.2.345
    StartServices(options);
    EXPECT_EQ(Login(), 3) << "426: the client version is too old";
    TorkaServer::Fault maintenance;
    maintenance.Status = 503;
    server->InjectFault("Login", maintenance);
    EXPECT_EQ(Login(), static_cast<int32_t>(PacketError::ServerMaintenance));
    EXPECT_EQ(ServerLogin::ActiveLogin(), nullptr);
}

TEST_F(ServerLoginTest, TakingTheAccountOverEndsTheOtherSession)
{
    StartServices();
    ASSERT_EQ(Login(), std::nullopt);
    const std::string first = comm->SessionId();
    EXPECT_EQ(Login(), 4) << "a live session elsewhere";
    ASSERT_EQ(Login(true), std::nullopt);
    EXPECT_NE(comm->SessionId(), first);
    EXPECT_EQ(server->SessionsOfAccount(GetLocalData()->AccountId).size(), 1u);
    // The ended session's next request: another session took over.
    comm->SetLoginData([&] {
        S_Login old = lastLogin;
        old.SessionId = first;
        return old;
    }());
    EXPECT_EQ(Request<S_Session>("Session", C_Session{}), static_cast<int32_t>(PacketError::AnotherSession));
}

TEST_F(ServerLoginTest, ASessionExpiresAfter1800SecondsWithoutARequest)
{
    StartServices();
    auto serverSeconds = std::make_shared<double>(0);
    server->SetSessionExpiry(1800, [serverSeconds] { return *serverSeconds; });
    ASSERT_EQ(Login(), std::nullopt);
    *serverSeconds = 1800;
    EXPECT_EQ(Request<S_Session>("Session", C_Session{}), std::nullopt) << "a request restarts the wait";
    *serverSeconds = 3601;
    EXPECT_EQ(Request<S_Session>("Session", C_Session{}), static_cast<int32_t>(PacketError::SessionExpired));
    EXPECT_FALSE(Session()->IsLogin()) << "the client logs out";
    const auto& calls = LobbyShell::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IntroUI.Show"), calls.end());
}

TEST_F(ServerLoginTest, TheDeveloperButtonShowsOnlyForAConfiguredCode)
{
    struct Case
    {
        int32_t setting;
        int32_t token;
        bool shown;
    };
    StartServices();
    for (const Case& c : {Case{0, 0, false}, Case{0, 4711, false}, Case{4711, 0, false},
                          Case{4711, 4712, false}, Case{4711, 4711, true}}) {
        ClientSettings settings = ClientSettings::Current();
        settings.DevToken = c.setting;
        ClientSettings::SetCurrent(settings);
        OstrelLib::Engine::LDevPanel::ShowDevButton(!c.shown);
        AnswerLoginWith(AccountOf("A1", AccountVersion::GlobalRelease),
                        [&](S_Login& r) { r.Token = c.token; });
        ASSERT_EQ(Login(), std::nullopt);
        EXPECT_EQ(OstrelLib::Engine::LDevPanel::DevButtonShown(), c.shown) << c.setting << " " << c.token;
    }
}

TEST_F(ServerLoginTest, TheDevTokenGoesOnlyToAccountsMarkedAsDevelopers)
{
    TorkaServer::LoginOptions options;
    options.DevToken = 4711;
    StartServices(options);
    TorkaServer::SeedAccounts(R"([{"Id":"DEVACCT001","Developer":true},{"Id":"PLAINACC01"}])",
                              "accounts.json", *ServerData(), *logins, *accounts);
    const struct
    {
        const char* id;
        int32_t token;
    } cases[] = {{"DEVACCT001", 4711}, {"PLAINACC01", 0}, {"", 0}};
    for (const auto& c : cases) {
        GetLocalData()->AccountId = c.id;
        ASSERT_EQ(Login(true), std::nullopt) << c.id;
        EXPECT_EQ(lastLogin.Token, c.token) << (*c.id ? c.id : "a new account");
    }
}

TEST_F(ServerLoginTest, NoSecretOfAWholeLoginAndSessionReachesALog)
{
    TorkaServer::LoginOptions options;
    options.DevToken = 918273;
    StartServices(options);
    // A developer's account, so that the login reply carries the code.
    TorkaServer::SeedAccounts(R"([{"Id":"DEVACCT001","Developer":true}])", "accounts.json", *ServerData(),
                              *logins, *accounts);
    GetLocalData()->AccountId = "DEVACCT001";
    ClientSettings settings = ClientSettings::Current();
    settings.DevToken = options.DevToken;
    ClientSettings::SetCurrent(settings);
    std::vector<std::string> serverLog;
    server->SetLogSink([&serverLog](const std::string& line) { serverLog.push_back(line); });

    ASSERT_EQ(Login(), std::nullopt);
    EXPECT_EQ(lastLogin.Account ? lastLogin.Account->Id : "", "DEVACCT001");
    EXPECT_TRUE(OstrelLib::Engine::LDevPanel::DevButtonShown());
    ASSERT_EQ(Request<S_Session>("Session", C_Session{}), std::nullopt);
    C_StringTable strings;
    strings.LangHash = "ENG";
    ASSERT_EQ(Request<S_StringTable>("StringTable", strings), std::nullopt);
    ASSERT_EQ(Request<S_LoadAccount>("LoadAccount", C_LoadAccount{}), std::nullopt);
    ASSERT_EQ(Request<S_DebugLog>("DebugLog", C_DebugLog{"tester", "a report"}), std::nullopt);
    ClientBattleRoom::SendDebugLog("tester", "a crash", true);
    RunUntilIdle();

    const std::vector<uint8_t> key = OstrelLib::LUtil::FromBase64(lastLogin.CipherKey);
    const std::string seed = Prefs().GetString(std::string(LocalDataSerializer::KeySeedKey));
    ASSERT_FALSE(seed.empty());
    const std::vector<std::string> secrets = {lastLogin.SessionId,
                                              lastLogin.CipherKey,
                                              OstrelLib::LUtil::GetBytesString(key),
                                              "918273",
                                              seed,
                                              ClientSettings::Current().InitialKey};
    std::vector<std::string> lines = logLines;
    for (const std::vector<std::string>* source : std::initializer_list<const std::vector<std::string>*>{
             &OstrelLib::Engine::LDevPanel::Lines(), &Host::PlatformSdk::Calls(), &LobbyShell::Calls(),
             &serverLog})
        lines.insert(lines.end(), source->begin(), source->end());
    EXPECT_FALSE(serverLog.empty()) << "the reports arrived";
    for (const std::string& line : lines)
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << "\"" << line << "\" holds a secret";
}

}  // namespace
}  // namespace TorkaTest
