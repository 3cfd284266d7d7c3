/*
 * Base of a chat entry on screen: it creates the scene object from a template, publishes values to
 * its data node, measures its height and moves it. Init must come first, since it sets up the
 * object, the node and the mover the other methods use; most of them do nothing while these are
 * missing. Positions come from the caller: ShowItem measures and places the item at once, and
 * MoveToPos later glides it to the stored position.
 */
#include "Scripts/UI/Social/CorpsChat/ChatItem.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <string>
#include <utility>

namespace Torka {

ChatItem::~ChatItem() = default;

void ChatItem::Init(ChatItemView& parent, std::string_view templateName)
{
    mParent = &parent;
    const std::string path = "Widgets/" + std::string(templateName);
    Host::SceneObject* object = OstrelLib::LUtil::Instantiate(path, parent.ItemContainer());
    // A missing template is an error here, because no later step could work without the object.
    if (object == nullptr)
        throw OstrelLib::InvalidOperationError("ChatItem: no template \"" + path + "\"");
    mItemObj = object;
    mItemTm = &object->GetTransform();
    if (Nimbra::NimbraDatayard* node = parent.ItemsDatayard())
        mDatayard = &Nimbra::NimbraDatayard::Install(*object, node);
    if (object->GetComponent<Host::Widget>() == nullptr) {
        auto& widget = object->AddComponent<Host::Sprite>();
        widget.Width = 1;
        widget.Height = 1;
    }
    // A mover that the template brings is reused, so the object does not get a second one.
    SmoothMove* mover = object->GetComponent<SmoothMove>();
    mSmoothMover = mover != nullptr ? mover : &object->AddComponent<SmoothMove>();
    // Horizontal swipes over an item still switch lobby pages.
    if (OstrelLib::Engine::LSwipeFrame* frame = parent.SwipeFrame())
        frame->AttachDragSource(*object);
}

void ChatItem::Publish(std::string key, Nimbra::NimbraValue value)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set(std::move(key), std::move(value));
}

void ChatItem::SetBasicInfo(std::string accountId, std::string userName, double sendTime,
                            CorpsChatType2 chatType)
{
    mAccountId = std::move(accountId);
    mUserName = std::move(userName);
    mSendTime = sendTime;
    mChatType = chatType;
    const bool mine = mParent != nullptr && mParent->IsOwnAccount(mAccountId);
    Publish("Mine", mine);
    // The parent is asked only if the line is the player's own, which also implies that there is a
    // parent.
    Publish("HaveTorkaPass", mine && mParent->HaveTorkaPass());
}

void ChatItem::RefreshForTorkaPass(bool haveTorkaPass)
{
    Publish("HaveTorkaPass", mParent != nullptr && mParent->IsOwnAccount(mAccountId) && haveTorkaPass);
}

void ChatItem::Clear()
{
    // The handles are emptied after the destroy, so a later MoveTo or SetVisible finds nothing to
    // act on.
    if (Host::SceneObject* object = mItemObj.Get())
        object->GetScene().Destroy(*object);
    mItemObj = nullptr;
    mItemTm = nullptr;
}

int ChatItem::UpdateHeight()
{
    // Pending values are pushed into the widgets first, as a new text can change the size of the
    // background measured below.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->PropagateChanges(true);
    Host::SceneObject* object = mItemObj.Get();
    Host::SceneObject* background = object != nullptr ? object->Find("Background") : nullptr;
    if (Host::Widget* widget = background != nullptr ? background->GetComponent<Host::Widget>() : nullptr) {
        widget->UpdateAnchors();
        // The fraction is cut off: 87.6 becomes 87. Without a background widget the last known
        // height stays.
        mHeight = static_cast<int>(widget->Height);
    }
    return mHeight;
}

int ChatItem::ShowItem(int pos, bool fadeIn)
{
    // Measured before placing, so the returned height fits the current content and the caller can
    // use it to place the next item.
    UpdateHeight();
    mPos = pos;
    MoveTo(pos, 0);
    if (fadeIn && mVisible)
        FadeIn();
    return mHeight;
}

void ChatItem::MoveTo(int pos, float duration)
{
    SmoothMove* mover = mSmoothMover.Get();
    if (mover == nullptr || mItemTm == nullptr || !IsValid())
        return;
    const Host::Vector3 at = mItemTm->LocalPosition();
    // Only y changes; x, z and the scale are passed on as they are.
    mover->MoveTo(nullptr, {at.x, static_cast<float>(pos), at.z}, mItemTm->LocalScale(), duration, nullptr,
                  nullptr);
}

void ChatItem::MoveToPos(float duration)
{
    // A hidden item jumps to its place, since nobody would see it glide.
    MoveTo(mPos, mVisible ? duration : 0);
}

void ChatItem::FadeIn()
{
    // Starts from fully transparent and reaches full opacity in half a second.
    if (SmoothMove* mover = mSmoothMover.Get()) {
        mover->SetAlpha(0);
        mover->AlphaTo(1, 0.5f, nullptr);
    }
}

void ChatItem::SetVisible(bool visible)
{
    mVisible = visible;
    if (Host::SceneObject* object = mItemObj.Get())
        object->SetActive(visible);
}

void ChatItem::ShowProfileOnClickCorpsChat(std::string_view prefix)
{
    // The player's own lines and those of the challenge AI open no profile.
    if (mParent == nullptr || mParent->IsOwnAccount(mAccountId) || mAccountId == SharedConst::ChallengeAIId)
        return;
    mParent->OpenProfileTooltip(*this, mUserName.empty() ? std::string("Unknown") : mUserName, prefix);
}

}  // namespace Torka
