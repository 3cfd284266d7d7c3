// The friend and friendly-match commands of the loopback server: friend requests and their acceptance
// (kept in both accounts' friend lists, pushed to an online friend through the lobby presence room),
// battle invitations, and the friendly match rooms of the relay. Every command acts for the session's
// account, never for an account a request field names.
#pragma once

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SocialRecords.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace TorkaServer {

class GameRelay;
struct FriendlyPlayer;

namespace FriendRules {

// An account as its friends see it: its best faction (the first part on a tie) and that part's skill score.
Torka::Friend FriendOf(const struct Torka::Account& account, int32_t sessionTime);

// "RequestFriend": the named account gets the session account's request among its pending friends.
// Refusals (RequestError, status 400 unless said, with the E_Friends code): an empty id or the account
// itself (InvalidFriends), an unknown account (404, InvalidFriends), friends already
// (AlreadyContainsFriend), a request already pending (AlreadyContainsPending), the session account's list
// full (SenderFriendsFull), the named account's pending requests or friends full (ReceiverPendingFull,
// ReceiverFriendsFull; limits of FriendData). The session account's friend lists.
Torka::S_Friends RequestFriend(AccountStore& accounts, const std::string& accountId,
                               const Torka::C_Friends& request, int32_t now);
// "AcceptFriend": the named account's pending request becomes a friendship in both accounts' lists.
// Refusals as above: no such request pending (InvalidFriends), either list full (SenderFriendsFull,
// ReceiverFriendsFull). The session account's friend lists.
Torka::S_Friends AcceptFriend(AccountStore& accounts, const std::string& accountId,
                              const Torka::C_Friends& request, int32_t now);

// "AddRecommendedFriend": a friend request to a player of the recommendations, with RequestFriend's
// rules and refusals.
Torka::S_Friends AddRecommendedFriend(AccountStore& accounts, const std::string& accountId,
                                      const Torka::C_Friends& request, int32_t now);
// "RejectFriend": the named account's pending request is dropped. Refused (InvalidFriends) when none is
// pending.
Torka::S_Friends RejectFriend(AccountStore& accounts, const std::string& accountId,
                              const Torka::C_Friends& request);
// "RemoveFriend": the friendship ends in both accounts' lists. Refused (InvalidFriends) when the named
// account is no friend.
Torka::S_Friends RemoveFriend(AccountStore& accounts, const std::string& accountId,
                              const Torka::C_Friends& request);

// What the opponent in a friendly room is shown of the account playing `faction` (its best part when it
// has none of that faction).
FriendlyPlayer FriendlyPlayerOf(const struct Torka::Account& account, Torka::Faction faction,
                                const std::string& corpsName);

}  // namespace FriendRules

// The code of the 2v2 party room an account is in, a room opened for it (with its commander category and
// corps name) when it is in none; none when no room can be had.
using PartyRoomFn = std::function<std::optional<int32_t>(
    const struct Torka::Account& account, const std::string& cmdrCategory, const std::string& corpsName)>;

// Registers "RequestFriend", "AddRecommendedFriend", "AcceptFriend", "RejectFriend", "RemoveFriend",
// "InviteFriendlyBattle", "InviteTeamPlayBattle" (the caller's room, opened for it when it is in none:
// the friendly room here, the party room from `partyRoomOf`), "EnterFriendlyMatch",
// "ModifyFriendlyMatchSetting", "SelectFriendlyMatchFaction", "ReadyForFriendlyMatch", "StartFriendlyMatch"
// and "QuitFriendlyMatch" for signed-in sessions. A session's joins after ten wrong enter keys within a
// minute get WrongKey without a look at the rooms until the minute has passed (WrongKeyLimit on the server's
// clock); a faction choice of a faction the account has not opened gets WrongFaction. Every refusal answers
// with status 400 (404 for an unknown account) and its code in "qv.err": E_Friends for the friend lists,
// E_FriendlyMatch for the rooms; an invitation (E_FriendInviteBattle) needs a friend (Invalid) in the lobby
// (NotConnectedOnLobby), the battle data's hash of the server (WrongHash) and a room (WrongRoom).
void RegisterFriendService(GameServer& server, AccountStore& accounts, GameRelay& relay,
                           int64_t datasheetHash, PartyRoomFn partyRoomOf = {});

}  // namespace TorkaServer
