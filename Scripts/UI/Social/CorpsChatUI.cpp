#include "Scripts/UI/Social/CorpsChatUI.h"

namespace Torka {

CorpsChatUI::CorpsChatUI(SocialUI& /*socialUI*/, CorpsInfoTab& /*infoTab*/,
                         Nimbra::NimbraDatayard* /*datayard*/)
    : mContent(std::make_unique<ChatContent>(ChatContent::Handler{}, ChatContent::Composer{}))
{
}

void CorpsChatUI::Clear()
{
    mContent->Clear();
}
// The lines and the support board held so far are asked for again from the last held line (all of them
// the first time).
void CorpsChatUI::RequestChatContents()
{
    mContent->RequestChatContents(true, true);
}
void CorpsChatUI::OnEnterTab() {}
void CorpsChatUI::OnLeaveTab() {}
void CorpsChatUI::UpdateView() {}
void CorpsChatUI::OnHeartBeat() {}

}  // namespace Torka
