#include "Server/MatchService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/UdpAddr.h"
#include "Server/LoginService.h"

#include <cstring>

namespace TorkaServer {

namespace {

template <class S> Reply JsonReply(const S& record)
{
    Reply reply;
    reply.Json = OstrelLib::LJson::ToJson(record);
    return reply;
}

}  // namespace

Reply ErrorCodeReply(int32_t status, int32_t code)
{
    Reply reply;
    reply.Status = status;
    reply.Headers.emplace_back(std::string(Torka::PacketConst::ErrorHeader), std::to_string(code));
    reply.Json.clear();  // no body, so the client reads no reason beside the code
    return reply;
}

MatchService::MatchService(GameServer& server, int32_t spectatorLimit)
    : mServer(server), mSpectatorLimit(spectatorLimit)
{
}

int32_t MatchService::RandomNonZero()
{
    for (;;) {
        const std::vector<uint8_t> bytes = LoginService::RandomBytes(4);
        uint32_t value = 0;
        std::memcpy(&value, bytes.data(), sizeof value);
        // Positive, and never 0, which no entry holds.
        const auto number = static_cast<int32_t>(value & 0x7FFFFFFFu);
        if (number != 0)
            return number;
    }
}

void MatchService::Register()
{
    mServer.SetHandler("EnterMatch", [this](const ServedRequest& r, const Session* s) { return EnterMatch(r, s); });
    mServer.SetHandler("LeaveMatch", [this](const ServedRequest& r, const Session* s) { return LeaveMatch(r, s); });
    mServer.SetHandler("EnterWatchRoom", [this](const ServedRequest& r, const Session* s) { return EnterWatch(r, s); });
    mServer.SetHandler("ExitWatchRoom", [this](const ServedRequest& r, const Session* s) { return ExitWatch(r, s); });
}

Reply MatchService::EnterMatch(const ServedRequest& request, const Session* session)
{
    const std::string& account = SignedInAccountId(session);
    const auto entry = OstrelLib::LJson::FromJson<Torka::C_EnterMatch>(request.Json);
    Torka::S_EnterMatch reply;
    std::lock_guard lock(mMutex);
    for (const auto& [roomId, battle] : mBattles) {
        if (const auto found = battle.ByAccount.find(account); found != battle.ByAccount.end()) {
            reply.ActiveBattle = std::make_shared<Torka::BattleRoomInfo>(found->second);
            return JsonReply(reply);
        }
    }
    WaitingPlayer player;
    player.AccountId = account;
    player.Ticket = RandomNonZero();
    player.Secret = RandomNonZero();
    player.Entry = entry;
    reply.Ticket = player.Ticket;
    reply.Secret = player.Secret;
    reply.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", mServer.Port());
    mWaiting[account] = std::move(player);
    return JsonReply(reply);
}

Reply MatchService::LeaveMatch(const ServedRequest& request, const Session* session)
{
    const std::string& account = SignedInAccountId(session);
    const auto leave = OstrelLib::LJson::FromJson<Torka::C_LeaveMatch>(request.Json);
    std::lock_guard lock(mMutex);
    const auto found = mWaiting.find(account);
    if (found != mWaiting.end() && found->second.Ticket == leave.Ticket && found->second.Secret == leave.Secret)
        mWaiting.erase(found);
    return JsonReply(Torka::S_LeaveMatch{});
}

Reply MatchService::EnterWatch(const ServedRequest& request, const Session* session)
{
    const std::string& viewer = SignedInAccountId(session);
    const auto watch = OstrelLib::LJson::FromJson<Torka::C_EnterWatch>(request.Json);
    std::lock_guard lock(mMutex);
    for (auto& [roomId, battle] : mBattles) {
        for (std::size_t index = 0; index < battle.Players.size(); ++index) {
            if (battle.Players[index] != watch.AccountId)
                continue;
            if (battle.Spectators >= mSpectatorLimit)
                return ErrorCodeReply(400, SpectatorLimitError);
            if (battle.Watchers.insert(viewer).second)
                battle.Spectators += 1;
            Torka::S_EnterWatch reply;
            reply.WatchRoomInfo = std::make_shared<Torka::WatchRoomInfo>(battle.Room);
            reply.WatchRoomInfo->PlayerIndex = static_cast<int32_t>(index);
            return JsonReply(reply);
        }
    }
    return ErrorCodeReply(400, NoBattleError);
}

Reply MatchService::ExitWatch(const ServedRequest& request, const Session* session)
{
    const std::string& viewer = SignedInAccountId(session);
    const auto exit = OstrelLib::LJson::FromJson<Torka::C_ExitWatch>(request.Json);
    std::lock_guard lock(mMutex);
    if (const auto found = mBattles.find(exit.RoomId);
        found != mBattles.end() && found->second.Watchers.erase(viewer) > 0 && found->second.Spectators > 0)
        found->second.Spectators -= 1;
    return JsonReply(Torka::S_ExitWatch{});
}

bool MatchService::CheckTicket(const std::string& accountId, uint16_t ticket, int32_t secret) const
{
    std::lock_guard lock(mMutex);
    const auto found = mWaiting.find(accountId);
    return found != mWaiting.end() &&
           static_cast<uint16_t>(static_cast<uint32_t>(found->second.Ticket) & 0xFFFFu) == ticket &&
           found->second.Secret == secret;
}

std::vector<WaitingPlayer> MatchService::Waiting() const
{
    std::lock_guard lock(mMutex);
    std::vector<WaitingPlayer> players;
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

void MatchService::EndBattle(int32_t roomId)
{
    std::lock_guard lock(mMutex);
    mBattles.erase(roomId);
}

}  // namespace TorkaServer
