/*
 * Carries out friend-list and friendly-match commands: it checks the session's account, changes
 * friend lists or relay rooms, and answers with a record or a coded refusal. The functions in
 * FriendRules work on an AccountStore alone, while RegisterFriendService binds them to command
 * names, holds one mutex around each friend-list change and notifies the friend after releasing
 * it. Room commands go through OnRelay or Invite, which run their work on the relay's thread so
 * that room state is not touched from a request's thread. The handlers share one FriendContext
 * with the stores, the mutex and the wrong-key limit.
 */
#include "Server/FriendService.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/UdpAddr.h"
#include "Server/GameRelay.h"
#include "Server/MatchService.h"
#include "Server/RelayFriendlyRoom.h"
#include "Server/RelayLobbyRoom.h"
#include "Server/SocialService.h"
#include "Server/WrongKeyLimit.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace TorkaServer::FriendRules {

using namespace Torka;

namespace {

// Creates the manager on first use, so callers can take a reference without a null test. Even a
// check, such as the one in RejectFriend, may therefore give an account its manager.
FriendsManager& FriendsOf(Account& account)
{
    if (!account.FriendsManager)
        account.FriendsManager = FriendsManager::New();
    return *account.FriendsManager;
}

// A refusal of a friend command: `status` with its E_Friends code and the reason.
RequestError FriendRefusal(int32_t status, E_Friends code, const std::string& reason)
{
    return RequestError(status, reason, static_cast<int32_t>(code));
}

// Whether the game data sets the friend list limits (FriendsManager's checks count a missing row as 0).
bool HasFriendLimits()
{
    // RequestFriend and AcceptFriend skip their full-list checks when this is false, so a server
    // without that row puts no cap on the lists.
    const auto& data = GetGameData();
    return data && data->FriendData;
}

bool Has(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Keeps an id list free of repeats: adding "a" to ["a"] leaves it alone, adding "b" gives ["a",
// "b"]. AcceptFriend relies on this when one side lists the other already.
void AddOnce(std::vector<std::string>& ids, const std::string& id)
{
    if (!Has(ids, id))
        ids.push_back(id);
}

// The strict comparison keeps the earlier part in map order on a tie: scores 10, 30, 30 give the
// second one. Null parts are skipped, and an account without a part gives null, which callers must
// test. The pointer is into the account's own Factions, so the account has to outlive it.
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
    // An empty id or the caller's own id is refused before the store is asked, so no rule below
    // has to handle a friendship of an account with itself.
    const std::string& other = request.FriendAccountId;
    if (other.empty() || other == accountId)
        throw FriendRefusal(400, E_Friends::InvalidFriends,
                            std::string(command) + ": FriendAccountId must name another account, not \"" +
                                other + "\"");
    auto self = accounts.Find(accountId);
    // The caller's own missing account is no friend error, so it carries the general
    // InvalidRequestCode instead of an E_Friends code.
    if (!self)
        throw RequestError(404, "the session's account is gone", InvalidRequestCode);
    auto friendAccount = accounts.Find(other);
    if (!friendAccount)
        throw FriendRefusal(404, E_Friends::InvalidFriends,
                            std::string(command) + ": no account \"" + other + "\"");
    // Both pointers are non-null here, which is why the callers dereference them without a test.
    return {self, friendAccount};
}

}  // namespace

// Takes the values as they are at the call: a pending request stores this record, with the
// sender's name and score of that moment. An account without a part is shown as Faction::none with
// score 0.
Friend FriendOf(const Account& account, int32_t sessionTime)
{
    const AccountFaction* best = BestPart(account);
    return Friend(account.Id, sessionTime, best ? best->Faction : Faction::none, best ? best->SkillScore : 0,
                  account.UserName);
}

// The request is stored with the receiver, in its PendingFriends under the sender's id, so the
// receiver is the account that gets saved. The checks run from an existing relation to the limits,
// and the first that fails decides the code.
S_Friends RequestFriend(AccountStore& accounts, const std::string& accountId, const C_Friends& request,
                        int32_t now)
{
    auto [self, other] = Pair(accounts, accountId, request, "RequestFriend");
    FriendsManager& theirs = FriendsOf(*other);
    // Looking at one side is enough, since AcceptFriend and RemoveFriend change the lists of both
    // accounts.
    if (Has(theirs.MyFriends, accountId))
        throw FriendRefusal(400, E_Friends::AlreadyContainsFriend,
                            "RequestFriend: " + other->Id + " is a friend already");
    if (theirs.PendingFriends.contains(accountId))
        throw FriendRefusal(400, E_Friends::AlreadyContainsPending,
                            "RequestFriend: the request to " + other->Id + " is pending already");
    // The sender's own list counts as well, because an accepted request adds an entry to it. When
    // both sides are full, the sender hears about its own list.
    if (HasFriendLimits()) {
        if (FriendsOf(*self).IsMyFriendFull())
            throw FriendRefusal(400, E_Friends::SenderFriendsFull, "RequestFriend: the friend list is full");
        if (theirs.IsPendingFriendFull())
            throw FriendRefusal(400, E_Friends::ReceiverPendingFull,
                                "RequestFriend: " + other->Id + " has too many pending requests");
        if (theirs.IsMyFriendFull())
            throw FriendRefusal(400, E_Friends::ReceiverFriendsFull,
                                "RequestFriend: the friend list of " + other->Id + " is full");
    }
    // emplace would leave an existing entry as it is; the pending check above has ruled that case
    // out, so the new record is the one stored.
    theirs.PendingFriends.emplace(accountId, FriendOf(*self, now));
    accounts.Save(*other);
    // The answer describes the caller, although the account that changed is the other one.
    return SocialRules::GetFriendsInfo(accounts, *self, C_Friends{});
}

// Here the caller is the one who received the request, so the roles are swapped against
// RequestFriend: after A asks B, B calls this and the entry for A is found in B's PendingFriends.
// SenderFriendsFull still means the caller's own list.
S_Friends AcceptFriend(AccountStore& accounts, const std::string& accountId, const C_Friends& request,
                       int32_t now)
{
    (void)now;
    auto [self, other] = Pair(accounts, accountId, request, "AcceptFriend");
    FriendsManager& mine = FriendsOf(*self);
    // Tested ahead of the limits, so a caller without such a request gets InvalidFriends even when
    // its list is full.
    if (!mine.PendingFriends.contains(other->Id))
        throw FriendRefusal(400, E_Friends::InvalidFriends,
                            "AcceptFriend: no request of " + other->Id + " is pending");
    FriendsManager& theirs = FriendsOf(*other);
    if (HasFriendLimits()) {
        if (mine.IsMyFriendFull())
            throw FriendRefusal(400, E_Friends::SenderFriendsFull, "AcceptFriend: the friend list is full");
        if (theirs.IsMyFriendFull())
            throw FriendRefusal(400, E_Friends::ReceiverFriendsFull,
                                "AcceptFriend: the friend list of " + other->Id + " is full");
    }
    // The refusals are all behind this point, so a refused command leaves both friend lists as
    // they were.
    mine.PendingFriends.erase(other->Id);
    AddOnce(mine.MyFriends, other->Id);
    // Matters when A and B have asked each other: B's acceptance also clears B's own request
    // waiting at A, which would otherwise stay pending between friends. Without such a request the
    // erase does nothing.
    theirs.PendingFriends.erase(accountId);
    AddOnce(theirs.MyFriends, accountId);
    // Both accounts were changed in place, so each needs its own Save; with one left out, the
    // friendship would be stored on one side.
    accounts.Save(*self);
    accounts.Save(*other);
    return SocialRules::GetFriendsInfo(accounts, *self, C_Friends{});
}

// Forwards the command unchanged, so the reason texts of its refusals begin with "RequestFriend"
// as well.
S_Friends AddRecommendedFriend(AccountStore& accounts, const std::string& accountId, const C_Friends& request,
                               int32_t now)
{
    return RequestFriend(accounts, accountId, request, now);
}

// Touches the caller's account alone: the request was stored there, and the sender holds no entry
// for it that would need clearing.
S_Friends RejectFriend(AccountStore& accounts, const std::string& accountId, const C_Friends& request)
{
    auto [self, other] = Pair(accounts, accountId, request, "RejectFriend");
    if (!FriendsOf(*self).PendingFriends.contains(other->Id))
        throw FriendRefusal(400, E_Friends::InvalidFriends,
                            "RejectFriend: no request of " + other->Id + " is pending");
    // The erase works on the account that Update hands in, not on `self`, and the reply looks the
    // account up again afterwards, so it shows the list after the change.
    accounts.Update(accountId, [&](Account& account) { FriendsOf(account).PendingFriends.erase(other->Id); });
    return SocialRules::GetFriendsInfo(accounts, *accounts.Find(accountId), C_Friends{});
}

// The caller's list decides whether there is a friendship to end; the other account's list is then
// cleaned without a check of its own.
S_Friends RemoveFriend(AccountStore& accounts, const std::string& accountId, const C_Friends& request)
{
    auto [self, other] = Pair(accounts, accountId, request, "RemoveFriend");
    if (!Has(FriendsOf(*self).MyFriends, other->Id))
        throw FriendRefusal(400, E_Friends::InvalidFriends, "RemoveFriend: " + other->Id + " is no friend");
    // Removes each occurrence and accepts a list without the id: ["a", "b", "a"] without "a"
    // becomes ["b"], and ["b"] stays ["b"]. The second update can thus run even if the friend does
    // not list the caller.
    const auto drop = [](Account& account, const std::string& id) {
        std::vector<std::string>& ids = FriendsOf(account).MyFriends;
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    };
    accounts.Update(accountId, [&](Account& account) { drop(account, other->Id); });
    // Same removal with the ids swapped. If the friend kept the caller in its list, a later
    // RequestFriend by the caller would be refused with AlreadyContainsFriend, as that check reads
    // the receiver's list.
    accounts.Update(other->Id, [&](Account& account) { drop(account, accountId); });
    return SocialRules::GetFriendsInfo(accounts, *accounts.Find(accountId), C_Friends{});
}

// A faction the account lacks, or one with a null part, falls back to the best part. With no part
// at all, Level, Faction and HavePass keep the defaults of FriendlyPlayer. The corps name comes
// from the caller, as it is not read from the account.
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
        // Taken from the part and not from the argument, so after a fallback the level, faction
        // and pass still belong together.
        player.Faction = part->Faction;
        player.HavePass = part->HaveTorkaPass();
    }
    return player;
}

}  // namespace TorkaServer::FriendRules

namespace TorkaServer {

namespace {

// Runs a friendly-match rule on the relay's thread; a refusal answers with its code.
template <class F> Reply OnRelay(GameRelay& relay, F&& rule)
{
    // The rule fills this local on the relay's thread. Run hands an exception of its task back to
    // the calling thread, which is why the catch can stand out here. Exceptions other than
    // FriendlyMatchError pass on to the caller.
    Reply reply;
    try {
        relay.Run([&] { reply = rule(relay.Friendly()); });
    } catch (const FriendlyMatchError& e) {
        return ErrorCodeReply(400, e.Code);
    }
    return reply;
}

// One instance serves every handler. make_shared passes its four arguments to the first four
// members by position, and the last two use their own initialisers, so a new member placed among
// the first four shifts the arguments. The server, store and relay are references and must outlive
// the handlers.
struct FriendContext
{
    GameServer& server;
    AccountStore& accounts;
    GameRelay& relay;
    PartyRoomFn partyRoomOf;
    // The lambda holds `this`, so the context has to stay at the address where it was built; the
    // mutex below already rules out copies and moves.
    WrongKeyLimit wrongKeys{[this] { return server.Now(); }};
    // Taken by the five friend-list handlers. Invitations and room commands do not take it.
    std::mutex mutex;  // friend lists change two accounts at once
};

// "EnterFriendlyMatch": a session that has tried too many wrong keys gets WrongKey without a look at the
// rooms until its minute has passed.
Reply EnterFriendly(FriendContext& c, const Torka::C_EnterFriendlyMatch& enter, const Caller& caller)
{
    const auto account = SessionAccount(c.accounts, caller.Session);
    // Opening a new room involves no key to guess, so CreateNew bypasses the limit here and in the
    // Right calls below.
    const bool joining = !enter.CreateNew;
    // The try is registered before the rooms see the key, and Right follows for each outcome
    // except WrongKey. A session over its limit gets the same code as for a wrong key.
    if (joining && !c.wrongKeys.Attempt(caller.Session->Id))
        return ErrorCodeReply(400, static_cast<int32_t>(Torka::E_FriendlyMatch::WrongKey));
    const FriendlyPlayer player = FriendRules::FriendlyPlayerOf(*account, enter.Faction, enter.CorpsName);
    const int64_t udpAddr = Torka::UdpAddr::Compose("127.0.0.1", c.server.Port());
    bool wrongKey = false;
    Reply reply;
    try {
        reply = OnRelay(c.relay, [&](RelayFriendlyRooms& rooms) {
            Torka::S_EnterFriendlyMatch entered;
            // OnRelay turns a FriendlyMatchError into a plain reply, so the kind of failure has to
            // be noted here before it is thrown on. Without the flag, the code below could not
            // tell a wrong key from a success.
            try {
                entered.EnterKey = rooms.Enter(player, enter);
            } catch (const FriendlyMatchError& e) {
                wrongKey = e.Code == static_cast<int32_t>(Torka::E_FriendlyMatch::WrongKey);
                throw;
            }
            entered.UdpAddr = udpAddr;
            return RecordReply(entered);
        });
    } catch (...) {
        if (joining)
            c.wrongKeys.Right(caller.Session->Id);  // failed before the key was looked at
        throw;
    }
    // Also reached when the room refused for another reason, for example a different datasheet:
    // that comes back as a reply with `wrongKey` still false and does not count as a wrong try.
    if (joining && !wrongKey)
        c.wrongKeys.Right(caller.Session->Id);
    return reply;
}

// "SelectFriendlyMatchFaction": only a faction the account has opened (a part with an arena).
Reply SelectFriendlyFaction(FriendContext& c, const Torka::C_SelectFriendlyMatchFaction& select,
                            const Caller& caller)
{
    const auto account = SessionAccount(c.accounts, caller.Session);
    // Has to come before FriendlyPlayerOf, which replaces a missing faction with the account's
    // best part: a request for an unopened faction would then go through with another one. A
    // missing entry, a null part and arena_0 all count as not opened.
    const auto part = account->Factions.find(select.Faction);
    if (part == account->Factions.end() || !part->second ||
        part->second->ArenaNum == Torka::ArenaType::arena_0)
        throw RequestError(
            400,
            "SelectFriendlyMatchFaction: faction " +
                std::string(OstrelLib::LEnum<Torka::Faction>::NameOf(select.Faction).value_or("?")) +
                " is not opened",
            static_cast<int32_t>(Torka::E_FriendlyMatch::WrongFaction));
    const FriendlyPlayer player = FriendRules::FriendlyPlayerOf(*account, select.Faction, select.CorpsName);
    return OnRelay(c.relay, [&](RelayFriendlyRooms& rooms) {
        rooms.SelectFaction(player, select.EnterKey);
        return RecordReply(Torka::S_SelectFriendlyMatchFaction{});
    });
}

// Pushes the session account to the friend when it is in the lobby.
void PushFriend(FriendContext& c, const std::string& to, RelayLobbyRoom::LobbyCmd cmd,
                const std::string& self)
{
    // Looks the account up after the friend-list lock is gone, so it may have vanished by now;
    // then nothing is pushed. The command itself has succeeded already, and its reply does not
    // depend on this push.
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

// The relay task fills three results that are read in a fixed order afterwards: not online, then
// refused, then no key. The order matters, because the first two cases leave the key empty as well
// and would otherwise be answered with WrongRoom.
Reply Invite(FriendContext& c, const Torka::C_FriendInviteBattle& invite, const Caller& caller,
             bool friendlyBattle)
{
    using Torka::E_FriendInviteBattle;
    const std::string command = friendlyBattle ? "InviteFriendlyBattle" : "InviteTeamPlayBattle";
    const std::string& self = caller.AccountId;
    const auto account = SessionAccount(c.accounts, caller.Session);
    // Reads the list without FriendsOf, so an invitation creates no manager; an account without
    // one counts as having no friends. The inviter's own list decides.
    if (!account->FriendsManager ||
        std::find(account->FriendsManager->MyFriends.begin(), account->FriendsManager->MyFriends.end(),
                  invite.InviteFriendId) == account->FriendsManager->MyFriends.end())
        throw RequestError(400, command + ": \"" + invite.InviteFriendId + "\" is no friend",
                           static_cast<int32_t>(E_FriendInviteBattle::Invalid));
    std::optional<int32_t> key;
    bool online = false;
    std::optional<E_FriendInviteBattle> refused;
    try {
        // Lobby check, room and invitation form one task, so on a running relay no datagram is
        // handled in between and the friend found in the lobby is still there for the push.
        c.relay.Run([&] {
            // A friend outside the lobby cannot be told: no room is opened for nothing.
            if (!c.relay.Lobby().Endpoint(invite.InviteFriendId))
                return;
            online = true;
            // The inviter's room, opened for it when it is in none.
            if (friendlyBattle) {
                // An inviter already in a room keeps it, so inviting two friends in a row sends
                // both the same key.
                key = c.relay.Friendly().KeyOf(self);
                if (!key) {
                    // The room request is put together from the invitation, with the session's
                    // account as its owner. It goes straight to the rooms and not through
                    // EnterFriendly, so the wrong-key limit plays no part.
                    Torka::C_EnterFriendlyMatch enter;
                    enter.AccountId = self;
                    enter.CorpsId = invite.CorpsId;
                    enter.CorpsName = invite.CorpsName;
                    enter.CorpsBadge = invite.CorpsBadge;
                    enter.Faction = invite.Faction;
                    enter.DatasheetHash = invite.DatasheetHash;
                    enter.CreateNew = true;
                    try {
                        key = c.relay.Friendly().Enter(
                            FriendRules::FriendlyPlayerOf(*account, invite.Faction, invite.CorpsName), enter);
                    } catch (const FriendlyMatchError& e) {
                        // Translates between two sets of codes: a Datasheet refusal becomes
                        // WrongHash, and other refusals of Enter become WrongRoom. Caught inside
                        // the task, since the handler around Run takes ArgumentError alone.
                        refused = e.Code == static_cast<int32_t>(Torka::E_FriendlyMatch::Datasheet)
                                      ? E_FriendInviteBattle::WrongHash
                                      : E_FriendInviteBattle::WrongRoom;
                        return;
                    }
                }
            } else if (c.partyRoomOf) {
                // `partyRoomOf` is optional. Without it, or when it yields no room, the key stays
                // empty, no invitation goes out and the caller gets WrongRoom.
                key = c.partyRoomOf(*account, invite.CmdrCategory, invite.CorpsName);
            }
            if (key)
                c.relay.Lobby().PushInvitation(invite.InviteFriendId, friendlyBattle, self, account->UserName,
                                               *key);
        });
    } catch (const OstrelLib::ArgumentError& e) {
        // An argument the task could not use is reported as the caller's fault, with the command's
        // name in front of the reason.
        throw RequestError(400, command + ": " + e.what(),
                           static_cast<int32_t>(E_FriendInviteBattle::Invalid));
    }
    if (!online)
        return ErrorCodeReply(400, static_cast<int32_t>(E_FriendInviteBattle::NotConnectedOnLobby));
    if (refused)
        return ErrorCodeReply(400, static_cast<int32_t>(*refused));
    if (!key)
        return ErrorCodeReply(400, static_cast<int32_t>(E_FriendInviteBattle::WrongRoom));
    Torka::S_FriendInviteBattle reply;
    reply.Faction = invite.Faction;
    reply.EnterKey = *key;
    return RecordReply(reply);
}

}  // namespace

// Each handler holds a shared pointer to the same context, which therefore lives as long as the
// last registered handler.
void RegisterFriendService(GameServer& server, AccountStore& accounts, GameRelay& relay,
                           int64_t datasheetHash, PartyRoomFn partyRoomOf)
{
    // Set before the first handler is registered, so no command can open a room ahead of the hash.
    // Run also works before the relay is started: it then executes the task right here.
    relay.Run([&relay, datasheetHash] { relay.Friendly().SetDatasheetHash(datasheetHash); });
    auto c = std::make_shared<FriendContext>(server, accounts, relay, std::move(partyRoomOf));
    const auto in = Access::SignedIn;
    server.On<Torka::C_Friends>(
        "RequestFriend", in, [c](const Torka::C_Friends& friends, const Caller& caller) {
            // Declared outside the block so that the lock ends before PushFriend. The push waits
            // for the relay's thread, and under the lock all other friend-list commands would wait
            // with it.
            Torka::S_Friends reply;
            {
                std::lock_guard lock(c->mutex);
                reply = FriendRules::RequestFriend(c->accounts, caller.AccountId, friends,
                                                   OstrelLib::LDateTime::Now());
            }
            // A refusal leaves the handler as an exception before this line, so a request that was
            // turned down is not announced.
            PushFriend(*c, friends.FriendAccountId, RelayLobbyRoom::LobbyCmd::S_ReceiveRequestFriend,
                       caller.AccountId);
            return reply;
        });
    server.On<Torka::C_Friends>(
        "AcceptFriend", in, [c](const Torka::C_Friends& friends, const Caller& caller) {
            Torka::S_Friends reply;
            {
                std::lock_guard lock(c->mutex);
                reply = FriendRules::AcceptFriend(c->accounts, caller.AccountId, friends,
                                                  OstrelLib::LDateTime::Now());
            }
            // Goes to the account whose request was accepted, with the caller as the new friend.
            PushFriend(*c, friends.FriendAccountId, RelayLobbyRoom::LobbyCmd::S_ReceiveAcceptFriend,
                       caller.AccountId);
            return reply;
        });
    server.On<Torka::C_Friends>(
        "AddRecommendedFriend", in, [c](const Torka::C_Friends& friends, const Caller& caller) {
            Torka::S_Friends reply;
            {
                std::lock_guard lock(c->mutex);
                reply = FriendRules::AddRecommendedFriend(c->accounts, caller.AccountId, friends,
                                                          OstrelLib::LDateTime::Now());
            }
            // Uses the same lobby command as RequestFriend, since the receiver gets an ordinary
            // pending request.
            PushFriend(*c, friends.FriendAccountId, RelayLobbyRoom::LobbyCmd::S_ReceiveRequestFriend,
                       caller.AccountId);
            return reply;
        });
    // The lock covers the whole handler, as no push follows: the sender is not told of the
    // rejection. Removing a friend below works the same way.
    server.On<Torka::C_Friends>("RejectFriend", in,
                                [c](const Torka::C_Friends& friends, const Caller& caller) {
                                    std::lock_guard lock(c->mutex);
                                    return FriendRules::RejectFriend(c->accounts, caller.AccountId, friends);
                                });
    server.On<Torka::C_Friends>("RemoveFriend", in,
                                [c](const Torka::C_Friends& friends, const Caller& caller) {
                                    std::lock_guard lock(c->mutex);
                                    return FriendRules::RemoveFriend(c->accounts, caller.AccountId, friends);
                                });
    server.On<Torka::C_FriendInviteBattle>(
        "InviteFriendlyBattle", in, [c](const Torka::C_FriendInviteBattle& invite, const Caller& caller) {
            // The flag picks the kind of room: true for a friendly room, false below for the party
            // room from `partyRoomOf`.
            return Invite(*c, invite, caller, true);
        });
    server.On<Torka::C_FriendInviteBattle>(
        "InviteTeamPlayBattle", in, [c](const Torka::C_FriendInviteBattle& invite, const Caller& caller) {
            return Invite(*c, invite, caller, false);
        });
    server.On<Torka::C_EnterFriendlyMatch>(
        "EnterFriendlyMatch", in, [c](const Torka::C_EnterFriendlyMatch& enter, const Caller& caller) {
            return EnterFriendly(*c, enter, caller);
        });
    server.On<Torka::C_ModifyFriendlyMatch>(
        "ModifyFriendlyMatchSetting", in,
        [c](const Torka::C_ModifyFriendlyMatch& modify, const Caller& caller) {
            return OnRelay(c->relay, [&](RelayFriendlyRooms& rooms) {
                // The acting player is the session's account id, passed beside the request. The
                // ready, start and quit handlers below do the same.
                rooms.Modify(caller.AccountId, modify);
                return RecordReply(Torka::S_ModifyFriendlyMatch{});
            });
        });
    server.On<Torka::C_SelectFriendlyMatchFaction>(
        "SelectFriendlyMatchFaction", in,
        [c](const Torka::C_SelectFriendlyMatchFaction& select, const Caller& caller) {
            return SelectFriendlyFaction(*c, select, caller);
        });
    server.On<Torka::C_ReadyFriendlyMatch>(
        "ReadyForFriendlyMatch", in, [c](const Torka::C_ReadyFriendlyMatch& ready, const Caller& caller) {
            return OnRelay(c->relay, [&](RelayFriendlyRooms& rooms) {
                rooms.Ready(caller.AccountId, ready);
                return RecordReply(Torka::S_ReadyFriendlyMatch{});
            });
        });
    server.On<Torka::C_StartFriendlyMatch>(
        "StartFriendlyMatch", in, [c](const Torka::C_StartFriendlyMatch& start, const Caller& caller) {
            return OnRelay(c->relay, [&](RelayFriendlyRooms& rooms) {
                rooms.Start(caller.AccountId, start);
                return RecordReply(Torka::S_StartFriendlyMatch{});
            });
        });
    server.On<Torka::C_QuitFriendlyMatch>("QuitFriendlyMatch", in,
                                          [c](const Torka::C_QuitFriendlyMatch& quit, const Caller& caller) {
                                              return OnRelay(c->relay, [&](RelayFriendlyRooms& rooms) {
                                                  rooms.Quit(caller.AccountId, quit);
                                                  return RecordReply(Torka::S_QuitFriendlyMatch{});
                                              });
                                          });
}

}  // namespace TorkaServer
