/*
 * Connects the joined party rooms to the server over one shared socket. mPartyRoomHandlers is the
 * list of joined rooms: a registered handler gets its room's pushes, its Update and its share of
 * the pings until ExitRoom, ExitAllRooms or a closing push removes it. Outgoing commands go
 * through Send, which puts the same header before each body.
 */
#include "Scripts/Room/ClientPartyGateway.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/Torka.h"

#include <vector>

namespace Torka {

// Without a socket the command is dropped silently; without an account an empty account id is
// written. `body` runs after the header and adds just the command's own fields.
template <class F> void ClientPartyGateway::Send(int32_t partyRoomId, PartyCmd cmd, F&& body)
{
    const auto& account = GetAccount();
    const std::shared_ptr<ClientSocket> socket = mSocket.lock();
    if (!socket)
        return;
    auto& writer = socket->GetSenderToPrimary();
    writer.WriteUInt16(static_cast<uint16_t>(RoomId()));
    writer.WriteInt(partyRoomId);
    LBufferStreamExt::WriteAccountId(writer, account ? std::string_view(account->Id) : std::string_view());
    writer.WriteInt8(static_cast<int32_t>(cmd));
    // Reserved: peers expect 0 here.
    writer.WriteInt(0);
    body(writer);
    writer.Dispose();
}

void ClientPartyGateway::RegisterHandler(int32_t partyRoomId, std::shared_ptr<IPartyRoomHandler> handler)
{
    mPartyRoomHandlers[partyRoomId] = std::move(handler);
}

void ClientPartyGateway::Update()
{
    // Copies: a handler may leave its room while updating.
    std::vector<std::shared_ptr<IPartyRoomHandler>> handlers;
    for (const auto& [id, handler] : mPartyRoomHandlers)
        handlers.push_back(handler);
    for (const auto& handler : handlers)
        handler->Update();
    UpdatePing();
}

void ClientPartyGateway::UpdatePing()
{
    const double now = OstrelLib::LDateTime::PreciseNow();
    // The comparison is strict, so a pass exactly 10 s after the last one sends nothing. The time
    // also advances when no room is joined, so a room registered just after a pass waits for the
    // next one unless SendPingNow is called.
    if (now - mLastPingTime <= PingInterval)
        return;
    for (const auto& [id, handler] : mPartyRoomHandlers)
        Send(id, PartyCmd::C_Ping, [](OstrelLib::LBufferStream&) {});
    mLastPingTime = now;
}

void ClientPartyGateway::SendPingNow()
{
    // With zero the difference is the clock value itself, which passes the test once PreciseNow
    // reads more than 10.
    mLastPingTime = 0;
    UpdatePing();
}

void ClientPartyGateway::RequestUpdate(int32_t partyRoomId)
{
    Send(partyRoomId, PartyCmd::C_RequestUpdate, [](OstrelLib::LBufferStream&) {});
}

void ClientPartyGateway::UpdateMember(int32_t partyRoomId, const PartyMember& memberData)
{
    Send(partyRoomId, PartyCmd::C_UpdateMember,
         [&memberData](OstrelLib::LBufferStream& w) { PartySerializer::WritePartyMember(w, memberData); });
}

void ClientPartyGateway::CheckReady(int32_t partyRoomId, int32_t readyIndex)
{
    // The index travels in 16 bits: 65537 would arrive as 1.
    Send(partyRoomId, PartyCmd::C_Ready,
         [readyIndex](OstrelLib::LBufferStream& w) { w.WriteUInt16(static_cast<uint16_t>(readyIndex)); });
}

void ClientPartyGateway::ExitRoom(int32_t partyRoomId)
{
    Send(partyRoomId, PartyCmd::C_ExitRoom, [](OstrelLib::LBufferStream&) {});
    mPartyRoomHandlers.erase(partyRoomId);
}

void ClientPartyGateway::ExitAllRooms()
{
    // Iterates over a copy, because OnExit may call ExitRoom, which erases from the map.
    const auto handlers = mPartyRoomHandlers;
    for (const auto& [id, handler] : handlers) {
        handler->OnExit(false);
        Send(id, PartyCmd::C_ExitRoom, [](OstrelLib::LBufferStream&) {});
    }
    mPartyRoomHandlers.clear();
}

// A push carries the party room id and the command byte but no account id, unlike the header Send
// writes.
void ClientPartyGateway::OnPacketReceived(OstrelLib::LBufferStream& stream)
{
    const int32_t partyRoomId = stream.ReadInt();
    const auto found = mPartyRoomHandlers.find(partyRoomId);
    if (found == mPartyRoomHandlers.end())
        return;
    // Held: the handler may leave its room while handling.
    const std::shared_ptr<IPartyRoomHandler> handler = found->second;
    const auto cmd = static_cast<PartyCmd>(stream.ReadUInt8());
    switch (cmd) {
    case PartyCmd::S_MemberUpdated:
        handler->OnMemberUpdate(PartySerializer::ReadPartyMember(stream));
        break;
    case PartyCmd::S_MemberLeave: {
        // Read into locals one after the other: as call arguments the two reads could run in
        // either order and swap the ids.
        const std::string memberId = LBufferStreamExt::ReadAccountId(stream);
        const std::string hostId = stream.ReadString();
        handler->OnMemberLeave(memberId, hostId);
        break;
    }
    case PartyCmd::S_RoomUpdate:
        handler->OnRoomUpdate(PartySerializer::ReadRoomData(stream));
        break;
    case PartyCmd::S_RoomClosed:
        handler->OnExit(true);
        // Erased only after OnExit, so the room still counts as joined while the handler runs;
        // erasing an id that has already gone does nothing.
        mPartyRoomHandlers.erase(partyRoomId);
        break;
    case PartyCmd::S_BattleStarted:
        handler->OnBattleStart(stream.ReadUInt16());
        break;
    default:
        if (static_cast<uint8_t>(cmd) >= static_cast<uint8_t>(PartyCmd::Custom))
            handler->OnCustomPacketReceived(cmd, stream);
        break;
    }
}

}  // namespace Torka
