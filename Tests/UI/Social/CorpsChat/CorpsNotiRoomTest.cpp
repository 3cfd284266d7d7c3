// The corps notification channel against a plain UDP peer standing in for the game server: the packets'
// bytes, the room code echoed once handed out, the ping and session-check timing on the fixture's game
// clock, and the pushes decoded for the chat (others change nothing).
#include "Scripts/UI/Social/CorpsChat/CorpsNotiRoom.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using namespace Torka;

// Seven characters long, which is the length byte 0x07 written out in NotiHead; a longer or
// shorter id needs that byte and the digits after it changed too.
const std::string kNotiCorps = "1000001";
// Ten characters, written into packets without a length byte. The offset 20 used for the command
// further down depends on this length.
const std::string kNotiMe = "ABCDEFGHIJ";

// A push of the server: room 2, the corps id, the command, the body.
std::vector<uint8_t> NotiPush(const std::string& corps, int8_t cmd, const std::vector<uint8_t>& body)
{
    // The room number takes two bytes, low byte first, and the id's length one byte. A push
    // carries neither an account id nor a room code, unlike the client's packets.
    std::vector<uint8_t> bytes{2, 0, static_cast<uint8_t>(corps.size())};
    bytes.insert(bytes.end(), corps.begin(), corps.end());
    bytes.push_back(static_cast<uint8_t>(cmd));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// What every client packet of the channel begins with: room 2, "1000001", the account id, the command
// and the room code.
std::vector<uint8_t> NotiHead(uint8_t cmd, uint16_t code)
{
    std::vector<uint8_t> bytes{0x02, 0x00, 0x07, '1', '0', '0', '0', '0', '0', '1'};
    bytes.insert(bytes.end(), kNotiMe.begin(), kNotiMe.end());
    // The code goes low byte first: 0x1234 becomes 0x34, 0x12. A body, if the command has one, is
    // appended by the caller.
    bytes.insert(bytes.end(), {cmd, static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)});
    return bytes;
}

// Joins a channel to both ends of a test: what it sends is read from the peer's socket, and what
// it receives is handed to the client room directly, with its callbacks writing to a log.
class CorpsNotiRoomTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartClient();
        auto account = std::make_shared<struct Account>();
        account->Id = kNotiMe;
        SetAccount(account);
        // Has to come before a test calls Enter, which sends its first ping at once.
        Room()->UdpSocket()->SetServerHost(peer.Addr(), 0);
        CorpsNotiRoom::Pushes pushes;
        // The callbacks append entries ending in ";", so one string shows which were called, in
        // what order and with what values. std::to_string prints doubles with six decimals, so 0.5
        // appears as 0.500000.
        pushes.OnChatMessage = [this](double last, const CorpsChatItem& item) {
            log += "message " + std::to_string(last) + " " + std::to_string(item.SendTime) + " " +
                   std::to_string(static_cast<int>(item.ChatType)) + " " + item.AccountId + " " +
                   item.Message + ";";
        };
        pushes.OnChatTime = [this](double t) { log += "chat " + std::to_string(t) + ";"; };
        pushes.OnSupportTime = [this](double t) { log += "support " + std::to_string(t) + ";"; };
        pushes.OnReplayViewCount = [this](double t, int32_t n) {
            log += "views " + std::to_string(t) + " " + std::to_string(n) + ";";
        };
        // The pass end is handed over as a function reading the member, so a test can change
        // passEnd after the channel exists and the next session check carries the new value.
        channel = std::make_shared<CorpsNotiRoom>(
            kNotiCorps, [] { return Room()->NotiRoom(); }, pushes, [this] { return passEnd; });
    }
    void TearDown() override
    {
        // The channel's callbacks point into this fixture, so it is released before the rest is
        // taken down.
        channel.reset();
        SetAccount(nullptr);
        LoginFixture::TearDown();
    }
    void Deliver(const std::vector<uint8_t>& bytes)
    {
        // The stream gets a local, writable copy, which stays alive until the room has finished
        // reading it.
        std::vector<uint8_t> copy = bytes;
        OstrelLib::LBufferStream stream(copy);
        Room()->OnPacketReceived(stream);
    }
    // Collects packets until one wait passes with nothing arriving, so it also empties the socket
    // for the next check, and a call costs at least one full wait.
    std::vector<std::vector<uint8_t>> Sent(int waitMs = 100)
    {
        std::vector<std::vector<uint8_t>> all;
        while (auto bytes = peer.Receive(waitMs))
            all.push_back(*bytes);
        return all;
    }
    // Widened before multiplying, so that a large number of seconds does not overflow 32 bits.
    void Seconds(int32_t n) { clock->Advance(int64_t{n} * OstrelLib::DateTime::TicksPerSecond); }

    UdpPeer peer;
    std::shared_ptr<CorpsNotiRoom> channel;
    std::string log;
    int32_t passEnd = 0;
};

TEST_F(CorpsNotiRoomTest, PingsCarryTheCodeOnceHandedOutAndOtherCommandsChangeNothing)
{
    channel->Enter();
    std::vector<uint8_t> ping = NotiHead(0x01, 0);
    ping.push_back(0x00);
    EXPECT_EQ(Sent(), std::vector<std::vector<uint8_t>>{ping});
    // Command 7 hands out the code: the body 0x34, 0x12 reads as 0x1234.
    Deliver(NotiPush(kNotiCorps, 7, {0x34, 0x12}));
    EXPECT_EQ(channel->Secret(), 0x1234);
    // S_Ping, S_ListMember, E_WrongSecret, S_SessionCheck: nothing.
    for (int8_t cmd : {2, 5, 8, 15})
        Deliver(NotiPush(kNotiCorps, cmd, {0x99, 0x99}));
    // Had one of those bodies been taken for a code, this would now be 0x9999.
    EXPECT_EQ(channel->Secret(), 0x1234);
    EXPECT_EQ(log, "");
    channel->OnHeartBeat(0);
    std::vector<uint8_t> coded = NotiHead(0x01, 0x1234);
    coded.push_back(0x00);
    std::vector<uint8_t> check = NotiHead(0x0E, 0x1234);
    check.insert(check.end(), {0, 0, 0, 0});  // no pass
    // The order is part of the check: the ping leaves before the session check.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{coded, check}));
    channel->Exit();
    EXPECT_EQ(Sent(), std::vector<std::vector<uint8_t>>{NotiHead(0x03, 0x1234)});
    // Left: a push for the corps reaches nothing.
    Deliver(NotiPush(kNotiCorps, 10, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    EXPECT_EQ(log, "");
}

TEST_F(CorpsNotiRoomTest, BeatZeroAlwaysPingsThenEveryThirtyOneSecondsAndTheSessionCheckNamesThePass)
{
    channel->Enter();
    // Drops the ping sent by Enter, which would otherwise be counted at beat 0.
    Sent();
    passEnd = 0x01020304;
    std::string pings;
    std::string checks;
    // The clock moves one second after each beat, so beat number and elapsed seconds stay equal
    // throughout the loop.
    for (int32_t beat = 0; beat <= 62; ++beat, Seconds(1)) {
        channel->OnHeartBeat(beat);
        // The wait is short because each of the 63 beats ends with one that runs out.
        for (const auto& bytes : Sent(10)) {
            // The command stands at index 20: two bytes of room, one of length, seven of corps id
            // and ten of account id come before it.
            if (bytes.at(20) == 0x01)
                pings += std::to_string(beat) + " ";
            if (bytes.at(20) == 0x0E) {
                checks += std::to_string(beat) + " ";
                // The pass end is the last four bytes, low byte first, so 0x01020304 arrives
                // reversed.
                EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()),
                          (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
            }
        }
    }
    EXPECT_EQ(pings, "0 31 62 ");
    EXPECT_EQ(checks, "0 ");
    // The clock stands at 63 seconds and the last ping went out at 62, so elapsed time alone would
    // not cause this one.
    channel->OnHeartBeat(0);
    EXPECT_EQ(Sent().size(), 1u) << "beat 0 pings at once";
    Seconds(600);
    // Beat 5 has no special role; the clock, now at 663 seconds, makes both packets due.
    channel->OnHeartBeat(5);
    EXPECT_EQ(Sent().size(), 2u) << "a ping and the session check, more than 600 s on";
}

TEST_F(CorpsNotiRoomTest, PushesReachTheChatDecoded)
{
    channel->Enter();
    // As a double 1.5 is 0x3FF8000000000000, which puts 0xF8, 0x3F at the end.
    const std::vector<uint8_t> oneAndHalf = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};  // low half first
    std::vector<uint8_t> message = oneAndHalf;
    // The body runs send time, kind, ten account characters without a length, the text behind its
    // length 4, then the previous chat time, which the callback receives first.
    message.push_back(14);
    message.insert(message.end(), {'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'});
    message.insert(message.end(), {4, 'A', '|', 'h', 'i'});
    message.insert(message.end(), {0, 0, 0, 0, 0, 0, 0xE0, 0x3F});  // 0.5
    Deliver(NotiPush(kNotiCorps, 9, message));
    Deliver(NotiPush(kNotiCorps, 10, oneAndHalf));
    Deliver(NotiPush(kNotiCorps, 11, oneAndHalf));
    std::vector<uint8_t> views = oneAndHalf;
    views.insert(views.end(), {3, 0, 0, 0});
    Deliver(NotiPush(kNotiCorps, 13, views));
    // Another corps' push, and one cut short, change nothing.
    Deliver(NotiPush("1000002", 10, oneAndHalf));
    // Three bytes cannot fill the eight-byte time, so the push is dropped without a callback.
    Deliver(NotiPush(kNotiCorps, 9, {0, 0, 0}));
    // Comparing the whole log at the end also proves that the two dropped pushes added no entry.
    EXPECT_EQ(log, "message 0.500000 1.500000 14 KLMNOPQRST A|hi;chat 1.500000;support 1.500000;"
                   "views 1.500000 3;");
}

}  // namespace
}  // namespace TorkaTest
