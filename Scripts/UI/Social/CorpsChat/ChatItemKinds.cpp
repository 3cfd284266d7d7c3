/*
 * Turns parsed chat lines into items by publishing their texts and button actions on the item's
 * binding node. Each constructor calls Init first, because Publish stores nothing until there is a
 * node. Names and texts typed by members are escaped on the way, while button presses go back
 * through the item to the chat view that owns the real work. Refresh publishes again what can
 * change later, such as ages, roles and authority; a join request also uses it to mark itself for
 * removal.
 */
#include "Scripts/UI/Social/CorpsChat/ChatItemKinds.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"

#include <cmath>
#include <string_view>

namespace Torka {
namespace {

// Escapes label markup so that a member's name or message is shown literally and cannot restyle
// the line.
std::string ChatKindsPlain(const std::string& text)
{
    return Host::Label::EscapeMarkup(text);
}

}  // namespace

std::string ChatTimeLabel(double sendTime, double now)
{
    const double elapsed = now - sendTime;
    // Also catches a negative age, when the sender's clock is ahead of the local one.
    if (elapsed < 60)
        return SystemMessageOrId("JustNow");
    // Clamped because converting a double beyond the int32_t range is undefined. For a line sent
    // at 1000 and a time of 1125, the span is made from 125 seconds.
    const auto seconds = static_cast<int32_t>(std::min(elapsed, 2147483647.0));
    TorkaString* strings = String();
    const std::string span =
        strings != nullptr ? strings->RemainTimeStr(seconds, true) : RemainTimeText(seconds);
    return span + " " + SystemMessageOrId("Prev");
}

std::string ChatRoleLabel(const ChatItemView& view, const std::string& accountId)
{
    // Looked up on every call, so a member's new role appears with the next refresh.
    const std::shared_ptr<const CorpsRoleData> row = view.MemberRole(accountId);
    if (row == nullptr)
        return {};
    return TextOrId("Corps.Text." + OstrelLib::LEnum<CorpsMemberRole>::ToString(row->role));
}

// ---- ChatMessage

ChatMessage::ChatMessage(ChatItemView& parent, const ChatLine& line)
{
    Init(parent, Template);
    SetBasicInfo(line.AccountId, line.Name, line.SendTime, line.Kind);
    Publish("UserName", ChatKindsPlain(line.Name));
    Publish("ChatMessage", ChatKindsPlain(line.Text));
    // The action captures this, which stays valid as long as the item lives, since items cannot be
    // copied. The empty prefix is passed on to the tooltip.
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

ChatSysMsg::ChatSysMsg(ChatItemView& parent, const ChatLine& line)
{
    Init(parent, Template);
    // The parameters depend on the kind and must be complete before the text is looked up below.
    // The text is built once and is not renewed by a refresh.
    OstrelLib::LStringParam param;
    switch (line.Kind) {
    case CorpsChatType2::MemberKick:
        param.Add("UserName1", ChatKindsPlain(line.UserName1))
            .Add("UserName2", ChatKindsPlain(line.UserName2));
        break;
    case CorpsChatType2::Promotion:
    case CorpsChatType2::Demotion:
        // The grade arrives as a text key, so it is looked up first and the result escaped.
        param.Add("UserName1", ChatKindsPlain(line.UserName1))
            .Add("UserName2", ChatKindsPlain(line.UserName2))
            .Add("CorpsGrade", ChatKindsPlain(TextOrId(line.GradeKey)));
        break;
    default:
        param.Add("UserName", ChatKindsPlain(line.Name));
        break;
    }
    mText = TextOrId("Corps.Text." + OstrelLib::LEnum<CorpsChatType2>::ToString(line.Kind), &param);
    SetBasicInfo(line.AccountId, line.Name, line.SendTime, line.Kind);
    Publish("SystemMessageType", static_cast<int32_t>(line.Kind));
    Publish("SystemMessage", mText);
    Publish("ShowProfileButtonPopup",
            Nimbra::NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
}

// ---- ChatRequestJoin

ChatRequestJoin::ChatRequestJoin(ChatItemView& parent, const ChatLine& line)
{
    Init(parent, Template);
    SetBasicInfo(line.AccountId, line.Name, line.SendTime, line.Kind);
    Publish("UserName", ChatKindsPlain(line.Name));
    // A greeting typed by the applicant is escaped; without one, the line's own text key is looked
    // up instead.
    Publish("Msg", line.Text.empty() ? TextOrId(line.TextKey) : ChatKindsPlain(line.Text));
    Publish("ShowProfileButtonPopup",
            Nimbra::NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
    Publish("AcceptButton", Nimbra::NimbraValue::Function([this] { OnJoinResponseButton(true); }));
    Publish("RejectButton", Nimbra::NimbraValue::Function([this] { OnJoinResponseButton(false); }));
    // A request that is already too old is marked here and goes with the first sweep.
    Refresh();
}

bool ChatRequestJoin::HaveJoinAuthority() const
{
    if (mParent == nullptr)
        return false;
    // Asks for the viewer's own role, not the applicant's. Without a role row there is no
    // authority.
    const std::shared_ptr<const CorpsRoleData> row = mParent->MemberRole(mParent->OwnAccountId());
    return row != nullptr && row->joinAccept;
}

// The fraction of the send time is dropped before the keep time is added. Sent at 1000.7 with 10
// minutes to keep, the request lasts through 1600 and is expired at 1600.1. Without game data the
// keep time is 0.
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
    // The item only marks itself; the composer removes it later, once it has finished going
    // through the items.
    if (IsExpired(OstrelLib::LDateTime::Now()))
        MarkForSweep();
}

void ChatRequestJoin::OnJoinResponseButton(bool accept)
{
    // Checked again at the press, because the published flag dates from the last refresh and the
    // role may have changed since.
    if (!HaveJoinAuthority()) {
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.NoAuthority"), true);
        return;
    }
    if (mParent != nullptr)
        mParent->RespondJoin(*this, accept);
}

void ChatRequestJoin::ShowJoinFailMessage(int32_t error)
{
    // The two specific codes are compared before the sign test, which would otherwise give them
    // the generic error when they are not negative.
    if (error == static_cast<int32_t>(E_Corps::Privilege))
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.NoAuthority"), true);
    else if (error == static_cast<int32_t>(E_Corps::AlreadyHaveCorps))
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.OtherCorpsJoinPlayer"), true);
    else if (error >= 0)
        LobbyUtil::ShowGenericError();
}

// ---- ChatInviteBattle

ChatInviteBattle::ChatInviteBattle(ChatItemView& parent, const ChatLine& line, Faction faction)
    : mInviteCode(line.Code), mIsTeamPlay(line.Party)
{
    // The code and the mode are already stored by the initializer list, and the enter action reads
    // them from the item when pressed. Nothing shown here changes with time, so this kind has no
    // Refresh of its own.
    Init(parent, Template);
    SetBasicInfo(line.AccountId, line.Name, line.SendTime, line.Kind);
    Publish("UserName", ChatKindsPlain(line.Name));
    Publish("NickName", ChatKindsPlain(line.Name));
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

ChatPassPurchase::ChatPassPurchase(ChatItemView& parent, const ChatLine& line, bool commanderPass,
                                   bool viewerHasPass)
    : mCommanderPass(commanderPass), mViewerHasPass(viewerHasPass)
{
    // The base class creates the object for both passes, so the flag picks the template here,
    // along with the text and the name of the button action below.
    Init(parent, commanderPass ? ChatCommanderPass::Template : ChatTorkaPass::Template);
    SetBasicInfo(line.AccountId, line.Name, line.SendTime, line.Kind);
    Publish("UserName", ChatKindsPlain(line.Name));
    Publish("ChatMessage",
            TextOrId(commanderPass ? "Vip2.CorpsChat.PurchaseComplete" : "Vip.CorpsChat.PurchaseComplete"));
    Publish("ShowProfileButtonPopup",
            Nimbra::NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
    Publish(commanderPass ? "ShowCommanderPass" : "ShowTorkaPass",
            Nimbra::NimbraValue::Function([this] { OnShowPass(); }));
    Refresh();
}

// Only the buyer's role is renewed; the purchase text stays as published by the constructor.
void ChatPassPurchase::Refresh()
{
    if (mParent != nullptr)
        Publish("UserRole", ChatRoleLabel(*mParent, AccountId()));
}

void ChatPassPurchase::OnShowPass()
{
    // mViewerHasPass holds what the constructor was given, so the press acts on the state at the
    // time the item was made.
    if (mViewerHasPass || mParent == nullptr)
        return;
    mParent->ShowPassOffer(mCommanderPass);
}

}  // namespace Torka
