// The party gateway against a plain UDP peer standing in for the primary server: each joined room's
// datagrams with their header, one ping pass for every room, the pushes routed to the room's handler, a
// push for a room left ignored, and a cut push dropped without reaching the handler.
#include "Scripts/Room/ClientPartyGateway.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace TorkaTest {
namespace {

using namespace Torka;

// Ten characters that travel raw, with no length prefix: Header() and the pushes built by hand
// below copy them straight in. The cut push relies on the id being longer than four characters.
const std::string kPartyMe = "ME00000001";

// Turns the callbacks, Update aside, into short lines in Calls, so one comparison checks which
// pushes arrived, with what values and in what order.
class RecordingPartyHandler : public IPartyRoomHandler
{
public:
    void OnMemberUpdate(const PartyMember& member) override { Calls.push_back("member " + member.AccountId); }
    void OnMemberLeave(const std::string& memberId, const std::string& hostId) override
    {
        Calls.push_back("leave " + memberId + " host " + hostId);
    }
    void OnRoomUpdate(const PartyRoomData& roomData) override
    {
        Calls.push_back("room " + std::to_string(roomData.ReadyIndex));
    }
    // The flag separates a room closed by the server from one the client left by itself; the two
    // tests below meet one case each.
    void OnExit(bool serverClose) override { Calls.push_back(serverClose ? "closed" : "exit"); }
    void OnBattleStart(int32_t nextReadyIndex) override
    {
        Calls.push_back("start " + std::to_string(nextReadyIndex));
    }
    // Records the command number and leaves the body in the stream unread.
    void OnCustomPacketReceived(PartyCmd cmd, OstrelLib::LBufferStream&) override
    {
        Calls.push_back("custom " + std::to_string(static_cast<int>(cmd)));
    }
    void Update() override {}

    std::vector<std::string> Calls;
};

// The header every party datagram of this client starts with.
std::vector<uint8_t> Header(int32_t room, uint8_t cmd)
{
    // Little-endian by hand: the 16-bit 4, then the party room id in 32 bits. Room 11111 is
    // 0x2B67, so the six bytes are 4, 0, 0x67, 0x2B, 0, 0.
    const uint8_t head[] = {4,
                            0,
                            static_cast<uint8_t>(room),
                            static_cast<uint8_t>(room >> 8),
                            static_cast<uint8_t>(room >> 16),
                            static_cast<uint8_t>(room >> 24)};
    // The command and four zero bytes close the header, 6 + 10 + 5 = 21 bytes in all. A command
    // with a body has it appended after these.
    const uint8_t tail[] = {cmd, 0, 0, 0, 0};
    // Sized once: growing a vector by range inserts trips GCC 12's bounds check in Release.
    std::vector<uint8_t> bytes(std::size(head) + kPartyMe.size() + std::size(tail));
    // std::copy returns the position after the last byte written, which is where the next part
    // starts.
    auto at = std::copy(std::begin(head), std::end(head), bytes.begin());
    at = std::copy(kPartyMe.begin(), kPartyMe.end(), at);
    std::copy(std::begin(tail), std::end(tail), at);
    return bytes;
}

class ClientPartyGatewayTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartClient();
        auto account = std::make_shared<struct Account>();
        account->Id = kPartyMe;
        SetAccount(account);
        // Points the client's socket at the test's peer, so that Received() sees what the gateway
        // sends.
        Room()->UdpSocket()->SetServerHost(peer.Addr(), 0);
    }
    void TearDown() override
    {
        SetAccount(nullptr);
        LoginFixture::TearDown();
    }
    ClientPartyGateway& Gateway() { return *Room()->PartyGateway(); }
    // A push: room 4, the party room id, the command, then the body.
    void Deliver(int32_t room, uint8_t cmd, std::vector<uint8_t> body = {})
    {
        // The 64 spare bytes hold the seven header bytes with ease. The later resize to the
        // written position matters: zero padding left behind would let a cut push read as a
        // complete one.
        std::vector<uint8_t> bytes(64 + body.size());
        OstrelLib::LBufferStream w(bytes);
        w.WriteUInt16(4);
        w.WriteInt(room);
        w.WriteUInt8(cmd);
        w.WriteRawBytes(body);
        bytes.resize(static_cast<std::size_t>(w.Pos()));
        OstrelLib::LBufferStream r(bytes);
        // Enters at the room hub without a socket, so the handler's calls are already recorded
        // when Deliver returns.
        Room()->OnPacketReceived(r);
    }
    // Collects until 100 ms pass without a datagram, so an empty result means silence for that
    // long.
    std::vector<std::vector<uint8_t>> Received()
    {
        std::vector<std::vector<uint8_t>> all;
        while (auto bytes = peer.Receive(100))
            all.push_back(*bytes);
        return all;
    }

    UdpPeer peer;
};

TEST_F(ClientPartyGatewayTest, OnePingPassPingsEveryRoomAndTheRoomsDatagramsCarryTheirHeader)
{
    auto first = std::make_shared<RecordingPartyHandler>();
    auto second = std::make_shared<RecordingPartyHandler>();
    Gateway().RegisterHandler(11111, first);
    Gateway().RegisterHandler(22222, second);
    Gateway().SendPingNow();
    EXPECT_EQ(Received(), (std::vector<std::vector<uint8_t>>{Header(11111, 1), Header(22222, 1)}));
    Gateway().Update();
    EXPECT_TRUE(Received().empty()) << "the next pass comes after 10 s";
    Gateway().CheckReady(11111, 0x0203);
    auto ready = Header(11111, 9);
    // 0x0203 follows the header low byte first, as 3, 2.
    ready.insert(ready.end(), {3, 2});
    Gateway().RequestUpdate(22222);
    EXPECT_EQ(Received(), (std::vector<std::vector<uint8_t>>{ready, Header(22222, 6)}));
    Gateway().ExitAllRooms();
    EXPECT_EQ(Received(), (std::vector<std::vector<uint8_t>>{Header(11111, 4), Header(22222, 4)}));
    // Leaving by the client's own request still tells the handler, with serverClose false.
    EXPECT_EQ(first->Calls, (std::vector<std::string>{"exit"}));
    EXPECT_FALSE(Gateway().IsJoined(11111));
}

TEST_F(ClientPartyGatewayTest, PushesReachTheirRoomsHandlerUntilTheRoomIsLeft)
{
    auto handler = std::make_shared<RecordingPartyHandler>();
    Gateway().RegisterHandler(7, handler);
    std::vector<uint8_t> leave(kPartyMe.begin(), kPartyMe.end());
    // After the ten raw id characters comes a string with its length in front: 3, then HID.
    leave.insert(leave.end(), {3, 'H', 'I', 'D'});
    Deliver(7, 5, leave);
    Deliver(7, 10, {5, 0});
    Deliver(7, 150);
    std::vector<uint8_t> cut(kPartyMe.begin(), kPartyMe.begin() + 4);
    // Read before the cut push, so the check holds whatever was dropped earlier.
    const int64_t dropped = Room()->DroppedPackets();
    Deliver(7, 3, cut);
    EXPECT_EQ(Room()->DroppedPackets(), dropped + 1);
    // Command 8 is the server closing the room: the handler hears "closed" and the gateway forgets
    // room 7.
    Deliver(7, 8);
    // The room is gone: its next update is not handed on.
    std::vector<uint8_t> update{7, 0, 0, 0};
    update.insert(update.end(), kPartyMe.begin(), kPartyMe.end());
    update.insert(update.end(), {1, 0, 0});
    Deliver(7, 7, update);
    // The whole history is compared, so a line added by the cut push or by the late update would
    // fail here too.
    EXPECT_EQ(handler->Calls, (std::vector<std::string>{"leave " + kPartyMe + " host HID", "start 5",
                                                        "custom 150", "closed"}));
    EXPECT_FALSE(Gateway().IsJoined(7));
}

}  // namespace
}  // namespace TorkaTest
