// The room hub as the started client holds it (Torka::Init, signed in at the loopback server): the return
// to the lobby lets go of the online rooms so that the next battle or spectating opens, the simulator's
// creation guard reads the hub, and the tenth wrong state hash logs the session out.
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientMatchRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "System/LoginFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace TorkaTest {
namespace {

using namespace Torka;

class RoomHubJoinTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        ASSERT_EQ(Login(), std::nullopt);
        LobbyShell::Reset();
        SetHud(std::make_shared<RecordingHud>());
        MatchUIHandler::SetScreens(std::make_shared<HeadlessMatchScreens>());
    }
    void TearDown() override
    {
        if (Room() && Room()->BattleRoom())
            Room()->BattleRoom()->Clear();
        if (Room() && Room()->WatchRoom())
            Room()->WatchRoom()->Clear();
        MatchUIHandler::SetScreens(nullptr);
        SetHud(nullptr);
        LoginFixture::TearDown();
    }
    WireBytes DemoMatch() const
    {
        const BattleDatasheet& sheet = *GameData()->BattleDatasheet;
        WireBytes bytes;
        bytes.Data = MatchInfoSerializer::Serialize(
            HeadlessMatch::Load(Torka::Test::kDataDir / "demo_match.json", sheet).Info, sheet);
        return bytes;
    }
    BattleRoomInfo Battle(int32_t roomId) const
    {
        BattleRoomInfo bri;
        bri.RoomId = roomId;
        bri.UdpAddr = UdpAddr::Compose("127.0.0.1", server->Port());
        bri.Secret = 0x1234;
        bri.MatchInfo = DemoMatch();
        return bri;
    }
    WatchRoomInfo Watch(int32_t roomId) const
    {
        WatchRoomInfo wri;
        wri.RoomId = roomId;
        wri.UdpAddr = UdpAddr::Compose("127.0.0.1", server->Port());
        wri.MatchInfo = DemoMatch();
        return wri;
    }
    // One datagram of the battle server, dispatched by the hub as a received one is.
    static void ToHub(int32_t roomId, BattleCmd cmd, const std::vector<uint8_t>& body = {})
    {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(roomId & 0xFF), static_cast<uint8_t>(roomId >> 8),
                                   static_cast<uint8_t>(cmd)};
        bytes.insert(bytes.end(), body.begin(), body.end());
        OstrelLib::LBufferStream stream(bytes);
        Room()->OnPacketReceived(stream);
    }
    // S_Finished with a win of 2 to 1; a spectator's ends with a one-byte mode value.
    static std::vector<uint8_t> Finished(bool spectator)
    {
        std::vector<uint8_t> body(64);
        OstrelLib::LBufferStream w(body);
        w.WriteBool(true);
        w.WriteInt8(2);
        w.WriteInt8(1);
        for (int32_t i = 0; i < 4; ++i)
            w.WriteInt(0);
        w.WriteString("");
        w.WriteInt8(0);
        w.WriteInt8(0);
        if (spectator)
            w.WriteInt8(0);
        else
            w.WriteInt(0);
        body.resize(static_cast<std::size_t>(w.Pos()));
        return body;
    }
    int64_t Sent(const std::string& path) const
    {
        const auto requests = server->Requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const TorkaServer::ServedRequest& r) { return r.Path == path; });
    }
    static Simulator* Training()
    {
        return Simulator::StartTraining(SimulatorRun::FindDeck(*GameData(), "GE_Recruit", nullptr));
    }
};

TEST_F(RoomHubJoinTest, TwoRankedBattlesOneAfterTheOtherEachOpenAndReturnToTheLobby)
{
    for (int32_t roomId : {100, 101}) {
        SCOPED_TRACE(roomId);
        Room()->StartBattleRoom(Battle(roomId), false);
        ASSERT_NE(Room()->BattleRoom(), nullptr) << "the hub takes the battle";
        EXPECT_EQ(Room()->BattleRoom()->RoomId(), roomId);
        // The result's layer returns to the lobby, which lets go of the room.
        ToHub(roomId, BattleCmd::S_Finished, Finished(false));
        EXPECT_EQ(Room()->BattleRoom(), nullptr);
        EXPECT_EQ(Room()->FindRoom(roomId), nullptr);
        EXPECT_EQ(GetBattleInput(), nullptr);
    }
}

TEST_F(RoomHubJoinTest, ASpectatorWhoLeavesTellsTheServerAndWatchesAgain)
{
    for (int32_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Room()->StartWatchRoom(Watch(300 + round));
        ASSERT_NE(Room()->WatchRoom(), nullptr);
        ToHub(300 + round, BattleCmd::S_Finished, Finished(true));
        EXPECT_EQ(Room()->WatchRoom(), nullptr);
        RunUntilIdle();
        EXPECT_EQ(Sent("exitwatchroom"), round);
    }
    // The spectator HUD's stop: the return to the lobby without a result.
    Room()->StartWatchRoom(Watch(310));
    ASSERT_NE(Room()->WatchRoom(), nullptr);
    MatchUIHandler::ReturnToLobby(Room()->WatchRoom()->Renderer(), BattleResult{}, nullptr,
                                  ReplayViewType::None);
    EXPECT_EQ(Room()->WatchRoom(), nullptr);
    RunUntilIdle();
    EXPECT_EQ(Sent("exitwatchroom"), 3);
}

TEST_F(RoomHubJoinTest, NoTrainingWhileMatchMakingIsEnteredOrAnOnlineBattleRoomExists)
{
    Room()->MatchRoom()->Enter(AccountExt::GetCmdrCategory(*GetAccount()), 0, 0);
    ASSERT_TRUE(Room()->IsMatchEntered());
    EXPECT_EQ(Training(), nullptr);
    Room()->MatchRoom()->ForceStop();
    ASSERT_FALSE(Room()->IsMatchEntered());

    Room()->StartBattleRoom(Battle(100), false);
    ASSERT_NE(Room()->BattleRoom(), nullptr);
    EXPECT_EQ(Training(), nullptr);
    Room()->BattleRoom()->Clear();

    // Nothing online holds a local battle back (two AI decks: the signed-in account has no deck).
    const auto deck = SimulatorRun::FindDeck(*GameData(), "GE_Recruit", nullptr);
    Simulator* simulator = Simulator::StartAIBattle(deck, deck);
    ASSERT_NE(simulator, nullptr);
    simulator->Clear();
}

TEST_F(RoomHubJoinTest, TheTenthWrongHashLogsOutWhichClearsTheBattleRoom)
{
    Room()->StartBattleRoom(Battle(100), false);
    ASSERT_NE(Room()->BattleRoom(), nullptr);
    for (int32_t i = 0; i < 9; ++i)
        ToHub(100, BattleCmd::S_WrongHash);
    EXPECT_TRUE(Session()->IsLogin());
    EXPECT_EQ(Room()->BattleRoom()->WrongHashCount(), 9);
    ToHub(100, BattleCmd::S_WrongHash);
    EXPECT_FALSE(Session()->IsLogin());
    EXPECT_EQ(Room()->BattleRoom(), nullptr);
    const auto& calls = LobbyShell::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IntroUI.Show"), calls.end());
}

}  // namespace
}  // namespace TorkaTest
