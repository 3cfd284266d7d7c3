#include "Scripts/UI/Social/CorpsChatUI.h"

namespace Torka {

CorpsChatUI::CorpsChatUI(SocialUI& /*socialUI*/, CorpsInfoTab& /*infoTab*/,
                         Nimbra::NimbraDatayard* /*datayard*/)
{
}

void CorpsChatUI::Clear() {}
void CorpsChatUI::RequestChatContents() {}
void CorpsChatUI::OnEnterTab() {}
void CorpsChatUI::OnLeaveTab() {}
void CorpsChatUI::UpdateView() {}
void CorpsChatUI::OnHeartBeat() {}

}  // namespace Torka
