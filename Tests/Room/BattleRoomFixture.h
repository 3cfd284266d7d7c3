// An online battle room of the demo match over a real socket, with the test's peer as the battle
// server, the room's stopwatch on a hand-stepped clock, the headless match screens and a recording HUD.
#pragma once

#include "Room/RoomTestFixture.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/CmdDataWriter.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/System/Torka.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka::Test {

class BattleRoomFixture : public ::testing::Test
{
protected:
    static constexpr uint16_t kSecret = 0x1234;

    void SetUp() override
    {
        SetGameData(ProjectGameData());
        ClientBattleRoom::SetTimeSource([n = now] { return *n; });
        screens = std::make_shared<HeadlessMatchScreens>();
        MatchUIHandler::SetScreens(screens);
        hud = std::make_shared<RecordingHud>();
        SetHud(hud);
        const HeadlessMatch match =
            HeadlessMatch::Load(std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / MatchFile(),
                                *ProjectGameData()->BattleDatasheet);
        BattleRoomInfo bri;
        bri.RoomId = 100;
        bri.UdpAddr = peer.Addr();
        bri.PlayerIndex = 0;
        bri.Secret = kSecret;
        bri.MatchInfo.Data = MatchInfoSerializer::Serialize(match.Info, *ProjectGameData()->BattleDatasheet);
        hub.StartBattleRoom(bri, false);
        room = hub.BattleRoom();
        ASSERT_NE(room, nullptr);
        hub.UdpSocket()->StartReceive();
    }
    // The match of the room, under Data/.
    virtual const char* MatchFile() const { return "demo_match.json"; }
    void TearDown() override
    {
        if (hub.BattleRoom())
            hub.BattleRoom()->Clear();
        ClientBattleRoom::SetTimeSource({});
        MatchUIHandler::SetScreens(nullptr);
        SetHud(nullptr);
        SetGameData(nullptr);
    }

    PacketManager& Packets() { return *room->Packets(); }

    // S_Frame{first, last} with these records, as a stream positioned after the command byte.
    static std::vector<uint8_t> FrameBody(int32_t first, int32_t last,
                                          const std::vector<uint8_t>& records = {})
    {
        std::vector<uint8_t> bytes(4 + records.size());
        OstrelLib::LBufferStream w(bytes);
        w.WriteUInt16(static_cast<uint16_t>(first));
        w.WriteUInt16(static_cast<uint16_t>(last));
        w.WriteRawBytes(records);
        return bytes;
    }
    static std::vector<uint8_t> Record(int32_t frame, int32_t sendTick, int32_t player, int32_t item = 0)
    {
        CmdData cmd;
        cmd.ItemIndex = item;
        return CmdDataWriter::FrameRecord(frame, CmdDataWriter::IssueNumber(sendTick, player), cmd);
    }
    void Receive(PacketManager& packets, std::vector<uint8_t> body)
    {
        OstrelLib::LBufferStream stream(body);
        packets.ReceiveFrames(stream);
    }
    // Frames first..last, empty.
    void ReceiveEmpty(int32_t first, int32_t last) { Receive(Packets(), FrameBody(first, last)); }
    // One server datagram handed to the room (after the room id).
    void ToRoom(BattleCmd cmd, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(cmd)};
        bytes.insert(bytes.end(), body.begin(), body.end());
        OstrelLib::LBufferStream stream(bytes);
        room->OnPacketReceived(stream);
    }
    // The ready reply with the start time, so the battle starts; the clock then reads 0 at the start.
    void StartBattle(int32_t start = 3000)
    {
        std::vector<uint8_t> body(12);
        OstrelLib::LBufferStream w(body);
        w.WriteInt(1);      // the echoed stopwatch
        w.WriteInt(1000);   // the server's clock
        w.WriteInt(start);  // the start time
        *now = 1;
        ToRoom(BattleCmd::S_ReadyToPlay, body);
        ASSERT_EQ(room->Status(), ClientBattleRoom::RoomStatus::Started);
    }
    // The next datagram the battle server got, from its command byte on (the header checked).
    std::optional<std::vector<uint8_t>> ServerGot(int timeoutMs = 2000)
    {
        auto bytes = peer.Receive(timeoutMs);
        if (!bytes)
            return std::nullopt;
        EXPECT_GE(bytes->size(), 7u);
        EXPECT_EQ((*bytes)[0] | (*bytes)[1] << 8, 100);
        EXPECT_EQ((*bytes)[2] | (*bytes)[3] << 8, kSecret);
        return bytes;
    }

    std::shared_ptr<int64_t> now = std::make_shared<int64_t>(0);
    std::shared_ptr<HeadlessMatchScreens> screens;
    std::shared_ptr<RecordingHud> hud;
    TorkaTest::UdpPeer peer;
    ClientRoom hub;
    ClientBattleRoom* room = nullptr;
};

}  // namespace Torka::Test
