// The battle packets: issue numbers, the frame queue, late frames, resends and pings.
#include "Room/BattleRoomFixture.h"
#include "Scripts/Battle/BattleDebug.h"
#include "Scripts/Battle/BattleMachine.h"

namespace Torka::Test {
namespace {

// Tests how battle commands travel between client and server: own commands leave as datagrams with
// an issue number, received frames are queued by tick, and gaps lead to frame requests, resends
// and at last a give-up. The tests hand built frame bodies to a PacketManager and read what it
// sent through ServerGot, one datagram per call. A datagram left unread would be taken for the
// answer to a later step.
class PacketManagerTest : public BattleRoomFixture
{
protected:
    void SetUp() override
    {
        BattleRoomFixture::SetUp();
        // Takes this datagram off the socket, or the first NextIssue would read it in place of a
        // command.
        ASSERT_TRUE(ServerGot());  // the first C_ReadyToPlay
    }
    // The next C_Command's issue number.
    int32_t NextIssue()
    {
        const auto got = ServerGot();
        EXPECT_TRUE(got);
        // EXPECT_TRUE does not leave the method, so this guard keeps the empty optional from being
        // read. Two unsigned bytes cannot make -1, so it matches no real issue number.
        if (!got)
            return -1;
        EXPECT_EQ((*got)[6], static_cast<uint8_t>(BattleCmd::C_Command));
        // Low byte first. Send tick 10 is sent as 10 << 3 = 80, bytes 80 and 0.
        return (*got)[4] | (*got)[5] << 8;
    }
};

TEST_F(PacketManagerTest, TheFirstCommandHasSendTickOneAndTwoInOneTickAreConsecutive)
{
    Packets().UseCard(0, {}, {}, nullptr, 0, 0);
    Packets().UseSkill(1, {}, {}, nullptr, 0);
    // The send tick sits above the low three bits: 8 for tick 1, then 16, as the second command
    // takes tick 2 although no tick has run between them.
    EXPECT_EQ(NextIssue(), 1 << 3);
    EXPECT_EQ(NextIssue(), 2 << 3);
    EXPECT_EQ(Packets().SentPackets().size(), 2u);
}

TEST_F(PacketManagerTest, ARelayedCommandRunsAtItsFramesTickOrIsDroppedWhenTooOld)
{
    struct Case
    {
        int32_t sendTick;
        int32_t frame;
        int32_t runsAt;  // -1: dropped and logged
    };
    // Frame f runs ticks 5f + 10 to 5f + 14, and a command is due ten ticks after its send tick,
    // moved into that range. Send tick 12 is due at 22: inside frame 2 (20 to 24), raised to 25 in
    // frame 3 and to 50 in frame 8, dropped in frame 9. Send tick 20 is due at 30 and lowered to
    // 24.
    const Case cases[] = {{12, 2, 22}, {12, 3, 25}, {12, 8, 50}, {12, 9, -1}, {20, 2, 24}};
    for (const Case& c : cases) {
        // A new manager for each case starts with no received frames and no queued commands. The
        // log belongs to the shared machine, so the search below names both frame and issue.
        PacketManager packets(room, hub.UdpSocketRef(), *room->BM(), kSecret, 0);
        Receive(packets, FrameBody(c.frame, c.frame, Record(c.frame, c.sendTick, 1)));
        int32_t found = -1;
        for (int32_t tick = 0; tick < 60; ++tick)
            if (!packets.GetCommand(tick).empty())
                found = tick;
        EXPECT_EQ(found, c.runsAt) << "send tick " << c.sendTick << " in frame " << c.frame;
        const bool logged = room->BM()->Debug().GetAllMsg().find(
                                "Ignore too old packet. Frame:" + std::to_string(c.frame) +
                                ", Issue:" + std::to_string(c.sendTick << 3 | 1)) != std::string::npos;
        EXPECT_EQ(logged, c.runsAt < 0) << "send tick " << c.sendTick << " in frame " << c.frame;
    }
}

TEST_F(PacketManagerTest, AFrameInTwoDatagramsIsQueuedFromTheFirst)
{
    Receive(Packets(), FrameBody(2, 2, Record(2, 12, 1, 1)));
    Receive(Packets(), FrameBody(2, 2, Record(2, 13, 1, 2)));
    const auto& commands = Packets().GetCommand(22);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].ItemIndex, 1);
    // Send tick 13 would have run at tick 23, so the empty tick shows that the second datagram
    // added nothing.
    EXPECT_TRUE(Packets().GetCommand(23).empty());
    EXPECT_EQ(Packets().ReceivedLastFrame(), -1);  // frames 0 and 1 are still missing
}

TEST_F(PacketManagerTest, ReceivedFramesDecideWhichTicksMayRun)
{
    // Ticks 0 to 9 need no frame. After that the last frame received without a gap sets the limit:
    // frame 3 allows ticks up to 5 * 3 + 14 = 29.
    EXPECT_TRUE(Packets().CheckFrameAvailable(9));
    EXPECT_FALSE(Packets().CheckFrameAvailable(10));
    ReceiveEmpty(0, 3);
    EXPECT_EQ(Packets().ReceivedLastFrame(), 3);
    EXPECT_TRUE(Packets().CheckFrameAvailable(29));
    EXPECT_FALSE(Packets().CheckFrameAvailable(30));
}

TEST_F(PacketManagerTest, ALateFrameIsAskedForOnceAtTheFramesFourthTick)
{
    ReceiveEmpty(0, 2);
    // Tick 23 is the fourth of frame 2's ticks 20 to 24, and frame 3, needed from tick 25, is not
    // in yet.
    Packets().RequestNextFrame(23, false);
    const auto got = ServerGot();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (std::vector<uint8_t>{100, 0, 0x34, 0x12, 0, 0, 4, 3, 0}));  // C_Frame(3)
    EXPECT_EQ(room->Timer().ClientDelay(), 50);
    Packets().RequestNextFrame(23, false);
    Packets().RequestNextFrame(24, false);
    EXPECT_FALSE(ServerGot(50));
    // The delay grew with the one request; the repeated calls leave it alone.
    EXPECT_EQ(room->Timer().ClientDelay(), 50);
}

TEST_F(PacketManagerTest, AnOwnCommandIsResentFromTwoFramesOnAndGivenUpAfterSix)
{
    StartBattle();
    for (int32_t tick = 1; tick <= 10; ++tick)
        room->BM()->Tick(tick, {});
    Packets().UseCard(2, {}, {}, nullptr, 0, 0);  // send tick 10: frame 2
    EXPECT_EQ(NextIssue(), 10 << 3);
    std::vector<int32_t> resentAt;
    int32_t givenUpAt = -1;
    std::vector<CmdData> givenUp;
    Packets().SetOnGiveUp([&](const CmdData& cmd) { givenUp.push_back(cmd); });
    for (int32_t last = 0; last <= 10; ++last) {
        ReceiveEmpty(last, last);
        Packets().ResendCmdPackets();
        Packets().ResendCmdPackets();  // once per newly completed frame
        if (auto got = ServerGot(30)) {
            EXPECT_EQ((*got)[4] | (*got)[5] << 8, 10 << 3);
            resentAt.push_back(last);
            EXPECT_FALSE(ServerGot(10));
        }
        if (givenUpAt < 0 && !givenUp.empty())
            givenUpAt = last;
    }
    // The command belongs to frame 2, so it goes out again when frames 4 to 8 complete, two to six
    // frames on, and is given up at frame 9.
    EXPECT_EQ(resentAt, (std::vector<int32_t>{4, 5, 6, 7, 8}));
    EXPECT_EQ(givenUpAt, 9);
    ASSERT_EQ(givenUp.size(), 1u);
    EXPECT_EQ(givenUp[0].ItemIndex, 2);
    EXPECT_EQ(hud->Calls.Count("OnUseItemNetworkFail card2"), 1);
    EXPECT_TRUE(Packets().SentPackets().empty());
}

TEST_F(PacketManagerTest, NoPingBeforeTheFirstHashThenAtMostOnePerTenTicks)
{
    Packets().SendPing(12, 0, 0);
    EXPECT_FALSE(ServerGot(30));
    Packets().SendPing(13, 10, 3222);
    const auto ping = ServerGot();
    ASSERT_TRUE(ping);
    // u8 9, i16 tick 10, i32 hash 3222.
    EXPECT_EQ(std::vector<uint8_t>(ping->begin() + 6, ping->end()),
              (std::vector<uint8_t>{9, 10, 0, 0x96, 0x0C, 0, 0}));
    // Nine ticks after the ping at tick 13, so one too early; tick 23 is the first allowed.
    Packets().SendPing(22, 20, 3222);
    EXPECT_FALSE(ServerGot(30));
    Packets().SendPing(23, 20, 3222);
    EXPECT_TRUE(ServerGot());
}

TEST_F(PacketManagerTest, ARecordPastTheBitArrayIsTaken)
{
    // 1,000 bits at the start, in 32 words: 1,024 bits of storage.
    EXPECT_EQ(Packets().FrameBitCount(), PacketManager::InitialFrameBits);
    // Frame 1030 lies past the 1,024 stored bits. Its first tick is 5 * 1030 + 10 = 5160, which is
    // also send tick 5150 plus ten, so the command is not moved.
    Receive(Packets(), FrameBody(1030, 1030, Record(1030, 5150, 1)));
    EXPECT_EQ(Packets().GetCommand(5160).size(), 1u);
    EXPECT_GE(Packets().FrameBitCount(), 1040);
}

}  // namespace
}  // namespace Torka::Test
