// The room of lobby presence (lobby server). SendLeavePing sends nothing yet.
// Its datagrams come with the room's own work; until then a datagram for it is ignored.
#pragma once

#include "Scripts/Room/IClientRoom.h"
namespace Torka {

class ClientLobbyRoom : public IClientRoom
{
public:
    explicit ClientLobbyRoom(ClientSocket& socket) : mSocket(&socket) {}
    int32_t RoomId() const override { return StaticRoomId::Lobby; }
    void OnPacketReceived(OstrelLib::LBufferStream& /*stream*/) override {}
    void Update() override {}
    ClientSocket& Socket() const { return *mSocket; }
    void SendLeavePing() {}

private:
    ClientSocket* mSocket;
};

}  // namespace Torka
