#include "Scripts/Room/ClientWatchRoom.h"

#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/Torka.h"

namespace Torka {

namespace {

constexpr uint8_t kExitWatch = 14;
constexpr uint8_t kResumeWatch = 15;

}  // namespace

ClientWatchRoom::ClientWatchRoom(ClientRoom& hub, int32_t roomId) : mHub(hub), mRoomId(roomId) {}

void ClientWatchRoom::Init(const WatchRoomInfo& wri)
{
    mBattleServerIP = UdpAddr::ToEndPoint(wri.UdpAddr);
    mPlayerIndex = wri.PlayerIndex;
}

void ClientWatchRoom::SendSignal(uint8_t cmd)
{
    ClientSocket* socket = mHub.UdpSocket();
    if (!socket)
        return;
    const auto& account = Torka::Account();
    auto& writer = socket->GetSender(mBattleServerIP);
    // Spectators send 0 in the secret's place and the watched player's index.
    writer.WriteUInt16(static_cast<uint16_t>(mRoomId));
    writer.WriteUInt16(0);
    writer.WriteUInt16(static_cast<uint16_t>(mPlayerIndex));
    writer.WriteUInt8(cmd);
    LBufferStreamExt::WriteAccountId(writer, account ? std::string_view(account->Id) : std::string_view());
    writer.Dispose();
}

void ClientWatchRoom::SendQuitSignal()
{
    SendSignal(kExitWatch);
}

void ClientWatchRoom::SendEnterSignal()
{
    SendSignal(kResumeWatch);
}

void ClientWatchRoom::Clear()
{
    mHub.ExitWatchRoom();
}

}  // namespace Torka
