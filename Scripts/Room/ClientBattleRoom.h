// The client's side of one online battle, registered in the hub under the room id the server gave.
#pragma once

#include "Externals/OstrelLib/IPEndPoint.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Share/SystemRecords.h"

#include <string>
#include <vector>

namespace Torka {

class ClientRoom;

// One "DebugLog" report.
struct DebugLogReport
{
    std::string UserName;
    std::string Message;
    bool IsException = false;

    bool operator==(const DebugLogReport&) const = default;
};

class ClientBattleRoom : public IClientRoom
{
public:
    ClientBattleRoom(ClientRoom& hub, int32_t roomId, bool fastEnter);

    int32_t RoomId() const override { return mRoomId; }
    void OnPacketReceived(OstrelLib::LBufferStream& stream) override;
    void Update() override;

    void Init(const BattleRoomInfo& bri);
    // Leaves the hub (ExitBattleRoom).
    void Clear();

    const OstrelLib::IPEndPoint& ServerAddr() const { return mBattleServerIP; }
    bool FastEnter() const { return mFastEnter; }

    // Posts "DebugLog" with the user name and the message; a message that is not an exception also goes
    // to the crash-report log.
    static void SendDebugLog(const std::string& userName, const std::string& message, bool isException);
    // The reports asked for since the start or the last ClearSentDebugLogs.
    static const std::vector<DebugLogReport>& SentDebugLogs();
    static void ClearSentDebugLogs();

private:
    ClientRoom& mHub;
    int32_t mRoomId;
    bool mFastEnter;
    OstrelLib::IPEndPoint mBattleServerIP;
    int32_t mPlayerIndex = 0;
    uint16_t mSecret = 0;
};

}  // namespace Torka
