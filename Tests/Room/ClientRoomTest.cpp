// The room hub over a real socket: the test's peer plays the lobby server on 127.0.0.1.
#include "Scripts/Room/ClientRoom.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Room/RoomTestFixture.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientAnalysisRoom.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientMatchRoom.h"
#include "Scripts/Room/ClientNotiRoom.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/Torka.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TorkaTest::UdpPeer;
using TorkaTest::WaitFor;

// Records every datagram of its name as "cmd:body".
class RecordingNotiRoom : public Torka::IClientNotiRoom
{
public:
    explicit RecordingNotiRoom(std::string name) : mName(std::move(name)) {}
    const std::string& RoomId() const override { return mName; }
    void SetRoomId(std::string roomId) override { mName = std::move(roomId); }
    // The text is read before push_back runs, so a read that throws on a cut body leaves no entry.
    void OnPacketReceived(Torka::NotiCmd cmd, OstrelLib::LBufferStream& stream) override
    {
        got.push_back(std::to_string(static_cast<int>(cmd)) + ":" + stream.ReadString());
    }
    // Counts the hub frames in which this sub-room was registered.
    void Update() override { ++updates; }

    std::vector<std::string> got;
    int updates = 0;

private:
    std::string mName;
};

// Builds a datagram for fixed room 2: the 16-bit room id, the sub-room's name, the command, then
// one string. Name and body must fit the 64-byte scratch buffer, which is then cut to what was
// written.
std::vector<uint8_t> NotiDatagram(const std::string& name, int8_t cmd, const std::string& body)
{
    std::vector<uint8_t> bytes(64);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(2);
    w.WriteString(name);
    w.WriteInt8(cmd);
    w.WriteString(body);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

class ClientRoomTest : public ::testing::Test
{
protected:
    // The account is in place before the login and before anything is sent, because outgoing
    // datagrams carry its ten-character id. The login hands the hub the peer's address as its UDP
    // server.
    void SetUp() override
    {
        Torka::ResetServices();
        auto account = std::make_shared<struct Torka::Account>();
        account->Id = "0123456789";
        Torka::SetAccount(account);
        Torka::S_Login login;
        login.UdpAddr = peer.Addr();
        hub.OnLogin(login);
    }
    void TearDown() override { Torka::ResetServices(); }

    // Sends through the hub's analysis room; the peer's endpoint then counts.
    std::vector<uint8_t> Analysis(const std::string& text)
    {
        hub.AnalysisRoom()->AnalysisDebug(text);
        // A timeout becomes an empty vector, which fails a byte comparison instead of reading an
        // empty optional.
        return peer.Receive().value_or(std::vector<uint8_t>{});
    }
    // The datagrams sent, then one hub frame once all have been received.
    void Frame(const std::vector<std::vector<uint8_t>>& datagrams)
    {
        // Taken before sending, since datagrams may arrive while the loop still runs. The count
        // covers malformed datagrams as well, so bad input can be waited for like good input.
        const int64_t before = hub.UdpSocket()->ReceivedCount();
        for (const auto& d : datagrams)
            peer.SendTo(hub.UdpSocket()->LocalPort(), d);
        // ASSERT_TRUE returns from this helper alone: on a timeout the hub's frame is skipped, but
        // the calling test carries on to its own checks.
        ASSERT_TRUE(WaitFor([&] {
            return hub.UdpSocket()->ReceivedCount() == before + static_cast<int64_t>(datagrams.size());
        }));
        hub.FrameUpdate();
    }

    // Declared before the hub and so destroyed after it: the peer's socket is still there while
    // the hub shuts down.
    UdpPeer peer;
    Torka::ClientRoom hub;
};

TEST_F(ClientRoomTest, TheSixFixedRoomsAreRegisteredInOrder)
{
    // Ids 1 to 6 must each resolve to a room that reports the same id; 0 lies just outside the
    // range and resolves to none.
    for (int32_t id = 1; id <= 6; ++id) {
        ASSERT_NE(hub.FindRoom(id), nullptr) << id;
        EXPECT_EQ(hub.FindRoom(id)->RoomId(), id);
    }
    EXPECT_EQ(hub.FindRoom(0), nullptr);
    EXPECT_EQ(hub.FindRoom(Torka::StaticRoomId::Analysis), hub.AnalysisRoom());
    EXPECT_FALSE(hub.IsMatchEntered());
}

TEST_F(ClientRoomTest, AnalysisDebugSendsItsHeaderAndTheFirst256Characters)
{
    // 300 characters exceed the limit by 44, so the datagram must end after 3 + 10 + 2 + 256 = 271
    // bytes.
    const std::vector<uint8_t> sent = Analysis(std::string(300, 'q'));
    // u16 5, i8 1 (C_Debug), the account id's 10 bytes, then the text: count 256 as VarUInt 82 00.
    std::vector<uint8_t> expected{5, 0, 1};
    for (char c : std::string("0123456789"))
        expected.push_back(static_cast<uint8_t>(c));
    // The count is split into 7-bit groups, high group first: 256 = 2 * 128 + 0. The first byte
    // has its top bit set to say another follows, giving 0x82, then 0x00.
    expected.push_back(0x82);
    expected.push_back(0x00);
    expected.insert(expected.end(), 256, static_cast<uint8_t>('q'));
    EXPECT_EQ(sent, expected);
}

TEST_F(ClientRoomTest, BadDatagramsAreDroppedAndTheNextStillArrives)
{
    Analysis("hello");
    auto noti = std::make_shared<RecordingNotiRoom>("corps1");
    std::vector<uint8_t> pastEnd = NotiDatagram("corps1", 9, "cut");
    pastEnd.resize(pastEnd.size() - 1);  // the body's text runs past the datagram's end

    Frame({{7},                                 // under two bytes
           {77, 0, 1},                          // no room 77
           NotiDatagram("corps1", 9, "early"),  // no such sub-room yet
           NotiDatagram("corps1", 9, "too")});
    // Two of the four count as dropped: the one-byte datagram and the one for room 77. Those for a
    // missing sub-room are well formed, reach the notification room and are ignored there without
    // raising the counter.
    EXPECT_EQ(hub.DroppedPackets(), 2);
    hub.NotiRoom()->AddRoom(noti);
    // The broken datagram goes first, so the arrival of the second proves that a failed read does
    // not end the frame's processing.
    Frame({pastEnd, NotiDatagram("corps1", 10, "late")});
    EXPECT_EQ(noti->got, std::vector<std::string>{"10:late"});
    EXPECT_EQ(hub.DroppedPackets(), 3);
    // One frame has passed since the sub-room was added; the earlier frame must not count.
    EXPECT_EQ(noti->updates, 1);
    hub.NotiRoom()->RemoveRoom(*noti);
    Frame({NotiDatagram("corps1", 9, "gone")});
    EXPECT_EQ(noti->got.size(), 1u);
}

TEST_F(ClientRoomTest, BattleAndSpectatorRoomsOpenOnceAndNeverUnderAFixedId)
{
    std::vector<std::string> errors;
    // The callback keeps a reference to the local errors vector, so it has to be removed by its
    // token before the test returns.
    const auto token =
        OstrelLib::LDebug::AddLogCallback([&](OstrelLib::LDebug::LogLevel level, const std::string& msg) {
            if (level == OstrelLib::LDebug::LogLevel::Error)
                errors.push_back(msg);
        });
    // 0 is no usable id, while 2 and 6 belong to fixed rooms. Three ids with two kinds of start
    // each give the six errors expected below.
    for (int32_t fixedId : {0, 2, 6}) {
        Torka::BattleRoomInfo bri;
        bri.RoomId = fixedId;
        hub.StartBattleRoom(bri, false);
        Torka::WatchRoomInfo wri;
        wri.RoomId = fixedId;
        hub.StartWatchRoom(wri);
        EXPECT_EQ(hub.BattleRoom(), nullptr) << fixedId;
        EXPECT_EQ(hub.WatchRoom(), nullptr) << fixedId;
    }
    OstrelLib::LDebug::RemoveLogCallback(token);
    EXPECT_EQ(errors.size(), 6u);
    // A refused start must leave the fixed room in its slot.
    EXPECT_EQ(hub.FindRoom(2), hub.NotiRoom());

    Torka::SetGameData(Torka::Test::ProjectGameData());
    const auto& sheet = *Torka::Test::ProjectGameData()->BattleDatasheet;
    Torka::BattleRoomInfo bri;
    bri.RoomId = 100;
    bri.UdpAddr = peer.Addr();
    // The room info carries the match as serialized data, so the demo match is loaded and
    // serialized against the same datasheet that the game data holds.
    bri.MatchInfo.Data = Torka::MatchInfoSerializer::Serialize(
        Torka::HeadlessMatch::Load(std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "demo_match.json",
                                   sheet)
            .Info,
        sheet);
    hub.StartBattleRoom(bri, false);
    Torka::ClientBattleRoom* first = hub.BattleRoom();
    ASSERT_NE(first, nullptr);
    // With a battle room already open, a start under another id is ignored: the first room stays
    // and 101 is never registered.
    bri.RoomId = 101;
    hub.StartBattleRoom(bri, true);
    EXPECT_EQ(hub.BattleRoom(), first);
    EXPECT_EQ(hub.FindRoom(101), nullptr);

    // Shares id 100 with the open room but is another object. The hub must compare the object and
    // not the id, or this exit would close the wrong room.
    Torka::ClientBattleRoom other(hub, 100, false);
    hub.ExitBattleRoom(other);
    EXPECT_EQ(hub.BattleRoom(), first);
    // Clearing the room also takes it out of the hub, both as the battle room and under its id.
    first->Clear();
    EXPECT_EQ(hub.BattleRoom(), nullptr);
    EXPECT_EQ(hub.FindRoom(100), nullptr);
}

TEST_F(ClientRoomTest, PauseAndResumeSignalOnlyWithASpectatorRoom)
{
    // No spectator room is open yet, so neither call may send anything.
    hub.OnApplicationPause(true);
    hub.OnApplicationPause(false);
    EXPECT_FALSE(peer.Receive(100));

    Torka::SetGameData(Torka::Test::ProjectGameData());
    const auto& sheet = *Torka::Test::ProjectGameData()->BattleDatasheet;
    Torka::WatchRoomInfo wri;
    wri.RoomId = 300;
    wri.PlayerIndex = 1;
    wri.UdpAddr = peer.Addr();
    wri.MatchInfo.Data = Torka::MatchInfoSerializer::Serialize(
        Torka::HeadlessMatch::Load(std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "demo_match.json",
                                   sheet)
            .Info,
        sheet);
    hub.StartWatchRoom(wri);
    // The first ready report goes out at once.
    ASSERT_TRUE(peer.Receive());
    hub.OnApplicationPause(true);
    hub.OnApplicationPause(false);
    // u16 room 300, u16 secret 0, u16 watched player 1, the command, the account id.
    auto signal = [](uint8_t cmd) {
        // 300 = 1 * 256 + 44, so the little-endian room id is 44, 1. The watched player is 1 and
        // the secret stays 0.
        std::vector<uint8_t> bytes{44, 1, 0, 0, 1, 0, cmd};
        for (char c : std::string("0123456789"))
            bytes.push_back(static_cast<uint8_t>(c));
        return bytes;
    };
    // Pause sends 14 and resume 15, in that order. Receive returns an optional, so a timeout
    // compares unequal and fails the check without being dereferenced.
    EXPECT_EQ(peer.Receive(), signal(14));
    EXPECT_EQ(peer.Receive(), signal(15));
    hub.WatchRoom()->Clear();
    EXPECT_EQ(hub.WatchRoom(), nullptr);
    EXPECT_EQ(hub.FindRoom(300), nullptr);
}

TEST_F(ClientRoomTest, AfterTheQuitClosedTheSocketNoRoomSendsAnything)
{
    Torka::SetGameData(Torka::Test::ProjectGameData());
    const auto& sheet = *Torka::Test::ProjectGameData()->BattleDatasheet;
    Torka::WatchRoomInfo wri;
    wri.RoomId = 300;
    wri.UdpAddr = peer.Addr();
    wri.MatchInfo.Data = Torka::MatchInfoSerializer::Serialize(
        Torka::HeadlessMatch::Load(std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "demo_match.json",
                                   sheet)
            .Info,
        sheet);
    hub.StartWatchRoom(wri);
    // Has to be taken off the peer's socket here, or it would be counted among the datagrams of
    // the quit.
    ASSERT_TRUE(peer.Receive());  // the first ready report
    // The quit: the spectator's quit signal (C_ExitWatch 14) and the lobby's leave go out, then the socket
    // closes.
    hub.OnApplicationQuit();
    std::vector<std::vector<uint8_t>> atQuit;
    while (auto bytes = peer.Receive(200))
        atQuit.push_back(*bytes);
    // Guards the indexing below and also shows that the quit sends nothing beyond these two.
    ASSERT_EQ(atQuit.size(), 2u);
    // Byte 6 is the command, after three 16-bit fields. In the lobby's datagram the low byte of
    // the room id is enough, as the fixed ids go no higher than 6.
    EXPECT_EQ(atQuit[0].at(6), 14);
    EXPECT_EQ(atQuit[1].at(0), Torka::StaticRoomId::Lobby);
    // After the quit the hub hands out a null socket, so a room has to check it at the time of
    // sending and cannot rely on an earlier check.
    ASSERT_EQ(hub.UdpSocket(), nullptr);
    // Each room finds the socket gone: pings, leaves, signals and reports send nothing.
    hub.FrameUpdate();
    hub.LobbyRoom()->SendLeavePing();
    hub.MatchRoom()->SendPing();
    hub.AnalysisRoom()->AnalysisDebug("late");
    hub.OnApplicationPause(true);
    // Called on the packet object itself, so the missing socket has to be noticed there and not
    // just in the hub's own update.
    hub.WatchRoom()->Packets()->SendReadyToPlay(0);
    EXPECT_FALSE(peer.Receive(200));
    // Closing the spectator room must still work without a socket, although it can no longer tell
    // the server.
    hub.WatchRoom()->Clear();
    EXPECT_EQ(hub.WatchRoom(), nullptr);
}

}  // namespace
