// A watched battle drawn as the spectator sees it: the spectator room on a hand-stepped clock, fed the
// battle server's frames by the test, the client renderer and the spectator HUD over it, once the
// watched player has used one card.
#include "BattleRender/RecordedFrame.h"
#include "Room/RoomTestFixture.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/CmdDataWriter.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/Util/ScreenRunner.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// Plays a short stretch of a watched battle without a server and compares the last picture with a
// recorded one. The test installs the renderer and HUD hooks, starts the watch room from the demo
// match, then hands it two packets: one that sets its clock and start time, one with the frames
// and a single card. After that it moves the stopwatch tick by tick, and the room plays the battle
// as the time comes due. The hooks are global, so the end of the test puts them back.
constexpr int32_t kWatched = 0;

void ToRoom(ClientWatchRoom& room, BattleCmd cmd, const std::vector<uint8_t>& body)
{
    // A packet is one command byte followed by the body, and the room reads it at once, within
    // this call.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(cmd)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    OstrelLib::LBufferStream stream(bytes);
    room.OnPacketReceived(stream);
}

TEST(SpectatorHudFrameTest, TheWatchedBattleWithOneCardUsedIsDrawnOnTheSpectatorHud)
{
    Host::World world;
    SetGameData(ProjectGameData());
    std::shared_ptr<Account> account = MakeAccount();
    account->Id = "0123456789";
    SetCurrentAccount(account);
    auto now = std::make_shared<int64_t>(0);
    // The lambda shares ownership of the counter, so the room's stopwatch shows whatever the test
    // last wrote to it, in milliseconds.
    LockstepRoom::SetTimeSource([now] { return *now; });
    {
        ScreenRunner runner(world, 320, 180);
        BattleFrames::Options options;
        options.Width = 320;
        options.Height = 180;
        options.AssetRoot = std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Assets";
        BattleFrames frames(world, options);
        runner.InitUILayers();
        HudUI::Install();
        // The factory keeps a reference to frames, and it has to be in place before the watch room
        // starts and needs a renderer.
        Simulator::SetRendererFactory([&frames](BattleMachine& bm) { return frames.MakeRenderer(bm); });
        MatchUIHandler::SetScreens(std::make_shared<HudMatchScreens>());

        ClientRoom hub;
        const auto& sheet = *ProjectGameData()->BattleDatasheet;
        WatchRoomInfo wri;
        wri.RoomId = 300;
        wri.UdpAddr = UdpAddr::Compose("127.0.0.1", 9);
        wri.PlayerIndex = kWatched;
        // The demo match is loaded and serialized again with the same datasheet, since the room
        // takes its match as bytes.
        wri.MatchInfo.Data = MatchInfoSerializer::Serialize(
            HeadlessMatch::Load(std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "demo_match.json", sheet)
                .Info,
            sheet);
        hub.StartWatchRoom(wri);
        ClientWatchRoom* room = hub.WatchRoom();
        ASSERT_NE(room, nullptr);
        // One clock sample with the start time: the clock reads 0 at 3000 - 999 on the stopwatch.
        std::vector<uint8_t> ready(12);
        // The stream writes into the vector's own storage, so the vector is sized beforehand:
        // three ints of 4 bytes make 12.
        OstrelLib::LBufferStream r(ready);
        r.WriteInt(1);
        r.WriteInt(1000);
        r.WriteInt(3000);
        *now = 1;
        ToRoom(*room, BattleCmd::S_ReadyToPlay, ready);
        ASSERT_EQ(room->Status(), ClientWatchRoom::RoomStatus::Started);

        // Frames 0 to 30; the watched player's first card issued at tick 5 runs at tick 15.
        CmdData card;
        card.PlayerIndex = kWatched;
        card.ItemIndex = 0;
        card.TargetPos = {OstrelLib::fixfloat(-7), OstrelLib::fixfloat(-6)};
        card.EntranceIndex = 8;
        // Two 16-bit numbers fill these 4 bytes; the card's record is appended after them.
        std::vector<uint8_t> body(4);
        OstrelLib::LBufferStream w(body);
        w.WriteUInt16(0);
        w.WriteUInt16(30);
        const std::vector<uint8_t> record =
            CmdDataWriter::FrameRecord(1, CmdDataWriter::IssueNumber(5, kWatched), card);
        body.insert(body.end(), record.begin(), record.end());
        ToRoom(*room, BattleCmd::S_Frame, body);

        // Delayed ticks 0 to 40, a frame each; the card in the hand's first slot before its use.
        const BattleCardDeck& hand = room->Player()->CardDeck();
        std::string before;
        // The room plays 40 ticks behind: at 40 the stopwatch reads 2001 + 4000 = 6001 and the
        // room is at tick 0, at 50 it is at tick 10, where the card's id is noted, and at 80 it
        // reaches tick 40.
        for (int32_t tick = 40; tick <= 80; ++tick) {
            *now = 3000 - 999 + tick * 100;
            // The world moves by 0.1 s, the same 100 ms as the stopwatch, so animations keep pace
            // with the ticks.
            world.Frame(0.1f);
            room->Update();
            if (room->CurrentTick() == 10)
                before = hand.GetCard(0)->Id();
        }
        EXPECT_EQ(room->CurrentTick(), 40);
        ASSERT_FALSE(before.empty());
        // The id noted at tick 10 is a copy, so it still names the old card after the use at tick
        // 15 has changed the slot.
        EXPECT_NE(hand.GetCard(0)->Id(), before) << "the card was used and the hand moved on";
        const Host::RenderTarget frame = frames.Draw(320, 180);
        ExpectRecordedFrame(frame.ColorBuffer(), "hud_watch_card_revealed");
        room->Clear();
    }
    // The frames object ended with the block above, so the factory that refers to it is dropped
    // before another test can start a simulator.
    Simulator::SetRendererFactory({});
    MatchUIHandler::SetScreens(nullptr);
    LockstepRoom::SetTimeSource({});
    HudContext::SetHooks({});
    SetHud(nullptr);
    SetCurrentAccount(nullptr);
    SetGameData(nullptr);
}

}  // namespace
}  // namespace Torka::Test
