// The room of 2v2 parties (primary server).
// Its datagrams come with the room's own work; until then a datagram for it is ignored.
#pragma once

#include "Scripts/Room/IClientRoom.h"
namespace Torka {

class ClientPartyGateway : public IClientRoom
{
public:
    explicit ClientPartyGateway(ClientSocket& socket) : mSocket(&socket) {}
    int32_t RoomId() const override { return StaticRoomId::PartyGateway; }
    void OnPacketReceived(OstrelLib::LBufferStream& /*stream*/) override {}
    void Update() override {}
    ClientSocket& Socket() const { return *mSocket; }
    // Leaves every party room (none is joined yet).
    void ExitAllRooms() {}

private:
    ClientSocket* mSocket;
};

}  // namespace Torka
