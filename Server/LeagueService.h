// The league command of the loopback server: handing in the result of an ended season. The server reads
// nothing of the request but the faction; what is paid comes from the account's own pending season
// result, once.
#pragma once

#include "Scripts/Share/RewardRecords.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

namespace TorkaServer::LeagueRules {

// "LeagueReward": the season result of Faction ("last|best|grade") is handed in: the crate of the grade
// (the league crate row of arena none) granted by GrantBox when the tables hold it, and the result
// cleared, so it is paid once. A result without a crate (or whose grade the tables lack) is cleared with
// nothing paid. Refusals (RequestError 400 with the E_League code): a faction the account has not opened
// (Invalid); no season result waiting (NotAvailable).
Torka::S_LeagueReward LeagueReward(struct Torka::Account& account, const Torka::C_LeagueReward& request);

}  // namespace TorkaServer::LeagueRules

namespace TorkaServer {

// Registers "LeagueReward" for signed-in sessions, acting on the session's account.
void RegisterLeagueService(GameServer& server, AccountStore& accounts);

}  // namespace TorkaServer
