/*
 * Filters the chat by setting each item's visible flag; the items themselves stay in the list.
 * Reset, CycleMode and CountSupport change the mode through ChangeMode, which keeps the published
 * value, the flags and the layout in step. It visits the items present at that moment, so one
 * added later gets the current mode through Apply.
 */
#include "Scripts/UI/Social/CorpsChat/ChatFilter.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsChat/ChatItemComposer.h"

namespace Torka {

ChatFilter::ChatFilter(ChatItemComposer& composer, ChatItemList& chatItems,
                       Nimbra::NimbraDatayard* filterDatayard)
    : mItemComposer(composer), mChatItems(chatItems), mFilterDatayard(filterDatayard)
{
}

void ChatFilter::ChangeMode(Mode mode, bool arrangeNow)
{
    mMode = mode;
    if (mFilterDatayard != nullptr)
        mFilterDatayard->Set("FilterSupport", mode != Mode::CardSupport);
    for (int i = 0; i < mChatItems.Count(); ++i)
        Apply(*mChatItems.GetValueAt(i));
    // Hiding items leaves their positions as they were, so a new layout has to follow, now or
    // later.
    if (arrangeNow)
        mItemComposer.ArrangeItems(true);
    else
        mItemComposer.SetNeedArrange();
}

bool ChatFilter::CheckVisible(const ChatItem& item) const
{
    return mMode == Mode::All || item.IsCardRequest();
}

void ChatFilter::Apply(ChatItem& item) const
{
    item.SetVisible(CheckVisible(item));
}

void ChatFilter::Reset(bool arrangeNow)
{
    if (mMode != Mode::All)
        ChangeMode(Mode::All, arrangeNow);
}

void ChatFilter::CycleMode()
{
    // All (0) steps to CardSupport (1), which returns to All, so Max (2) is not reached.
    ChangeMode(mMode == Mode::CardSupport ? Mode::All : static_cast<Mode>(static_cast<int>(mMode) + 1), true);
}

int ChatFilter::CountSupport()
{
    int count = 0;
    for (int i = 0; i < mChatItems.Count(); ++i)
        if (mChatItems.GetValueAt(i)->IsCardRequest())
            ++count;
    if (mFilterDatayard != nullptr)
        mFilterDatayard->Set("SupportCardCount", count);
    // With no request left the filter would show an empty list. The count goes by kind, not by
    // visibility.
    if (count == 0 && mMode != Mode::All)
        ChangeMode(Mode::All, true);
    return count;
}

int ChatFilter::FirstItemIndex() const
{
    // The index counts hidden items too: hidden, hidden, visible gives 2.
    for (int i = 0; i < mChatItems.Count(); ++i)
        if (mChatItems.GetValueAt(i)->IsVisible())
            return i;
    return -1;
}

ChatItem* ChatFilter::FirstItem() const
{
    const int index = FirstItemIndex();
    return index >= 0 ? mChatItems.GetValueAt(index).get() : nullptr;
}

ChatItem* ChatFilter::LastItem() const
{
    for (int i = mChatItems.Count() - 1; i >= 0; --i)
        if (mChatItems.GetValueAt(i)->IsVisible())
            return mChatItems.GetValueAt(i).get();
    return nullptr;
}

}  // namespace Torka
