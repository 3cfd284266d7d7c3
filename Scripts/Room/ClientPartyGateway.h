// The party gateway (static room 4): the one UDP endpoint of every 2v2 party room the client joined.
// Each joined room is served by its handler (the 2v2 room screen), registered under the party room id;
// the gateway pings every joined room every ten seconds, sends the member's data, ready checks and
// exits, and routes the server's pushes to the room's handler. A push for a room without a handler is
// ignored. Main thread only.
#pragma once

#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Share/PartyRoomData.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Torka {

class IPartyRoomHandler
{
public:
    virtual ~IPartyRoomHandler() = default;
    virtual void OnMemberUpdate(const PartyMember& member) = 0;
    // hostId: the room's host after the leave.
    virtual void OnMemberLeave(const std::string& memberId, const std::string& hostId) = 0;
    // The room's record, without its member map.
    virtual void OnRoomUpdate(const PartyRoomData& roomData) = 0;
    // serverClose: the server closed the room (else the client leaves all rooms).
    virtual void OnExit(bool serverClose) = 0;
    virtual void OnBattleStart(int32_t nextReadyIndex) = 0;
    // A command of 100 or more; the stream stands after the command byte.
    virtual void OnCustomPacketReceived(PartyCmd cmd, OstrelLib::LBufferStream& stream) = 0;
    virtual void Update() = 0;
};

class ClientPartyGateway : public IClientRoom
{
public:
    // Seconds between two ping passes.
    static constexpr double PingInterval = 10;

    explicit ClientPartyGateway(RoomSocket socket) : mSocket(std::move(socket)) {}
    int32_t RoomId() const override { return StaticRoomId::PartyGateway; }
    void OnPacketReceived(OstrelLib::LBufferStream& stream) override;
    // Every handler's Update, then the ping step.
    void Update() override;
    // Null once the hub's socket is gone.
    ClientSocket* Socket() const { return mSocket.lock().get(); }

    // Registers or replaces the handler of a room.
    void RegisterHandler(int32_t partyRoomId, std::shared_ptr<IPartyRoomHandler> handler);
    void SendPingNow();
    void RequestUpdate(int32_t partyRoomId);
    void UpdateMember(int32_t partyRoomId, const PartyMember& memberData);
    void CheckReady(int32_t partyRoomId, int32_t readyIndex);
    // C_ExitRoom, and the handler goes without being told.
    void ExitRoom(int32_t partyRoomId);
    // Tells every handler OnExit(false), sends each room's C_ExitRoom, then lets all go.
    void ExitAllRooms();

    bool IsJoined(int32_t partyRoomId) const { return mPartyRoomHandlers.contains(partyRoomId); }

private:
    void UpdatePing();
    // The header (room 4, party room id, account id, command, reserved 0), then what `body` writes.
    template <class F> void Send(int32_t partyRoomId, PartyCmd cmd, F&& body);

    RoomSocket mSocket;
    tsl::ordered_map<int32_t, std::shared_ptr<IPartyRoomHandler>> mPartyRoomHandlers;
    double mLastPingTime = 0;
};

}  // namespace Torka
