// What the screens that post into the corps chat (card requests, deck and replay shares) ask of the chat
// view: the content the replies merge into, and the local echo shown until the reply replaces it.
#pragma once

#include "Scripts/Share/Corps.h"

#include <memory>
#include <string>

namespace Torka {

class CardSupportHost;
class ChatContent;
class ChatItem;
class ChatItemView;

class ChatPostTarget
{
public:
    virtual ~ChatPostTarget() = default;
    virtual ChatContent* PostContent() = 0;
    // An echo line of the kind for the own account, placed below the last line; none when the kind
    // makes no item.
    virtual ChatItem* AddLocalChatItem(CorpsChatType2 kind, const std::string& message) = 0;
    // An echo item built by the caller (the card-request echo); the item placed, none for none.
    virtual ChatItem* AddLocalChatItem(std::shared_ptr<ChatItem> item) = 0;
    // Marks the echo for removal and refreshes the items.
    virtual void RemoveLocalChatItem(ChatItem* item) = 0;
    // The view and support host a card-request echo is built with.
    virtual ChatItemView& EchoItemView() = 0;
    virtual CardSupportHost& EchoSupportHost() = 0;
};

}  // namespace Torka
