// Keeps the chat items in send-time order in the chat's scroll view: places new lines below the last,
// lays the list out around a pivot so that what is on screen stays there, moves and fades items,
// sweeps those marked for removal, scrolls, counts unread lines and keeps the new-message separator.
// Positions share the scroll area's vertical axis (y up); an item covers [Pos - Height, Pos].
#pragma once

#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Scripts/UI/Social/CorpsChat/ChatFilter.h"
#include "Scripts/UI/Social/CorpsChat/ChatItem.h"
#include "Scripts/UI/Social/CorpsChat/ChatSeparator.h"

#include <memory>
#include <utility>
#include <vector>

namespace Host {
class ScrollArea;
}

namespace Torka {

class ChatItemComposer
{
public:
    // Moves of the layout, and the scroll spring's strength.
    static constexpr float ArrangeDuration = 0.3f;
    static constexpr float ScrollStrength = 8;

    // The scroll area ("CorpsInfoScrollView") and the item container ("CorpsInfoCommunicationAnchor")
    // come from the view; the filter publishes on filterDatayard.
    ChatItemComposer(ChatItemView& chatUI, Host::ScrollArea* scrollView,
                     Nimbra::NimbraDatayard* filterDatayard);
    ChatItemComposer(const ChatItemComposer&) = delete;
    ChatItemComposer& operator=(const ChatItemComposer&) = delete;
    ~ChatItemComposer();

    void CreateSeparator();
    // Server lines below the last; the echo given is dropped, and a single line of the echo's sender
    // takes its place without a fade. Scrolls them in when the last line was in view.
    void AddItems(const std::vector<std::shared_ptr<ChatItem>>& newItems, ChatItem* removeLocalItem);
    // A local echo below the last line, scrolled into view; null gives null.
    ChatItem* AddLocalChatItem(std::shared_ptr<ChatItem> item);
    void RemoveLocalChatItem(ChatItem* item);
    // Marks the items of that send time for the next sweep.
    void RemoveItem(double sendTime);
    // Refreshes every item, sweeps, and lays out when something went or the layout is needed.
    void RefreshChatItems();
    // Clears the items marked for removal; true when one went.
    bool SweepItems();
    void ArrangeItems(bool bottomPivot);
    // (index, line) of the item the layout is placed around.
    std::pair<int, int> FindPivotItem(bool bottomPivot) const;
    void ArrangeItems(int pivotItem, int pivotLine);
    int GetTopPos() const;
    int GetBottomPos() const;
    bool IsTopVisible() const;
    bool IsBottomVisible() const;
    void ScrollToBottom(bool instantly);
    void EnsureVisible(const ChatItem* item, bool instantly);
    // The lines sent after the read time (refreshing and sweeping them first when asked).
    int CountNewMessage(bool refreshNewItems);
    void UpdateSeparator(bool clear);
    // Destroys every item and puts the scroll view back where it started.
    void Clear();
    void ResetScrollViewOffset();

    void SetNeedArrange() { mNeedArrange = true; }
    bool NeedArrange() const { return mNeedArrange; }
    const ChatItemList& ChatItems() const { return mChatItems; }
    ChatFilter& Filter() { return mFilter; }
    ChatSeparator* Separator() const { return mSeparator.get(); }
    Host::ScrollArea* ScrollView() const { return mScrollView.Get(); }
    // The visible range [bottom, top]: the clipping region's lowest and highest y, truncated.
    int ViewBottom() const;
    int ViewTop() const;

private:
    bool Animates() const;

    ChatItemView& mChatUI;
    ChatItemList mChatItems;
    bool mNeedArrange = false;
    Host::Ref<Host::ScrollArea> mScrollView;
    Host::Vector3 mScrollDefaultPos;
    Host::Vector3 mScrollDefaultClipOffset;
    std::shared_ptr<ChatSeparator> mSeparator;
    ChatFilter mFilter;
};

}  // namespace Torka
