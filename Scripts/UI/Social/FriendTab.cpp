/*
 * Drives the friends tab of the social page: friend list with the player's own row, recommended
 * players, requests by id and battle invitations. Init has to come first, since it finds the
 * template's objects and binds their buttons; after that the Refresh methods redraw from mFriends,
 * the account's FriendsManager and the lobby room's invitations. Friend commands go through
 * SendFriendCommand, whose replies find the tab again through the social page, so a reply landing
 * after the page is gone changes nothing. Rows are thrown away and rebuilt on each list refresh,
 * so code that runs later keeps an id and looks the row up again.
 */
#include "Scripts/UI/Social/FriendTab.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/FriendlyMatchPopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/FriendPopups.h"
#include "Scripts/UI/Social/SocialUI.h"
#include "Scripts/UI/TeamPlayRoomUI.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Null while the game data is not there; callers then fall back to 0 for the interval, the slot
// count and the friend maximum.
const FriendData* FriendRow()
{
    const auto& data = GetGameData();
    return data != nullptr ? data->FriendData.get() : nullptr;
}

// The pointer is borrowed from the account. A server reply can swap the account's manager for a
// new one, so fetch it again after a reply instead of keeping it.
FriendsManager* AccountFriends()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->FriendsManager.get() : nullptr;
}

OstrelLib::Engine::LUILayerManager* Manager()
{
    return UIManager();
}

// The battle data sheet's 64-bit hash the server checks requests against; 0 without one.
int64_t BattleDataHash()
{
    const auto& data = GetGameData();
    return data != nullptr && data->BattleDatasheet != nullptr ? data->BattleDatasheet->Hash : 0;
}

void PlaySound1()
{
    if (OstrelLib::Engine::LUILayerManager* manager = Manager())
        manager->PlayUISound1();
}

void PlaySound2()
{
    if (OstrelLib::Engine::LUILayerManager* manager = Manager())
        manager->PlayUISound2();
}

void Buzz()
{
    if (OstrelLib::Engine::LUILayerManager* manager = Manager())
        manager->PlayBuzzSound();
}

void Notify(const std::string& key)
{
    LobbyUtil::ShowNotify(TextOrId(key), true);
}

// The name is chosen by a player, so its markup is escaped before it goes into the text; otherwise
// the label could read parts of the name as formatting.
void NotifyNamed(const std::string& key, const std::string& name)
{
    const OstrelLib::LStringParam param("Name", Host::Label::EscapeMarkup(name));
    LobbyUtil::ShowNotify(TextOrId(key, &param), true);
}

// The last-seen text of a session that many seconds ago, and whether it counts as online.
std::string LastSeen(int32_t elapsed, bool& isOnline)
{
    // Set before the strings are looked up, so a missing string table gives an empty text and
    // offline, not an unset flag.
    isOnline = false;
    TorkaString* strings = String();
    return strings != nullptr ? strings->SessionTimeStr(elapsed, isOnline) : std::string();
}

}  // namespace

// Hides the child objects before dropping the items, so no old row stays on show even where its
// object outlives the call. A null grid is ignored.
void ClearGridRows(Nimbra::NimbraGrid* grid)
{
    if (grid == nullptr)
        return;
    Host::Transform& rows = grid->GetTransform();
    for (int32_t i = 0; i < rows.ChildCount(); ++i)
        rows.GetChild(i).Owner().SetActive(false);
    grid->ClearItems();
}

// ---- FriendItem

FriendItem::FriendItem(Torka::FriendTab& parent, Nimbra::NimbraDatayard* datayard, std::string id,
                       Torka::Friend friendInfo, int32_t rank, bool mine)
    : mParent(&parent), mDatayard(datayard), mId(std::move(id)), mFriend(std::move(friendInfo)), mRank(rank),
      mMine(mine)
{
}

// Both branches write the same set of keys, so the template finds a value for each of them
// whichever kind of row it shows. A row without a node stays in the list but shows and binds
// nothing.
void FriendItem::Init()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    if (!mMine) {
        node->Set("UserName", Host::Label::EscapeMarkup(mFriend.Name));
        node->Set("Score", mFriend.Score);
        node->Set("Faction", LobbyUtil::FactionName(mFriend.Faction));
        node->Set("Mine", false);
        node->Set("ShowWatchButton", mFriend.IsBattle);
        bool isOnline = false;
        // The age is now minus the last session time in seconds: a session at 940 seen at 1000
        // gives 60. LastSeen also fills isOnline, so it has to run before IsOnline is set.
        node->Set("MemeberSessionUpdateTime",
                  LastSeen(OstrelLib::LDateTime::Now() - mFriend.SessionTime, isOnline));
        node->Set("IsOnline", isOnline);
    } else {
        // The player's own entry carries just an id and a score, so name, faction and score are
        // read from the account here. Without an account the row shows an empty name, no faction
        // and 0.
        const std::shared_ptr<Account>& account = GetAccount();
        const auto [faction, score] =
            account != nullptr ? account->GetMaxScoreAndFaction() : std::pair{Faction::none, 0};
        node->Set("UserName",
                  Host::Label::EscapeMarkup(account != nullptr ? account->UserName : std::string()));
        node->Set("Score", score);
        node->Set("Faction", LobbyUtil::FactionName(faction));
        node->Set("Mine", true);
        node->Set("ShowWatchButton", false);
        node->Set("MemeberSessionUpdateTime", std::string());
        node->Set("IsOnline", false);
    }
    node->Set("RankNum", mRank);
    // The row may be rebuilt before an action runs: each action finds its row again by id.
    Torka::FriendTab* tab = mParent;
    const std::string id = mId;
    // The functions hold the tab as a plain pointer, so the tab must outlive the nodes that carry
    // them. If the id is no longer in the list when the button is pressed, the press does nothing.
    const auto bind = [node, tab, id](const char* key, void (FriendItem::*action)()) {
        node->Set(key, NimbraValue::Function([tab, id, action] {
                      const auto& items = tab->FriendItems();
                      if (const auto found = items.find(id); found != items.end())
                          (found->second.get()->*action)();
                  }));
    };
    bind("ShowProfileButton", &FriendItem::ShowProfile);
    bind("OnClickMenu", &FriendItem::ShowMenu);
    bind("WatchBattle", &FriendItem::WatchBattle);
}

// The own row opens the player's own profile with the lobby's current faction and corps, or with
// none and an empty id when there is no lobby; other rows open the friend's profile by id.
void FriendItem::ShowProfile()
{
    PlaySound1();
    if (mMine) {
        const LobbyUI* lobby = mParent->Social() != nullptr ? mParent->Social()->Lobby() : nullptr;
        ProfileUI::ShowMyProfile(nullptr, lobby != nullptr ? lobby->CurrentFaction() : Faction::none,
                                 lobby != nullptr ? lobby->CorpsId() : std::string());
        return;
    }
    ProfileUI::Show(nullptr, mId, mFriend.Name, mFriend.Faction, true, false);
}

void FriendItem::ShowMenu()
{
    if (mMine)
        return;
    PlaySound1();
    // Must come before SetContext, which merely overwrites the stored reference: an earlier menu
    // left open would no longer be reachable from the tab.
    mParent->CloseContext();
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    if (manager == nullptr)
        return;
    FriendItemContextUI* menu = manager->AddLayer<FriendItemContextUI>("FriendItemContext");
    menu->Init(*this);
    mParent->SetContext(menu);
}

// Asks first, then enters the watch room. The question can stay open across a list refresh, so the
// callbacks carry the tab and a copy of the id, not this row.
void FriendItem::WatchBattle()
{
    if (!mFriend.IsBattle)
        return;
    const OstrelLib::LStringParam param("UserName", Host::Label::EscapeMarkup(mFriend.Name));
    Torka::FriendTab* tab = mParent;
    const std::string id = mId;
    YesNoPopupUI::Show(TextOrId("Watch.ReturnMenu.Title"), TextOrId("Watch.Text.WatchRequest", &param),
                       [tab, id] {
                           ClientWatchRoom::EnterWatch(
                               id, [tab] { tab->CloseContext(); },
                               [tab, id] {
                                   // The row found now may be a newer one than the row that was
                                   // pressed. Just its button is hidden; mFriend.IsBattle keeps
                                   // its value until the list is rebuilt from other data.
                                   const auto& items = tab->FriendItems();
                                   if (const auto found = items.find(id); found != items.end())
                                       if (Nimbra::NimbraDatayard* row = found->second->Datayard())
                                           row->Set("ShowWatchButton", false);
                               });
                       });
}

// ---- FriendInviteBattleSlot

FriendInviteBattleSlot::FriendInviteBattleSlot(Torka::FriendTab& parent, Nimbra::NimbraDatayard* datayard,
                                               int32_t index)
    : mParent(&parent), mDatayard(datayard), mIndex(index)
{
    if (datayard == nullptr)
        return;
    // The functions capture the tab and the index, not this slot: slots are stored by value, and
    // the container may move them while it grows.
    Torka::FriendTab* tab = mParent;
    datayard->Set("AcceptInvite", NimbraValue::Function([tab, index] { tab->OnAcceptInvite(index); }));
    datayard->Set("RejectInvite", NimbraValue::Function([tab, index] { tab->OnRejectInvite(index); }));
    datayard->Set("IsVisibleItem", false);
}

void FriendInviteBattleSlot::UpdateInvitation(const FriendBattleInvitation& invitation)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // An EnterKey of 0 stands for an empty slot. The slot is then hidden and its old message is
    // left in the node, to be overwritten by the next visible invitation.
    const bool visible = invitation.EnterKey != 0;
    node->Set("IsVisibleItem", visible);
    if (visible) {
        const OstrelLib::LStringParam param("Name", Host::Label::EscapeMarkup(invitation.HostName));
        node->Set("InviteMessage", TextOrId(invitation.IsFriendlyBattle ? "Social.Friend.InvitationNormal"
                                                                        : "Social.Friend.Invitation2vs2",
                                            &param));
    }
}

// ---- FriendRecommendItem

FriendRecommendItem::FriendRecommendItem(Torka::FriendTab& tab, Host::SceneObject* object)
    : mTab(&tab), mObject(object)
{
}

// The same row object is filled again on each refresh. A row asked to be visible without friend
// data is hidden, and its mFriend keeps the previous player.
void FriendRecommendItem::Init(Nimbra::NimbraDatayard* parent, const Torka::Friend* friendInfo,
                               bool isVisible)
{
    Host::SceneObject* object = mObject.Get();
    // The node is installed at the first call and reused later. It needs the tab's node as parent,
    // which is why the constructor does not do it; a row whose object the template lacks never
    // gets one.
    if (mDatayard.Get() == nullptr && object != nullptr && parent != nullptr)
        mDatayard = &Nimbra::NimbraDatayard::Install(*object, parent);
    mVisible = isVisible && friendInfo != nullptr;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node != nullptr)
        node->Set("IsVisible", mVisible);
    if (!mVisible)
        return;
    // Copied, because friendInfo points into the FriendsManager's list, which a reply can replace
    // while this row is still on screen.
    mFriend = *friendInfo;
    if (node == nullptr)
        return;
    node->Set("UserName", Host::Label::EscapeMarkup(mFriend.Name));
    node->Set("Score", mFriend.Score);
    // Capturing this works here because the tab holds these rows through unique_ptr, so their
    // address stays the same while the vector grows.
    node->Set("OnShowProfile", NimbraValue::Function([this] { ShowProfile(); }));
    node->Set("OnRequest", NimbraValue::Function([this] { RequestFriend(); }));
}

void FriendRecommendItem::ShowProfile()
{
    PlaySound1();
    // The recommendation names the player's faction: the profile opens there when it is one of the four
    // played factions.
    const bool playable =
        std::ranges::find(BattleUtil::AllFactions, mFriend.Faction) != BattleUtil::AllFactions.end();
    // A friend record with Faction::none, for example, is not among the playable factions, so the
    // profile opens on GE.
    const Faction faction = playable ? mFriend.Faction : Faction::GE;
    ProfileUI::Show(mDatayard.Get(), mFriend.AccountId, mFriend.Name, faction, false, true);
}

// A full friend list is refused here without asking the server. The error callback is shared with
// the request by typed id, so both ways of asking report the same server errors alike.
void FriendRecommendItem::RequestFriend()
{
    if (const FriendsManager* friends = AccountFriends(); friends != nullptr && friends->IsMyFriendFull()) {
        Buzz();
        Notify("Social.Friend.AcceptError");
        return;
    }
    PlaySound1();
    // Taken by value before sending: by the time the reply comes, this row may have been refilled
    // with another player, and the message must name the one who was asked.
    const std::string name = mFriend.Name;
    mTab->SendFriendCommand(
        "AddRecommendedFriend", mFriend.AccountId,
        [name](Torka::FriendTab&, const S_Friends& reply) {
            NotifyNamed("Social.Friend.RequestSystem", name);
            Torka::FriendTab::TakeFriendsManager(reply);
        },
        &Torka::FriendTab::PrintOnRequestError);
}

// ---- FriendTab

FriendTab::FriendTab() = default;

// The menu is a layer added to the layer manager, not a child of the tab, and it would otherwise
// stay open with buttons for a tab that is gone.
FriendTab::~FriendTab()
{
    CloseContext();
}

SocialUI* FriendTab::Social() const
{
    return mSocialUI.Get();
}

Host::InputField* FriendTab::Input() const
{
    return mInputRequestFriend.Get();
}

Host::ScrollArea* FriendTab::ScrollView() const
{
    return mFriendListScrollView.Get();
}

// A menu that is already closing counts as none, so callers do not act on a layer on its way out.
FriendItemContextUI* FriendTab::Context() const
{
    FriendItemContextUI* menu = mContext.Get();
    return menu != nullptr && !menu->IsClosing() ? menu : nullptr;
}

// Used from both ends of a 2v2 invitation: the invited player joins with hideOnJoin set and no
// waiting, the inviter joins with it unset and starts waiting for the friend.
void FriendTab::OpenPartyRoom(int32_t code, bool hideOnJoin, bool waitForInvitee)
{
    TeamPlayRoomUI* room = TeamPlayRoomUI::Open();
    if (room == nullptr)
        return;
    room->JoinRoom(code, hideOnJoin);
    if (waitForInvitee)
        room->StartWaitingInvitation();
}

// Joins the inviter's friendly match by its key. Without an account or a match room nothing is
// sent and nothing is shown.
void FriendTab::EnterFriendlyRoom(int32_t enterKey)
{
    const std::shared_ptr<Account>& account = GetAccount();
    ClientRoom* hub = Room();
    ClientFriendlyMatchRoom* room = hub != nullptr ? hub->FriendlyMatchRoom() : nullptr;
    if (account == nullptr || room == nullptr)
        return;
    C_EnterFriendlyMatch request;
    request.AccountId = account->Id;
    request.Faction = LobbyUtil::LobbyFaction();
    // A faction without data leaves CorpsId as constructed. The name and badge come from the corps
    // cache and likewise keep their defaults when the cache has no entry.
    if (const AccountFaction* faction = account->GetFactionData(request.Faction))
        request.CorpsId = faction->CorpsId;
    if (const auto corps = CorpsCache::Find(request.CorpsId)) {
        request.CorpsName = corps->Name;
        request.CorpsBadge = corps->BadgeId;
    }
    // The key names a match that the inviter has already made, so this request must join it and
    // not open another.
    request.CreateNew = false;
    request.EnterKey = enterKey;
    request.DatasheetHash = BattleDataHash();
    room->TryEnter(std::move(request), {});
}

void FriendTab::SetContext(FriendItemContextUI* context)
{
    mContext = context;
}

// The tab's own node is installed before its rows and slots because they hang under it. A page
// without the tagged object is an error and throws, while missing inner parts are tolerated by
// null checks later on.
void FriendTab::Init(SocialUI& socialUI, Nimbra::NimbraDatayard* datayard)
{
    mSocialUI = &socialUI;
    // 1.
    Host::SceneObject* tabObject =
        datayard != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(datayard->Owner(), "FriendTab")
                            : nullptr;
    if (tabObject == nullptr)
        throw OstrelLib::InvalidOperationError(
            "FriendTab: the social page has no object tagged \"FriendTab\"");
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*tabObject, datayard);
    mDatayard = &node;
    node.Set("OnShowRequestFriendList", NimbraValue::Function([this] { OnShowRequestFriendList(); }));
    node.Set("OnRequestFriend", NimbraValue::Function([this] { OnRequestFriend(); }));
    node.Set("ClearRequestId", NimbraValue::Function([this] { OnClearRequestId(); }));
    // 2. Horizontal swipes over the list still switch lobby tabs.
    mFriendGrid = Nimbra::NimbraDatayardExt::FindGrid(node, "FriendGrid");
    mFriendListScrollView =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ScrollArea>(*tabObject, "FriendListScrollView");
    if (LobbyUI* lobby = socialUI.Lobby())
        if (OstrelLib::Engine::LSwipeFrame* frame = lobby->SwipeFrame())
            frame->AttachDragSource(*tabObject);
    // 3.
    mIsExtendRecommend = false;
    node.Set("ExtendedRecommend", false);
    mFriendRecommendItems.clear();
    mExtendedFriendRecommendItems.clear();
    // Objects are looked up by numbered tags starting at Recommend_0. A tag that is not found
    // gives a row with a null object, which keeps the row count and is skipped when shown.
    for (int32_t i = 0; i < RecommendRows; ++i)
        mFriendRecommendItems.push_back(std::make_unique<FriendRecommendItem>(
            *this, Nimbra::NimbraTagFindExt::FindNimbraTag(*tabObject, "Recommend_" + std::to_string(i))));
    for (int32_t i = 0; i < ExtendedRecommendRows; ++i)
        mExtendedFriendRecommendItems.push_back(std::make_unique<FriendRecommendItem>(
            *this,
            Nimbra::NimbraTagFindExt::FindNimbraTag(*tabObject, "Extend_Recommend_" + std::to_string(i))));
    // Toggling just flips the flag and plays the sound; the refresh after it fills the row set
    // that the flag now selects.
    node.Set("ToggleExtendRecommend", NimbraValue::Function([this] {
                 ToggleExtendRecommend();
                 RefreshFriendRecommend();
             }));
    // 4. The slots are made once; a slot whose object the template lacks is not made. Every later refresh
    // fills the slots made here, whatever invitationMessageMax says by then.
    mInviteItems.clear();
    mInviteSlots.clear();
    const FriendData* row = FriendRow();
    const int32_t slots = row != nullptr ? row->invitationMessageMax : 0;
    for (int32_t i = 0; i < slots; ++i) {
        Host::SceneObject* slot =
            Nimbra::NimbraTagFindExt::FindNimbraTag(*tabObject, "InviteBattleItem_" + std::to_string(i));
        if (slot == nullptr) {
            OstrelLib::LDebug::Warn(
                "FriendTab: no object tagged \"InviteBattleItem_{}\": {} invitation slots", i, i);
            // Stopping here keeps the indexes without gaps. With a maximum of 4 and no
            // InviteBattleItem_2, slots 0 and 1 are made and number 3 is not tried.
            break;
        }
        Nimbra::NimbraDatayard& slotNode = Nimbra::NimbraDatayard::Install(*slot, &node);
        // Items and slots grow together, so one index means the same invitation in both. The
        // slot's index is the size before it is added: 0 for the first, 1 for the second.
        mInviteItems.emplace_back();
        mInviteSlots.emplace_back(*this, &slotNode, static_cast<int32_t>(mInviteSlots.size()));
    }
    // 5.
    mInputRequestFriend =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(*tabObject, "RequestIdInputBox");
    if (Host::InputField* input = mInputRequestFriend.Get())
        input->onChange.push_back([this] { OnInputChanged(); });
    // A time of 0 makes the next OnEnterTab ask the server, which is needed because the cached
    // friends are emptied here.
    sRefreshTime = 0;
    mFriends.clear();
}

// Asks for the friends when the interval has passed; until the reply comes the old rows stay.
// Otherwise the list is rebuilt from the cached friends. The other parts are redrawn at once from
// local data in both cases.
void FriendTab::OnEnterTab()
{
    if (CanRefreshFriends())
        SendGetFriendsInfoPacket();
    else
        RefreshFriendList();
    RefreshFriendRecommend();
    RefreshRequestHighlight();
    RefreshInviteBattle();
}

void FriendTab::OnLeaveTab()
{
    // Folds the extended recommendations so that the next visit starts with the short list. The
    // rows are not refilled here; OnEnterTab does that.
    if (mIsExtendRecommend)
        ToggleExtendRecommend();
}

// Redraws from what is held locally and sends nothing. Rebuilding the list also closes an open
// friend menu.
void FriendTab::OnAccountUpdated()
{
    RefreshFriendList();
    RefreshFriendRecommend();
    RefreshRequestHighlight();
    RefreshInviteBattle();
}

// The comparison is strict: with an interval of 60 and a refresh at 1000, 1060 is still too early
// and 1061 is allowed.
bool FriendTab::CanRefreshFriends()
{
    const FriendData* row = FriendRow();
    return OstrelLib::LDateTime::Now() - sRefreshTime > (row != nullptr ? row->refreshInterval : 0);
}

bool FriendTab::IsTabVisible() const
{
    const SocialUI* social = mSocialUI.Get();
    return social != nullptr && social->IsActivePage() && social->IsActiveTab(this);
}

// Common path of the tab's friend commands. onSuccess is called without a check and must not be
// empty, while onError may be. Both are dropped when the social page no longer exists.
void FriendTab::SendFriendCommand(const std::string& command, const std::string& friendId,
                                  std::function<void(Torka::FriendTab&, const S_Friends&)> onSuccess,
                                  std::function<void(int32_t)> onError)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // Blocked after the check for a server client: with nothing sent, the last callback would not
    // run and the UI would stay blocked.
    LobbyFunc::BlockUI(WaitLabelDelay);
    C_Friends request;
    request.FriendAccountId = friendId;
    // The callbacks hold this reference instead of the tab's this pointer. The page is tested and
    // asked for its tab when the reply arrives, so a destroyed tab is not touched.
    Host::Ref<SocialUI> social = mSocialUI;
    comm->Send<S_Friends>(
        command, request,
        [social, onSuccess = std::move(onSuccess)](const S_Friends& reply, const std::any&) {
            if (SocialUI* page = social.Get())
                if (Torka::FriendTab* tab = page->FriendTab())
                    onSuccess(*tab, reply);
        },
        [social, onError = std::move(onError)](int32_t error, const std::any&) {
            if (social.Get() != nullptr && onError)
                onError(error);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// A reply without a manager keeps the account's present one. The update is fired after the swap,
// so listeners read the new data; it is fired even when nothing was swapped.
void FriendTab::TakeFriendsManager(const S_Friends& reply)
{
    if (const std::shared_ptr<Account>& account = GetAccount(); account != nullptr && reply.FriendsManager)
        account->FriendsManager = reply.FriendsManager;
    AccountEvents::FireLocalUpdate();
}

// Takes the manager without TakeFriendsManager, so no account update is fired; the parts that
// depend on the reply are refreshed directly instead.
void FriendTab::SendGetFriendsInfoPacket()
{
    SendFriendCommand(
        "GetFriendsInfo", {},
        [](Torka::FriendTab& tab, const S_Friends& reply) {
            if (const std::shared_ptr<Account>& account = GetAccount();
                account != nullptr && reply.FriendsManager)
                account->FriendsManager = reply.FriendsManager;
            tab.mFriends.clear();
            for (const auto& [id, info] : reply.Friends)
                tab.mFriends.emplace(id, info);
            sRefreshTime = OstrelLib::LDateTime::Now();
            tab.RefreshFriendList();
            // The reply's recommendations and requests show now, not at the next account update.
            tab.RefreshFriendRecommend();
            tab.RefreshRequestHighlight();
        },
        [](int32_t error) {
            // A failure leaves RefreshTime as it was: the next entry asks again.
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        });
}

// Rebuilds the list from mFriends plus the player, sorted by score from high to low. It sends
// nothing, so it can run on any local change, but it destroys the row objects: pointers to a
// FriendItem do not survive it.
void FriendTab::RefreshFriendList()
{
    // The menu belongs to a row that is about to go.
    CloseContext();
    // 1.
    ClearGridRows(mFriendGrid.Get());
    // Emptied first, because it holds plain pointers to the rows that mFriendItems owns.
    mOrderedItems.clear();
    mFriendItems.clear();
    // 2.
    const std::shared_ptr<Account>& account = GetAccount();
    struct Entry
    {
        Torka::Friend info;
        bool mine = false;
    };
    std::vector<Entry> entries;
    for (const auto& [id, info] : mFriends)
        entries.push_back({info, false});
    if (account != nullptr) {
        // Holds no more than the id and score needed for sorting; FriendItem::Init reads the rest
        // from the account because mine is set.
        Entry own;
        own.info.AccountId = account->Id;
        own.info.Score = account->GetMaxScore();
        own.mine = true;
        entries.push_back(std::move(own));
    }
    // 3. Equal scores keep their order: friends first, the player after them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.info.Score > b.info.Score; });
    // 4.
    int32_t rank = 0;
    for (Entry& entry : entries) {
        // Copied out before entry.info is moved into the item, since the id is needed again as the
        // map key.
        const std::string id = entry.info.AccountId;
        // An id that is already listed is skipped before the rank is counted, so a repeat leaves
        // no gap. The entry that sorts first wins.
        if (mFriendItems.contains(id))
            continue;
        // Equal scores still get different ranks: friends with 900, 700 and 500 and the player
        // with 700 give 900 as 1, the friend with 700 as 2, the player as 3 and 500 as 4.
        ++rank;
        Nimbra::NimbraGrid* grid = mFriendGrid.Get();
        // Without a grid the node is null, yet the item is still made, so ranks, lookups and the
        // count work the same.
        Nimbra::NimbraDatayard* rowNode = grid != nullptr ? grid->AddItem() : nullptr;
        auto item = std::make_unique<FriendItem>(*this, rowNode, id, std::move(entry.info), rank, entry.mine);
        FriendItem& row = *item;
        mFriendItems.emplace(id, std::move(item));
        mOrderedItems.push_back(&row);
        row.Init();
    }
    // 5. The count leaves the player out.
    const FriendData* data = FriendRow();
    // Three friends and the player end with rank 4, shown as 3 before the slash. The lower bound
    // turns the -1 of an empty list into 0.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("FriendCount", std::to_string(std::max(0, rank - 1)) + " / " +
                                     std::to_string(data != nullptr ? data->friendMax : 0));
    // Laid out once after the last row was added, and before the scroll position is reset, so that
    // the reset meets the new layout.
    if (Nimbra::NimbraGrid* grid = mFriendGrid.Get())
        grid->Reposition();
    if (Host::ScrollArea* scroll = mFriendListScrollView.Get())
        scroll->ResetPosition();
}

void FriendTab::RefreshFriendRecommend()
{
    // 1.
    const FriendsManager* friends = AccountFriends();
    // A lasting empty list for the reference below to bind to when there is no manager; a
    // temporary one would be gone when the rows read it.
    static const std::vector<Torka::Friend> none;
    const std::vector<Torka::Friend>& source = friends != nullptr ? friends->RecommendedFriends : none;
    // The toggle can only fold here: with two recommendations or fewer it takes its refusing
    // branch, which sets the flag to false. The limits agree, 2 being both at most 2 and below 3.
    if (mIsExtendRecommend && source.size() <= 2)
        ToggleExtendRecommend();
    // 2. and 3.
    const auto& rows = mIsExtendRecommend ? mExtendedFriendRecommendItems : mFriendRecommendItems;
    // With five rows and three recommendations, rows 0 to 2 are filled and rows 3 and 4 hidden.
    // Taking the smaller size also keeps surplus recommendations from running past the rows.
    const std::size_t shown = std::min(rows.size(), source.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i]->Init(mDatayard.Get(), i < shown ? &source[i] : nullptr, i < shown);
    // 4.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("HasNoRecommend", shown == 0);
        node->Set("ShowToggleButton", source.size() > 2);
    }
}

// Below three recommendations the result is always the short list, with the refusing sound,
// whatever the flag was. RefreshFriendRecommend hides the button under the same condition.
void FriendTab::ToggleExtendRecommend()
{
    const FriendsManager* friends = AccountFriends();
    if (friends == nullptr || friends->RecommendedFriends.size() < 3) {
        Buzz();
        mIsExtendRecommend = false;
    } else {
        PlaySound1();
        mIsExtendRecommend = !mIsExtendRecommend;
    }
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("ExtendedRecommend", mIsExtendRecommend);
}

void FriendTab::RefreshRequestHighlight()
{
    const FriendsManager* friends = AccountFriends();
    const auto count = friends != nullptr ? static_cast<int32_t>(friends->PendingFriends.size()) : 0;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("ShowRequestHighlight", count > 0);
        node->Set("RequestCount", count);
    }
}

void FriendTab::OnShowRequestFriendList()
{
    PlaySound1();
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    if (manager == nullptr)
        return;
    FriendRequestPopupUI* popup = manager->AddLayer<FriendRequestPopupUI>("FriendRequestPopup");
    popup->Init(*this, mDatayard.Get());
}

void FriendTab::OnInputChanged()
{
    Host::InputField* input = mInputRequestFriend.Get();
    if (input == nullptr)
        return;
    const std::string typed = input->Value();
    // The field is written back just when cleaning changed the text, so an accepted entry is not
    // set again from inside its own change handler.
    const std::string cleaned = OstrelLib::LStringValidator::ValidateAccountId(typed);
    if (cleaned != typed)
        input->SetValue(cleaned);
    // Tests the typed text, not the cleaned one, because cleaning may already have removed the
    // line break that signals the end of typing.
    if (typed.find('\n') != std::string::npos)
        input->HideKeyboard();
}

void FriendTab::OnClearRequestId()
{
    PlaySound2();
    ClearRequestId();
}

// Kept apart from the button's handler so that a successful request can empty the field without
// the button sound.
void FriendTab::ClearRequestId()
{
    if (Host::InputField* input = mInputRequestFriend.Get())
        input->SetValue({});
}

void FriendTab::OnRequestFriend()
{
    const Host::InputField* input = mInputRequestFriend.Get();
    // A missing field gives an empty id, which the length check below refuses like any id that is
    // not ten characters long.
    const std::string id = input != nullptr ? input->Value() : std::string();
    const std::shared_ptr<Account>& account = GetAccount();
    const FriendsManager* friends = AccountFriends();
    // 1. to 4. Refused here, nothing is sent.
    if (id.size() != 10) {
        Buzz();
        Notify("Social.Message.TagError");
        return;
    }
    if (account != nullptr && id == account->Id) {
        Buzz();
        LobbyUtil::ShowGenericError();
        return;
    }
    if (friends != nullptr && friends->IsMyFriendFull()) {
        Buzz();
        Notify("Social.Friend.AcceptError");
        return;
    }
    if (friends != nullptr && std::ranges::find(friends->MyFriends, id) != friends->MyFriends.end()) {
        Buzz();
        LobbyUtil::ShowGenericError();
        return;
    }
    // 5.
    PlaySound1();
    SendFriendCommand(
        "RequestFriend", id,
        [](Torka::FriendTab& tab, const S_Friends& reply) {
            // The player typed only an id, so the name for the message has to come from the reply.
            // The field is emptied on success alone; after an error the id stays for another try.
            NotifyNamed("Social.Friend.RequestSystem", reply.UserName);
            TakeFriendsManager(reply);
            tab.ClearRequestId();
        },
        &FriendTab::PrintOnRequestError);
}

void FriendTab::PrintOnRequestError(int32_t error)
{
    // A negative code is the server client's own, already shown.
    if (error < 0)
        return;
    switch (static_cast<E_Friends>(error)) {
    case E_Friends::AlreadyContainsPending:
        Notify("Social.Friend.RequestRepeatError");
        break;
    case E_Friends::SenderFriendsFull:
        Notify("Social.Friend.AcceptError");
        break;
    case E_Friends::ReceiverPendingFull:
        Notify("Social.Friend.RequestError");
        break;
    default:
        LobbyUtil::ShowGenericError();
        break;
    }
}

// The reference is cleared before Close is called, so if closing leads back here the second call
// finds no menu. A menu already closing is just forgotten.
void FriendTab::CloseContext()
{
    FriendItemContextUI* menu = mContext.Get();
    mContext = nullptr;
    if (menu != nullptr && !menu->IsClosing())
        menu->Close(true);
}

int32_t FriendTab::LiveInvitations() const
{
    // Read once, so the items are all judged against the same moment.
    const int32_t now = OstrelLib::LDateTime::Now();
    return static_cast<int32_t>(
        std::count_if(mInviteItems.begin(), mInviteItems.end(),
                      [now](const FriendInviteBattleItem& item) { return !item.IsExpired(now); }));
}

// Refills the slots from the lobby room and plays the sound just when live invitations go from
// none to some: 0 to 2 sounds, 1 to 2 does not. The earlier count must therefore be taken before
// the items are overwritten.
void FriendTab::RefreshInviteBattle()
{
    // 1.
    const int32_t before = LiveInvitations();
    // 2.
    std::vector<FriendBattleInvitation> invitations;
    // The room is given the present items along with their receive times. Without a hub or lobby
    // room the list stays empty and the slots are cleared.
    if (ClientRoom* hub = Room())
        if (ClientLobbyRoom* room = hub->LobbyRoom())
            invitations = room->GetInvitations(mInviteItems);
    // 3.
    for (std::size_t i = 0; i < mInviteItems.size(); ++i) {
        // Slots beyond the list get a blank invitation, so nothing old lingers: with three slots
        // and one invitation, slot 0 is filled and slots 1 and 2 are reset.
        mInviteItems[i].Invitation = i < invitations.size() ? invitations[i] : FriendBattleInvitation{};
        if (i < mInviteSlots.size())
            mInviteSlots[i].UpdateInvitation(mInviteItems[i].Invitation);
    }
    // 4.
    if (before == 0 && LiveInvitations() > 0)
        LobbyUtil::PlayUISound("battleResultMedal", "battleResultMedal");
}

void FriendTab::OnRejectInvite(int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mInviteItems.size())
        return;
    PlaySound1();
    // Nothing is sent: the inviter's wait ends by time.
    mInviteItems[static_cast<std::size_t>(index)].Invitation.RequestReceiveTime = 0;
    // Runs after the receive time was zeroed, so both the slots and the page's highlights are
    // worked out from the changed item.
    RefreshInviteBattle();
    if (SocialUI* social = mSocialUI.Get())
        social->RefreshHighlights();
}

void FriendTab::OnAcceptInvite(int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mInviteItems.size())
        return;
    // 1.
    CloseContext();
    SocialUI* social = mSocialUI.Get();
    // The lobby moves to the battle tab before the queue is checked, so a refused acceptance also
    // leaves the player there.
    if (LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr)
        lobby->ChangeTab(LobbyTab::Battle);
    // 2. Lobby actions waiting in the queue would play over the room: the invitation stays for later.
    if (const LobbyMotion* motion = GetLobbyMotion(); motion != nullptr && motion->HaveQueuedMotion()) {
        Buzz();
        LobbyUtil::ShowGenericError();
        return;
    }
    // 3.
    PlaySound1();
    FriendBattleInvitation& invitation = mInviteItems[static_cast<std::size_t>(index)].Invitation;
    // Copied before the item changes: refreshing the highlights or opening a room may lead to the
    // items being refilled, and the reference would then read another invitation.
    const FriendBattleInvitation accepted = invitation;
    invitation.RequestReceiveTime = 0;
    if (social != nullptr)
        social->RefreshHighlights();
    // 4. and 5.
    if (!accepted.IsFriendlyBattle) {
        OpenPartyRoom(accepted.EnterKey, true, false);
        return;
    }
    EnterFriendlyRoom(accepted.EnterKey);
}

// Each friend has a separate waiting time for each kind of invitation: Item1 for friendly battles,
// Item2 for 2v2. A friendly invitation thus does not delay a 2v2 one. Without local data or an
// entry for the friend, sending is allowed.
bool FriendTab::CanSendInvitation(bool isFriendlyBattle, const std::string& inviteId)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr)
        return true;
    const auto found = local->InvitationSendTime.find(inviteId);
    if (found == local->InvitationSendTime.end())
        return true;
    const int32_t last = isFriendlyBattle ? found->second.Item1 : found->second.Item2;
    return OstrelLib::LDateTime::Now() - last > InvitationCoolSeconds;
}

void FriendTab::UpdateInvitationSendTime(const std::string& inviteId, bool isFriendlyBattle)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr)
        return;
    // Creates the entry at the first invitation to this friend. Only the time of the kind just
    // sent is changed, and it is saved at once so that the wait also holds after a restart.
    InvitationTime& times = local->InvitationSendTime[inviteId];
    (isFriendlyBattle ? times.Item1 : times.Item2) = OstrelLib::LDateTime::Now();
    local->Save();
}

// Checks maintenance and the waiting time before anything is sent. The callbacks do not capture
// the tab, so the room still opens for the inviter when the tab has gone by the time of the reply.
void FriendTab::InviteBattle(bool isFriendlyBattle, const std::string& friendId,
                             const std::string& friendName)
{
    // 1.
    PlaySound1();
    if (Maintenance* maintenance = GetMaintenance();
        maintenance != nullptr && maintenance->CheckAndNotifyMaintenance())
        return;
    // 2.
    if (!CanSendInvitation(isFriendlyBattle, friendId)) {
        LobbyUtil::ShowGenericError();
        return;
    }
    // 3.
    const std::shared_ptr<Account>& account = GetAccount();
    ServerComm* comm = GetServerComm();
    if (account == nullptr || comm == nullptr)
        return;
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    // Kept for the reply too, so the match window opens with the faction the request was sent
    // with, even if the lobby's faction has changed since.
    const Faction faction = LobbyUtil::LobbyFaction();
    C_FriendInviteBattle request;
    request.AccountId = account->Id;
    request.Faction = faction;
    // Without a lobby or a corps the three corps fields keep their defaults and the invitation is
    // still sent.
    if (const CorpsBasicInfo* corps = lobby != nullptr ? lobby->GetCorpsInfo() : nullptr) {
        request.CorpsId = corps->Id;
        request.CorpsName = corps->Name;
        request.CorpsBadge = corps->BadgeId;
    }
    request.DatasheetHash = BattleDataHash();
    if (!isFriendlyBattle)
        request.CmdrCategory = AccountExt::GetCmdrCategory(*account);
    request.InviteFriendId = friendId;
    // 4.
    LobbyFunc::BlockUI(WaitLabelDelay);
    comm->Send<S_FriendInviteBattle>(
        isFriendlyBattle ? "InviteFriendlyBattle" : "InviteTeamPlayBattle", request,
        [isFriendlyBattle, friendId, faction](const S_FriendInviteBattle& reply, const std::any&) {
            // 5. and 6.
            UpdateInvitationSendTime(friendId, isFriendlyBattle);
            // Looked up again, because the lobby screen from the time of sending may have been
            // replaced or closed.
            if (LobbyUI* shown = LobbyUtil::CurrentLobbyUI())
                shown->ChangeTab(LobbyTab::Battle);
            if (!isFriendlyBattle) {
                OpenPartyRoom(reply.EnterKey, false, true);
                return;
            }
            // The inviter enters with the key from the reply, the same kind of key the invited
            // player later uses in EnterFriendlyRoom. Waiting starts after entering; without a
            // window neither step happens.
            if (FriendlyMatchPopupUI* popup = FriendlyMatchPopupUI::Show(true, faction)) {
                popup->Enter(reply.EnterKey);
                popup->StartWaitingInvitation();
            }
        },
        [friendName](int32_t error, const std::any&) {
            // 7.
            switch (static_cast<E_FriendInviteBattle>(error)) {
            // Both errors share one message that does not name the friend; only the case of a
            // friend already in battle does.
            case E_FriendInviteBattle::WrongHash:
            case E_FriendInviteBattle::NotConnectedOnLobby:
                Notify("System.Message.InvitationBattleError_2");
                break;
            case E_FriendInviteBattle::AlreadyOnBattle:
                NotifyNamed("System.Message.InvitationBattleError_1", friendName);
                break;
            default:
                // Negative codes are the server client's own and already shown, so a second
                // message is left out.
                if (error >= 0)
                    LobbyUtil::ShowGenericError();
                break;
            }
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace Torka
