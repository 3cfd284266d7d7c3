// The relay's battle room and its spectators, driven directly: a spectator's first ready report opens a
// place only for an admitted account, the count goes to everyone in the room, and only the spectator's
// own endpoint stops and resumes its watching.
#include "Server/RelayBattleRoom.h"
#include "Externals/OstrelLib/LBufferStream.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
