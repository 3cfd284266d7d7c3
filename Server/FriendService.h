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
// Errors (400 unless said): an empty id or the account itself, an unknown account (404), friends already,
// a request already pending. The session account's friend lists.
Torka::S_Friends RequestFriend(AccountStore& accounts, const std::string& accountId,
                               const Torka::C_Friends& request, int32_t now);
// "AcceptFriend": the named account's pending request becomes a friendship in both accounts' lists (400
// when no such request is pending). The session account's friend lists.
Torka::S_Friends AcceptFriend(AccountStore& accounts, const std::string& accountId,
                              const Torka::C_Friends& request, int32_t now);

// What the opponent in a friendly room is shown of the account playing `faction` (its best part when it
// has none of that faction).
FriendlyPlayer FriendlyPlayerOf(const struct Torka::Account& account, Torka::Faction faction,
                                const std::string& corpsName);

}  // namespace FriendRules

// The key of the 2v2 party room an account is in, or none.
using PartyKeyFn = std::function<std::optional<int32_t>(const std::string& accountId)>;

// Registers "RequestFriend", "AcceptFriend", "InviteFriendlyBattle", "InviteTeamPlayBattle" (the key of
// the caller's party room from `partyKeyOf`), "EnterFriendlyMatch", "ReadyForFriendlyMatch",
// "StartFriendlyMatch" and "QuitFriendlyMatch" for signed-in sessions. A friendly-match refusal answers
// with status 400 and its code in "qv.err"; an invitation needs the caller's room (3) and the friend in
// the lobby (7).
void RegisterFriendService(GameServer& server, AccountStore& accounts, GameRelay& relay,
                           int64_t datasheetHash, PartyKeyFn partyKeyOf = {});

}  // namespace TorkaServer
