#include "System/GatewayFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Torka::ServerCommDest;
using TorkaServer::Fault;

const std::string kNoNetwork = "ShowNotify: Cannot connect to the server due to unstable network. [fail]";
const std::string kGeneric = "ShowGenericError: System.Message.GenericError [fail]";
const std::string kConnLost =
    "ShowNotify: The network connection has been lost. Try connecting again. [fail]";

Fault MakeFault(int32_t status, std::optional<std::string> error = {},
                std::optional<std::string> maintenance = {}, std::optional<std::string> rawBody = {},
                bool damagedCompression = false, int32_t delayMs = 0)
{
    Fault fault;
    fault.Status = status;
    fault.Error = std::move(error);
    fault.Maintenance = std::move(maintenance);
    fault.RawBody = std::move(rawBody);
    fault.DamagedCompression = damagedCompression;
    fault.DelayMs = delayMs;
    return fault;
}

class ServerCommTest : public TorkaTest::GatewayFixture
{
protected:
    template <class S, class C> void Send(ServerCommDest dest, const std::string& path, const C& request)
    {
        comm->Send<S>(
            dest, path, request, [this](const S&, const std::any&) { events.push_back("response"); },
            [this](int32_t code, const std::any&) { events.push_back("error " + std::to_string(code)); },
            [this](const std::any&) { events.push_back("finally"); });
    }
    void SendServer() { Send<Torka::S_Server>(ServerCommDest::Gateway, "Server", Torka::C_Server{}); }
    void SendLoadAccount()
    {
        Send<Torka::S_LoadAccount>(ServerCommDest::Lobby, "LoadAccount", Torka::C_LoadAccount{});
    }
    void LogIn() { comm->SetLoginData(LoginWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})); }
};

// What the caller and the user see for each way a request can fail.
struct FailureCase
{
    const char* name;
    std::optional<Fault> fault;  // on "Server"
    bool lobbyWithoutHost = false;
    bool unreachable = false;
    bool refused = false;
    bool timeout = false;
    bool staleSession = false;
    std::vector<std::string> events;
    std::vector<std::string> shell;
};

std::vector<FailureCase> FailureCases()
{
    const std::string past = "9";  // any maintenance time: the reply is not read, so it is never looked at
    return {
        {"NoHost", {}, true, false, false, false, false, {"finally", "error -999"}, {}},
        {"Unreachable", {}, false, true, false, false, false, {"finally", "error -999"}, {kNoNetwork}},
        {"Maintenance503",
         MakeFault(503),
         false,
         false,
         false,
         false,
         false,
         {"finally", "error -994"},
         {"ServerDownUI: HTTP/1.1 503 Service Unavailable"}},
        {"Outdated426", MakeFault(426), false, false, false, false, false, {"finally", "error 3"}, {}},
        {"ServerCode12",
         MakeFault(400, "12"),
         false,
         false,
         false,
         false,
         false,
         {"finally", "error 12"},
         {}},
        {"CodeNotANumber",
         MakeFault(400, "abc"),
         false,
         false,
         false,
         false,
         false,
         {"finally", "error -1000"},
         {kGeneric}},
        {"NoCodeHeader",
         MakeFault(400),
         false,
         false,
         false,
         false,
         false,
         {"finally", "error -1000"},
         {kGeneric}},
        {"Garbage200",
         MakeFault(0, {}, "2000000000", "garbage"),
         false,
         false,
         false,
         false,
         false,
         {"finally", "error -1000"},
         {kGeneric}},
        {"DamagedCompression200",
         MakeFault(0, {}, "2000000000", {}, true),
         false,
         false,
         false,
         false,
         false,
         {"finally", "error -1000"},
         {kGeneric}},
        {"Timeout",
         MakeFault(0, {}, {}, {}, false, 3000),
         false,
         false,
         false,
         true,
         false,
         {"finally", "error -996"},
         {kNoNetwork}},
        {"Refused", {}, false, false, true, false, false, {"finally", "error -996"}, {kNoNetwork}},
        {"UnknownSession", {}, false, false, false, false, true, {"finally", "error -998"}, {kConnLost}},
    };
}

class ServerCommFailureTest : public ServerCommTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ServerCommFailureTest, FinallyThenTheCodeAndThePopup)
{
    const FailureCase& c = GetParam();
    StartClient(c.timeout ? 0.25 : 30);
    if (c.fault)
        server->InjectFault("Server", *c.fault);
    Host::Network::SetReachable(!c.unreachable);
    if (c.refused) {
        TorkaServer::GameServer closed(Torka::ClientSettings{}.InitialKeyBytes());
        const int32_t port = closed.Start(0);
        closed.Stop();
        comm->OverrideServerHost("127.0.0.1:" + std::to_string(port));
    }
    if (c.lobbyWithoutHost) {
        SendLoadAccount();
        EXPECT_EQ(events, c.events) << "at once, without a frame";
    } else if (c.staleSession) {
        LogIn();
        server->CloseSession(comm->SessionId());
        SendLoadAccount();
    } else {
        SendServer();
    }
    RunUntilIdle();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(Shell(), c.shell);
    EXPECT_EQ(Torka::GetMaintenance()->MaintenanceTime(), 0)
        << "the maintenance header of a failed reply is ignored";
    if (c.lobbyWithoutHost || c.unreachable) {
        EXPECT_TRUE(server->Requests().empty()) << "nothing sent";
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, ServerCommFailureTest, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerCommTest, LoginDataSwitchesKeyAndSessionHeadersAndResetGoesBack)
{
    StartClient();
    server->SetHandler("LoadAccount", [](const auto&, const auto*) { return TorkaServer::Reply{}; });
    SendServer();
    RunUntilIdle();
    LogIn();
    SendLoadAccount();
    RunUntilIdle();
    comm->ResetSession();
    SendServer();
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"finally", "response", "finally", "response", "finally",
                                                "response"}));

    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Before login: the initial key, no session id, no user agent, no continue handshake to the gateway.
    EXPECT_EQ(requests[0].Path, "server");
    EXPECT_EQ(requests[0].SessionId, "");
    EXPECT_EQ(requests[0].UserAgent, std::nullopt);
    EXPECT_EQ(requests[0].Expect, std::nullopt);
    EXPECT_EQ(requests[0].Json, "{}");
    // Logged in: the lobby host from the login reply, the session key (the server deciphers with it),
    // both headers, the continue handshake.
    EXPECT_EQ(requests[1].Path, "loadaccount");
    EXPECT_EQ(requests[1].Build, 345);
    EXPECT_FALSE(requests[1].SessionId.empty());
    EXPECT_EQ(requests[1].UserAgent, "TRK/345");
    EXPECT_EQ(requests[1].Expect, "100-continue");
    // Reset: initial key and no headers again.
    EXPECT_EQ(requests[2].SessionId, "");
    EXPECT_EQ(requests[2].UserAgent, std::nullopt);
}

TEST_F(ServerCommTest, PrimaryTakesTheContinueHandshakeAndTheLobbyHostWithoutItsOwn)
{
    StartClient();
    LogIn();
    Send<Torka::S_EnterMatch>(ServerCommDest::Primary, "EnterMatch", Torka::C_EnterMatch{});
    server->SetHandler("EnterMatch", [](const auto&, const auto*) { return TorkaServer::Reply{}; });
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"finally", "response"}));
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(server->Requests()[0].Expect, "100-continue");
}

TEST_F(ServerCommTest, ReplyIsDecipheredWithTheKeyItsRequestWasSentWith)
{
    StartClient();
    LogIn();
    server->SetHandler("LoadAccount", [](const auto&, const auto*) {
        TorkaServer::Reply reply;
        reply.Json =
            OstrelLib::LJson::ToJson(Torka::S_LoadAccount{std::make_shared<struct Torka::Account>()});
        return reply;
    });
    server->InjectFault("LoadAccount", MakeFault(0, {}, {}, {}, false, 100));
    SendLoadAccount();
    SendLoadAccount();  // several in flight at once
    // A new login while both are in flight.
    comm->SetLoginData(LoginWith(std::vector<uint8_t>(16, 0x77)));
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"finally", "response", "finally", "response"}));
    EXPECT_TRUE(Shell().empty());
}

TEST_F(ServerCommTest, FailedReplyKeepsItsBody)
{
    StartClient();
    server->InjectFault("Server", MakeFault(400, "6", {}, "banned until Monday"));
    SendServer();
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"finally", "error 6"}));
    EXPECT_EQ(comm->LastErrorMsg(), "banned until Monday");
}

TEST_F(ServerCommTest, MaintenanceHeaderKeepsFutureTimesAndMinusOneDeletes)
{
    StartClient();
    const int32_t now = OstrelLib::LDateTime::Now();
    for (const auto& [header, expected] : std::vector<std::pair<std::string, int32_t>>{
             {std::to_string(now + 700), now + 700}, {"500", now + 700}, {"soon", now + 700}, {"-1", 0}}) {
        server->InjectFault("Server", MakeFault(0, {}, header));
        SendServer();
        RunUntilIdle();
        EXPECT_EQ(Torka::GetMaintenance()->MaintenanceTime(), expected) << header;
    }
}

TEST_F(ServerCommTest, ThrowingCallbackIsLoggedReleasedAndSkipsTheHeaderStep)
{
    StartClient();
    std::vector<std::string> logged;
    const auto token = Host::Application::LogMessageReceived().Add(
        [&](const std::string& condition, const std::string&, Host::LogType type) {
            if (type == Host::LogType::Exception)
                logged.push_back(condition);
        });
    server->InjectFault("Server", MakeFault(0, {}, std::to_string(OstrelLib::LDateTime::Now() + 700)));
    comm->Send<Torka::S_Server>(
        ServerCommDest::Gateway, "Server", Torka::C_Server{},
        [](const Torka::S_Server&, const std::any&) { throw std::runtime_error("boom"); });
    RunUntilIdle();
    Host::Application::LogMessageReceived().Remove(token);
    EXPECT_EQ(logged, (std::vector<std::string>{"ServerComm: a callback failed: boom"}));
    EXPECT_EQ(Host::WebRequest::ActiveCount(), 0u);
    EXPECT_EQ(Torka::GetMaintenance()->MaintenanceTime(), 0);
}

TEST_F(ServerCommTest, HostRules)
{
    StartClient();
    EXPECT_EQ(comm->GetHostAddr(ServerCommDest::Gateway), server->HostAddr());
    EXPECT_EQ(comm->GetHostAddr(ServerCommDest::Lobby), "");
    EXPECT_EQ(comm->GetHostAddr(ServerCommDest::None), "");
    comm->SetServerHost(Torka::UdpAddr::Compose("10.0.0.2", 9170), 0);
    EXPECT_EQ(comm->GetHostAddr(ServerCommDest::Lobby), "10.0.0.2:9170");
    EXPECT_EQ(comm->GetHostAddr(ServerCommDest::Primary), "10.0.0.2:9170");
    comm->SetServerHost(Torka::UdpAddr::Compose("10.0.0.2", 9170), Torka::UdpAddr::Compose("10.0.0.3", 9171));
    EXPECT_EQ(comm->GetHostAddr(ServerCommDest::Primary), "10.0.0.3:9171");
    comm->OverrideServerHost("127.0.0.1:1");
    EXPECT_EQ(comm->GetHostAddr(ServerCommDest::None), "127.0.0.1:1");
}

}  // namespace
