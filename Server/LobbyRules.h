// The lobby rules the loopback server applies for local play: each command's effect on an account, kept
// apart from the session and account store so that tests can run them on an account alone. Prices and
// rewards are never taken from a request: the server works them out from its account and tables.
#pragma once

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardRecords.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

namespace TorkaServer::LobbyRules {

// "UpdateDailyQuest": every faction part's quests refreshed for the player's local date (drawn when a
// part has none yet).
Torka::S_UpdateDailyQuest UpdateDailyQuest(struct Torka::Account& account);

// "RefreshEventInfo": the faction's joined events lose the ended ones and gain those now in progress
// (table order); the account-wide events likewise. A faction the account has not opened changes only
// the account-wide events.
Torka::S_RefreshEventInfo RefreshEventInfo(struct Torka::Account& account,
                                           const Torka::C_RefreshEventInfo& request);

}  // namespace TorkaServer::LobbyRules

namespace TorkaServer {

// Serves the lobby commands above for signed-in sessions: the session's account is read, changed by the
// rule and saved before the reply.
class LobbyService
{
public:
    LobbyService(GameServer& server, AccountStore& accounts) : mServer(server), mAccounts(accounts) {}
    // Registers "UpdateDailyQuest" and "RefreshEventInfo".
    void Register();

private:
    GameServer& mServer;
    AccountStore& mAccounts;
};

}  // namespace TorkaServer
