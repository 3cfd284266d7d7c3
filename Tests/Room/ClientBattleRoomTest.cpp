// The online battle room's tick loop, result and divergence handling.
#include "Room/BattleRoomFixture.h"
#include "Scripts/Battle/BattleMachine.h"

namespace Torka::Test {
namespace {

// S_Finished: bool finished, i8 my score, i8 your score, 4 x i32, string, i8, i8, i32.
std::vector<uint8_t> Finished(bool finished, int8_t my, int8_t your)
{
    std::vector<uint8_t> body(64);
    OstrelLib::LBufferStream w(body);
    w.WriteBool(finished);
    w.WriteInt8(my);
    w.WriteInt8(your);
    for (int32_t i = 0; i < 4; ++i)
        w.WriteInt(10 + i);
    w.WriteString("Gold");
    w.WriteInt8(5);
    w.WriteInt8(6);
    w.WriteInt(7);
    body.resize(static_cast<std::size_t>(w.Pos()));
    return body;
}

class ClientBattleRoomTest : public BattleRoomFixture
{
protected:
    // The room's clock at `tick` of the battle (the offset is 1000 - 1 = 999 ms, the start 3000).
    void ClockAt(int32_t tick) { *now = 3000 - 999 + tick * 100; }
};

TEST_F(ClientBattleRoomTest, TicksBelowTenNeedNoFrameAndTenWaitsForFrameZero)
{
    StartBattle();
    ClockAt(12);
    room->Tick(12);
    EXPECT_EQ(room->CurrentTick(), 9);
    ReceiveEmpty(0, 0);
    room->Tick(12);
    EXPECT_EQ(room->CurrentTick(), 12);
    EXPECT_EQ(room->StateHashPair().first, 10);
}

TEST_F(ClientBattleRoomTest, ARoomFiftyThreeTicksBehindSkipsThreeTicks)
{
    StartBattle();
    room->Tick(9);
    ASSERT_EQ(room->CurrentTick(), 9);
    ReceiveEmpty(0, 10);
    room->Tick(62);
    EXPECT_EQ(room->CurrentTick(), 62);
    EXPECT_EQ(room->SkippedTicks(), 3);
}

TEST_F(ClientBattleRoomTest, NoTickRunsOutsideBattleMode)
{
    StartBattle();
    screens->LobbySetBattleMode(false);
    ClockAt(5);
    room->Update();
    EXPECT_EQ(room->CurrentTick(), -1);
    screens->LobbySetBattleMode(true);
    room->Update();
    EXPECT_EQ(room->CurrentTick(), 5);
}

TEST_F(ClientBattleRoomTest, AnEarlyResultFinishesThenResultsAndLaterOnesAreIgnored)
{
    StartBattle();
    ToRoom(BattleCmd::S_Finished, Finished(false, 3, 0));
    EXPECT_EQ(room->Status(), ClientBattleRoom::RoomStatus::Started);
    ToRoom(BattleCmd::S_Finished, Finished(true, 2, 1));
    EXPECT_EQ(room->Status(), ClientBattleRoom::RoomStatus::Resulted);
    const BattleResult& r = room->Result();
    EXPECT_EQ((std::vector<int32_t>{r.MyScore, r.YourScore, r.Gold, r.Gem, r.AceTicket, r.Token, r.MatchPoint,
                                    r.Medal, r.ModeValue}),
              (std::vector<int32_t>{2, 1, 10, 11, 12, 13, 5, 6, 7}));
    EXPECT_EQ(r.BoxGrade, "Gold");
    ToRoom(BattleCmd::S_Finished, Finished(true, 0, 3));
    EXPECT_EQ(room->Result().MyScore, 2);
    // The end of the battle was played once.
    const auto& calls = screens->Calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SystemMessage Battle.Result.BattleEnd"), 1);
}

TEST_F(ClientBattleRoomTest, TheTenthWrongHashAsksForTheReLoginUnlessTheBattleEnded)
{
    StartBattle();
    for (int32_t i = 0; i < 9; ++i)
        ToRoom(BattleCmd::S_WrongHash, {});
    EXPECT_EQ(hud->Count("ShowNetworkWarning 1.0"), 9);
    EXPECT_EQ(TorkaSessionStandIn::LoginRequests(), 0);
    ToRoom(BattleCmd::S_WrongHash, {1});  // with the battle log
    EXPECT_EQ(TorkaSessionStandIn::LoginRequests(), 1);
    ASSERT_FALSE(ClientBattleRoom::SentDebugLogs().empty());
    EXPECT_EQ(ClientBattleRoom::SentDebugLogs().back().UserName, "_WrongHash");

    room->OnGameFinished();
    ToRoom(BattleCmd::S_WrongHash, {});
    EXPECT_EQ(TorkaSessionStandIn::LoginRequests(), 1);
}

}  // namespace
}  // namespace Torka::Test
