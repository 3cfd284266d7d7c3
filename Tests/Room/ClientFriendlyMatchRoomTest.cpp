// The friendly match room against a scripted server: "EnterFriendlyMatch" answered by the test's HTTP
// handler, the pings and pushes through a plain UDP peer standing in for the primary server, and a
// recording pop-up.
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/System/LobbyShell.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace TorkaTest {
namespace {

using namespace Torka;
using State = ClientFriendlyMatchRoom::State;

// Ten characters, as Next() expects the id without a length in bytes 6 to 15 of a datagram; an id
// of another length would shift the command bytes that Next() returns.
const std::string kMe = "ME00000001";

// Puts the calls the tests look at into Calls in the order they come and keeps its own open flag
// for IsOpen(). Enter() does more than record: it calls back into the room. SetSameLevelUI() and
// ChangeEnemyFaction() leave no trace.
class RecordingPopup : public IFriendlyMatchPopup
{
public:
    void Open(bool, Faction) override
    {
        open = true;
        Calls.push_back("Open");
    }
    bool IsOpen() const override { return open; }
    void Enter(int32_t enterKey) override
    {
        Calls.push_back("Enter " + std::to_string(enterKey));
        // Reports the key back within the same call, so a successful reply runs through to
        // OnEntered() without any player input. The check covers a pop-up used while no client
        // room exists.
        if (Room())
            Room()->FriendlyMatchRoom()->OnEntered(enterKey);
    }
    void SetEnemyInfo(const std::string& name, const std::string&, int32_t, bool, int32_t, bool, bool,
                      const std::string&) override
    {
        Calls.push_back("SetEnemyInfo " + name);
    }
    void SetSameLevelUI(bool) override {}
    void SetEnemyReady(bool ready) override { Calls.push_back(ready ? "EnemyReady" : "EnemyNotReady"); }
    void ChangeEnemyFaction(int32_t, const std::string&, int32_t) override {}
    void ClearEnemyInfo() override { Calls.push_back("ClearEnemyInfo"); }
    void ClearReady() override { Calls.push_back("ClearReady"); }
    void FadeOut(float) override { Calls.push_back("FadeOut"); }
    void FadeIn() override { Calls.push_back("FadeIn"); }
    void CloseAll() override
    {
        open = false;
        Calls.push_back("CloseAll");
    }

    bool open = false;
    std::vector<std::string> Calls;
};

class ClientFriendlyMatchRoomTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        MatchUIHandler::SetScreens(std::make_shared<HeadlessMatchScreens>());
        SetHud(std::make_shared<RecordingHud>());
        StartClient();
        SetGameData(std::make_shared<TorkaGameData>(*ServerData()));
        Torka::GetAccount()->Id = kMe;
        S_Login login = LoginWith(std::vector<uint8_t>(16, 7));
        // The room's server address is the peer's, so its pings arrive there, while
        // OverrideServerHost() points the HTTP requests at the scripted server.
        login.UdpAddr = peer.Addr();
        comm->SetLoginData(login);
        comm->OverrideServerHost(server->HostAddr());
        Room()->OnLogin(login);
        datasheets = std::make_unique<TorkaServer::DatasheetService>(ProjectBag());
        datasheets->Register(*server);
        popup = std::make_shared<RecordingPopup>();
        ClientFriendlyMatchRoom::SetPopup(popup);
        server->SetHandler("EnterFriendlyMatch", [this](const TorkaServer::ServedRequest& request,
                                                        const TorkaServer::Session*) {
            requests.push_back(OstrelLib::LJson::FromJson<C_EnterFriendlyMatch>(request.Json));
            TorkaServer::Reply reply;
            // Read when a request arrives, not when the handler is set, and it stays set: with
            // code 2 the first request and both retries get the same refusal, three in all.
            if (error) {
                reply.Status = 400;
                reply.Headers.emplace_back("qv.err", std::to_string(*error));
            } else {
                reply.Json = OstrelLib::LJson::ToJson(S_EnterFriendlyMatch{54321, 0});
            }
            return reply;
        });
    }
    void TearDown() override
    {
        // The battle room goes first, while the pop-up, the screens and the HUD are still set.
        if (Room() && Room()->BattleRoom())
            Room()->BattleRoom()->Clear();
        ClientFriendlyMatchRoom::SetPopup(nullptr);
        MatchUIHandler::SetScreens(nullptr);
        SetHud(nullptr);
        LoginFixture::TearDown();
    }
    ClientFriendlyMatchRoom& Friendly() { return *Room()->FriendlyMatchRoom(); }
    void Enter()
    {
        C_EnterFriendlyMatch pkt;
        pkt.AccountId = kMe;
        pkt.CreateNew = true;
        Friendly().TryEnter(pkt, nullptr);
        RunUntilIdle();
    }
    void Seconds(float s)
    {
        world->Frame(s);
        if (comm->InFlight() > 0)
            RunUntilIdle();
    }
    // The room's next datagram at the peer: its command and what follows (none within 0.3 s).
    std::optional<std::vector<uint8_t>> Next()
    {
        // Each call takes one datagram and learns the client's port from its sender. Push() sends
        // to that port, so a test has to receive something through Next() before its first push.
        const auto bytes = peer.Receive(300);
        if (!bytes)
            return std::nullopt;
        clientPort = peer.LastFrom().port();
        // Two bytes of room, four of enter key, ten of account id and at least one command byte
        // make 17. The key 54321 is 0xD431, sent low byte first: 0x31, 0xD4, 0, 0.
        EXPECT_GE(bytes->size(), 17u);
        EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + 6),
                  (std::vector<uint8_t>{3, 0, 0x31, 0xD4, 0, 0}))  // room 3, enter key 54321
            << "header";
        EXPECT_EQ(std::string(bytes->begin() + 6, bytes->begin() + 16), kMe);
        return std::vector<uint8_t>(bytes->begin() + 16, bytes->end());
    }
    // A push of the server: room 3, then `body`, dispatched by the hub within a few frames.
    void Push(std::vector<uint8_t> body)
    {
        body.insert(body.begin(), {3, 0});
        peer.SendTo(clientPort, body);
        // Twenty frames with 2 ms sleeps give the datagram about 40 ms of real time to arrive. The
        // frames are zero seconds long, so the waiting does not bring the next ping nearer.
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world->Frame(0.0f);
        }
    }
    std::vector<uint8_t> BattleStart(int32_t roomId)
    {
        const BattleDatasheet& sheet = *GameData()->BattleDatasheet;
        const auto info = MatchInfoSerializer::Serialize(
            HeadlessMatch::Load(Torka::Test::kDataDir / "demo_match.json", sheet).Info, sheet);
        std::vector<uint8_t> bytes(64 + info.size());
        OstrelLib::LBufferStream w(bytes);
        w.WriteUInt8(7);
        w.WriteInt(roomId);
        // The battle's address is the peer's too, so the datagrams of both rooms land in one queue
        // and the test has to sort them by their first byte.
        w.WriteInt64(peer.Addr());
        w.WriteInt(0);
        w.WriteInt8(0);
        w.WriteUInt16(0x1234);
        w.WriteByteArray(info);
        bytes.resize(static_cast<std::size_t>(w.Pos()));
        return bytes;
    }
    // Lobby calls that start with `call`.
    static int64_t Count(const std::string& call)
    {
        const auto& calls = LobbyShell::Calls();
        // Matches at position 0, so a text such as "ShowGenericError" also counts calls that carry
        // something after it.
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.rfind(call, 0) == 0; });
    }

    UdpPeer peer;
    uint16_t clientPort = 0;
    std::shared_ptr<RecordingPopup> popup;
    std::vector<C_EnterFriendlyMatch> requests;
    std::optional<int32_t> error;
};

TEST_F(ClientFriendlyMatchRoomTest, EnteringErrorsShowTheirTextsAndCloseThePopup)
{
    struct Case
    {
        int32_t code;
        const char* shown;
        std::size_t requests;
    };
    const Case cases[] = {
        {3, "ShowNotify: FriendlyBattleError_3 [fail]", 1},
        {5, "ShowNotify: FriendlyBattleError_4 [fail]", 1},
        // Another data sheet: two refreshes, each followed by a retry with the current hash, then the
        // generic error.
        {2, "ShowGenericError", 3},
        {9, "ShowGenericError", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LobbyShell::Reset();
        requests.clear();
        error = c.code;
        Enter();
        EXPECT_EQ(Count(c.shown), 1);
        EXPECT_EQ(requests.size(), c.requests);
        // Starts at the second request, so it checks the two retries of code 2 and does nothing
        // for the codes that end after one request.
        for (std::size_t i = 1; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].DatasheetHash, GameData()->BattleDatasheet->Hash);
        }
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_EQ(Friendly().GetState(), State::Leaved);
    }
}

TEST_F(ClientFriendlyMatchRoomTest, TheRoomPingsStartsOneBattleRematchesAndIgnoresLateNews)
{
    Enter();
    ASSERT_EQ(Friendly().GetState(), State::Entered);
    EXPECT_EQ(Friendly().EnterKey, 54321);
    EXPECT_EQ(Next(), (std::vector<uint8_t>{1, 1})) << "the first ping at once, in the room";
    Push({6, 1});
    EXPECT_TRUE(Friendly().IsEnemyReady);
    Push(BattleStart(300));
    ASSERT_NE(Room()->BattleRoom(), nullptr);
    EXPECT_EQ(Friendly().GetState(), State::BattleStarted);
    // Skip the battle room's own datagrams: the friendly room's next ping has the flag off.
    Seconds(2.0f);
    std::optional<std::vector<uint8_t>> ping;
    // A first byte of 3 is the low byte of the friendly room's number; for room 300 it would be 44
    // (300 = 256 + 44). If 300 ms pass without a datagram, the loop ends with `ping` empty and the
    // assertion below stops the test.
    while ((ping = peer.Receive(300)))
        if ((*ping)[0] == 3)
            break;
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->back(), 0) << "not in the room during the battle";
    // The start again: answered, no second room.
    Push(BattleStart(300));
    std::optional<std::vector<uint8_t>> started;
    // The answer is the 16-byte header and one command byte, 17 in all. A ping has a flag after
    // its command and is 18 bytes long, so the size keeps the two apart.
    while ((started = peer.Receive(300)))
        if ((*started)[0] == 3 && started->size() == 17)
            break;
    ASSERT_TRUE(started);
    EXPECT_EQ(started->back(), 10) << "C_BattleStarted";
    EXPECT_EQ(Room()->BattleRoom()->RoomId(), 300);
    Push({8, 8});
    EXPECT_EQ(Friendly().GetState(), State::BattleStarted) << "not all ready keeps the room";
    // The battle is cleared first; Rematch() then takes the state from BattleStarted back to
    // Entered, and the next ping carries flag 1 again.
    Room()->BattleRoom()->Clear();
    Friendly().Rematch();
    EXPECT_EQ(Friendly().GetState(), State::Entered);
    Seconds(2.0f);
    EXPECT_EQ(Next(), (std::vector<uint8_t>{1, 1})) << "in the room again";
    Friendly().OnQuit();
    // Forgets the calls that quitting itself made, so a call found after the push can be put down
    // to the push.
    LobbyShell::Reset();
    Push({3, 6});
    EXPECT_TRUE(LobbyShell::Calls().empty()) << "an invalid room after leaving is ignored";
}

}  // namespace
}  // namespace TorkaTest
