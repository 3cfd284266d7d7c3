/*
 * Pushes news of a corps to those of its members whose client keeps pinging, and answers the pings
 * themselves. A ping that comes in through Handle puts the member into mRooms with its endpoint
 * and a code; the public push methods then reach the stored endpoints through Push and Send.
 * Silent members are taken out by Expire, which runs inside Handle, Push and Present and not on a
 * timer, so a corps nobody asks about keeps its old entries until the next such call. Whatever
 * removes members also erases a corps left empty, so mRooms holds no empty corps between calls.
 */
#include "Server/RelayCorpsRoom.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/RoomWire.h"
#include "Scripts/Share/SharedConst.h"

#include <span>

namespace TorkaServer {

using Torka::NotiCmd;

RelayCorpsRoom::RelayCorpsRoom(SendFn send, Clock now, CodeSource code)
    : mSend(std::move(send)), mNow(std::move(now)),
      mCode(code ? std::move(code) : CodeSource([] { return OstrelLib::RandomValue<uint16_t>(); }))
{
}

// A uniform 16-bit source gives 0 about once in 65536 draws, so a second try is rare. The bound of
// 16 tries keeps a source that returns nothing but 0 from looping for good; the fixed 1 is then
// handed out.
uint16_t RelayCorpsRoom::NewCode()
{
    // 0 is the code of a client that was handed none.
    for (int tries = 0; tries < 16; ++tries)
        if (const uint16_t code = mCode(); code != 0)
            return code;
    return 1;
}

// May erase the corps itself, so a reference or iterator to it taken before this call can be dead
// afterwards: callers look the corps up after it.
void RelayCorpsRoom::Expire(const std::string& corpsId)
{
    const auto room = mRooms.find(corpsId);
    if (room == mRooms.end())
        return;
    const int64_t now = mNow();
    // The comparison is strict: a member last seen exactly NotiRoomExpireSec ago stays, and goes
    // one second later.
    std::erase_if(room->second, [now](const auto& entry) {
        return now - entry.second.LastSeen > Torka::SharedConst::NotiRoomExpireSec;
    });
    if (room->second.empty())
        mRooms.erase(room);
}

void RelayCorpsRoom::Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer)
{
    // The stream takes a mutable span, so it reads from a copy of the const datagram.
    std::vector<uint8_t> copy = bytes;
    OstrelLib::LBufferStream stream(std::span<uint8_t>(copy.data(), copy.size()));
    std::string corpsId;
    std::string account;
    NotiCmd cmd = NotiCmd::None;
    uint16_t code = 0;
    try {
        stream.ReadUInt16();
        corpsId = stream.ReadString();
        account = Torka::LBufferStreamExt::ReadAccountId(stream);
        cmd = static_cast<NotiCmd>(stream.ReadInt8());
        code = stream.ReadUInt16();
    } catch (const std::exception&) {
        ++mDropped;  // cut short
        return;
    }
    // Asked before mRooms is touched, so a datagram from a non-member creates no entry.
    if (corpsId.empty() || !mIsMember || !mIsMember(corpsId, account)) {
        ++mDropped;
        return;
    }
    Expire(corpsId);
    // Creates the corps when it is absent, for instance because Expire has just erased it. A path
    // that ends with no member in it has to erase it again.
    auto& room = mRooms[corpsId];
    const auto found = room.find(account);
    const bool known = found != room.end() && found->second.Endpoint == peer && found->second.Code == code;
    if (cmd == NotiCmd::C_Ping) {
        // Adds the member or takes over its entry. When endpoint or code differ, both are
        // replaced, while the PassEnd of an existing entry stays.
        Member& member = room[account];
        if (!known) {
            member.Endpoint = peer;
            member.Code = NewCode();
        }
        member.LastSeen = mNow();
        const uint16_t handed = member.Code;
        Send(corpsId, NotiCmd::S_GetSecret, peer,
             [handed](OstrelLib::LBufferStream& w) { w.WriteUInt16(handed); });
        return;
    }
    if (!known) {
        // Undoes the entry that the lookup above may have created. The reference `room` is dead
        // after the erase, hence the return without another use of it.
        if (room.empty())
            mRooms.erase(corpsId);
        ++mDropped;
        return;
    }
    switch (cmd) {
    case NotiCmd::C_Leave:
        room.erase(found);
        if (room.empty())
            mRooms.erase(corpsId);
        break;
    case NotiCmd::C_SessionCheck:
        try {
            // If the read throws, PassEnd and LastSeen keep their old values and no answer goes
            // out.
            found->second.PassEnd = stream.ReadInt();
        } catch (const std::exception&) {
            ++mDropped;
            return;
        }
        found->second.LastSeen = mNow();
        Send(corpsId, NotiCmd::S_SessionCheck, peer, [](OstrelLib::LBufferStream&) {});
        break;
    default:
        ++mDropped;  // a command this room does not serve
        break;
    }
}

void RelayCorpsRoom::Send(const std::string& corpsId, NotiCmd cmd, const udp::endpoint& to,
                          const std::function<void(OstrelLib::LBufferStream&)>& body)
{
    // Header and body share these kMaxPush bytes; the vector is cut to the bytes written before it
    // is handed on.
    std::vector<uint8_t> out(kMaxPush);
    OstrelLib::LBufferStream w(std::span<uint8_t>(out.data(), out.size()));
    w.WriteUInt16(static_cast<uint16_t>(Torka::StaticRoomId::Notification));
    w.WriteString(Torka::NotiConst::ChatNotiRoom(corpsId));
    w.WriteInt8(static_cast<int8_t>(cmd));
    body(w);
    out.resize(static_cast<std::size_t>(w.Pos()));
    mSend(std::move(out), to);
}

template <class F> int32_t RelayCorpsRoom::Push(const std::string& corpsId, NotiCmd cmd, F&& body)
{
    Expire(corpsId);
    const auto room = mRooms.find(corpsId);
    if (room == mRooms.end())
        return 0;
    // A member who has left the corps since its last ping gets nothing more.
    std::erase_if(room->second,
                  [&](const auto& entry) { return !mIsMember || !mIsMember(corpsId, entry.first); });
    int32_t sent = 0;
    for (const auto& [account, member] : room->second) {
        // Counts datagrams handed to the send function, which says nothing about their arrival.
        Send(corpsId, cmd, member.Endpoint, body);
        ++sent;
    }
    if (room->second.empty())
        mRooms.erase(room);
    return sent;
}

int32_t RelayCorpsRoom::PushChatMessage(const std::string& corpsId, const Torka::CorpsChatItem& line,
                                        double previousTime)
{
    // String length prefix (at most 5 bytes), u16, i8, double, i8, 10, byte-array prefix, double.
    const std::size_t size = 2 + 5 + corpsId.size() + 1 + 8 + 1 + 10 + 5 + line.Message.size() + 8;
    // The fixed parts add up to 40 bytes. With a corps id of 8 bytes, a message of 464 bytes still
    // goes out whole (40 + 8 + 464 = 512), and one of 465 falls back to S_ChatTime. An account id
    // of another length falls back too, since its field has a fixed size.
    if (size > kMaxPush || line.AccountId.size() != static_cast<std::size_t>(Torka::SharedConst::IdLength))
        return PushChatTime(corpsId, line.SendTime);
    return Push(corpsId, NotiCmd::S_ChatMessage, [&](OstrelLib::LBufferStream& w) {
        w.WriteDouble(line.SendTime);
        w.WriteInt8(static_cast<int32_t>(line.ChatType));
        Torka::LBufferStreamExt::WriteAccountId(w, line.AccountId);
        w.WriteByteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.Message.data()),
                                                  line.Message.size()));
        w.WriteDouble(previousTime);
    });
}

int32_t RelayCorpsRoom::PushChatTime(const std::string& corpsId, double chatTime)
{
    return Push(corpsId, NotiCmd::S_ChatTime, [&](OstrelLib::LBufferStream& w) { w.WriteDouble(chatTime); });
}

int32_t RelayCorpsRoom::PushSupportTime(const std::string& corpsId, double supportTime)
{
    return Push(corpsId, NotiCmd::S_SupportTime,
                [&](OstrelLib::LBufferStream& w) { w.WriteDouble(supportTime); });
}

int32_t RelayCorpsRoom::PushReplayPlay(const std::string& corpsId, double chatTime, int32_t views)
{
    return Push(corpsId, NotiCmd::S_ReplayPlay, [&](OstrelLib::LBufferStream& w) {
        w.WriteDouble(chatTime);
        w.WriteInt(views);
    });
}

void RelayCorpsRoom::Remove(const std::string& corpsId, const std::string& accountId)
{
    const auto room = mRooms.find(corpsId);
    if (room == mRooms.end())
        return;
    room->second.erase(accountId);
    if (room->second.empty())
        mRooms.erase(room);
}

std::vector<std::string> RelayCorpsRoom::Present(const std::string& corpsId)
{
    Expire(corpsId);
    std::vector<std::string> ids;
    if (const auto room = mRooms.find(corpsId); room != mRooms.end())
        for (const auto& [account, member] : room->second)
            ids.push_back(account);
    // Sorted by account id, because the inner map is.
    return ids;
}

// Does not call Expire, so a member silent for too long is still found until another call takes it
// out.
std::optional<uint16_t> RelayCorpsRoom::CodeOf(const std::string& corpsId, const std::string& accountId) const
{
    const auto room = mRooms.find(corpsId);
    if (room == mRooms.end())
        return std::nullopt;
    const auto member = room->second.find(accountId);
    if (member == room->second.end())
        return std::nullopt;
    return member->second.Code;
}

std::optional<int32_t> RelayCorpsRoom::PassEndOf(const std::string& corpsId,
                                                 const std::string& accountId) const
{
    const auto room = mRooms.find(corpsId);
    if (room == mRooms.end())
        return std::nullopt;
    const auto member = room->second.find(accountId);
    if (member == room->second.end())
        return std::nullopt;
    // A member that has sent no session check yet gives 0, which differs from the empty result for
    // an account not in the room.
    return member->second.PassEnd;
}

}  // namespace TorkaServer
