/*
 * Runs the menu attached to a friend's row and the popup that lists pending friend requests. The
 * menu copies the friend on Init, then listens for presses to decide when to close. The popup owns
 * its request rows and rebuilds them from the account's pending list on each account update, so
 * nothing may rely on a row outliving one. Both layers reach the friend tab through a reference to
 * the social page at the moment of use; remove, accept and reject go out through the tab's
 * SendFriendCommand, and their replies are handed to TakeFriendsManager.
 */
#include "Scripts/UI/Social/FriendPopups.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Social/SocialUI.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Whether the object is `root` or lies below it.
bool IsInside(const Host::SceneObject* object, const Host::SceneObject& root)
{
    // Climbs the parents and compares owners by address; a press on no object starts with null and
    // so counts as outside.
    for (const Host::Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent())
        if (&t->Owner() == &root)
            return true;
    return false;
}

void NoticeOf(const std::string& key)
{
    LobbyUtil::ShowNotify(TextOrId(key), true);
}

}  // namespace

// ---- FriendItemContextUI

FriendItemContextUI::FriendItemContextUI() = default;
// Only the base is copied. The listener id must not come along, or the clone's destructor would
// remove the listener of the menu it was copied from.
FriendItemContextUI::FriendItemContextUI(const FriendItemContextUI& other) : Cloneable(other) {}
FriendItemContextUI::~FriendItemContextUI()
{
    // Covers a menu that is destroyed without Close; a repeated call does nothing because the id
    // is zeroed.
    StopListening();
}

void FriendItemContextUI::Init(FriendItem& parent)
{
    mSocial = parent.FriendTab().Social();
    // Copied from the row, so the menu's actions do not depend on the row still being there.
    mFriend = parent.Friend();
    Nimbra::NimbraDatayard* rowNode = parent.Datayard();
    if (rowNode != nullptr)
        if (Host::SceneObject* anchor =
                Nimbra::NimbraTagFindExt::FindNimbraTag(rowNode->Owner(), "ContextAnchor")) {
            // Moves the menu under the row's anchor, with the offset measured from it. Without a
            // row node or an anchor it stays under its present parent.
            Owner().SetParent(anchor, false);
            GetTransform().SetLocalPosition(AnchorOffset);
        }
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), rowNode != nullptr ? rowNode : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "CloseContext", *this, &LUILayerBase::OnBackButton);
    Nimbra::BindAction(node, "RemoveFriend", *this, &FriendItemContextUI::RemoveFriend);
    Nimbra::BindAction(node, "OnInviteFriendBattle", *this, &FriendItemContextUI::OnInviteFriendlyBattle);
    Nimbra::BindAction(node, "OnInvite2v2Battle", *this, &FriendItemContextUI::OnInvite2v2Battle);
    mBottom = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "Bottom");
    // If Init runs again, the earlier listener has to go before its id is overwritten, or nothing
    // could remove it any more.
    StopListening();
    Host::Ref<FriendItemContextUI> self = this;
    // Captures the reference rather than the bare pointer, so a press that arrives after the menu
    // is gone finds null and does nothing.
    mPressListener = Host::TouchInput::AddPressListener([self](Host::SceneObject* pressed, bool down) {
        if (FriendItemContextUI* menu = self.Get())
            menu->CheckPressForClose(pressed, down);
    });
}

void FriendItemContextUI::CheckPressForClose(Host::SceneObject* pressed, bool press)
{
    const bool inside = IsInside(pressed, Owner());
    // Equal values are the two cases to ignore: a press inside (both true) and a release outside
    // (both false). What remains is a press outside, which closes at once, and a release inside,
    // which closes a frame later.
    if (press == inside)
        return;
    if (press) {
        Close(true);
        return;
    }
    // A release inside comes before the button hears its click: the menu goes in the next frame.
    mCloseNextFrame = true;
}

void FriendItemContextUI::OnUpdate()
{
    // Close clears the flag itself, so one release leads to one close.
    if (mCloseNextFrame && !IsClosing())
        Close(true);
}

void FriendItemContextUI::StopListening()
{
    if (mPressListener != 0)
        Host::TouchInput::RemoveListener(mPressListener);
    mPressListener = 0;
}

// Can run more than once: the listener, the flag and the tab's pointer are dealt with on each
// call, while the base close starts only if none is under way.
void FriendItemContextUI::Close(bool immediate)
{
    StopListening();
    mCloseNextFrame = false;
    // The tab's context is cleared only if it is still this menu; a menu opened since then keeps
    // its place.
    if (SocialUI* social = mSocial.Get())
        if (Torka::FriendTab* tab = social->FriendTab(); tab != nullptr && tab->Context() == this)
            tab->SetContext(nullptr);
    if (!IsClosing())
        LUILayerBase::Close(immediate);
}

void FriendItemContextUI::OnDestroy()
{
    StopListening();
    LUILayerBase::OnDestroy();
}

void FriendItemContextUI::OnInviteFriendlyBattle()
{
    // The first argument picks the kind of battle: true here for the friendly battle, false for
    // 2v2 below.
    Torka::FriendTab::InviteBattle(true, mFriend.AccountId, mFriend.Name);
}

void FriendItemContextUI::OnInvite2v2Battle()
{
    Torka::FriendTab::InviteBattle(false, mFriend.AccountId, mFriend.Name);
}

void FriendItemContextUI::RemoveFriend()
{
    PlayUISound1();
    // The name is the player's own text, so its markup is escaped before it goes into a label.
    const OstrelLib::LStringParam param("Name", Host::Label::EscapeMarkup(mFriend.Name));
    // The confirmation's press closes the menu: the answer goes through the page.
    Host::Ref<SocialUI> social = mSocial;
    // The answer handler takes copies of the id and the page reference and never touches this
    // menu, which is closed by then.
    const std::string id = mFriend.AccountId;
    YesNoPopupUI::Show(TextOrId("Social.Friend.DeleteTitle"), TextOrId("Social.Friend.Delete", &param),
                       [social, id] {
                           SocialUI* page = social.Get();
                           Torka::FriendTab* tab = page != nullptr ? page->FriendTab() : nullptr;
                           // The page may have gone while the question was open; the answer then
                           // sends nothing.
                           if (tab == nullptr)
                               return;
                           tab->SendFriendCommand(
                               "RemoveFriend", id,
                               [id](Torka::FriendTab& friends, const S_Friends& reply) {
                                   friends.Friends().erase(id);
                                   Torka::FriendTab::TakeFriendsManager(reply);
                               },
                               [](int32_t error) {
                                   // Codes from 0 up bring the generic error; negative ones are
                                   // passed over without a notice here.
                                   if (error >= 0)
                                       LobbyUtil::ShowGenericError();
                               });
                       });
}

// ---- FriendRequestItem

FriendRequestItem::FriendRequestItem(FriendRequestPopupUI& parent, Nimbra::NimbraDatayard* datayard,
                                     Torka::Friend request)
    : mParent(&parent), mDatayard(datayard), mFriend(std::move(request))
{
}

void FriendRequestItem::Init()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // The node is null when the popup has no grid or the grid gave no item; the row then exists
    // without display or buttons.
    if (node == nullptr)
        return;
    node->Set("UserName", Host::Label::EscapeMarkup(mFriend.Name));
    node->Set("ScoreValue", mFriend.Score);
    // The rows are rebuilt on every account update: each action finds its row again by id.
    Host::Ref<FriendRequestPopupUI> popup = mParent;
    const std::string id = mFriend.AccountId;
    // Stores the account id and a member pointer instead of the row. A press scans the popup's
    // current rows for that id and does nothing if the request is no longer listed.
    const auto bind = [node, popup, id](const char* key, void (FriendRequestItem::*action)()) {
        node->Set(key, NimbraValue::Function([popup, id, action] {
                      if (FriendRequestPopupUI* layer = popup.Get())
                          for (const auto& item : layer->Items())
                              if (item->Friend().AccountId == id) {
                                  (item.get()->*action)();
                                  // Leaves the loop at once, because an action that led to a
                                  // rebuild would clear the very list being walked.
                                  return;
                              }
                  }));
    };
    bind("OnAccept", &FriendRequestItem::OnAccept);
    bind("OnReject", &FriendRequestItem::OnReject);
    // SessionTimeStr receives this flag to fill in, so IsOnline is published after that call;
    // without strings it stays false and the time text is empty.
    bool isOnline = false;
    TorkaString* strings = String();
    node->Set("SessionUpdateTime",
              strings != nullptr
                  ? strings->SessionTimeStr(OstrelLib::LDateTime::Now() - mFriend.SessionTime, isOnline)
                  : std::string());
    node->Set("IsOnline", isOnline);
}

void FriendRequestItem::OnAccept()
{
    mParent->PlayUISound1();
    Torka::FriendTab* tab = mParent->Tab();
    if (tab == nullptr)
        return;
    // Copied for the reply handler, since this row may have been rebuilt away before the reply
    // comes.
    const Torka::Friend requester = mFriend;
    tab->SendFriendCommand(
        "AcceptFriend", requester.AccountId,
        [requester](Torka::FriendTab& friends, const S_Friends& reply) {
            // Adds the requester to the tab's friends, or overwrites the entry if the id is
            // already there.
            friends.Friends()[requester.AccountId] = requester;
            Torka::FriendTab::TakeFriendsManager(reply);
        },
        [](int32_t error) {
            // Negative codes end here, before the cast, so only values from 0 up are read as
            // E_Friends.
            if (error < 0)
                return;
            switch (static_cast<E_Friends>(error)) {
            case E_Friends::AlreadyContainsFriend:
                NoticeOf("Social.Friend.RequestRepeatError");
                break;
            // A full list on either side shows the same notice.
            case E_Friends::SenderFriendsFull:
            case E_Friends::ReceiverFriendsFull:
                NoticeOf("Social.Friend.AcceptError");
                break;
            default:
                LobbyUtil::ShowGenericError();
                break;
            }
        });
}

void FriendRequestItem::OnReject()
{
    mParent->PlayUISound1();
    Torka::FriendTab* tab = mParent->Tab();
    if (tab == nullptr)
        return;
    // Unlike accepting, this leaves the tab's friends map alone, and its codes from 0 up all show
    // the generic error.
    tab->SendFriendCommand(
        "RejectFriend", mFriend.AccountId,
        [](Torka::FriendTab&, const S_Friends& reply) { Torka::FriendTab::TakeFriendsManager(reply); },
        [](int32_t error) {
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        });
}

// ---- FriendRequestPopupUI

FriendRequestPopupUI::FriendRequestPopupUI() = default;
// The rows are not copied: each is owned by its popup and points back to it.
FriendRequestPopupUI::FriendRequestPopupUI(const FriendRequestPopupUI& other) : Cloneable(other) {}
FriendRequestPopupUI::~FriendRequestPopupUI() = default;

// Looked up on each call and null once the page or its tab is gone, so callers check it before
// sending.
FriendTab* FriendRequestPopupUI::Tab() const
{
    SocialUI* social = mSocial.Get();
    return social != nullptr ? social->FriendTab() : nullptr;
}

void FriendRequestPopupUI::Init(FriendTab& friendTab, Nimbra::NimbraDatayard* datayard)
{
    mSocial = friendTab.Social();
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "PopupClose", *this, &LUILayerBase::OnBackButton);
    // The grid has to be found before RefreshRequests, which fills it.
    mGrid = Nimbra::NimbraDatayardExt::FindGrid(node, "RequestGrid");
    RefreshRequests();
}

void FriendRequestPopupUI::RefreshRequests()
{
    Nimbra::NimbraGrid* grid = mGrid.Get();
    // The displayed rows and the row objects are cleared together, so no old object stays behind
    // next to a new display row.
    ClearGridRows(grid);
    mRequestItems.clear();
    const std::shared_ptr<Account>& account = GetAccount();
    // Without an account or a friends manager the list simply stays empty and NoRequest becomes
    // true.
    if (account != nullptr && account->FriendsManager != nullptr)
        for (const auto& [id, request] : account->FriendsManager->PendingFriends) {
            // A missing grid still yields row objects, so NoRequest reflects the pending requests
            // and not what could be displayed.
            auto item = std::make_unique<FriendRequestItem>(
                *this, grid != nullptr ? grid->AddItem() : nullptr, request);
            item->Init();
            mRequestItems.push_back(std::move(item));
        }
    // Laid out once, after all rows have been added.
    if (grid != nullptr)
        grid->Reposition();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("NoRequest", mRequestItems.empty());
}

void FriendRequestPopupUI::OnAccountUpdated()
{
    // Rebuilds the whole list without comparing old and new, so a request that has been answered
    // drops out once it leaves PendingFriends.
    RefreshRequests();
}

}  // namespace Torka
