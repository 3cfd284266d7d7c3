#include "Scripts/UI/Social/CorpsChat/ChatItemKinds.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Torka {
namespace {

std::string ChatKindsPlain(const std::string& text)
{
    return Host::Label::EscapeMarkup(text);
}

// A decimal integer, 0 when the text is none.
int32_t ChatKindsParseCode(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end ? value : 0;
}

}  // namespace

std::string ChatTimeLabel(double sendTime, double now)
{
    const double elapsed = now - sendTime;
    if (elapsed < 60)
        return SystemMessageOrId("JustNow");
    const auto seconds = static_cast<int32_t>(std::min(elapsed, 2147483647.0));
    TorkaString* strings = String();
    const std::string span =
        strings != nullptr ? strings->RemainTimeStr(seconds, true) : RemainTimeText(seconds);
    return span + " " + SystemMessageOrId("Prev");
}

std::string ChatRoleLabel(const ChatItemView& view, const std::string& accountId)
{
    const std::shared_ptr<const CorpsRoleData> row = view.MemberRole(accountId);
    if (row == nullptr)
        return {};
    return TextOrId("Corps.Text." + OstrelLib::LEnum<CorpsMemberRole>::ToString(row->role));
}

// ---- ChatMessage

ChatMessage::ChatMessage(ChatItemView& parent, const ChatItemLine& line)
{
    Init(parent, Template);
    SetBasicInfo(line.accountId, line.Part(0), line.time, line.kind);
    Publish("UserName", ChatKindsPlain(line.Part(0)));
    Publish("ChatMessage", ChatKindsPlain(line.Part(1)));
    Publish("ShowProfileButtonPopup",
            Nimbra::NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
    Refresh();
}

void ChatMessage::Refresh()
{
    Publish("Time", ChatTimeLabel(SendTime(), OstrelLib::LDateTime::Now()));
    if (mParent != nullptr)
        Publish("UserRole", ChatRoleLabel(*mParent, AccountId()));
}

// ---- ChatSysMsg

ChatSysMsg::ChatSysMsg(ChatItemView& parent, const ChatItemLine& line)
{
    Init(parent, Template);
    OstrelLib::LStringParam param;
    std::string name = line.Part(0);
    switch (line.kind) {
    case CorpsChatType2::MemberKick:
        param.Add("UserName1", ChatKindsPlain(line.Part(2))).Add("UserName2", ChatKindsPlain(line.Part(0)));
        break;
    case CorpsChatType2::Promotion:
    case CorpsChatType2::Demotion:
        name = line.Part(2);
        param.Add("UserName1", ChatKindsPlain(line.Part(2)))
            .Add("UserName2", ChatKindsPlain(line.Part(0)))
            .Add("CorpsGrade", ChatKindsPlain(TextOrId("Corps.Text." + line.Part(1))));
        break;
    default:
        param.Add("UserName", ChatKindsPlain(line.Part(0)));
        break;
    }
    mText = TextOrId("Corps.Text." + OstrelLib::LEnum<CorpsChatType2>::ToString(line.kind), &param);
    SetBasicInfo(line.accountId, name, line.time, line.kind);
    Publish("SystemMessageType", static_cast<int32_t>(line.kind));
    Publish("SystemMessage", mText);
    Publish("ShowProfileButtonPopup",
            Nimbra::NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
}

// ---- ChatRequestJoin

ChatRequestJoin::ChatRequestJoin(ChatItemView& parent, const ChatItemLine& line)
{
    Init(parent, Template);
    SetBasicInfo(line.accountId, line.Part(0), line.time, line.kind);
    Publish("UserName", ChatKindsPlain(line.Part(0)));
    Publish("Msg", line.Part(1).empty() ? TextOrId("Corps.Text.HopeToJoin") : ChatKindsPlain(line.Part(1)));
    Publish("ShowProfileButtonPopup",
            Nimbra::NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
    Publish("AcceptButton", Nimbra::NimbraValue::Function([this] { OnJoinResponseButton(true); }));
    Publish("RejectButton", Nimbra::NimbraValue::Function([this] { OnJoinResponseButton(false); }));
    Refresh();
}

bool ChatRequestJoin::HaveJoinAuthority() const
{
    if (mParent == nullptr)
        return false;
    const std::shared_ptr<const CorpsRoleData> row = mParent->MemberRole(mParent->OwnAccountId());
    return row != nullptr && row->joinAccept;
}

bool ChatRequestJoin::IsExpired(double now) const
{
    const auto& data = GetGameData();
    const int32_t keepMin =
        data != nullptr && data->CorpsCommonData != nullptr ? data->CorpsCommonData->joinRequestKeepMin : 0;
    return std::trunc(SendTime()) + static_cast<double>(keepMin) * 60 < now;
}

void ChatRequestJoin::Refresh()
{
    if (IsMarkedForSweep())
        return;
    Publish("IsApprovalAuthority", HaveJoinAuthority());
    if (IsExpired(OstrelLib::LDateTime::Now()))
        MarkForSweep();
}

void ChatRequestJoin::OnJoinResponseButton(bool accept)
{
    if (!HaveJoinAuthority()) {
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.NoAuthority"), true);
        return;
    }
    if (mParent != nullptr)
        mParent->RespondJoin(*this, accept);
}

// ---- ChatInviteBattle

ChatInviteBattle::ChatInviteBattle(ChatItemView& parent, const ChatItemLine& line, Faction faction)
    : mInviteCode(ChatKindsParseCode(line.Part(1))), mIsTeamPlay(line.kind == CorpsChatType2::InvitePartyRoom)
{
    Init(parent, Template);
    SetBasicInfo(line.accountId, line.Part(0), line.time, line.kind);
    Publish("UserName", ChatKindsPlain(line.Part(0)));
    Publish("NickName", ChatKindsPlain(line.Part(0)));
    Publish("Faction", faction);
    Publish("OnEnter", Nimbra::NimbraValue::Function([this] { OnEnterRequest(); }));
    Publish("Is2v2", mIsTeamPlay);
}

void ChatInviteBattle::OnEnterRequest()
{
    if (mParent != nullptr)
        mParent->EnterInvitation(*this, mInviteCode, mIsTeamPlay);
}

// ---- ChatTorkaPass, ChatCommanderPass

ChatPassPurchase::ChatPassPurchase(ChatItemView& parent, const ChatItemLine& line, bool commanderPass,
                                   bool viewerHasPass)
    : mCommanderPass(commanderPass), mViewerHasPass(viewerHasPass)
{
    Init(parent, commanderPass ? ChatCommanderPass::Template : ChatTorkaPass::Template);
    SetBasicInfo(line.accountId, line.Part(0), line.time, line.kind);
    Publish("UserName", ChatKindsPlain(line.Part(0)));
    Publish("ChatMessage",
            TextOrId(commanderPass ? "Vip2.CorpsChat.PurchaseComplete" : "Vip.CorpsChat.PurchaseComplete"));
    Publish("ShowProfileButtonPopup",
            Nimbra::NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
    Publish(commanderPass ? "ShowCommanderPass" : "ShowTorkaPass",
            Nimbra::NimbraValue::Function([this] { OnShowPass(); }));
    Refresh();
}

void ChatPassPurchase::Refresh()
{
    if (mParent != nullptr)
        Publish("UserRole", ChatRoleLabel(*mParent, AccountId()));
}

void ChatPassPurchase::OnShowPass()
{
    if (mViewerHasPass || mParent == nullptr)
        return;
    mParent->ShowPassOffer(mCommanderPass);
}

}  // namespace Torka
