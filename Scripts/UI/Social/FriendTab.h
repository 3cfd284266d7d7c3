// The friends tab, first sub-tab of the social page: the player's friends and the player ranked by best
// score with their last-seen times, friend requests by the ten-character tag, up to four recommended
// players, the pending requests (in a pop-up), a small menu per friend, spectating a friend's battle and
// the battle invitation slots with their acceptance and refusal. Friend data comes from "GetFriendsInfo" on
// demand and from the lobby room's pushes. Players' names are shown as written: their label markup is
// escaped.
#pragma once

#include "Host/Object.h"
#include "Scripts/Room/LobbyScreens.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/UI/Social/SocialTab.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class InputField;
class ScrollArea;
class SceneObject;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

struct S_Friends;
class FriendTab;
class FriendItemContextUI;

// Empties a list grid: its rows go at the end of the frame, so they are switched off at once and the
// grid lays out only the new ones.
void ClearGridRows(Nimbra::NimbraGrid* grid);

// One row of the friend list.
class FriendItem
{
public:
    FriendItem(Torka::FriendTab& parent, Nimbra::NimbraDatayard* datayard, std::string id,
               Torka::Friend friendInfo, int32_t rank, bool mine);
    // Publishes the row's values and actions.
    void Init();
    // "ShowProfileButton": the own profile on the own row, else the friend's.
    void ShowProfile();
    // "OnClickMenu": the friend's menu (nothing on the own row).
    void ShowMenu();
    // "WatchBattle": asks to spectate the friend's running battle.
    void WatchBattle();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const Torka::Friend& Friend() const { return mFriend; }
    Torka::FriendTab& FriendTab() const { return *mParent; }
    const std::string& Id() const { return mId; }
    int32_t Rank() const { return mRank; }
    bool Mine() const { return mMine; }

private:
    Torka::FriendTab* mParent;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mId;
    Torka::Friend mFriend;
    int32_t mRank;
    bool mMine;
};

// The node of one invitation slot: it shows the slot's invitation (FriendInviteBattleItem, kept by the tab
// in the same position) and publishes "AcceptInvite", "RejectInvite", "IsVisibleItem" and "InviteMessage".
class FriendInviteBattleSlot
{
public:
    FriendInviteBattleSlot(Torka::FriendTab& parent, Nimbra::NimbraDatayard* datayard, int32_t index);
    // "IsVisibleItem" = a key is set; when visible "InviteMessage" names the inviter (markup escaped).
    void UpdateInvitation(const FriendBattleInvitation& invitation);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t Index() const { return mIndex; }

private:
    Torka::FriendTab* mParent;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mIndex;
};

// One recommendation row (its object holds the row's node).
class FriendRecommendItem
{
public:
    FriendRecommendItem(Torka::FriendTab& tab, Host::SceneObject* object);
    // Installs the node under parent and publishes "IsVisible"; a visible row keeps the player and
    // publishes "UserName", "Score", "OnShowProfile" and "OnRequest".
    void Init(Nimbra::NimbraDatayard* parent, const Torka::Friend* friendInfo, bool isVisible);
    // The player's profile under the row's node, on the row's faction when it is a playable one, else GE.
    void ShowProfile();
    // "AddRecommendedFriend" unless the own friend list is full.
    void RequestFriend();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const Torka::Friend& Friend() const { return mFriend; }
    bool IsVisible() const { return mVisible; }

private:
    Torka::FriendTab* mTab;
    Host::Ref<Host::SceneObject> mObject;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Torka::Friend mFriend;
    bool mVisible = false;
};

class FriendTab : public SocialTab, public IFriendTab
{
public:
    static constexpr float WaitLabelDelay = 3.0f;
    static constexpr int32_t RecommendRows = 2;
    static constexpr int32_t ExtendedRecommendRows = 4;

    FriendTab();
    ~FriendTab() override;

    // Opens the 2v2 party room layer on the party of the code: hidden until the server answers (an
    // invited player), or shown at once and waiting for the friend (the inviter).
    static void OpenPartyRoom(int32_t code, bool hideOnJoin, bool waitForInvitee);
    // Enters the friendly room of the key as a guest, with the current faction and its corps.
    static void EnterFriendlyRoom(int32_t enterKey);

    SocialTabType Type() const override { return SocialTabType::friend_; }
    void Init(SocialUI& socialUI, Nimbra::NimbraDatayard* datayard) override;
    // Asks the server when the last answer is older than refreshInterval, else redraws from Friends; then
    // the recommendations, the request highlight and the invitation slots.
    void OnEnterTab() override;
    // Collapses the extended recommendations.
    void OnLeaveTab() override;
    void OnAccountUpdated() override;

    // IFriendTab
    std::map<std::string, Torka::Friend>& Friends() override { return mFriends; }
    std::vector<FriendInviteBattleItem>& InviteItems() override { return mInviteItems; }
    void RefreshFriendList() override;
    // "ShowRequestHighlight" and "RequestCount" from the pending requests.
    void RefreshRequestHighlight() override;
    // The lobby room's GetInvitations into the slots; "battleResultMedal" when the first live one shows.
    void RefreshInviteBattle() override;

    // Game seconds of the last answered "GetFriendsInfo" (0: none yet).
    static int32_t RefreshTime() { return sRefreshTime; }
    // now - RefreshTime > FriendData.refreshInterval.
    static bool CanRefreshFriends();
    // The social page is the lobby's active page and this is its active tab.
    bool IsTabVisible() const;
    void SendGetFriendsInfoPacket();
    void RefreshFriendRecommend();
    // Fewer than 3 recommended players: buzz and collapse; else flip. Publishes "ExtendedRecommend".
    void ToggleExtendRecommend();
    void OnShowRequestFriendList();
    // The tag input cleaned to letters and digits, upper case, at most 10; a line feed hides the keyboard.
    void OnInputChanged();
    void OnClearRequestId();
    void ClearRequestId();
    // Refused locally (nothing sent): not 10 characters, the own tag, a full list, already a friend.
    void OnRequestFriend();
    // The notice of a friend request's error code (negative codes were shown by the server client).
    static void PrintOnRequestError(int32_t error);
    // Closes the open friend menu at once, if any.
    void CloseContext();
    // The slot's invitation consumed, the slots refilled and the badge counters refreshed.
    void OnRejectInvite(int32_t index);
    // Refused while lobby actions are queued (the invitation stays); else the invitation is consumed and
    // the friendly room entered as guest, or the party joined.
    void OnAcceptInvite(int32_t index);

    // Sending battle invitations, 5 s apart per friend and kind ("InviteFriendlyBattle" with
    // isFriendlyBattle, else "InviteTeamPlayBattle"); the reply opens the room as host.
    static constexpr int32_t InvitationCoolSeconds = 5;
    static bool CanSendInvitation(bool isFriendlyBattle, const std::string& inviteId);
    static void UpdateInvitationSendTime(const std::string& inviteId, bool isFriendlyBattle);
    static void InviteBattle(bool isFriendlyBattle, const std::string& friendId,
                             const std::string& friendName);

    // Sends a friend command (input blocked, wait text after 3 s, until its end); the callbacks run only
    // while the social page lives.
    void SendFriendCommand(const std::string& command, const std::string& friendId,
                           std::function<void(Torka::FriendTab&, const S_Friends&)> onSuccess,
                           std::function<void(int32_t)> onError);
    // The reply's friend lists into the account, then the local account update.
    static void TakeFriendsManager(const S_Friends& reply);

    SocialUI* Social() const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::map<std::string, std::unique_ptr<FriendItem>>& FriendItems() const { return mFriendItems; }
    // The rows in their shown order.
    const std::vector<FriendItem*>& OrderedItems() const { return mOrderedItems; }
    bool IsExtendRecommend() const { return mIsExtendRecommend; }
    const std::vector<std::unique_ptr<FriendRecommendItem>>& RecommendItems() const
    {
        return mFriendRecommendItems;
    }
    const std::vector<std::unique_ptr<FriendRecommendItem>>& ExtendedRecommendItems() const
    {
        return mExtendedFriendRecommendItems;
    }
    const std::vector<FriendInviteBattleSlot>& InviteSlots() const { return mInviteSlots; }
    Host::InputField* Input() const;
    Host::ScrollArea* ScrollView() const;
    FriendItemContextUI* Context() const;
    void SetContext(FriendItemContextUI* context);

private:
    int32_t LiveInvitations() const;

    static inline int32_t sRefreshTime = 0;

    Host::Ref<SocialUI> mSocialUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::InputField> mInputRequestFriend;
    Host::Ref<Host::ScrollArea> mFriendListScrollView;
    Host::Ref<Nimbra::NimbraGrid> mFriendGrid;
    std::map<std::string, std::unique_ptr<FriendItem>> mFriendItems;
    std::vector<FriendItem*> mOrderedItems;
    bool mIsExtendRecommend = false;
    std::vector<std::unique_ptr<FriendRecommendItem>> mFriendRecommendItems;
    std::vector<std::unique_ptr<FriendRecommendItem>> mExtendedFriendRecommendItems;
    std::vector<FriendInviteBattleItem> mInviteItems;
    std::vector<FriendInviteBattleSlot> mInviteSlots;
    std::map<std::string, Torka::Friend> mFriends;
    Host::Ref<FriendItemContextUI> mContext;
};

}  // namespace Torka
