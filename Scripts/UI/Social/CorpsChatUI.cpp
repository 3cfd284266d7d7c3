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
void CorpsChatUI::RequestChatContents() {}
void CorpsChatUI::OnEnterTab() {}
void CorpsChatUI::OnLeaveTab() {}
void CorpsChatUI::UpdateView() {}
void CorpsChatUI::OnHeartBeat() {}

}  // namespace Torka
