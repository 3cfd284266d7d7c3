#include "Scripts/Room/ClientBattleRoom.h"

#include "Host/PlatformSdk.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/UdpAddr.h"

namespace Torka {

namespace {

std::vector<DebugLogReport>& Sent()
{
    static std::vector<DebugLogReport> sent;
    return sent;
}

}  // namespace

ClientBattleRoom::ClientBattleRoom(ClientRoom& hub, int32_t roomId, bool fastEnter)
    : mHub(hub), mRoomId(roomId), mFastEnter(fastEnter)
{
}

void ClientBattleRoom::Init(const BattleRoomInfo& bri)
{
    mBattleServerIP = UdpAddr::ToEndPoint(bri.UdpAddr);
    mPlayerIndex = bri.PlayerIndex;
    mSecret = bri.Secret;
}

void ClientBattleRoom::OnPacketReceived(OstrelLib::LBufferStream& /*stream*/) {}

void ClientBattleRoom::Update() {}

void ClientBattleRoom::Clear()
{
    mHub.ExitBattleRoom(*this);
}

void ClientBattleRoom::SendDebugLog(const std::string& userName, const std::string& message, bool isException)
{
    Sent().push_back({userName, message, isException});
    // Other messages also go to the crash-report log.
    if (!isException)
        Host::PlatformSdk::Record("CrashReports", "Log", message);
}

const std::vector<DebugLogReport>& ClientBattleRoom::SentDebugLogs()
{
    return Sent();
}
void ClientBattleRoom::ClearSentDebugLogs()
{
    Sent().clear();
}

}  // namespace Torka
