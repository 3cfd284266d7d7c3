// The room hub: the scene component (slot Torka.Room) that owns the UDP socket and every UDP room. Each
// frame it checks for a network switch, dispatches the datagrams its receive thread collected by their
// u16 room id (a failure of one datagram's handling is caught and dropped), then updates every room in
// registration order. Six rooms live under fixed ids for the whole run; the battle and spectator rooms
// are registered under the id the server gave while they live. Ids 0 to 6 are refused for those, with
// a logged error, so that a server room can never replace a fixed one.
#pragma once

#include "Host/Component.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/System/ClientSocket.h"

#include <tsl/ordered_map.h>

#include <memory>
#include <vector>

namespace Torka {

class ClientSocket;
class ClientMatchRoom;
class ClientNotiRoom;
class ClientFriendlyMatchRoom;
class ClientPartyGateway;
class ClientAnalysisRoom;
class ClientLobbyRoom;
struct S_Login;
struct BattleRoomInfo;
struct WatchRoomInfo;

class ClientRoom : public Host::Cloneable<ClientRoom>
{
public:
    // Creates the socket and registers the six fixed rooms in order.
    ClientRoom();
    // A copy is a fresh hub with its own socket and rooms.
    ClientRoom(const ClientRoom& other);
    ~ClientRoom() override;

    // The socket; null after CloseSocket.
    ClientSocket* UdpSocket() const { return mSocket.get(); }
    // What a room keeps of the socket: it finds it gone after CloseSocket.
    RoomSocket UdpSocketRef() const { return mSocket; }
    ClientMatchRoom* MatchRoom() const;
    ClientNotiRoom* NotiRoom() const;
    ClientFriendlyMatchRoom* FriendlyMatchRoom() const;
    ClientLobbyRoom* LobbyRoom() const;
    ClientBattleRoom* BattleRoom() const { return mBattleRoom.get(); }
    ClientWatchRoom* WatchRoom() const { return mWatchRoom.get(); }
    ClientPartyGateway* PartyGateway() const { return mPartyGateway; }
    ClientAnalysisRoom* AnalysisRoom() const { return mAnalysisRoom; }
    bool IsMatchEntered() const;
    // The room registered under an id, or null.
    IClientRoom* FindRoom(int32_t roomId) const;

    // The hub's per-frame work (the component's update runs it).
    void FrameUpdate();
    // One received datagram: room id, then the room's handler inside a catch-all.
    void OnPacketReceived(OstrelLib::LBufferStream& stream);

    // Sets the socket's servers and starts its receive thread.
    void OnLogin(const S_Login& pkt);
    void CloseSocket();

    // Ignored while a battle room exists; refused (logged) for a fixed room id.
    void StartBattleRoom(const BattleRoomInfo& bri, bool fastEnter);
    // Only for the current battle room: unregisters it.
    void ExitBattleRoom(const ClientBattleRoom& room);
    // Ignored while a spectator room exists; refused (logged) for a fixed room id.
    void StartWatchRoom(const WatchRoomInfo& wri);
    // Sends "ExitWatchRoom" and unregisters the spectator room.
    void ExitWatchRoom();

    void EnterNormalMatch();
    void LeaveMatch();
    void PlayAIMode();

    // The engine's application hooks.
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    // Datagrams dropped by the hub: too short for a room id, for no registered room, or failed in their
    // handler.
    int64_t DroppedPackets() const { return mDroppedPackets; }
    // Datagrams a room took without failing.
    int64_t HandledPackets() const { return mHandledPackets; }

protected:
    void OnUpdate() override { FrameUpdate(); }

private:
    void Create();
    void Register(std::shared_ptr<IClientRoom> room);
    void Unregister(int32_t roomId);
    bool RefusesRoomId(int32_t roomId, const char* what) const;

    std::shared_ptr<ClientSocket> mSocket;  // the rooms hold it weakly
    std::shared_ptr<ClientBattleRoom> mBattleRoom;
    std::shared_ptr<ClientWatchRoom> mWatchRoom;
    ClientPartyGateway* mPartyGateway = nullptr;
    ClientAnalysisRoom* mAnalysisRoom = nullptr;
    tsl::ordered_map<int32_t, std::shared_ptr<IClientRoom>> mRooms;
    ClientSocket::PacketReceiveDelegate mReceiveCallback;
    std::vector<std::shared_ptr<IClientRoom>> mUpdateList;  // reused each frame
    int64_t mDroppedPackets = 0;
    int64_t mHandledPackets = 0;
};

}  // namespace Torka
