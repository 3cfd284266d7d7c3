/*
 * Owns the UDP socket and the map of rooms, and sends each datagram to the room whose id stands in
 * its first two bytes. Create sets up the fixed rooms, which hold the socket only weakly; a battle
 * room and a spectator room, at most one of each, are added and removed as play goes on. OnLogin
 * gives the socket its server addresses and starts receiving, after which FrameUpdate delivers the
 * packets and updates the rooms. Once CloseSocket has run, the rooms can no longer reach the
 * socket.
 */
#include "Scripts/Room/ClientRoom.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/Room/ClientAnalysisRoom.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientMatchRoom.h"
#include "Scripts/Room/ClientNotiRoom.h"
#include "Scripts/Room/ClientPartyGateway.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>

namespace Torka {

ClientRoom::ClientRoom()
{
    Create();
}

// A copy takes no rooms or socket from `other`; it builds its own, since the receive callback and
// several rooms point back to the hub that made them.
ClientRoom::ClientRoom(const ClientRoom& other) : Host::Cloneable<ClientRoom>(other)
{
    Create();
}

ClientRoom::~ClientRoom()
{
    CloseSocket();
}

// The hooks ask the locator for the hub at each call instead of capturing this one, so they stay
// usable after this hub is gone.
void ClientRoom::Create()
{
    // The local simulator starts no battle while the locator's hub has match-making entered or an
    // online battle room.
    Simulator::IsMatchEnteredHook() = [] {
        const ClientRoom* hub = Torka::Room();
        return hub && hub->IsMatchEntered();
    };
    Simulator::HasOnlineBattleRoomHook() = [] {
        const ClientRoom* hub = Torka::Room();
        return hub && hub->BattleRoom();
    };
    mSocket = std::make_shared<ClientSocket>();
    mReceiveCallback = [this](OstrelLib::LBufferStream& stream) { OnPacketReceived(stream); };
    const RoomSocket socket = mSocket;
    Register(std::make_shared<ClientMatchRoom>(socket, *this));
    Register(std::make_shared<ClientNotiRoom>(socket));
    Register(std::make_shared<ClientFriendlyMatchRoom>(socket, *this));
    auto party = std::make_shared<ClientPartyGateway>(socket);
    // This pointer and mAnalysisRoom do not own their rooms; they hold only as long as the entries
    // stay in mRooms.
    mPartyGateway = party.get();
    Register(std::move(party));
    auto analysis = std::make_shared<ClientAnalysisRoom>(socket);
    mAnalysisRoom = analysis.get();
    Register(std::move(analysis));
    Register(std::make_shared<ClientLobbyRoom>(socket));
}

// A room already registered under the same id is replaced and released.
void ClientRoom::Register(std::shared_ptr<IClientRoom> room)
{
    const int32_t id = room->RoomId();
    mRooms.insert_or_assign(id, std::move(room));
}

void ClientRoom::Unregister(int32_t roomId)
{
    mRooms.erase(roomId);
}

IClientRoom* ClientRoom::FindRoom(int32_t roomId) const
{
    const auto it = mRooms.find(roomId);
    return it == mRooms.end() ? nullptr : it->second.get();
}

// The cast turns a missing room, or one of another type under this id, into null; callers must
// check for it.
ClientMatchRoom* ClientRoom::MatchRoom() const
{
    return dynamic_cast<ClientMatchRoom*>(FindRoom(StaticRoomId::Match));
}
ClientNotiRoom* ClientRoom::NotiRoom() const
{
    return dynamic_cast<ClientNotiRoom*>(FindRoom(StaticRoomId::Notification));
}
ClientFriendlyMatchRoom* ClientRoom::FriendlyMatchRoom() const
{
    return dynamic_cast<ClientFriendlyMatchRoom*>(FindRoom(StaticRoomId::FriendlyMatch));
}
ClientLobbyRoom* ClientRoom::LobbyRoom() const
{
    return dynamic_cast<ClientLobbyRoom*>(FindRoom(StaticRoomId::Lobby));
}

bool ClientRoom::IsMatchEntered() const
{
    const ClientMatchRoom* match = MatchRoom();
    return match && match->IsEntered();
}

void ClientRoom::FrameUpdate()
{
    if (mSocket) {
        // Packets are dispatched before the rooms update, so each Update sees what arrived in this
        // frame.
        mSocket->CheckNetworkSwitch();
        mSocket->DispatchPackets(mReceiveCallback);
    }
    // Rooms register and unregister only outside this pass; the copies keep each alive through it.
    mUpdateList.clear();
    for (const auto& [id, room] : mRooms)
        mUpdateList.push_back(room);
    for (const auto& room : mUpdateList)
        room->Update();
    // Cleared at once, so that a room unregistered later is not kept alive until the next frame.
    mUpdateList.clear();
}

void ClientRoom::OnPacketReceived(OstrelLib::LBufferStream& stream)
{
    // The room id needs two bytes, so an empty or one-byte datagram is dropped before any read.
    if (stream.Remain() < 2) {
        ++mDroppedPackets;
        return;
    }
    const int32_t roomId = stream.ReadUInt16();
    const auto it = mRooms.find(roomId);
    if (it == mRooms.end()) {
        ++mDroppedPackets;
        return;
    }
    // Held: a handler may clear its own room.
    const std::shared_ptr<IClientRoom> room = it->second;
    try {
        room->OnPacketReceived(stream);
        // Reached only when the handler returns normally, so a datagram counts as handled or as
        // dropped, not both. One that the room itself ignores still counts as handled.
        ++mHandledPackets;
    } catch (const std::exception&) {
        // A malformed or unexpected datagram never stops the dispatch.
        ++mDroppedPackets;
    }
}

void ClientRoom::OnLogin(const S_Login& pkt)
{
    if (!mSocket)
        return;
    mSocket->SetServerHost(pkt.UdpAddr, pkt.PrimaryServerAddr);
    mSocket->StartReceive();
}

void ClientRoom::CloseSocket()
{
    if (!mSocket)
        return;
    // Close is called explicitly because a room that has locked the socket at this moment would
    // keep the object alive past the reset. A second call finds no socket and returns.
    mSocket->Close();
    mSocket.reset();
}

// Register overwrites by id, so a battle or spectator room with a fixed id would push out the
// fixed room.
bool ClientRoom::RefusesRoomId(int32_t roomId, const char* what) const
{
    if (roomId > StaticRoomId::LastStatic)
        return false;
    OstrelLib::LDebug::Log(
        OstrelLib::LDebug::LogLevel::Error,
        fmt::format("ClientRoom: a {} room cannot take the fixed room id {}", what, roomId));
    return true;
}

void ClientRoom::StartBattleRoom(const BattleRoomInfo& bri, bool fastEnter)
{
    // A start while a battle room is open is ignored, even for another room id.
    if (mBattleRoom || RefusesRoomId(bri.RoomId, "battle"))
        return;
    mBattleRoom = std::make_shared<ClientBattleRoom>(*this, bri.RoomId, fastEnter);
    Register(mBattleRoom);
    try {
        mBattleRoom->Init(bri);
    } catch (...) {
        // A room that could not be set up is not left registered.
        Unregister(bri.RoomId);
        mBattleRoom.reset();
        // When the start came from a datagram, a standard exception ends in OnPacketReceived's
        // catch and counts as a dropped packet.
        throw;
    }
}

void ClientRoom::ExitBattleRoom(const ClientBattleRoom& room)
{
    // A late exit from a room that is no longer the current one must not close its successor.
    if (mBattleRoom.get() != &room)
        return;
    Unregister(room.RoomId());
    // This drops the hub's own last reference, so `room` must not be used afterwards.
    mBattleRoom.reset();
}

void ClientRoom::StartWatchRoom(const WatchRoomInfo& wri)
{
    if (mWatchRoom || RefusesRoomId(wri.RoomId, "spectator"))
        return;
    mWatchRoom = std::make_shared<ClientWatchRoom>(*this, wri.RoomId);
    Register(mWatchRoom);
    mWatchRoom->Init(wri);
}

void ClientRoom::ExitWatchRoom()
{
    if (!mWatchRoom)
        return;
    if (class ServerComm* comm = Torka::GetServerComm()) {
        C_ExitWatch request;
        request.RoomId = mWatchRoom->RoomId();
        // The empty callback means the room closes locally at once, without waiting for the
        // server's reply.
        comm->Send<S_ExitWatch>("ExitWatchRoom", request, {});
    }
    Unregister(mWatchRoom->RoomId());
    mWatchRoom.reset();
}

void ClientRoom::EnterNormalMatch()
{
    // Ranked match-making with the account's current commander category and deck preset.
    ClientMatchRoom* match = MatchRoom();
    const auto& account = Torka::GetAccount();
    // Zero is the team play code for a match without a team; Enter ignores the call if
    // match-making is already under way.
    if (match && account)
        match->Enter(AccountExt::GetCmdrCategory(*account), AccountExt::GetCurrentPreset(*account), 0);
}

void ClientRoom::LeaveMatch()
{
    if (ClientMatchRoom* match = MatchRoom())
        match->Leave();
}

void ClientRoom::PlayAIMode()
{
    if (ClientMatchRoom* match = MatchRoom())
        match->PlayAIMode();
}

void ClientRoom::OnApplicationPause(bool pause)
{
    if (pause) {
        if (mWatchRoom)
            mWatchRoom->SendQuitSignal();
        return;
    }
    if (mSocket)
        mSocket->CheckSocketAlive();
    if (mWatchRoom)
        mWatchRoom->SendEnterSignal();
}

// The rooms say goodbye before CloseSocket, because once the socket is reset their weak references
// give null and nothing more can be sent.
void ClientRoom::OnApplicationQuit()
{
    if (ClientFriendlyMatchRoom* friendly = FriendlyMatchRoom())
        friendly->OnQuit();
    if (mWatchRoom)
        mWatchRoom->SendQuitSignal();
    if (ClientLobbyRoom* lobby = LobbyRoom())
        lobby->SendLeavePing();
    CloseSocket();
}

}  // namespace Torka
