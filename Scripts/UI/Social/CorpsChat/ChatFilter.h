// Switches the chat between every line and the card-request items only.
#pragma once

#include "Scripts/UI/Social/CorpsChat/ChatItem.h"

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ChatItemComposer;

class ChatFilter
{
public:
    enum class Mode
    {
        All = 0,
        CardSupport = 1,
        Max = 2
    };

    ChatFilter(ChatItemComposer& composer, ChatItemList& chatItems, Nimbra::NimbraDatayard* filterDatayard);

    Mode GetMode() const { return mMode; }
    // Stores the mode, publishes "FilterSupport", applies it to every item, then lays the list out
    // anchored at the bottom now (arrangeNow) or at the next refresh.
    void ChangeMode(Mode mode, bool arrangeNow);
    void Apply(ChatItem& item) const;
    bool CheckVisible(const ChatItem& item) const;
    // Back to All when another mode is on.
    void Reset(bool arrangeNow);
    // CardSupport -> All, else the next mode; laid out at once.
    void CycleMode();
    // Publishes "SupportCardCount"; none left returns to All at once.
    int CountSupport();
    // The first visible item's index (-1 when none), that item, the last visible one.
    int FirstItemIndex() const;
    ChatItem* FirstItem() const;
    ChatItem* LastItem() const;

private:
    Mode mMode = Mode::All;
    ChatItemComposer& mItemComposer;
    ChatItemList& mChatItems;
    Nimbra::NimbraDatayard* mFilterDatayard;
};

}  // namespace Torka
