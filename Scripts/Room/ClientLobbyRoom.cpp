/*
 * Tells the server that the player is present while the lobby is active, and takes its pushes
 * about friends and battle invitations. Presence goes out on heartbeats and on a network switch,
 * and a leave message when the lobby is deactivated. Friend pushes change the account's friend
 * lists first and then refresh whatever screens exist. Invitations wait in a store until
 * GetInvitations moves them to the friend tab's free slots, so an invitation is held either by the
 * store or by the tab's items.
 */
#include "Scripts/Room/ClientLobbyRoom.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/Torka.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace Torka {

namespace {

std::shared_ptr<ISocialScreens>& SocialScreensSlot()
{
    static std::shared_ptr<ISocialScreens> screens;
    return screens;
}

int32_t InvitationTime()
{
    // Without data the lifetime is 0, so an invitation is expired as soon as the clock has moved
    // past its arrival.
    const auto& data = GameData();
    return data && data->FriendData ? data->FriendData->battleInvitationTime : 0;
}

int32_t InvitationSlots()
{
    // Without data there are 0 slots, and GetInvitations then hands back the shown items
    // unchanged.
    const auto& data = GameData();
    return data && data->FriendData ? data->FriendData->invitationMessageMax : 0;
}

bool Expired(const FriendBattleInvitation& invitation, int32_t now)
{
    // The limit itself is still valid: with a lifetime of 60, one received at 1000 is live at 1060
    // and expired at 1061.
    return now - invitation.RequestReceiveTime > InvitationTime();
}

FriendsManager* Friends()
{
    // The account owns the manager, so the pointer is only borrowed and is fetched again for each
    // use.
    const auto& account = GetAccount();
    return account ? account->FriendsManager.get() : nullptr;
}

bool IsFriend(const FriendsManager& friends, const std::string& id)
{
    return std::find(friends.MyFriends.begin(), friends.MyFriends.end(), id) != friends.MyFriends.end();
}

}  // namespace

bool FriendInviteBattleItem::IsExpired(int32_t now) const
{
    return Expired(Invitation, now);
}

void ClientLobbyRoom::SetScreens(std::shared_ptr<ISocialScreens> screens)
{
    SocialScreensSlot() = std::move(screens);
}

ISocialScreens* ClientLobbyRoom::Screens()
{
    // Null until SetScreens is called, so callers check it.
    return SocialScreensSlot().get();
}

// The hub may close its socket before its rooms go, so the room never reaches for the socket here; its
// handler checks that the room still lives.
ClientLobbyRoom::~ClientLobbyRoom() = default;

void ClientLobbyRoom::SetActive(bool active)
{
    mIsActive = active;
    if (active) {
        const std::shared_ptr<ClientSocket> socket = mSocket.lock();
        // A token of 0 means no handler is registered, so a second SetActive(true) does not add
        // another one.
        if (mSwitchToken == 0 && socket)
            mSwitchToken = socket->OnNetworkSwitch().Add([this, alive = std::weak_ptr<int>(mAlive)] {
                // The handler can outlive the room. The weak pointer is checked before anything of
                // the room is touched.
                if (alive.lock())
                    UpdateStatus();
            });
        return;
    }
    if (const std::shared_ptr<ClientSocket> socket = mSocket.lock())
        socket->OnNetworkSwitch().Remove(mSwitchToken);
    // Back to 0, so that the next activation registers again.
    mSwitchToken = 0;
    SendLeavePing();
}

void ClientLobbyRoom::SendLeavePing()
{
    Send(LobbyCmd::C_Leave, false);
}

// u16 room id, the account id (10 bytes), the command; presence adds a byte 0. A failure to send is
// swallowed: presence is best effort.
void ClientLobbyRoom::Send(LobbyCmd cmd, bool trailingByte)
{
    try {
        const auto& account = GetAccount();
        // The lock keeps the socket alive until the message is written; without a socket nothing
        // is sent.
        const std::shared_ptr<ClientSocket> socket = mSocket.lock();
        if (!socket)
            return;
        auto& writer = socket->GetSenderToServer();
        writer.WriteUInt16(static_cast<uint16_t>(RoomId()));
        LBufferStreamExt::WriteAccountId(writer,
                                         account ? std::string_view(account->Id) : std::string_view());
        writer.WriteInt8(static_cast<int8_t>(cmd));
        if (trailingByte)
            writer.WriteUInt8(0);
        writer.Dispose();
    } catch (const std::exception&) {
    }
}

void ClientLobbyRoom::OnHeartBeat(int32_t beat)
{
    if (!mIsActive)
        return;
    // Beat 0 sends at once, whatever the time of the last ping; other beats wait until more than
    // StatusInterval has passed.
    if (beat == 0 || OstrelLib::LDateTime::Now() - mLastStatusTime > StatusInterval)
        UpdateStatus();
}

void ClientLobbyRoom::UpdateStatus()
{
    const FriendsManager* friends = Friends();
    // With no friends there is nobody to show presence to. The time is not touched, so the first
    // beat after a friend is added can send at once if the interval has passed.
    if (!friends || friends->MyFriends.empty())
        return;
    Send(LobbyCmd::C_Ping, true);
    // Set even when the send failed, since Send swallows the error; the next try then waits for
    // beat 0, the interval or a network switch.
    mLastStatusTime = OstrelLib::LDateTime::Now();
}

void ClientLobbyRoom::OnPacketReceived(OstrelLib::LBufferStream& stream)
{
    switch (static_cast<LobbyCmd>(stream.ReadInt8())) {
    case LobbyCmd::S_ReceiveRequestFriend:
        OnReceiveRequestFriend(stream);
        break;
    case LobbyCmd::S_ReceiveAcceptFriend:
        OnReceiveAcceptFriend(stream);
        break;
    case LobbyCmd::S_InviteFriendlyBattle:
        OnInvite(stream, true);
        break;
    case LobbyCmd::S_InviteTeamPlayBattle:
        OnInvite(stream, false);
        break;
    default:
        break;
    }
}

namespace {

Friend ReadFriend(OstrelLib::LBufferStream& stream)
{
    // The reads follow the order of the message and must not be rearranged. The session time is
    // not in it: it is the local time of arrival.
    Friend f;
    f.AccountId = LBufferStreamExt::ReadAccountId(stream);
    f.Name = stream.ReadString();
    f.Score = stream.ReadInt();
    f.Faction = static_cast<Faction>(stream.ReadInt());
    f.SessionTime = OstrelLib::LDateTime::Now();
    f.IsBattle = false;
    return f;
}

}  // namespace

void ClientLobbyRoom::OnReceiveRequestFriend(OstrelLib::LBufferStream& stream)
{
    Friend request = ReadFriend(stream);
    FriendsManager* friends = Friends();
    if (!friends)
        return;
    // A copy, because the request is moved into the map below while the id is still needed for the
    // key and the error text.
    const std::string id = request.AccountId;
    // A second request from the same account throws and the first one stays; the screens are not
    // refreshed then.
    if (!friends->PendingFriends.emplace(id, std::move(request)).second)
        throw std::invalid_argument("friend request: " + id + " is already pending");
    if (ISocialScreens* screens = Screens()) {
        if (IFriendTab* tab = screens->FriendTab()) {
            tab->RefreshFriendList();
            tab->RefreshRequestHighlight();
        }
        screens->RefreshRequestPopup();
    }
}

void ClientLobbyRoom::OnReceiveAcceptFriend(OstrelLib::LBufferStream& stream)
{
    Friend accepted = ReadFriend(stream);
    FriendsManager* friends = Friends();
    if (!friends)
        return;
    const std::string& id = accepted.AccountId;
    // The id may already be in the list, which must not hold it twice.
    if (!IsFriend(*friends, id))
        friends->MyFriends.push_back(id);
    // Does nothing when the id was not pending, for instance when this player sent the request.
    friends->PendingFriends.erase(id);
    std::erase_if(friends->RecommendedFriends, [&id](const Friend& f) { return f.AccountId == id; });
    ISocialScreens* screens = Screens();
    IFriendTab* tab = screens ? screens->FriendTab() : nullptr;
    if (!tab)
        return;
    // The tab gets a copy because id refers into accepted and is still used for the error text. By
    // this point the account's lists have already been changed.
    if (!tab->Friends().emplace(id, accepted).second)
        throw std::invalid_argument("accepted friend: " + id + " is already on the friend tab");
    tab->RefreshFriendList();
    tab->RefreshRequestHighlight();
}

void ClientLobbyRoom::OnInvite(OstrelLib::LBufferStream& stream, bool isFriendlyBattle)
{
    FriendBattleInvitation invitation;
    invitation.HostId = LBufferStreamExt::ReadAccountId(stream);
    invitation.HostName = stream.ReadString();
    invitation.EnterKey = stream.ReadInt();
    invitation.IsFriendlyBattle = isFriendlyBattle;
    // Created before the friend check, so even a dropped invitation leaves an empty store, which
    // GetInvitations treats differently from none.
    if (!mFriendBattleInvitations)
        mFriendBattleInvitations.emplace();
    const FriendsManager* friends = Friends();
    // Invitations from accounts that are not friends are dropped without a word.
    if (!friends || !IsFriend(*friends, invitation.HostId))
        return;
    invitation.RequestReceiveTime = OstrelLib::LDateTime::Now();
    mFriendBattleInvitations->push_back(std::move(invitation));
    if (ISocialScreens* screens = Screens()) {
        if (IFriendTab* tab = screens->FriendTab())
            tab->RefreshInviteBattle();
        screens->RefreshHighlights();
    }
}

int32_t ClientLobbyRoom::CountValidInvitation() const
{
    if (!mFriendBattleInvitations)
        return 0;
    const int32_t now = OstrelLib::LDateTime::Now();
    int32_t count = 0;
    // Invitations already handed to the tab have left the store, so both places are counted, with
    // one time for all the checks.
    if (ISocialScreens* screens = Screens())
        if (IFriendTab* tab = screens->FriendTab())
            for (const FriendInviteBattleItem& item : tab->InviteItems())
                count += item.IsExpired(now) ? 0 : 1;
    for (const FriendBattleInvitation& invitation : *mFriendBattleInvitations)
        count += Expired(invitation, now) ? 0 : 1;
    return count;
}

std::vector<FriendBattleInvitation>
ClientLobbyRoom::GetInvitations(std::vector<FriendInviteBattleItem>& shownItems)
{
    // Until a first invitation arrives the result is empty, whatever the shown items are.
    if (!mFriendBattleInvitations)
        return {};
    // One invitation per host and kind: the latest (the earliest stored among equal times), by time.
    std::vector<FriendBattleInvitation>& stored = *mFriendBattleInvitations;
    // Maps host and kind to the index of the one to keep. For one host and kind with times 10, 20,
    // 20, index 1 replaces 0 and index 2 does not replace 1, since 20 is not later than 20.
    std::map<std::pair<std::string, bool>, std::size_t> latest;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto [it, added] =
            latest.emplace(std::make_pair(stored[i].HostId, stored[i].IsFriendlyBattle), i);
        if (!added && stored[i].RequestReceiveTime > stored[it->second].RequestReceiveTime)
            it->second = i;
    }
    std::vector<FriendBattleInvitation> reduced;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (latest.at({stored[i].HostId, stored[i].IsFriendlyBattle}) == i)
            reduced.push_back(stored[i]);
    // Oldest first, so the invitations closest to expiring get the free slots first; equal times
    // keep their stored order.
    std::stable_sort(reduced.begin(), reduced.end(), [](const auto& a, const auto& b) {
        return a.RequestReceiveTime < b.RequestReceiveTime;
    });
    stored = std::move(reduced);

    const int32_t now = OstrelLib::LDateTime::Now();
    // A negative setting is raised to 0 before the cast, which would otherwise make it huge. With
    // 5 slots set and 3 items shown, the count is 3.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(0, InvitationSlots())), shownItems.size());
    // A slot is free when its item has expired; only the first count items are looked at.
    const auto free = static_cast<std::size_t>(
        std::count_if(shownItems.begin(), shownItems.begin() + static_cast<std::ptrdiff_t>(count),
                      [now](const FriendInviteBattleItem& item) { return item.IsExpired(now); }));
    std::vector<FriendBattleInvitation> result;
    // With no free slot the shown invitations are returned as they are and the waiting ones stay
    // stored for a later call.
    if (count < 1 || free < 1) {
        for (const FriendInviteBattleItem& item : shownItems)
            result.push_back(item.Invitation);
        return result;
    }
    std::size_t consumed = 0;
    for (; consumed < stored.size(); ++consumed) {
        const FriendBattleInvitation& invitation = stored[consumed];
        const auto shown =
            std::find_if(shownItems.begin(), shownItems.end(), [&](const FriendInviteBattleItem& item) {
                return item.Invitation.HostId == invitation.HostId &&
                       item.Invitation.IsFriendlyBattle == invitation.IsFriendlyBattle &&
                       !item.IsExpired(now);
            });
        if (shown != shownItems.end()) {
            // A live item of the same host and kind takes over the newer key and uses no free
            // slot. Its receive time stays, so its expiry does not move. This writes into the
            // caller's items.
            shown->Invitation.EnterKey = invitation.EnterKey;
        } else if (!Expired(invitation, now)) {
            // An expired invitation matches neither branch but is still counted as consumed, which
            // drops it from the store.
            result.push_back(invitation);
            if (result.size() == free) {
                // The break skips the loop's own increment. Without this line the invitation just
                // taken would stay stored and be handed out again. With one free slot and an
                // expired, a new and another new one stored, consumed ends at 2 and the last one
                // waits.
                ++consumed;
                break;
            }
        }
    }
    // The live shown ones keep their slots' order ahead of the new ones.
    std::vector<FriendBattleInvitation> live;
    // Runs after the walk, so the copies carry the updated keys. With 3 slots and 1 expired, 2
    // live ones and at most 1 new one make up the result, never more than count.
    for (std::size_t i = 0; i < count; ++i)
        if (!shownItems[i].IsExpired(now))
            live.push_back(shownItems[i].Invitation);
    result.insert(result.begin(), live.begin(), live.end());
    // The walk takes the stored invitations in order, so the consumed ones are the first.
    stored.erase(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(consumed));
    return result;
}

}  // namespace Torka
