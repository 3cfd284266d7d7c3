/*
 * Keeps the waiting list and the running battles, shared between the HTTP handlers and the relay's
 * calls. An account enters the waiting list, its ticket and secret are checked there, and
 * AddBattle moves its players over to a running battle, which spectators can join until EndBattle.
 * One mutex guards both maps. It is not recursive, so a method that holds it must not call another
 * that locks it.
 */
#include "Server/MatchService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Scripts/Share/UdpAddr.h"

namespace TorkaServer {

MatchService::MatchService(GameServer& server, int32_t spectatorLimit)
    : mServer(server), mSpectatorLimit(spectatorLimit)
{
}

int32_t MatchService::RandomNonZero()
{
    for (;;) {
        const auto value = OstrelLib::RandomValue<uint32_t>();
        // Positive, and never 0, which no entry holds.
        const auto number = static_cast<int32_t>(value & 0x7FFFFFFFu);
        if (number != 0)
            return number;
    }
}

void MatchService::Register()
{
    // The handlers capture this, so the service has to outlive the server's use of them.
    const auto in = Access::SignedIn;
    mServer.On<Torka::C_EnterMatch>("EnterMatch", in,
                                    [this](const auto& r, const Caller& c) { return EnterMatch(r, c); });
    mServer.On<Torka::C_LeaveMatch>("LeaveMatch", in,
                                    [this](const auto& r, const Caller& c) { return LeaveMatch(r, c); });
    mServer.On<Torka::C_EnterWatch>("EnterWatchRoom", in,
                                    [this](const auto& r, const Caller& c) { return EnterWatch(r, c); });
    mServer.On<Torka::C_ExitWatch>("ExitWatchRoom", in,
                                   [this](const auto& r, const Caller& c) { return ExitWatch(r, c); });
}

Torka::S_EnterMatch MatchService::EnterMatch(const Torka::C_EnterMatch& entry, const Caller& caller)
{
    const std::string& account = caller.AccountId;
    Torka::S_EnterMatch reply;
    std::lock_guard lock(mMutex);
    // An account in a running battle gets that battle back without a ticket and is not put on the
    // waiting list.
    for (const auto& [roomId, battle] : mBattles) {
        if (const auto found = battle.ByAccount.find(account); found != battle.ByAccount.end()) {
            reply.ActiveBattle = std::make_shared<Torka::BattleRoomInfo>(found->second);
            return reply;
        }
    }
    WaitingPlayer player;
    player.AccountId = account;
    player.Ticket = RandomNonZero();
    player.Secret = RandomNonZero();
    player.Entry = entry;
    reply.Ticket = player.Ticket;
    reply.Secret = player.Secret;
    // The address is the loopback one, so only a client on the same machine can reach the relay
    // through it.
    reply.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", mServer.Port());
    // Entering again replaces the earlier entry, and its old ticket and secret stop matching in
    // LeaveMatch and CheckTicket.
    mWaiting[account] = std::move(player);
    return reply;
}

Torka::S_LeaveMatch MatchService::LeaveMatch(const Torka::C_LeaveMatch& leave, const Caller& caller)
{
    std::lock_guard lock(mMutex);
    const auto found = mWaiting.find(caller.AccountId);
    // Both numbers must match, so a late leave carrying an earlier ticket does not remove a newer
    // entry. A mismatch gets the same empty reply as a success.
    if (found != mWaiting.end() && found->second.Ticket == leave.Ticket &&
        found->second.Secret == leave.Secret)
        mWaiting.erase(found);
    return {};
}

Reply MatchService::EnterWatch(const Torka::C_EnterWatch& watch, const Caller& caller)
{
    const std::string& viewer = caller.AccountId;
    std::lock_guard lock(mMutex);
    for (auto& [roomId, battle] : mBattles) {
        for (std::size_t index = 0; index < battle.Players.size(); ++index) {
            if (battle.Players[index] != watch.AccountId)
                continue;
            if (battle.Spectators >= mSpectatorLimit)
                return ErrorCodeReply(400, SpectatorLimitError);
            // The set decides whether the count grows, so an account that enters twice is counted
            // once.
            if (battle.Watchers.insert(viewer).second)
                battle.Spectators += 1;
            Torka::S_EnterWatch reply;
            // The room info is copied before PlayerIndex is set, so the battle's own record stays
            // the same for viewers of other players.
            reply.WatchRoomInfo = std::make_shared<Torka::WatchRoomInfo>(battle.Room);
            reply.WatchRoomInfo->PlayerIndex = static_cast<int32_t>(index);
            return RecordReply(reply);
        }
    }
    return ErrorCodeReply(400, NoBattleError);
}

Torka::S_ExitWatch MatchService::ExitWatch(const Torka::C_ExitWatch& exit, const Caller& caller)
{
    std::lock_guard lock(mMutex);
    // The order of the conditions matters: the erase is itself the test whether the account was
    // watching, so a repeated exit, or one by an account never admitted, leaves the count alone.
    if (const auto found = mBattles.find(exit.RoomId); found != mBattles.end() &&
                                                       found->second.Watchers.erase(caller.AccountId) > 0 &&
                                                       found->second.Spectators > 0)
        found->second.Spectators -= 1;
    return {};
}

bool MatchService::CheckTicket(const std::string& accountId, uint16_t ticket, int32_t secret) const
{
    std::lock_guard lock(mMutex);
    const auto found = mWaiting.find(accountId);
    // A poll carries only the low 16 bits of the ticket: a stored 0x12345678 matches 0x5678. The
    // secret is compared in full.
    return found != mWaiting.end() &&
           static_cast<uint16_t>(static_cast<uint32_t>(found->second.Ticket) & 0xFFFFu) == ticket &&
           found->second.Secret == secret;
}

std::vector<WaitingPlayer> MatchService::Waiting() const
{
    std::lock_guard lock(mMutex);
    std::vector<WaitingPlayer> players;
    // The caller gets copies and can work on them without the lock; the list itself may change
    // meanwhile.
    for (const auto& [id, player] : mWaiting)
        players.push_back(player);
    return players;
}

void MatchService::RemoveWaiting(const std::string& accountId)
{
    std::lock_guard lock(mMutex);
    mWaiting.erase(accountId);
}

void MatchService::AddBattle(RunningBattle battle)
{
    std::lock_guard lock(mMutex);
    // The id is read before the battle is moved into the map. Its players leave the waiting list
    // under the same lock, so EnterMatch never finds the battle stored while they still wait.
    const int32_t roomId = battle.Room.RoomId;
    for (const std::string& player : battle.Players)
        mWaiting.erase(player);
    mBattles[roomId] = std::move(battle);
}

bool MatchService::AdmitsSpectator(int32_t roomId, const std::string& accountId) const
{
    std::lock_guard lock(mMutex);
    const auto found = mBattles.find(roomId);
    return found != mBattles.end() && found->second.Watchers.contains(accountId);
}

std::map<std::string, Torka::Faction> MatchService::PlayersInBattle() const
{
    std::lock_guard lock(mMutex);
    std::map<std::string, Torka::Faction> players;
    for (const auto& [roomId, battle] : mBattles)
        for (const std::string& player : battle.Players) {
            // A player without an entry in Factions is still listed, with Faction::none.
            const auto faction = battle.Factions.find(player);
            players[player] = faction != battle.Factions.end() ? faction->second : Torka::Faction::none;
        }
    return players;
}

void MatchService::EndBattle(int32_t roomId)
{
    std::lock_guard lock(mMutex);
    // The watchers go with the battle, so AdmitsSpectator answers false for the room from here on.
    // An unknown id changes nothing.
    mBattles.erase(roomId);
}

}  // namespace TorkaServer
