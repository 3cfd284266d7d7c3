// One line of the corps chat as shown: a scene object made from a template under the chat's item
// container, with its own binding node, a height (its "Background" widget's) and the y of its top edge
// in the container (y grows upwards). The composer places, moves and fades items and destroys those
// marked for sweeping; the new-message separator is an item too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Externals/OstrelLib/LSortedList.h"
#include "Host/Object.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Nimbra {
class NimbraDatayard;
}

namespace OstrelLib::Engine {
class LSwipeFrame;
}

namespace Torka {

class SmoothMove;
class ChatItem;

// What the items and the composer ask of the chat view they are shown in.
class ChatItemView
{
public:
    virtual ~ChatItemView() = default;
    // The chat view's binding node: the items' nodes go below it (none: the items publish nothing).
    virtual Nimbra::NimbraDatayard* ItemsDatayard() const = 0;
    // The transform every item is created under.
    virtual Host::Transform* ItemContainer() const = 0;
    virtual bool IsOwnAccount(std::string_view accountId) const = 0;
    virtual std::string OwnAccountId() const = 0;
    // The lobby's current faction holds the pass.
    virtual bool HaveTorkaPass() const = 0;
    // The corps tab is shown, and the social screen is the active one.
    virtual bool IsTabVisible() const = 0;
    virtual bool IsScreenActive() const = 0;
    // The send time up to which the player has read the chat (0 until set).
    virtual double ReadChatTime() const = 0;
    // The lobby's page frame, whose horizontal swipes the items pass on; none outside the lobby.
    virtual OstrelLib::Engine::LSwipeFrame* SwipeFrame() const = 0;
    // The role row of a member as the corps home tab knows it (none without a row).
    virtual std::shared_ptr<const CorpsRoleData> MemberRole(const std::string& accountId) const = 0;
    // Opens the profile button tooltip at the widget that fired the item's action.
    virtual void OpenProfileTooltip(const ChatItem& item, const std::string& userName,
                                    std::string_view prefix) = 0;
    // The item buttons' requests, carried out by the view: a join decision, entering an invitation's
    // room (a 2v2 party code or a friendly-battle key), the pass offer (the commander pass when asked).
    virtual void RespondJoin(ChatItem& item, bool accept) = 0;
    virtual void EnterInvitation(ChatItem& item, int32_t code, bool teamPlay) = 0;
    virtual void ShowPassOffer(bool commanderPass) = 0;
};

class ChatItem
{
public:
    ChatItem() = default;
    ChatItem(const ChatItem&) = delete;
    ChatItem& operator=(const ChatItem&) = delete;
    virtual ~ChatItem();

    // Updates what the item shows (called on every refresh and heartbeat).
    virtual void Refresh() {}
    // A card-request item (shown by the support filter).
    virtual bool IsCardRequest() const { return false; }

    // Creates the object from "Widgets/" + templateName under the view's item container, its binding
    // node under the view's, a 1 x 1 widget and a mover when the template has none; an unknown
    // template is an InvalidOperationError.
    void Init(ChatItemView& parent, std::string_view templateName);
    // Stores the line's sender and time and publishes "Mine" and "HaveTorkaPass".
    void SetBasicInfo(std::string accountId, std::string userName, double sendTime, CorpsChatType2 chatType);
    void RefreshForTorkaPass(bool haveTorkaPass);
    void MarkForSweep() { mMarkForSweep = true; }
    // Destroys the object.
    void Clear();
    // Applies pending bindings, fits the "Background" widget to its anchors and takes its height.
    int UpdateHeight();
    // Places the item's top at pos at once (fading in when asked and visible); returns its height.
    int ShowItem(int pos, bool fadeIn);
    void MoveTo(int pos, float duration);
    // To the current x and y = Pos over duration (at once while hidden).
    void MoveToPos(float duration);
    void SetPos(int pos) { mPos = pos; }
    void FadeIn();
    // Stores the flag and (de)activates the object.
    void SetVisible(bool visible);
    // The profile tooltip of the line's sender: nothing for the player's own lines and the built-in
    // AI; an empty name shows as "Unknown".
    void ShowProfileOnClickCorpsChat(std::string_view prefix);

    Host::SceneObject* ItemObj() const { return mItemObj.Get(); }
    bool IsValid() const { return mItemObj.Get() != nullptr; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    ChatItemView* Parent() const { return mParent; }
    const std::string& AccountId() const { return mAccountId; }
    const std::string& UserName() const { return mUserName; }
    double SendTime() const { return mSendTime; }
    CorpsChatType2 ChatType() const { return mChatType; }
    bool IsMarkedForSweep() const { return mMarkForSweep; }
    SmoothMove* Mover() const { return mSmoothMover.Get(); }
    int Height() const { return mHeight; }
    int Pos() const { return mPos; }
    bool IsVisible() const { return mVisible; }

protected:
    // Stores a value on the item's node (nothing without one).
    void Publish(std::string key, Nimbra::NimbraValue value);
    void SetSendTime(double sendTime) { mSendTime = sendTime; }

    ChatItemView* mParent = nullptr;
    std::string mAccountId;
    std::string mUserName;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mItemObj;
    Host::Transform* mItemTm = nullptr;
    double mSendTime = 0;
    CorpsChatType2 mChatType{};
    int mHeight = 0;
    int mPos = 0;
    Host::Ref<SmoothMove> mSmoothMover;
    bool mMarkForSweep = false;
    bool mVisible = true;
};

// The items shown, keyed by send time (items of equal time in the order they came).
using ChatItemList = OstrelLib::LSortedList<double, std::shared_ptr<ChatItem>>;

}  // namespace Torka
