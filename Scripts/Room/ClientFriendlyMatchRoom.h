// The room of friendly matches (primary server). OnQuit does nothing yet.
// Its datagrams come with the room's own work; until then a datagram for it is ignored.
#pragma once

#include "Scripts/Room/IClientRoom.h"
namespace Torka {

class ClientFriendlyMatchRoom : public IClientRoom
{
public:
    explicit ClientFriendlyMatchRoom(ClientSocket& socket) : mSocket(&socket) {}
    int32_t RoomId() const override { return StaticRoomId::FriendlyMatch; }
    void OnPacketReceived(OstrelLib::LBufferStream& /*stream*/) override {}
    void Update() override {}
    ClientSocket& Socket() const { return *mSocket; }
    void OnQuit() {}

private:
    ClientSocket* mSocket;
};

}  // namespace Torka
