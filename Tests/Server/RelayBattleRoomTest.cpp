// The relay's battle room and its spectators, driven directly: a spectator's first ready report opens a
// place only for an admitted account, the count goes to everyone in the room, and only the spectator's
// own endpoint stops and resumes its watching; a finished battle pays each player once, and its result
// carries that player's payout.
#include "Server/RelayBattleRoom.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/StateHash.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using TorkaServer::RelayBattleRoom;
using udp = asio::ip::udp;

udp::endpoint At(uint16_t port)
{
    return udp::endpoint(asio::ip::address_v4::loopback(), port);
}

// A battle datagram of room 100: secret, player index, command, then the body.
std::vector<uint8_t> Datagram(uint16_t secret, uint16_t index, uint8_t cmd, const std::string& account = {},
                              bool withTime = false)
{
    std::vector<uint8_t> bytes(64);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(100);
    w.WriteUInt16(secret);
    w.WriteUInt16(index);
    w.WriteUInt8(cmd);
    for (char c : account)
        w.WriteUInt8(static_cast<uint8_t>(c));
    if (withTime)
        w.WriteInt(1234);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

struct Sent
{
    std::vector<uint8_t> bytes;
    uint16_t port;
};

class RelayBattleRoomTest : public ::testing::Test
{
protected:
    asio::io_context io;
    std::vector<Sent> sent;
    RelayBattleRoom room{io,
                         100,
                         {0x1111, 0x2222},
                         [] { return 5000; },
                         [this](std::vector<uint8_t> bytes, const udp::endpoint& to) {
                             sent.push_back({std::move(bytes), to.port()});
                         }};

    void SetUp() override
    {
        room.SetSpectatorCheck([](const std::string& account) { return account == "WATCHER001"; });
    }
    // The command bytes sent to a port, in order.
    std::vector<uint8_t> CommandsTo(uint16_t port) const
    {
        std::vector<uint8_t> cmds;
        for (const Sent& s : sent)
            if (s.port == port)
                cmds.push_back(s.bytes.at(2));
        return cmds;
    }
};

TEST_F(RelayBattleRoomTest, OnlyAnAdmittedSpectatorGetsAPlaceAndOnlyItsEndpointLeaves)
{
    room.Handle(Datagram(0x1111, 0, 2, {}, true), At(4000));  // player 0 ready
    ASSERT_EQ(CommandsTo(4000), (std::vector<uint8_t>{3}));
    room.Handle(Datagram(0, 0, 2, "STRANGER01", true), At(5000));
    EXPECT_TRUE(CommandsTo(5000).empty()) << "not admitted";
    room.Handle(Datagram(0, 0, 4), At(5000));
    EXPECT_TRUE(CommandsTo(5000).empty()) << "no place, no frames";
    EXPECT_EQ(room.DroppedDatagrams(), 2);

    room.Handle(Datagram(0, 1, 2, "WATCHER001", true), At(6000));
    // S_ReadyToPlay, then the new count of 1 to the player and the spectator.
    EXPECT_EQ(CommandsTo(6000), (std::vector<uint8_t>{3, 12}));
    EXPECT_EQ(CommandsTo(4000), (std::vector<uint8_t>{3, 12}));
    EXPECT_EQ(sent.back().bytes.back(), 1);
    EXPECT_EQ(room.WatchingCount(), 1);
    // The same account from another endpoint, and a stop from an endpoint without a place: dropped.
    room.Handle(Datagram(0, 1, 2, "WATCHER001", true), At(6001));
    room.Handle(Datagram(0, 1, 14, "WATCHER001"), At(6002));
    EXPECT_EQ(room.WatchingCount(), 1);
    EXPECT_EQ(room.DroppedDatagrams(), 4);
    // Its own stop: the count of 0 goes to the player; C_CheckFinish before the end gets nothing.
    room.Handle(Datagram(0, 1, 14, "WATCHER001"), At(6000));
    EXPECT_EQ(room.WatchingCount(), 0);
    EXPECT_EQ(CommandsTo(4000), (std::vector<uint8_t>{3, 12, 12}));
    room.Handle(Datagram(0, 1, 13), At(6000));
    EXPECT_EQ(CommandsTo(6000), (std::vector<uint8_t>{3, 12})) << "no result before the end";
    room.Handle(Datagram(0, 1, 15, "WATCHER001"), At(6000));
    EXPECT_EQ(room.WatchingCount(), 1);
}

// A player's C_Ping of room 100: tick and state hash.
std::vector<uint8_t> Ping(uint16_t secret, uint16_t index, int16_t tick, int32_t hash)
{
    std::vector<uint8_t> bytes(64);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(100);
    w.WriteUInt16(secret);
    w.WriteUInt16(index);
    w.WriteUInt8(9);
    w.WriteInt16(tick);
    w.WriteInt(hash);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

struct Result
{
    int32_t myScore = 0;
    int32_t yourScore = 0;
    int32_t gold = 0;
    int32_t matchPoint = 0;
    int32_t medal = 0;
};

// The last S_Finished sent to a port, read as a player's.
Result LastResultTo(const std::vector<Sent>& sent, uint16_t port)
{
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        if (it->port != port || it->bytes.at(2) != 10)
            continue;
        std::vector<uint8_t> bytes = it->bytes;
        OstrelLib::LBufferStream r(bytes);
        r.ReadUInt16();
        r.ReadUInt8();
        EXPECT_TRUE(r.ReadBool());
        Result result;
        result.myScore = r.ReadInt8();
        result.yourScore = r.ReadInt8();
        result.gold = r.ReadInt();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r.ReadInt(), 0);
        r.ReadString();
        result.matchPoint = r.ReadInt8();
        result.medal = r.ReadInt8();
        r.ReadInt();
        EXPECT_FALSE(r.HaveData());
        return result;
    }
    ADD_FAILURE() << "no S_Finished to " << port;
    return {};
}

TEST_F(RelayBattleRoomTest, AFinishedBattlePaysEachPlayerOnceFromItsOwnSide)
{
    std::vector<std::tuple<int32_t, int32_t, int32_t>> asked;
    room.SetPayout([&](int32_t index, int32_t mine, int32_t yours) {
        asked.emplace_back(index, mine, yours);
        return index == 0 ? TorkaServer::BattlePayout{11, 30, mine} : TorkaServer::BattlePayout{0, -20, mine};
    });
    room.Handle(Datagram(0x1111, 0, 2, {}, true), At(4000));
    room.Handle(Datagram(0x2222, 1, 2, {}, true), At(4001));
    // Blue (player 0) scored 2, red 1.
    const int32_t finished = Torka::StateHash::Encode(500, true, 2, 1);
    room.Handle(Ping(0x1111, 0, 90, finished), At(4000));
    EXPECT_TRUE(asked.empty()) << "red has not finished";
    room.Handle(Ping(0x2222, 1, 90, finished), At(4001));
    ASSERT_TRUE(room.Finished());
    // A later ping gets the result again, without a second payout.
    room.Handle(Ping(0x1111, 0, 91, finished), At(4000));
    EXPECT_EQ(asked, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 2, 1}, {1, 1, 2}}));

    const Result blue = LastResultTo(sent, 4000);
    EXPECT_EQ((std::vector<int32_t>{blue.myScore, blue.yourScore, blue.gold, blue.matchPoint, blue.medal}),
              (std::vector<int32_t>{2, 1, 11, 30, 2}));
    const Result red = LastResultTo(sent, 4001);
    EXPECT_EQ((std::vector<int32_t>{red.myScore, red.yourScore, red.gold, red.matchPoint, red.medal}),
              (std::vector<int32_t>{1, 2, 0, -20, 1}));
}

}  // namespace
