#include "Scripts/UI/Social/CorpsChat/ChatSeparator.h"

#include "Host/SceneObject.h"

namespace Torka {

ChatSeparator::ChatSeparator(ChatItemView& parent, ChatItemList& chatItems) : mChatItems(chatItems)
{
    Init(parent, Template);
    SetNewMsg(0);
}

void ChatSeparator::SetNewMsg(int newMsgCount)
{
    // The separator's own entry first: it must not count among the lines.
    mChatItems.Remove([this](const ChatItemList::Pair& p) { return p.second.get() == this; });
    if (newMsgCount > 0 && newMsgCount <= mChatItems.Count()) {
        if (Host::SceneObject* object = ItemObj())
            object->SetActive(true);
        const std::shared_ptr<ChatItem> oldest = mChatItems.GetValueAt(mChatItems.Count() - newMsgCount);
        SetSendTime(oldest->SendTime() - 0.00001);
        // Not owned by the list: the composer keeps the separator alive.
        mChatItems.Add(SendTime(), std::shared_ptr<ChatItem>(std::shared_ptr<ChatItem>{}, this));
        UpdateHeight();
        SetPos(oldest->Pos() + 10);
        MoveTo(Pos(), 0);
        return;
    }
    if (Host::SceneObject* object = ItemObj())
        object->SetActive(false);
    SetSendTime(0);
}

void ChatSeparator::CheckLastItem()
{
    if (mChatItems.Count() > 0 && SendTime() > 0 && mChatItems.Last().second.get() == this)
        SetNewMsg(0);
}

}  // namespace Torka
