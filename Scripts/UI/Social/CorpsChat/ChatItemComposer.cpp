/*
 * Lays out the chat list by send time and removes lines in two steps: they are marked first, then
 * a sweep takes them out of the list and destroys their objects. Adding lines gives them
 * provisional places and runs a refresh, in which items may mark themselves; the refresh then
 * sweeps and lays out again if needed. A layout first sets target positions and only then starts
 * the moves. The filter and the separator work on the same list, and mNeedArrange carries a
 * pending layout over to the next refresh.
 */
#include "Scripts/UI/Social/CorpsChat/ChatItemComposer.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Torka {

// The filter receives the list by reference, so mChatItems must stay declared before mFilter to be
// built first.
ChatItemComposer::ChatItemComposer(ChatItemView& chatUI, Host::ScrollArea* scrollView,
                                   Nimbra::NimbraDatayard* filterDatayard)
    : mChatUI(chatUI), mScrollView(scrollView), mFilter(*this, mChatItems, filterDatayard)
{
    // The starting offsets are kept because ResetScrollViewOffset writes both back; without a
    // scroll area they are not needed.
    if (scrollView != nullptr) {
        mScrollDefaultPos = scrollView->GetTransform().LocalPosition();
        mScrollDefaultClipOffset = scrollView->ClipOffset;
    }
}

ChatItemComposer::~ChatItemComposer() = default;

void ChatItemComposer::CreateSeparator()
{
    mSeparator = std::make_shared<ChatSeparator>(mChatUI, mChatItems);
}

int ChatItemComposer::ViewBottom() const
{
    const Host::ScrollArea* scroll = mScrollView.Get();
    return scroll != nullptr ? static_cast<int>(scroll->ClipMinY()) : 0;
}

int ChatItemComposer::ViewTop() const
{
    const Host::ScrollArea* scroll = mScrollView.Get();
    return scroll != nullptr ? static_cast<int>(scroll->ClipMaxY()) : 0;
}

bool ChatItemComposer::Animates() const
{
    return mChatUI.IsTabVisible() && mChatUI.IsScreenActive();
}

void ChatItemComposer::AddItems(const std::vector<std::shared_ptr<ChatItem>>& newItems,
                                ChatItem* removeLocalItem)
{
    if (removeLocalItem != nullptr)
        removeLocalItem->MarkForSweep();
    // Read before the new lines join the list: afterwards the last item would be one of them, and
    // its place says nothing about where the player was.
    const bool wasAtBottom = IsBottomVisible();
    int pos = GetBottomPos();
    bool fade = true;
    if (removeLocalItem != nullptr && newItems.size() == 1 && newItems[0] != nullptr &&
        newItems[0]->AccountId() == removeLocalItem->AccountId()) {
        // The server line takes over the echo's top edge, so the text does not jump when the echo
        // is swept in the refresh below.
        pos = removeLocalItem->Pos();
        fade = false;
    }
    for (const std::shared_ptr<ChatItem>& item : newItems) {
        if (item == nullptr)
            continue;
        // The filter runs before ShowItem, which fades in visible items only.
        mFilter.Apply(*item);
        const int h = item->ShowItem(pos, fade && mChatUI.IsTabVisible());
        mChatItems.Add(item->SendTime(), item);
        // The next top edge is this item's bottom edge: with pos -200 and a height of 40 it is
        // -240.
        pos -= h;
    }
    // Makes the refresh lay out even when it sweeps nothing.
    mNeedArrange = true;
    RefreshChatItems();
    // Scrolling comes last, as it needs the positions the layout has set.
    if (wasAtBottom)
        ScrollToBottom(false);
}

ChatItem* ChatItemComposer::AddLocalChatItem(std::shared_ptr<ChatItem> item)
{
    if (item == nullptr)
        return nullptr;
    item->UpdateHeight();
    item->SetPos(GetBottomPos());
    item->MoveTo(item->Pos(), 0);
    // The list takes over the shared pointer, so the raw one is fetched before the move. The
    // caller does not own what it gets back.
    ChatItem* raw = item.get();
    mChatItems.Add(raw->SendTime(), std::move(item));
    RefreshChatItems();
    EnsureVisible(raw, false);
    return raw;
}

void ChatItemComposer::RemoveLocalChatItem(ChatItem* item)
{
    if (item == nullptr)
        return;
    item->MarkForSweep();
    RefreshChatItems();
}

void ChatItemComposer::RemoveItem(double sendTime)
{
    // Several items may share a send time; they fill the indices from lower up to, but not
    // including, upper.
    int lower = 0;
    int upper = 0;
    if (!mChatItems.EqualRange(sendTime, lower, upper))
        return;
    for (int i = lower; i < upper; ++i)
        mChatItems.GetValueAt(i)->MarkForSweep();
}

void ChatItemComposer::RefreshChatItems()
{
    // A copy: a refresh may add or remove entries.
    std::vector<std::shared_ptr<ChatItem>> items;
    items.reserve(static_cast<std::size_t>(mChatItems.Count()));
    for (int i = 0; i < mChatItems.Count(); ++i)
        items.push_back(mChatItems.GetValueAt(i));
    for (const std::shared_ptr<ChatItem>& item : items) {
        try {
            item->Refresh();
        } catch (const std::exception& e) {
            // One faulty item must not keep the others from refreshing.
            OstrelLib::LDebug::Error(std::string("ChatItemComposer: an item's refresh failed: ") + e.what());
        }
    }
    // Sweeping after the refreshes removes items that marked themselves just now, such as expired
    // join requests, in the same pass.
    const bool swept = SweepItems();
    if (swept && mSeparator != nullptr)
        mSeparator->CheckLastItem();
    if (swept || mNeedArrange)
        ArrangeItems(false);
}

bool ChatItemComposer::SweepItems()
{
    bool any = false;
    // Runs backwards so that a removal does not shift the indices still to be visited. The local
    // shared pointer keeps the item alive for Clear after the list has let go of it.
    for (int i = mChatItems.Count() - 1; i >= 0; --i) {
        const std::shared_ptr<ChatItem> item = mChatItems.GetValueAt(i);
        if (!item->IsMarkedForSweep())
            continue;
        mChatItems.RemoveAt(i);
        item->Clear();
        any = true;
    }
    return any;
}

void ChatItemComposer::ArrangeItems(bool bottomPivot)
{
    // Reset before the early return, so an empty or fully filtered list does not leave a layout
    // pending.
    mNeedArrange = false;
    const int first = mFilter.FirstItemIndex();
    if (mChatItems.Count() == 0 || first < 0)
        return;
    const auto [pivot, line] = FindPivotItem(bottomPivot);
    ArrangeItems(pivot, line);
    const ChatItem& firstItem = *mChatItems.GetValueAt(first);
    // A list shorter than the view hugs its top.
    if (firstItem.Pos() < ViewTop())
        ArrangeItems(first, ViewTop() - firstItem.Height());
    // The moves start only here, after a possible second placement, so an item is never sent to
    // the intermediate position.
    const float duration = Animates() ? ArrangeDuration : 0;
    for (int i = 0; i < mChatItems.Count(); ++i)
        mChatItems.GetValueAt(i)->MoveToPos(duration);
}

// Searches upwards for the lowest visible item whose top is above the view's bottom; the line
// returned is that item's new bottom edge. With the view's bottom at -300, an item at -280 of
// height 50 gives -330 and stays put, while one at -200 gives -300 and sinks to the bottom. If no
// item qualifies, the layout starts from the top of the view.
std::pair<int, int> ChatItemComposer::FindPivotItem(bool bottomPivot) const
{
    const int bottom = ViewBottom();
    for (int i = mChatItems.Count() - 1; i >= 0; --i) {
        const ChatItem& item = *mChatItems.GetValueAt(i);
        if (!item.IsVisible())
            continue;
        if (bottomPivot)
            return {i, bottom};
        if (item.Pos() > bottom)
            return {i, std::min(item.Pos() - item.Height(), bottom)};
    }
    const ChatItem* first = mFilter.FirstItem();
    return {0, ViewTop() - (first != nullptr ? first->Height() : 0)};
}

// Stacks items upwards from the line, pivot included, then the later ones downwards from it. With
// heights 30, 50, 40, pivot 1 and line -100, the tops become -20, -50 and -100. Hidden items take
// no room and keep their old position.
void ChatItemComposer::ArrangeItems(int pivotItem, int pivotLine)
{
    int line = pivotLine;
    for (int i = std::min(pivotItem, mChatItems.Count() - 1); i >= 0; --i) {
        ChatItem& item = *mChatItems.GetValueAt(i);
        if (!item.IsVisible())
            continue;
        line += item.Height();
        item.SetPos(line);
    }
    line = pivotLine;
    for (int i = pivotItem + 1; i < mChatItems.Count(); ++i) {
        ChatItem& item = *mChatItems.GetValueAt(i);
        if (!item.IsVisible())
            continue;
        item.SetPos(line);
        line -= item.Height();
    }
}

int ChatItemComposer::GetTopPos() const
{
    const ChatItem* first = mFilter.FirstItem();
    return first != nullptr ? first->Pos() : 0;
}

int ChatItemComposer::GetBottomPos() const
{
    const ChatItem* last = mFilter.LastItem();
    return last != nullptr ? last->Pos() - last->Height() : 0;
}

bool ChatItemComposer::IsTopVisible() const
{
    // The top counts as visible up to 40 units early: a top edge at 130 passes for a view top of
    // 100, since 90 is below 100.
    return GetTopPos() - 40 < ViewTop();
}

bool ChatItemComposer::IsBottomVisible() const
{
    // Tests the last item's top edge, so a line that is only partly in view counts as visible.
    const ChatItem* last = mFilter.LastItem();
    return ViewBottom() < (last != nullptr ? last->Pos() : 0);
}

void ChatItemComposer::ScrollToBottom(bool instantly)
{
    EnsureVisible(mFilter.LastItem(), instantly || !mChatUI.IsTabVisible());
}

// Works out where the item's top should be and scrolls by the difference. In a view from -300 to
// 0, an item at -280 of height 50 ends at -330, so its top must go to -250 and the content moves
// up by 30.
void ChatItemComposer::EnsureVisible(const ChatItem* item, bool instantly)
{
    Host::ScrollArea* scroll = mScrollView.Get();
    if (item == nullptr || scroll == nullptr)
        return;
    int target = item->Pos();
    const int bottomEdge = item->Pos() - item->Height();
    if (bottomEdge < ViewBottom())
        target += ViewBottom() - bottomEdge;
    // Applied last, so an item taller than the view shows its top rather than its end. It also
    // brings down an item that lies above the view.
    if (target > ViewTop())
        target = ViewTop();
    if (target == item->Pos())
        return;
    const auto diff = static_cast<float>(target - item->Pos());
    if (instantly) {
        // A spring still running would go on moving the content after the jump. MoveRelative takes
        // an offset, whereas SpringTo below takes a target position.
        scroll->StopSpring();
        scroll->MoveRelative({0, diff, 0});
    } else {
        scroll->SpringTo(scroll->GetTransform().LocalPosition() + Host::Vector3{0, diff, 0}, ScrollStrength);
    }
}

int ChatItemComposer::CountNewMessage(bool refreshNewItems)
{
    const double read = mChatUI.ReadChatTime();
    if (read == 0)
        return 0;
    // The small margin makes a line sent at the read time itself count as read despite rounding:
    // with a read time of 100, a line at 100.00005 is read and one at 101 is new.
    int i = mChatItems.UpperBound(read + 0.0001);
    if (refreshNewItems) {
        // Collected first, since a refresh may change the list and its indices.
        std::vector<std::shared_ptr<ChatItem>> unread;
        for (int k = i; k < mChatItems.Count(); ++k)
            unread.push_back(mChatItems.GetValueAt(k));
        for (const std::shared_ptr<ChatItem>& item : unread) {
            try {
                item->Refresh();
            } catch (const std::exception& e) {
                OstrelLib::LDebug::Error(std::string("ChatItemComposer: an item's refresh failed: ") +
                                         e.what());
            }
        }
        if (SweepItems())
            mNeedArrange = true;
        // The sweep may have shifted the indices, so the boundary is looked up again.
        i = mChatItems.UpperBound(read + 0.0001);
    }
    return mChatItems.Count() - i;
}

void ChatItemComposer::UpdateSeparator(bool clear)
{
    const int n = clear ? 0 : CountNewMessage(false);
    if (mSeparator != nullptr)
        mSeparator->SetNewMsg(n);
    // Only requests the layout; the next RefreshChatItems carries it out.
    mNeedArrange = true;
}

void ChatItemComposer::Clear()
{
    // The separator is reset while the list it shares still holds its items.
    if (mSeparator != nullptr)
        mSeparator->SetNewMsg(0);
    for (int i = 0; i < mChatItems.Count(); ++i)
        mChatItems.GetValueAt(i)->Clear();
    mChatItems.Clear();
    ResetScrollViewOffset();
}

void ChatItemComposer::ResetScrollViewOffset()
{
    Host::ScrollArea* scroll = mScrollView.Get();
    if (scroll == nullptr)
        return;
    scroll->ResetPosition();
    // Written after ResetPosition, so the stored values replace whatever it left in the offset and
    // the position.
    scroll->ClipOffset = mScrollDefaultClipOffset;
    scroll->GetTransform().SetLocalPosition(mScrollDefaultPos);
}

}  // namespace Torka
