// The spectator room over a real socket, the test's peer as the battle server, the room's stopwatch on
// a hand-stepped clock: its delayed tick loop, ready reports, finish checks, result and clean-up.
#include "Scripts/Room/ClientWatchRoom.h"
#include "Room/RoomTestFixture.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Torka::Test {
namespace {

using RoomStatus = ClientWatchRoom::RoomStatus;

// Above 255 on purpose of the header checks: 300 is sent as the bytes 44, 1, so a lost high byte
// would show.
constexpr int32_t kRoomId = 300;
constexpr int32_t kWatched = 1;

// S_Finished as a spectator gets it: bool, i8, i8, 4 x i32, string, i8, i8, then a one-byte mode value.
std::vector<uint8_t> Finished(int8_t modeValue)
{
    std::vector<uint8_t> body(64);
    OstrelLib::LBufferStream w(body);
    w.WriteBool(true);
    w.WriteInt8(2);
    w.WriteInt8(1);
    // Four different values, 10 to 13, so that two swapped fields cannot go unnoticed.
    for (int32_t i = 0; i < 4; ++i)
        w.WriteInt(10 + i);
    w.WriteString("Gold");
    w.WriteInt8(5);
    w.WriteInt8(6);
    w.WriteInt8(modeValue);
    body.resize(static_cast<std::size_t>(w.Pos()));
    return body;
}

class ClientWatchRoomTest : public ::testing::Test
{
protected:
    // Clock, screens, HUD, account and game data are all set before the room starts, because the
    // start itself sends a ready report with the stopwatch time and the account id.
    void SetUp() override
    {
        LobbyShell::Reset();
        SetGameData(ProjectGameData());
        auto account = std::make_shared<struct Account>();
        account->Id = "0123456789";
        SetAccount(account);
        // The lambda holds its own shared pointer to the time value, so a test moves the room's
        // clock by writing *now, and the value lives as long as the time source does.
        ClientBattleRoom::SetTimeSource([n = now] { return *n; });
        screens = std::make_shared<HeadlessMatchScreens>();
        MatchUIHandler::SetScreens(screens);
        hud = std::make_shared<RecordingHud>();
        SetHud(hud);
        const auto& sheet = *ProjectGameData()->BattleDatasheet;
        WatchRoomInfo wri;
        wri.RoomId = kRoomId;
        wri.UdpAddr = peer.Addr();
        wri.PlayerIndex = kWatched;
        wri.MatchInfo.Data = MatchInfoSerializer::Serialize(
            HeadlessMatch::Load(std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "demo_match.json", sheet)
                .Info,
            sheet);
        hub.StartWatchRoom(wri);
        // A plain pointer to the hub's room; after Clear the hub no longer knows that room.
        room = hub.WatchRoom();
        ASSERT_NE(room, nullptr);
    }
    void TearDown() override
    {
        // Cleared first, while the services it uses are still set. A test may have closed the room
        // already, hence the check.
        if (hub.WatchRoom())
            hub.WatchRoom()->Clear();
        ClientBattleRoom::SetTimeSource({});
        MatchUIHandler::SetScreens(nullptr);
        SetHud(nullptr);
        SetAccount(nullptr);
        SetGameData(nullptr);
        LobbyShell::Reset();
    }

    // Hands the room a command byte and body directly, past the hub and the socket. There is no
    // room id in front, and the room has handled the packet when this returns.
    void ToRoom(BattleCmd cmd, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(cmd)};
        bytes.insert(bytes.end(), body.begin(), body.end());
        OstrelLib::LBufferStream stream(bytes);
        room->OnPacketReceived(stream);
    }
    // A frame packet made of just the first and last frame number, four bytes, so the range
    // arrives with no commands in it.
    void ReceiveEmpty(int32_t first, int32_t last)
    {
        std::vector<uint8_t> body(4);
        OstrelLib::LBufferStream w(body);
        w.WriteUInt16(static_cast<uint16_t>(first));
        w.WriteUInt16(static_cast<uint16_t>(last));
        ToRoom(BattleCmd::S_Frame, body);
    }
    // One clock sample with the start time: the clock then reads 0 at 3000 - 999 on the stopwatch.
    void StartBattle()
    {
        // The answer holds the echoed send time 1, the server time 1000 and the start 3000. It
        // arrives at stopwatch time 1, so the round trip is 0 and the server is 1000 - 1 = 999
        // ahead. The start therefore falls at 3000 - 999 = 2001. The echoed time must not be 0,
        // which gives no clock sample.
        std::vector<uint8_t> body(12);
        OstrelLib::LBufferStream w(body);
        w.WriteInt(1);
        w.WriteInt(1000);
        w.WriteInt(3000);
        *now = 1;
        ToRoom(BattleCmd::S_ReadyToPlay, body);
        ASSERT_EQ(room->Status(), RoomStatus::Started);
    }
    // A tick lasts 100 ms: ClockAt(100) sets the stopwatch to 2001 + 10000 = 12001.
    void ClockAt(int32_t tick) { *now = 3000 - 999 + tick * 100; }
    // The next datagram the battle server got, header checked (room id, secret 0, watched player).
    std::optional<std::vector<uint8_t>> ServerGot(int timeoutMs = 300)
    {
        auto bytes = peer.Receive(timeoutMs);
        if (!bytes)
            return std::nullopt;
        EXPECT_GE(bytes->size(), 7u);
        // The six header bytes are 44, 1, 0, 0, 1, 0. This is an EXPECT, so a wrong header is
        // reported and the caller still gets the datagram.
        EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + 6),
                  (std::vector<uint8_t>{kRoomId & 0xff, kRoomId >> 8, 0, 0, kWatched, 0}));
        return bytes;
    }
    // The command bytes of every datagram the server got within the timeout.
    std::vector<int> Drain(int timeoutMs = 100)
    {
        std::vector<int> cmds;
        while (auto bytes = ServerGot(timeoutMs))
            cmds.push_back((*bytes)[6]);
        return cmds;
    }

    std::shared_ptr<int64_t> now = std::make_shared<int64_t>(0);
    std::shared_ptr<HeadlessMatchScreens> screens;
    std::shared_ptr<RecordingHud> hud;
    // Declared before the hub, so the peer's socket outlives the hub's.
    TorkaTest::UdpPeer peer;
    ClientRoom hub;
    ClientWatchRoom* room = nullptr;
};

TEST_F(ClientWatchRoomTest, ReadyReportsCarryTheAccountAndStopOnceTheStartIsKnown)
{
    // u8 2, the account id as 10 ASCII bytes, i32 LocalNow (0 on the stopwatch).
    const auto first = ServerGot();
    ASSERT_TRUE(first);
    // The six header bytes are followed by command 2, the ten id characters and four bytes of
    // time, 21 bytes in all.
    std::vector<uint8_t> expected{kRoomId & 0xff, kRoomId >> 8, 0, 0, kWatched, 0, 2};
    for (char c : std::string("0123456789"))
        expected.push_back(static_cast<uint8_t>(c));
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(*first, expected);
    EXPECT_EQ(room->Status(), RoomStatus::WaitForReady);

    // One clock sample with the start suffices: the next wait's end finishes the routine.
    StartBattle();
    *now = 1000;
    room->Update();
    *now = 2000;
    // 1000 is when the next report would be due, as the following test shows. 2000 is a further
    // interval on and still 1 ms before the battle's first tick.
    room->Update();
    EXPECT_EQ(Drain(), std::vector<int>{});
    EXPECT_EQ(room->Renderer().WatchingMode, true);
}

TEST_F(ClientWatchRoomTest, AStartWithoutAClockSampleKeepsTheReadyReportsGoing)
{
    ASSERT_TRUE(ServerGot());
    // The answer to the report sent at stopwatch time 0 echoes 0: the start is known, but no sample.
    std::vector<uint8_t> body(12);
    OstrelLib::LBufferStream w(body);
    w.WriteInt(0);
    w.WriteInt(1000);
    w.WriteInt(3000);
    ToRoom(BattleCmd::S_ReadyToPlay, body);
    EXPECT_EQ(room->Status(), RoomStatus::WaitForReady);
    *now = 1000;
    // The known start alone does not end the routine; at the end of the one-second wait the room
    // reports again.
    room->Update();
    EXPECT_EQ(Drain(), std::vector<int>{2}) << "another ready report, so that a sample comes";
    // An answer that echoes a nonzero time completes the start in the same room.
    StartBattle();
}

TEST_F(ClientWatchRoomTest, TheSpectatorRunsFortyTicksBehindTheClock)
{
    ServerGot();
    StartBattle();
    // Enough input not to hold the room back. By the count in the lag test below, five ticks to a
    // frame and a delay of two frames, frames 0 to 30 last until tick (30 + 3) * 5 - 1 = 164.
    ReceiveEmpty(0, 30);
    ClockAt(100);
    room->Update();
    // 100 - 40 = 60, reached in a single update: the room catches up on all the ticks due at once.
    EXPECT_EQ(room->CurrentTick(), 60);
    ClockAt(101);
    room->Update();
    EXPECT_EQ(room->CurrentTick(), 61);
}

TEST_F(ClientWatchRoomTest, LateFramesAreAskedForWhileFewerThanFiveSpareFramesAreHeld)
{
    // Takes the first ready report off the socket, so that the next datagram read is the frame
    // request.
    ServerGot();
    StartBattle();
    // At delayed tick 63 frame 11 is required: with frames up to 16 it is held plus five, 15 is not enough.
    ReceiveEmpty(0, 15);
    ClockAt(103);
    room->Update();
    const auto request = ServerGot();
    ASSERT_TRUE(request);
    EXPECT_EQ((*request)[6], static_cast<int>(BattleCmd::C_Frame));
    // The 16-bit number after the command, low byte first, is the first frame not yet held.
    EXPECT_EQ((*request)[7] | (*request)[8] << 8, 16);
    // Five ticks later, at delayed tick 108 - 40 = 68, frame 12 is required. 12 + 5 = 17 is now
    // held, so no request follows.
    ReceiveEmpty(16, 17);
    ClockAt(108);
    room->Update();
    EXPECT_EQ(Drain(), std::vector<int>{});
}

TEST_F(ClientWatchRoomTest, AfterTheEndOneFinishCheckGoesOutEachSecondUntilTheResult)
{
    ServerGot();
    StartBattle();
    ClockAt(50);
    room->Update();
    // No frames were delivered, so the update may have asked for some; anything sent so far is
    // discarded to leave the finish checks alone on the socket.
    Drain();
    // Called directly in place of playing the battle to its end.
    room->OnGameFinished();
    ASSERT_EQ(room->Status(), RoomStatus::Finished);
    const int64_t end = *now;
    struct Step
    {
        int64_t after;
        std::vector<int> sent;
    };
    const int check = static_cast<int>(BattleCmd::C_CheckFinish);
    // Times count from the finish. 999 and 1000 fix the first check to the millisecond; 1500 shows
    // that the wait starts anew after each check and that later updates do not all send one.
    for (const Step& step : {Step{999, {}}, Step{1000, {check}}, Step{1500, {}}, Step{2000, {check}},
                             Step{2999, {}}, Step{3000, {check}}}) {
        *now = end + step.after;
        room->Update();
        EXPECT_EQ(Drain(50), step.sent) << step.after;
    }
    ToRoom(BattleCmd::S_Finished, Finished(3));
    EXPECT_EQ(room->Status(), RoomStatus::Resulted);
    *now = end + 5000;
    // Without the result a check would have been due at 4000, so silence at 5000 shows that the
    // result ended them.
    room->Update();
    EXPECT_EQ(Drain(50), std::vector<int>{});
}

TEST_F(ClientWatchRoomTest, TheSpectatorsResultEndsWithAOneByteModeValue)
{
    ServerGot();
    StartBattle();
    ToRoom(BattleCmd::S_Finished, Finished(3));
    ASSERT_EQ(room->Status(), RoomStatus::Resulted);
    // The values that Finished(3) wrote after its leading bool, in the same order.
    BattleResult expected;
    expected.MyScore = 2;
    expected.YourScore = 1;
    expected.Gold = 10;
    expected.Gem = 11;
    expected.AceTicket = 12;
    expected.Token = 13;
    expected.BoxGrade = "Gold";
    expected.MatchPoint = 5;
    expected.Medal = 6;
    expected.ModeValue = 3;
    EXPECT_EQ(room->Result(), expected);
    // A second result is ignored.
    ToRoom(BattleCmd::S_Finished, Finished(9));
    EXPECT_EQ(room->Result().ModeValue, 3);
}

TEST_F(ClientWatchRoomTest, TheWatchingCountGoesToTheWatchedBattlesHud)
{
    // Sent before StartBattle: the count is passed on while the room still waits for the start.
    ToRoom(BattleCmd::S_WatchingCount, {7});
    ASSERT_FALSE(screens->Calls.empty());
    EXPECT_EQ(screens->Calls.back(), "WatchingCount 7");
    EXPECT_EQ(hud->Calls.size(), 0u) << "the main HUD slot gets nothing";
}

TEST_F(ClientWatchRoomTest, TheNetworkWarningGoesToTheWatchedBattlesHudOnlyWhileLagging)
{
    ServerGot();
    StartBattle();
    // Frames 0 to 5 let the room run to tick 39 (a frame's commands run two frames later): at delayed
    // tick 49 that is not more than 10 behind, at 50 it is.
    ReceiveEmpty(0, 5);
    struct Step
    {
        int32_t clockTick;
        int32_t warnings;
    };
    // The room is held at tick 39. Clock 89 gives delayed tick 49, which is 10 ahead and brings no
    // warning; 90 gives 50, which is 11 ahead and does. The count is cumulative, so 2 at clock 91
    // means one more warning from that update.
    for (const Step& step : {Step{89, 0}, Step{90, 1}, Step{91, 2}}) {
        ClockAt(step.clockTick);
        room->Update();
        EXPECT_EQ(screens->Calls.Count("NetworkWarning 1.0"), step.warnings) << step.clockTick;
    }
    EXPECT_EQ(hud->Calls.Count("ShowNetworkWarning 1.0"), 0);
}

TEST_F(ClientWatchRoomTest, ClearEmptiesTheBattleInputAndLeavesTheHub)
{
    // Opening the spectator room makes its packet object the global battle input. Clear has to
    // empty that slot, or it would go on pointing at a closed room's object.
    ASSERT_EQ(GetBattleInput(), room->Packets());
    room->Clear();
    EXPECT_EQ(GetBattleInput(), nullptr);
    EXPECT_EQ(hub.WatchRoom(), nullptr);
    EXPECT_EQ(hub.FindRoom(kRoomId), nullptr);
}

TEST(ClientWatchRoomEnter, EnterErrorsShowTheirNotices)
{
    struct Case
    {
        int32_t err;
        std::string shown;
    };
    // Codes 2 and 1 have notices of their own; 7 has none and falls through to the generic error.
    for (const Case& c : {Case{2, "ShowNotify: Watch.LimitCount.Text [fail]"},
                          Case{1, "ShowNotify: Watch.FailWatch.Text [fail]"},
                          Case{7, "ShowGenericError: System.Message.GenericError [fail]"}}) {
        // Empties the recorded calls, so each comparison sees the notice of its own case alone.
        LobbyShell::Reset();
        ClientWatchRoom::OnEnterWatchError(c.err);
        EXPECT_EQ(LobbyShell::Calls(), std::vector<std::string>{c.shown}) << c.err;
    }
    LobbyShell::Reset();
}

TEST(ClientWatchRoomEnter, AnArenaIsNamedByItsLeagueLevelElseByArenaAndItsNumber)
{
    // The arena entries are replaced below, so the test works on a copy and leaves the shared
    // project data as it was.
    auto data = GameDataCopy();
    auto league = std::make_shared<ArenaData>();
    league->arena = ArenaType::arena_5;
    league->leagueLevel = LeagueLevel::officer01;
    auto plain = std::make_shared<ArenaData>();
    plain->arena = ArenaType::arena_3;
    data->ArenaData[ArenaType::arena_5] = league;
    data->ArenaData[ArenaType::arena_3] = plain;
    SetGameData(data);
    // Knows a single key and answers others with an empty text, so "Arena 3" cannot have come from
    // this lookup.
    LobbyShell::SetTextSource([](std::string_view key) {
        return key == "SeasonRank.officer01.Title" ? std::string("Officer I") : std::string();
    });
    EXPECT_EQ(ClientWatchRoom::ArenaName(ArenaType::arena_5), "Officer I");
    EXPECT_EQ(ClientWatchRoom::ArenaName(ArenaType::arena_3), "Arena 3");
    // There is no fixture here to clean up, so the test itself clears the text source and game
    // data it set globally.
    LobbyShell::SetTextSource({});
    SetGameData(nullptr);
}

}  // namespace
}  // namespace Torka::Test
