// The spectator room: registered under the room id the server gave in WatchRoomInfo while it lives.
// Until its battle side comes, it keeps its entry record and sends the quit and resume signals that the
// hub asks for on application pause and resume.
#pragma once

#include "Externals/OstrelLib/IPEndPoint.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Share/SystemRecords.h"

namespace Torka {

class ClientRoom;

class ClientWatchRoom : public IClientRoom
{
public:
    ClientWatchRoom(ClientRoom& hub, int32_t roomId);

    int32_t RoomId() const override { return mRoomId; }
    void OnPacketReceived(OstrelLib::LBufferStream& /*stream*/) override {}
    void Update() override {}

    void Init(const WatchRoomInfo& wri);
    // C_ExitWatch (u8 14, account id) to the battle server.
    void SendQuitSignal();
    // C_ResumeWatch (u8 15, account id) to the battle server.
    void SendEnterSignal();
    // Leaves the hub (ExitWatchRoom).
    void Clear();

    const OstrelLib::IPEndPoint& ServerAddr() const { return mBattleServerIP; }

private:
    void SendSignal(uint8_t cmd);

    ClientRoom& mHub;
    int32_t mRoomId;
    int32_t mPlayerIndex = 0;
    OstrelLib::IPEndPoint mBattleServerIP;
};

}  // namespace Torka
