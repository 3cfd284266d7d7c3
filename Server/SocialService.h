// The social commands the loopback server answers: a player's public profile and the friend lists. The
// rules are kept apart from the HTTP side so that tests can run them on a store alone. Every answer is
// for the session's account or about the account a request names; no field of a request acts for
// another player.
#pragma once

#include "Scripts/Share/SocialRecords.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

namespace TorkaServer {
class CorpsService;
}

namespace TorkaServer::SocialRules {

// "Profile": the public profile of the named account (any account: ids are public) with the core and short
// records of its corps (none without `corps`), without the account document itself. An empty id is a 400
// error, an unknown one a 404 error, each with InvalidRequestCode and naming the id.
Torka::S_Profile Profile(const AccountStore& accounts, const Torka::C_Profile& request,
                         const CorpsService* corps = nullptr);

// "GetFriendsInfo": the account's friend lists and, for every friend the store knows, its name and its
// best faction with that faction's skill score; its recommended friends are up to friendRecommendMax
// players it has no tie with, closest best score first. A request naming a friend is a 400 error
// (InvalidFriends).
Torka::S_Friends GetFriendsInfo(const AccountStore& accounts, struct Torka::Account& account,
                                const Torka::C_Friends& request);

}  // namespace TorkaServer::SocialRules

namespace TorkaServer {

// Registers "Profile" and "GetFriendsInfo" for signed-in sessions.
void RegisterSocialService(GameServer& server, AccountStore& accounts, const CorpsService* corps = nullptr);

}  // namespace TorkaServer
