// The server's match-making and spectating over HTTP: "EnterMatch" gives a signed-in account a ticket
// and a secret from the OS random source (or its running battle as ActiveBattle) and puts it on the
// waiting list that the relay's match room reads; "LeaveMatch" takes it off with its ticket and secret;
// "EnterWatchRoom" admits a spectator to a running battle of the watched account (error 1 when it plays
// none, 2 above the spectator limit); "ExitWatchRoom" lets one go.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Server/GameServer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TorkaServer {

struct WaitingPlayer
{
    std::string AccountId;
    int32_t Ticket = 0;
    int32_t Secret = 0;
    Torka::C_EnterMatch Entry;
};

// A running battle as the spectators see it: where it runs and each player's account.
struct RunningBattle
{
    Torka::WatchRoomInfo Room;                               // PlayerIndex is set per watched player
    std::vector<std::string> Players;                        // account ids by player index
    std::map<std::string, Torka::BattleRoomInfo> ByAccount;  // each player's own room info (ActiveBattle)
    int32_t Spectators = 0;
    std::set<std::string> Watchers;                  // accounts admitted to watch
    std::map<std::string, Torka::Faction> Factions;  // the faction each player's deck plays
};

class MatchService
{
public:
    static constexpr int32_t NoBattleError = 1;
    static constexpr int32_t SpectatorLimitError = 2;

    explicit MatchService(GameServer& server, int32_t spectatorLimit = 8);

    // Registers "EnterMatch", "LeaveMatch", "EnterWatchRoom" and "ExitWatchRoom".
    void Register();

    // The relay's side: whether a poll's 16-bit ticket and secret are those of the account's entry.
    bool CheckTicket(const std::string& accountId, uint16_t ticket, int32_t secret) const;
    std::vector<WaitingPlayer> Waiting() const;
    void RemoveWaiting(const std::string& accountId);
    // A battle starts or ends (room id as key).
    void AddBattle(RunningBattle battle);
    void EndBattle(int32_t roomId);
    // Every player of a running battle with the faction it plays there.
    std::map<std::string, Torka::Faction> PlayersInBattle() const;
    // Whether "EnterWatchRoom" admitted the account to the battle of that room (and it has not left).
    bool AdmitsSpectator(int32_t roomId, const std::string& accountId) const;

private:
    Torka::S_EnterMatch EnterMatch(const Torka::C_EnterMatch& entry, const Caller& caller);
    Torka::S_LeaveMatch LeaveMatch(const Torka::C_LeaveMatch& leave, const Caller& caller);
    Reply EnterWatch(const Torka::C_EnterWatch& watch, const Caller& caller);
    Torka::S_ExitWatch ExitWatch(const Torka::C_ExitWatch& exit, const Caller& caller);
    static int32_t RandomNonZero();

    GameServer& mServer;
    int32_t mSpectatorLimit;
    mutable std::mutex mMutex;
    std::map<std::string, WaitingPlayer> mWaiting;  // by account id
    std::map<int32_t, RunningBattle> mBattles;      // by room id
};

}  // namespace TorkaServer
