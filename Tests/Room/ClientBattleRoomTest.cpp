// The online battle room's tick loop, result and divergence handling.
#include "Room/BattleRoomFixture.h"
#include "Room/DrivenRenderer.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Room/Simulator.h"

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

// The room with a renderer from the factory, as a drawing client has.
class DrawnBattleRoomTest : public ClientBattleRoomTest
{
protected:
    void SetUp() override
    {
        Simulator::SetRendererFactory([this](BattleMachine&) {
            auto made = std::make_unique<DrivenRenderer>();
            renderer = made.get();
            return made;
        });
        ClientBattleRoomTest::SetUp();
    }
    void TearDown() override
    {
        ClientBattleRoomTest::TearDown();
        Simulator::SetRendererFactory({});
    }

    DrivenRenderer* renderer = nullptr;
};

// The renderer shows the room's player, preloads before the ready steps, and runs the ticks more than 50
// behind the clock in skip mode.
TEST_F(DrawnBattleRoomTest, TheRendererShowsThePlayerAndSkipsWhileFiftyTicksBehind)
{
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"SetWatchingMode 0", "SetPlayer 0", "Preload"}));
    StartBattle();
    room->Tick(9);
    EXPECT_TRUE(renderer->skipped.empty());
    ReceiveEmpty(0, 10);
    room->Tick(62);
    EXPECT_EQ(renderer->skipped, (std::vector<int32_t>{10, 11, 12}));
    EXPECT_FALSE(renderer->skip);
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

TEST_F(ClientBattleRoomTest, OnceTheHubClosedItsSocketTheRoomSendsNothingAndKeepsItsCommand)
{
    StartBattle();
    while (ServerGot(200)) {
    }
    hub.CloseSocket();
    ClockAt(40);
    room->Update();  // ticks, asks for late frames, resends and pings
    Packets().SendPing(40, 30, 12345);
    Packets().UseCard(0, {}, {}, nullptr, 0, 0);
    Packets().SendEmoticon(1);
    EXPECT_FALSE(peer.Receive(200));
    EXPECT_EQ(Packets().SentPackets().size(), 1u) << "kept, as for a resend";
}

TEST_F(ClientBattleRoomTest, AnEmoticonReachesTheScreensAndACutOneIsDroppedWhileTheRoomGoesOn)
{
    StartBattle();
    ToRoom(BattleCmd::S_Emoticon, {});
    ToRoom(BattleCmd::S_Emoticon, {1});
    EXPECT_EQ(std::count_if(screens->Calls.begin(), screens->Calls.end(),
                            [](const std::string& call) { return call.starts_with("Emoticon"); }),
              0);
    ToRoom(BattleCmd::S_Emoticon, {1, 3});
    EXPECT_EQ(screens->Calls.Count("Emoticon 1 3"), 1);
    ClockAt(12);
    ReceiveEmpty(0, 0);
    room->Tick(12);
    EXPECT_EQ(room->CurrentTick(), 12);
}

TEST_F(ClientBattleRoomTest, AWrongHashWarnsAndOneThatAsksSendsTheBattleLog)
{
    // The re-login of the tenth is the session's (TorkaSessionTest); no session exists here.
    std::vector<DebugLogReport> sent;
    ClientBattleRoom::SetDebugLogObserver([&sent](const DebugLogReport& report) { sent.push_back(report); });
    StartBattle();
    for (int32_t i = 0; i < 9; ++i)
        ToRoom(BattleCmd::S_WrongHash, {});
    EXPECT_EQ(hud->Calls.Count("ShowNetworkWarning 1.0"), 9);
    EXPECT_TRUE(sent.empty());
    ToRoom(BattleCmd::S_WrongHash, {1});  // with the battle log
    EXPECT_EQ(room->WrongHashCount(), 10);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().UserName, "_WrongHash");
    EXPECT_FALSE(sent.back().IsException);
    ClientBattleRoom::SetDebugLogObserver(nullptr);
}

}  // namespace
}  // namespace Torka::Test
