// The "new messages" bar above the oldest unread line: in the composer's list only while shown.
#pragma once

#include "Scripts/UI/Social/CorpsChat/ChatItem.h"

#include <memory>

namespace Torka {

class ChatSeparator : public ChatItem
{
public:
    static constexpr const char* Template = "CorpsNewMessage";

    ChatSeparator(ChatItemView& parent, ChatItemList& chatItems);

    // n > 0: placed just above the n-th line from the end, shown; 0: hidden and out of the list.
    void SetNewMsg(int newMsgCount);
    // A separator left with no line below it goes.
    void CheckLastItem();

private:
    ChatItemList& mChatItems;
};

}  // namespace Torka
