// The room of match-making (primary server). Enter, Leave and PlayAIMode do nothing yet; the state stays
// idle. Its datagrams come with the room's own work; until then a datagram for it is ignored.
#pragma once

#include "Scripts/Room/IClientRoom.h"

#include <string>

namespace Torka {

class ClientMatchRoom : public IClientRoom
{
public:
    explicit ClientMatchRoom(ClientSocket& socket) : mSocket(&socket) {}
    int32_t RoomId() const override { return StaticRoomId::Match; }
    void OnPacketReceived(OstrelLib::LBufferStream& /*stream*/) override {}
    void Update() override {}
    ClientSocket& Socket() const { return *mSocket; }
    void Enter(const std::string& /*cmdrCategory*/, int32_t /*presetIndex*/, int32_t /*teamPlayCode*/) {}
    void Leave() {}
    void PlayAIMode() {}
    // Sends the leave message when matching, then stops.
    void ForceStop() {}
    // Sends the leave message while matching.
    void TryLeavePacket() {}
    // One match poll.
    void SendCheckMatch() {}
    // The match-making state is not idle.
    bool IsEntered() const { return false; }

private:
    ClientSocket* mSocket;
};

}  // namespace Torka
