// The lobby presence room of the game server's relay (room 6). It holds no socket: what it sends goes
// through the send function it is given.
//
// A client in the lobby sends C_Ping (u16 6, its account id in 10 bytes, i8 1, u8 0) while it has friends,
// and C_Leave (u16 6, account id, i8 3) when it leaves. The room keeps the endpoint of each account's last
// ping, which is where the friend commands push to: S_ReceiveRequestFriend and S_ReceiveAcceptFriend
// (u16 6, i8 4 or 5, the friend's account id, string name, i32 score, i32 faction), S_InviteFriendlyBattle
// and S_InviteTeamPlayBattle (u16 6, i8 6 or 7, the host's account id, string host name, i32 enter key).
//
// Presence names an account and carries no secret, so anyone may claim to be online as any account;
// the worst it earns is another player's pushes (friend requests and invitations, whose keys still need
// an HTTP session to use). Binding presence to a session would need a secret in the datagram.
#pragma once

#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/SystemRecords.h"

#include <asio.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TorkaServer {

class RelayLobbyRoom
{
public:
    using udp = asio::ip::udp;
    using SendFn = std::function<void(std::vector<uint8_t> bytes, const udp::endpoint& to)>;

    using LobbyCmd = Torka::LobbyCmd;

    explicit RelayLobbyRoom(SendFn send) : mSend(std::move(send)) {}

    // One datagram of this room (the room id already checked by the caller). A datagram cut short throws
    // the reader's error; one of another command is dropped and counted.
    void Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer);

    // Where the account was last seen in the lobby, or none when it is not there.
    std::optional<udp::endpoint> Endpoint(const std::string& accountId) const;

    // The pushes; false (nothing sent) when the receiver is not in the lobby. An account id that is not
    // ten ASCII characters is an OstrelLib::ArgumentError.
    bool PushFriend(const std::string& toAccount, LobbyCmd cmd, const Torka::Friend& who);
    bool PushInvitation(const std::string& toAccount, bool friendlyBattle, const std::string& hostId,
                        const std::string& hostName, int32_t enterKey);

    int64_t DroppedDatagrams() const { return mDropped; }

private:
    template <class F> bool Push(const std::string& toAccount, LobbyCmd cmd, F&& body);

    SendFn mSend;
    std::map<std::string, udp::endpoint> mPresent;
    int64_t mDropped = 0;
};

}  // namespace TorkaServer
