// The friends tab's layers: the small menu of one friend (removal and the battle invitations) and the
// pop-up of pending friend requests with its rows.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/AccountRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

class FriendItem;
class FriendTab;
class FriendRequestPopupUI;
class SocialUI;

// The menu of one friend's row (template "FriendItemContext"). A press going down outside it closes it at
// once; a press coming up inside it (on one of its buttons) closes it in the next frame, after the button
// acted.
class FriendItemContextUI : public Host::Cloneable<FriendItemContextUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(FriendItemContextUI)

    // The menu's place under the row's "ContextAnchor".
    static constexpr Host::Vector3 AnchorOffset{-65, -95, 0};

    FriendItemContextUI();
    FriendItemContextUI(const FriendItemContextUI& other);
    ~FriendItemContextUI() override;

    void Init(FriendItem& parent);
    // Stops listening to presses; closes the layer while its object still exists.
    void Close(bool immediate) override;
    void CheckPressForClose(Host::SceneObject* pressed, bool press);
    // "RemoveFriend": asks for confirmation, then "RemoveFriend".
    void RemoveFriend();
    // "OnInviteFriendBattle" and "OnInvite2v2Battle": FriendTab::InviteBattle for the menu's friend.
    void OnInviteFriendlyBattle();
    void OnInvite2v2Battle();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::SceneObject* Bottom() const { return mBottom.Get(); }
    const Torka::Friend& Friend() const { return mFriend; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void StopListening();

    Host::Ref<SocialUI> mSocial;
    Torka::Friend mFriend;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mBottom;
    int32_t mPressListener = 0;
    bool mCloseNextFrame = false;
};

// One pending request in the pop-up.
class FriendRequestItem
{
public:
    FriendRequestItem(FriendRequestPopupUI& parent, Nimbra::NimbraDatayard* datayard, Torka::Friend request);
    // "UserName", "ScoreValue", "OnAccept", "OnReject", "SessionUpdateTime", "IsOnline".
    void Init();
    // "AcceptFriend"; the requester joins the tab's friends.
    void OnAccept();
    // "RejectFriend".
    void OnReject();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const Torka::Friend& Friend() const { return mFriend; }

private:
    FriendRequestPopupUI* mParent;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Torka::Friend mFriend;
};

// The pending requests (template "FriendRequestPopup").
class FriendRequestPopupUI : public Host::Cloneable<FriendRequestPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(FriendRequestPopupUI)

    FriendRequestPopupUI();
    FriendRequestPopupUI(const FriendRequestPopupUI& other);
    ~FriendRequestPopupUI() override;

    void Init(FriendTab& friendTab, Nimbra::NimbraDatayard* datayard);
    // One row per pending request in the account's order; "NoRequest" when there is none.
    void RefreshRequests();
    void OnAccountUpdated() override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    // The friends tab while the social page lives.
    FriendTab* Tab() const;
    const std::vector<std::unique_ptr<FriendRequestItem>>& Items() const { return mRequestItems; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<SocialUI> mSocial;
    Host::Ref<Nimbra::NimbraGrid> mGrid;
    std::vector<std::unique_ptr<FriendRequestItem>> mRequestItems;
};

}  // namespace Torka
