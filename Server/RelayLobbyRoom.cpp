/*
 * Keeps a map from account to endpoint, filled and emptied by Handle, and sends pushes to the
 * accounts found in it. The two public pushes choose the command and write the body; Push looks up
 * the receiver, adds the shared header and sends. Nothing here takes a lock, so calls have to come
 * one at a time.
 */
#include "Server/RelayLobbyRoom.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/RoomWire.h"

namespace TorkaServer {

namespace {

constexpr std::size_t kMaxLobbyPush = 512;

}  // namespace

void RelayLobbyRoom::Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer)
{
    // The stream wants a span of mutable bytes and does not own them, so it reads a local copy
    // that outlives it.
    std::vector<uint8_t> copy = bytes;
    OstrelLib::LBufferStream stream(std::span<uint8_t>(copy.data(), copy.size()));
    stream.ReadUInt16();
    const std::string account = Torka::LBufferStreamExt::ReadAccountId(stream);
    switch (static_cast<LobbyCmd>(stream.ReadInt8())) {
    case LobbyCmd::C_Ping:
        // The latest ping wins, so a client whose port changed is reached again after its next
        // ping.
        mPresent[account] = peer;
        break;
    case LobbyCmd::C_Leave:
        mPresent.erase(account);
        break;
    default:
        ++mDropped;
        break;
    }
}

std::optional<RelayLobbyRoom::udp::endpoint> RelayLobbyRoom::Endpoint(const std::string& accountId) const
{
    const auto found = mPresent.find(accountId);
    if (found == mPresent.end())
        return std::nullopt;
    return found->second;
}

template <class F> bool RelayLobbyRoom::Push(const std::string& toAccount, LobbyCmd cmd, F&& body)
{
    // An absent receiver ends the push before the body runs, so the account id in the body is only
    // checked for a receiver that is present.
    const auto to = Endpoint(toAccount);
    if (!to)
        return false;
    std::vector<uint8_t> out(kMaxLobbyPush);
    OstrelLib::LBufferStream w(std::span<uint8_t>(out.data(), out.size()));
    w.WriteUInt16(static_cast<uint16_t>(Torka::StaticRoomId::Lobby));
    w.WriteInt8(static_cast<int8_t>(cmd));
    body(w);
    out.resize(static_cast<std::size_t>(w.Pos()));
    mSend(std::move(out), *to);
    return true;
}

bool RelayLobbyRoom::PushFriend(const std::string& toAccount, LobbyCmd cmd, const Torka::Friend& who)
{
    return Push(toAccount, cmd, [&who](OstrelLib::LBufferStream& w) {
        Torka::LBufferStreamExt::WriteAccountId(w, who.AccountId);
        w.WriteString(who.Name);
        w.WriteInt(who.Score);
        w.WriteInt(static_cast<int32_t>(who.Faction));
    });
}

bool RelayLobbyRoom::PushInvitation(const std::string& toAccount, bool friendlyBattle,
                                    const std::string& hostId, const std::string& hostName, int32_t enterKey)
{
    const LobbyCmd cmd = friendlyBattle ? LobbyCmd::S_InviteFriendlyBattle : LobbyCmd::S_InviteTeamPlayBattle;
    return Push(toAccount, cmd, [&](OstrelLib::LBufferStream& w) {
        Torka::LBufferStreamExt::WriteAccountId(w, hostId);
        w.WriteString(hostName);
        w.WriteInt(enterKey);
    });
}

}  // namespace TorkaServer
