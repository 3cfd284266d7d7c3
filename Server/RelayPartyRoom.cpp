/*
 * Keeps party rooms in memory, relays datagrams between their members and announces a battle once
 * all have confirmed. A member first joins through Enter, which sends nothing; its first datagram
 * then pins its endpoint and exchanges member records with the others. Each datagram also sweeps
 * out silent members of every room before its own room is looked up. Room data and links are keyed
 * by the same account ids and must change together. The public methods take the mutex, and the
 * helpers they call rely on it being held already.
 */
#include "Server/RelayPartyRoom.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/PartyRoomData.h"
#include "Scripts/Share/RoomWire.h"
#include "Scripts/Share/SharedConst.h"

namespace TorkaServer {

namespace {

using Torka::PartyCmd;

// Bounds both the push buffer and the custom body a member may relay.
constexpr std::size_t kMaxPartyPush = 2048;

// A push: u16 4, i32 party room id, u8 command, then what `body` writes.
template <class F> std::vector<uint8_t> Push(int32_t code, PartyCmd cmd, F&& body)
{
    std::vector<uint8_t> bytes(kMaxPartyPush);
    OstrelLib::LBufferStream w(std::span<uint8_t>(bytes.data(), bytes.size()));
    w.WriteUInt16(static_cast<uint16_t>(Torka::StaticRoomId::PartyGateway));
    w.WriteInt(code);
    w.WriteUInt8(static_cast<uint8_t>(cmd));
    body(w);
    // The buffer starts at full size and is cut to what was written, so no trailing zeros are
    // sent.
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

std::vector<uint8_t> MemberPush(int32_t code, const Torka::PartyMember& member)
{
    return Push(code, PartyCmd::S_MemberUpdated, [&member](OstrelLib::LBufferStream& w) {
        Torka::PartySerializer::WritePartyMember(w, member);
    });
}

}  // namespace

RelayPartyRooms::RelayPartyRooms(ClockFn now) : mNow(std::move(now)) {}

// Reads mRooms without locking, so the caller holds the mutex; Enter does.
int32_t RelayPartyRooms::DrawCode() const
{
    constexpr uint32_t span = LastCode - FirstCode + 1;
    for (;;) {
        // With a span of 10, for example, UINT32_MAX % 10 is 5, so values from 4294967290 up are
        // drawn again and the remaining ones split evenly over the ten remainders.
        const auto value = OstrelLib::RandomValue<uint32_t>();
        // Rejecting the top remainder keeps every code equally likely.
        if (value >= UINT32_MAX - UINT32_MAX % span)
            continue;
        const auto code = static_cast<int32_t>(FirstCode + value % span);
        if (!mRooms.contains(code))
            return code;
    }
}

RelayPartyRooms::Entered RelayPartyRooms::Enter(const Torka::PartyMember& member, int32_t enterCode)
{
    std::lock_guard lock(mMutex);
    Entered entered;
    Link link;
    link.LastHeardMs = mNow();
    if (enterCode == Torka::SharedConst::NewRoomCode) {
        const int32_t code = DrawCode();
        PartyRoom& room = mRooms[code];
        room.Data.EnterCode = code;
        room.Data.HostId = member.AccountId;
        // Starts at 1 because a member's 0 stands for not ready.
        room.Data.ReadyIndex = 1;
        room.Data.Members[member.AccountId] = member;
        room.Links[member.AccountId] = link;
        entered.Room = room.Data;
        return entered;
    }
    const auto found = mRooms.find(enterCode);
    if (found == mRooms.end()) {
        entered.Error = Torka::E_TeamPlay::InvalidEnterCode;
        return entered;
    }
    PartyRoom& room = found->second;
    // A member already in the room may enter again even when it is full, since it replaces its own
    // record and takes no new place.
    const bool already = room.Data.Members.contains(member.AccountId);
    if (!already && static_cast<int32_t>(room.Data.Members.size()) >= MaxMembers) {
        entered.Error = Torka::E_TeamPlay::AlreadyFull;
        return entered;
    }
    // A renewed entry may come from another endpoint: the next datagram pins it again.
    room.Data.Members[member.AccountId] = member;
    room.Links[member.AccountId] = link;
    entered.Room = room.Data;
    return entered;
}

// Errors thrown while reading end here as a dropped datagram and do not reach the caller. The send
// function runs while the mutex is held.
bool RelayPartyRooms::Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer, const SendFn& send)
{
    std::lock_guard lock(mMutex);
    bool counted = false;
    try {
        counted = HandleLocked(bytes, peer, send);
    } catch (const std::exception&) {
        counted = false;  // cut short: nothing was changed before the body was read whole
    }
    if (!counted)
        ++mDropped;
    return counted;
}

bool RelayPartyRooms::HandleLocked(const std::vector<uint8_t>& bytes, const udp::endpoint& peer,
                                   const SendFn& send)
{
    std::vector<uint8_t> copy = bytes;
    OstrelLib::LBufferStream stream(std::span<uint8_t>(copy.data(), copy.size()));
    if (stream.ReadUInt16() != Torka::StaticRoomId::PartyGateway)
        return false;
    Header header;
    header.Code = stream.ReadInt();
    header.AccountId = Torka::LBufferStreamExt::ReadAccountId(stream);
    header.Cmd = stream.ReadUInt8();
    stream.ReadInt();  // reserved
    // Sweeping before the lookup means a sender that was itself silent too long is already gone,
    // so its late datagram is dropped and it has to enter again. The sweep stands even when this
    // datagram is then refused.
    TakeOutSilent(send);
    const auto found = mRooms.find(header.Code);
    if (found == mRooms.end())
        return false;
    PartyRoom& room = found->second;
    const auto link = room.Links.find(header.AccountId);
    if (link == room.Links.end())
        return false;
    // Once pinned, a member is heard only from that endpoint; entering again replaces the link and
    // lifts the pin.
    if (link->second.Endpoint && *link->second.Endpoint != peer)
        return false;
    const auto cmd = static_cast<PartyCmd>(header.Cmd);
    // The body is read whole before anything changes.
    std::optional<Torka::PartyMember> record;
    int32_t readyIndex = 0;
    std::vector<uint8_t> custom;
    switch (cmd) {
    case PartyCmd::C_Ping:
    case PartyCmd::C_ExitRoom:
    case PartyCmd::C_RequestUpdate:
        break;
    case PartyCmd::C_UpdateMember:
        record = Torka::PartySerializer::ReadPartyMember(stream);
        break;
    case PartyCmd::C_Ready:
        readyIndex = stream.ReadUInt16();
        break;
    default:
        if (header.Cmd < static_cast<uint8_t>(PartyCmd::Custom))
            return false;
        // The custom body is whatever follows the header and the reserved int, passed on
        // uninterpreted.
        custom.assign(copy.begin() + stream.Pos(), copy.end());
        // Leaves 2032 bytes at most; with the 7 header bytes of a push that makes 2039, within the
        // 2048 of the buffer.
        if (custom.size() > kMaxPartyPush - 16)
            return false;  // more than a push carries
        break;
    }
    // Pinning waits until the body has been read, so a cut-short or unknown datagram cannot fix
    // the endpoint.
    if (!link->second.Endpoint)
        Pin(room, header.AccountId, peer, send);
    link->second.LastHeardMs = mNow();
    const auto toMembers = [&room, &send](const std::vector<uint8_t>& push, const std::string& except = {}) {
        for (const auto& [id, other] : room.Links)
            if (id != except && other.Endpoint)
                send(push, *other.Endpoint);
    };
    switch (cmd) {
    case PartyCmd::C_Ping:
        break;
    case PartyCmd::C_UpdateMember:
        // The id comes from the header that was matched to the link, so a record cannot be stored
        // under, or announced as, another member.
        record->AccountId = header.AccountId;
        // A record that no longer carries the room's ready index withdraws the confirmation: in a
        // room at index 1, an update with 0 does so.
        if (record->ReadyIndex != room.Data.ReadyIndex)
            link->second.Confirmed = false;
        room.Data.Members[header.AccountId] = *record;
        // The sender gets its own record back too, unlike a custom command, which skips it.
        toMembers(MemberPush(header.Code, *record));
        break;
    case PartyCmd::C_ExitRoom:
        // Leave may erase the room and does erase the link, so neither reference may be used after
        // this call.
        Leave(header.Code, header.AccountId, send);
        break;
    case PartyCmd::C_RequestUpdate:
        send(Push(header.Code, PartyCmd::S_RoomUpdate,
                  [&room](OstrelLib::LBufferStream& w) {
                      Torka::PartySerializer::WriteRoomData(w, room.Data);
                  }),
             peer);
        for (const auto& [id, member] : room.Data.Members)
            send(MemberPush(header.Code, member), peer);
        break;
    case PartyCmd::C_Ready:
        // An index of an earlier round is ignored: after a start moved the room from 1 to 2, a
        // delayed C_Ready with 1 confirms nothing, though the datagram still counts as heard.
        if (readyIndex == room.Data.ReadyIndex) {
            link->second.Confirmed = true;
            TryStart(room, send);
        }
        break;
    default:
        toMembers(Push(header.Code, cmd, [&custom](OstrelLib::LBufferStream& w) { w.WriteRawBytes(custom); }),
                  header.AccountId);
        break;
    }
    return true;
}

// Tells pinned members about the newcomer and the newcomer about every other member, including
// those not pinned yet; these announce themselves when their own first datagram arrives.
void RelayPartyRooms::Pin(PartyRoom& room, const std::string& accountId, const udp::endpoint& peer,
                          const SendFn& send)
{
    room.Links[accountId].Endpoint = peer;
    const int32_t code = room.Data.EnterCode;
    const std::vector<uint8_t> newcomer = MemberPush(code, room.Data.Members.at(accountId));
    for (const auto& [id, other] : room.Links) {
        if (id == accountId)
            continue;
        if (other.Endpoint)
            send(newcomer, *other.Endpoint);
        send(MemberPush(code, room.Data.Members.at(id)), peer);
    }
}

// The account id is used again after the erases, so it must not refer to a key inside this room.
// The last member's leaving removes the room without a push.
void RelayPartyRooms::Leave(int32_t code, const std::string& accountId, const SendFn& send)
{
    const auto found = mRooms.find(code);
    if (found == mRooms.end())
        return;
    PartyRoom& room = found->second;
    room.Data.Members.erase(accountId);
    room.Links.erase(accountId);
    if (room.Data.Members.empty()) {
        mRooms.erase(found);
        return;
    }
    // The host role passes to the first remaining member, and the push below carries the resulting
    // host id whether or not it changed.
    if (room.Data.HostId == accountId)
        room.Data.HostId = room.Data.Members.begin()->first;
    // As the members' screens do: a leave clears everyone's readiness.
    for (auto it = room.Data.Members.begin(); it != room.Data.Members.end(); ++it)
        it.value().ReadyIndex = 0;
    for (auto& [id, other] : room.Links)
        other.Confirmed = false;
    const std::vector<uint8_t> push = Push(code, PartyCmd::S_MemberLeave, [&](OstrelLib::LBufferStream& w) {
        Torka::LBufferStreamExt::WriteAccountId(w, accountId);
        w.WriteString(room.Data.HostId);
    });
    for (const auto& [id, other] : room.Links)
        if (other.Endpoint)
            send(push, *other.Endpoint);
}

void RelayPartyRooms::TakeOutSilent(const SendFn& send)
{
    const int64_t now = mNow();
    // Collected as copies first, because Leave erases links and rooms and would invalidate the
    // loops over them.
    std::vector<std::pair<int32_t, std::string>> silent;
    for (const auto& [code, room] : mRooms)
        for (const auto& [id, link] : room.Links)
            if (now - link.LastHeardMs > SilentMemberMs)
                silent.emplace_back(code, id);
    for (const auto& [code, id] : silent) {
        // The room still exists here even if several of its members are silent: each pair is
        // listed once, and a room goes only with its last member.
        const PartyRoom& room = mRooms.at(code);
        // The notice has to go out before Leave, which erases the endpoint it is sent to.
        if (const std::optional<udp::endpoint>& endpoint = room.Links.at(id).Endpoint)
            send(Push(code, PartyCmd::S_RoomClosed, [](OstrelLib::LBufferStream&) {}), *endpoint);
        Leave(code, id, send);
    }
}

// Runs only on a matching C_Ready. When the room is not startable the confirmations stay, so a
// repeated C_Ready can still start it later.
void RelayPartyRooms::TryStart(PartyRoom& room, const SendFn& send)
{
    for (const auto& [id, link] : room.Links)
        if (!link.Confirmed)
            return;
    if (!room.Data.IsStartable())
        return;
    // The ready index travels as 16 bits and 0 means not ready.
    room.Data.ReadyIndex = room.Data.ReadyIndex >= 0xFFFF ? 1 : room.Data.ReadyIndex + 1;
    // Members receive the index of the next round, the one their next C_Ready must carry: 2 after
    // the first start, and 1 after 65535.
    const int32_t next = room.Data.ReadyIndex;
    const std::vector<uint8_t> push =
        Push(room.Data.EnterCode, PartyCmd::S_BattleStarted,
             [next](OstrelLib::LBufferStream& w) { w.WriteUInt16(static_cast<uint16_t>(next)); });
    for (auto& [id, link] : room.Links) {
        link.Confirmed = false;
        if (link.Endpoint)
            send(push, *link.Endpoint);
    }
}

int64_t RelayPartyRooms::Dropped() const
{
    std::lock_guard lock(mMutex);
    return mDropped;
}

// Returns a copy, which stays valid after the lock is released but does not follow later changes.
std::optional<Torka::PartyRoomData> RelayPartyRooms::Room(int32_t code) const
{
    std::lock_guard lock(mMutex);
    const auto found = mRooms.find(code);
    if (found == mRooms.end())
        return std::nullopt;
    return found->second.Data;
}

std::optional<int32_t> RelayPartyRooms::CodeOf(const std::string& accountId) const
{
    std::lock_guard lock(mMutex);
    // Searches the links, so a member counts from Enter on, even before its first datagram.
    for (const auto& [code, room] : mRooms)
        if (room.Links.contains(accountId))
            return code;
    return std::nullopt;
}

}  // namespace TorkaServer
