#include "Server/FriendService.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/UdpAddr.h"
#include "Server/GameRelay.h"
#include "Server/MatchService.h"
#include "Server/RelayFriendlyRoom.h"
#include "Server/RelayLobbyRoom.h"
#include "Server/SocialService.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace TorkaServer::FriendRules {

using namespace Torka;

namespace {

FriendsManager& FriendsOf(Account& account)
{
    if (!account.FriendsManager)
        account.FriendsManager = FriendsManager::New();
    return *account.FriendsManager;
}

bool Has(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void AddOnce(std::vector<std::string>& ids, const std::string& id)
{
    if (!Has(ids, id))
        ids.push_back(id);
}

const AccountFaction* BestPart(const Account& account)
{
    const AccountFaction* best = nullptr;
    for (const auto& [faction, part] : account.Factions)
        if (part && (!best || part->SkillScore > best->SkillScore))
            best = part.get();
    return best;
}

// The two accounts of a friend command: the session's and the named one.
std::pair<std::shared_ptr<Account>, std::shared_ptr<Account>> Pair(const AccountStore& accounts,
                                                                   const std::string& accountId,
                                                                   const C_Friends& request,
                                                                   const char* command)
{
    const std::string& other = request.FriendAccountId;
    if (other.empty() || other == accountId)
        throw RequestError(400, std::string(command) + ": FriendAccountId must name another account, not \"" +
                                    other + "\"");
    auto self = accounts.Find(accountId);
    if (!self)
        throw RequestError(404, "the session's account is gone");
    auto friendAccount = accounts.Find(other);
    if (!friendAccount)
        throw RequestError(404, std::string(command) + ": no account \"" + other + "\"");
    return {self, friendAccount};
}

}  // namespace

Friend FriendOf(const Account& account, int32_t sessionTime)
{
    const AccountFaction* best = BestPart(account);
    return Friend(account.Id, sessionTime, best ? best->Faction : Faction::none, best ? best->SkillScore : 0,
                  account.UserName);
}

S_Friends RequestFriend(AccountStore& accounts, const std::string& accountId, const C_Friends& request,
                        int32_t now)
{
    auto [self, other] = Pair(accounts, accountId, request, "RequestFriend");
    FriendsManager& theirs = FriendsOf(*other);
    if (Has(theirs.MyFriends, accountId))
        throw RequestError(400, "RequestFriend: " + other->Id + " is a friend already");
    if (theirs.PendingFriends.contains(accountId))
        throw RequestError(400, "RequestFriend: the request to " + other->Id + " is pending already");
    theirs.PendingFriends.emplace(accountId, FriendOf(*self, now));
    accounts.Save(*other);
    return SocialRules::GetFriendsInfo(accounts, *self, C_Friends{});
}

S_Friends AcceptFriend(AccountStore& accounts, const std::string& accountId, const C_Friends& request,
                       int32_t now)
{
    (void)now;
    auto [self, other] = Pair(accounts, accountId, request, "AcceptFriend");
    FriendsManager& mine = FriendsOf(*self);
    if (!mine.PendingFriends.contains(other->Id))
        throw RequestError(400, "AcceptFriend: no request of " + other->Id + " is pending");
    mine.PendingFriends.erase(other->Id);
    AddOnce(mine.MyFriends, other->Id);
    FriendsManager& theirs = FriendsOf(*other);
    theirs.PendingFriends.erase(accountId);
    AddOnce(theirs.MyFriends, accountId);
    accounts.Save(*self);
    accounts.Save(*other);
    return SocialRules::GetFriendsInfo(accounts, *self, C_Friends{});
}

FriendlyPlayer FriendlyPlayerOf(const Account& account, Faction faction, const std::string& corpsName)
{
    const AccountFaction* part = nullptr;
    if (const auto found = account.Factions.find(faction); found != account.Factions.end())
        part = found->second.get();
    if (!part)
        part = BestPart(account);
    FriendlyPlayer player;
    player.AccountId = account.Id;
    player.Name = account.UserName;
    player.CorpsName = corpsName;
    if (part) {
        player.Level = part->FactionLevel.Level;
        player.Faction = part->Faction;
        player.HavePass = part->HaveTorkaPass();
    }
    return player;
}

}  // namespace TorkaServer::FriendRules

namespace TorkaServer {

namespace {

template <class T> T ReadRequest(const ServedRequest& request)
{
    try {
        return OstrelLib::LJson::FromJson<T>(request.Json);
    } catch (const std::exception& e) {
        throw RequestError(400, request.Path + ": " + e.what());
    }
}

template <class S> Reply JsonReply(const S& record)
{
    Reply reply;
    reply.Json = OstrelLib::LJson::ToJson(record);
    return reply;
}

// A refusal: status 400 with the code in "qv.err" and no body.
Reply CodeReply(int32_t code)
{
    return ErrorCodeReply(400, code);
}

// Runs a friendly-match rule on the relay's thread; a refusal answers with its code.
template <class F> Reply OnRelay(GameRelay& relay, F&& rule)
{
    Reply reply;
    try {
        relay.Run([&] { reply = rule(relay.Friendly()); });
    } catch (const FriendlyMatchError& e) {
        return CodeReply(e.Code);
    }
    return reply;
}

struct FriendContext
{
    GameServer& server;
    AccountStore& accounts;
    GameRelay& relay;
    PartyKeyFn partyKeyOf;
    std::mutex mutex;  // friend lists change two accounts at once
};

// Pushes the session account to the friend when it is in the lobby.
void PushFriend(FriendContext& c, const std::string& to, RelayLobbyRoom::LobbyCmd cmd,
                const std::string& self)
{
    const auto account = c.accounts.Find(self);
    if (!account)
        return;
    const Torka::Friend who = FriendRules::FriendOf(*account, OstrelLib::LDateTime::Now());
    try {
        c.relay.Run([&] { c.relay.Lobby().PushFriend(to, cmd, who); });
    } catch (const std::exception&) {
        // Best effort, like presence: an id the datagram cannot carry (not ten characters) is not pushed.
    }
}

Reply Invite(FriendContext& c, const ServedRequest& request, const Session* session, bool friendlyBattle)
{
    const std::string command = friendlyBattle ? "InviteFriendlyBattle" : "InviteTeamPlayBattle";
    const std::string& self = SignedInAccountId(session);
    const auto invite = ReadRequest<Torka::C_FriendInviteBattle>(request);
    const auto account = c.accounts.Find(self);
    if (!account)
        throw RequestError(404, "the session's account is gone");
    if (!account->FriendsManager ||
        std::find(account->FriendsManager->MyFriends.begin(), account->FriendsManager->MyFriends.end(),
                  invite.InviteFriendId) == account->FriendsManager->MyFriends.end())
        throw RequestError(400, command + ": \"" + invite.InviteFriendId + "\" is no friend");
    std::optional<int32_t> key;
    bool online = false;
    try {
        c.relay.Run([&] {
            key = friendlyBattle ? c.relay.Friendly().KeyOf(self)
                  : c.partyKeyOf ? c.partyKeyOf(self)
                                 : std::nullopt;
            if (key)
                online = c.relay.Lobby().PushInvitation(invite.InviteFriendId, friendlyBattle, self,
                                                        account->UserName, *key);
        });
    } catch (const OstrelLib::ArgumentError& e) {
        throw RequestError(400, command + ": " + e.what());
    }
    if (!key)
        return CodeReply(RelayFriendlyRooms::WrongKey);
    if (!online)
        return CodeReply(RelayFriendlyRooms::DisConnected);
    Torka::S_FriendInviteBattle reply;
    reply.Faction = invite.Faction;
    reply.EnterKey = *key;
    return JsonReply(reply);
}

}  // namespace

void RegisterFriendService(GameServer& server, AccountStore& accounts, GameRelay& relay,
                           int64_t datasheetHash, PartyKeyFn partyKeyOf)
{
    relay.Run([&relay, datasheetHash] { relay.Friendly().SetDatasheetHash(datasheetHash); });
    auto c = std::make_shared<FriendContext>(server, accounts, relay, std::move(partyKeyOf));
    server.SetHandler("RequestFriend", [c](const ServedRequest& request, const Session* session) {
        const std::string& self = SignedInAccountId(session);
        const auto friends = ReadRequest<Torka::C_Friends>(request);
        Torka::S_Friends reply;
        {
            std::lock_guard lock(c->mutex);
            reply = FriendRules::RequestFriend(c->accounts, self, friends, OstrelLib::LDateTime::Now());
        }
        PushFriend(*c, friends.FriendAccountId, RelayLobbyRoom::LobbyCmd::S_ReceiveRequestFriend, self);
        return JsonReply(reply);
    });
    server.SetHandler("AcceptFriend", [c](const ServedRequest& request, const Session* session) {
        const std::string& self = SignedInAccountId(session);
        const auto friends = ReadRequest<Torka::C_Friends>(request);
        Torka::S_Friends reply;
        {
            std::lock_guard lock(c->mutex);
            reply = FriendRules::AcceptFriend(c->accounts, self, friends, OstrelLib::LDateTime::Now());
        }
        PushFriend(*c, friends.FriendAccountId, RelayLobbyRoom::LobbyCmd::S_ReceiveAcceptFriend, self);
        return JsonReply(reply);
    });
    server.SetHandler("InviteFriendlyBattle", [c](const ServedRequest& request, const Session* session) {
        return Invite(*c, request, session, true);
    });
    server.SetHandler("InviteTeamPlayBattle", [c](const ServedRequest& request, const Session* session) {
        return Invite(*c, request, session, false);
    });
    server.SetHandler("EnterFriendlyMatch", [c](const ServedRequest& request, const Session* session) {
        const std::string& self = SignedInAccountId(session);
        const auto enter = ReadRequest<Torka::C_EnterFriendlyMatch>(request);
        const auto account = c->accounts.Find(self);
        if (!account)
            throw RequestError(404, "the session's account is gone");
        const FriendlyPlayer player = FriendRules::FriendlyPlayerOf(*account, enter.Faction, enter.CorpsName);
        const int64_t udpAddr = Torka::UdpAddr::Compose("127.0.0.1", c->server.Port());
        return OnRelay(c->relay, [&](RelayFriendlyRooms& rooms) {
            Torka::S_EnterFriendlyMatch reply;
            reply.EnterKey = rooms.Enter(player, enter);
            reply.UdpAddr = udpAddr;
            return JsonReply(reply);
        });
    });
    server.SetHandler("ReadyForFriendlyMatch", [c](const ServedRequest& request, const Session* session) {
        const std::string& self = SignedInAccountId(session);
        const auto ready = ReadRequest<Torka::C_ReadyFriendlyMatch>(request);
        return OnRelay(c->relay, [&](RelayFriendlyRooms& rooms) {
            rooms.Ready(self, ready);
            return JsonReply(Torka::S_ReadyFriendlyMatch{});
        });
    });
    server.SetHandler("StartFriendlyMatch", [c](const ServedRequest& request, const Session* session) {
        const std::string& self = SignedInAccountId(session);
        const auto start = ReadRequest<Torka::C_StartFriendlyMatch>(request);
        return OnRelay(c->relay, [&](RelayFriendlyRooms& rooms) {
            rooms.Start(self, start);
            return JsonReply(Torka::S_StartFriendlyMatch{});
        });
    });
    server.SetHandler("QuitFriendlyMatch", [c](const ServedRequest& request, const Session* session) {
        const std::string& self = SignedInAccountId(session);
        const auto quit = ReadRequest<Torka::C_QuitFriendlyMatch>(request);
        return OnRelay(c->relay, [&](RelayFriendlyRooms& rooms) {
            rooms.Quit(self, quit);
            return JsonReply(Torka::S_QuitFriendlyMatch{});
        });
    });
}

}  // namespace TorkaServer
