// The corps chat view of the corps home tab. The chat itself (its content, items and notification
// channel) is not built yet: the view has the operations the home tab drives, and they do nothing
// beyond the chat content it holds.
#pragma once

#include "Scripts/UI/Social/CorpsChat/ChatContent.h"

#include <memory>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CorpsInfoTab;
class SocialUI;

class CorpsChatUI
{
public:
    CorpsChatUI(SocialUI& socialUI, CorpsInfoTab& infoTab, Nimbra::NimbraDatayard* datayard);
    CorpsChatUI(const CorpsChatUI&) = delete;
    CorpsChatUI& operator=(const CorpsChatUI&) = delete;

    // Forgets the lines of the corps left.
    void Clear();
    // Asks the server for the corps' lines.
    void RequestChatContents();
    void OnEnterTab();
    void OnLeaveTab();
    // Redraws the lines after an account update.
    void UpdateView();
    void OnHeartBeat();

    ChatContent& Content() { return *mContent; }

private:
    std::unique_ptr<ChatContent> mContent;
};

}  // namespace Torka
