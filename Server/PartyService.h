// "TeamPlayRoom" of the loopback server: a signed-in account creates a party room (EnterCode
// Torka::SharedConst::NewRoomCode) or joins the room of a code, as the member its commander category
// makes (PartySerializer::ConvertPartyMember); the reply carries the room with its members. Errors (status
// 400, "qv.err"): InvalidEnterCode (1) for a code of no room, AlreadyFull (2) for a full room, Invalid (0)
// for a commander category the account cannot play or an account id the party datagrams cannot carry (not
// ten ASCII characters). A session's joins after ten codes of no room within a minute get InvalidEnterCode
// without a look at the rooms until the minute has passed (WrongKeyLimit on the server's clock).
#pragma once

#include "Server/AccountStore.h"
#include "Server/GameServer.h"
#include "Server/RelayPartyRoom.h"

#include <cstdint>
#include <optional>
#include <string>

namespace TorkaServer {

void RegisterPartyService(GameServer& server, const AccountStore& accounts, RelayPartyRooms& rooms);

// The code of the party room the account is in, else of a new room it hosts as the member of that commander
// category and corps name; none when the account cannot be such a member (as "TeamPlayRoom" refuses it).
std::optional<int32_t> PartyRoomOf(RelayPartyRooms& rooms, const Torka::Account& account,
                                   const std::string& cmdrCategory, const std::string& corpsName);

}  // namespace TorkaServer
