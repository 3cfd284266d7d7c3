// The item of each plain kind of corps chat line: member messages, system lines, join requests,
// battle invitations and pass purchases. Each is made from the line as read by its kind's format;
// names and texts from members show as plain text.
#pragma once

#include "Scripts/UI/Social/CorpsChat/ChatItem.h"
#include "Scripts/UI/Social/CorpsChat/ChatUtil.h"

#include <cstdint>
#include <string>

namespace Torka {

// "{0} {1}" of the time since sendTime and "ago"; "JustNow" below a minute.
std::string ChatTimeLabel(double sendTime, double now);
// The role's text ("Corps.Text.<role>") of the member as the view knows it; empty without a row.
std::string ChatRoleLabel(const ChatItemView& view, const std::string& accountId);

// Message: parts name, text.
class ChatMessage : public ChatItem
{
public:
    static constexpr const char* Template = "CorpsChatUnit";
    ChatMessage(ChatItemView& parent, const ChatLine& line);
    void Refresh() override;
};

// MemberJoin, MemberQuit (name); MemberKick (target, -, actor); Promotion, Demotion (target, role, actor).
class ChatSysMsg : public ChatItem
{
public:
    static constexpr const char* Template = "CorpsSystemMessage";
    ChatSysMsg(ChatItemView& parent, const ChatLine& line);
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

// RequestJoin: parts name, greeting. Goes once older than the corps' keep time.
class ChatRequestJoin : public ChatItem
{
public:
    static constexpr const char* Template = "CorpsJoinUnit";
    ChatRequestJoin(ChatItemView& parent, const ChatLine& line);
    void Refresh() override;
    bool HaveJoinAuthority() const;
    bool IsExpired(double now) const;
    // Without authority a notice and nothing sent; else the view sends the decision.
    void OnJoinResponseButton(bool accept);
    // The notice of a refused decision: no authority, the applicant in another corps, else the generic
    // error for a server code (none for the client's own codes).
    static void ShowJoinFailMessage(int32_t error);
};

// InviteBattle, InvitePartyRoom: parts name, code.
class ChatInviteBattle : public ChatItem
{
public:
    static constexpr const char* Template = "CorpsFriendlyInvite";
    ChatInviteBattle(ChatItemView& parent, const ChatLine& line, Faction faction);
    int32_t InviteCode() const { return mInviteCode; }
    bool IsTeamPlay() const { return mIsTeamPlay; }
    void OnEnterRequest();

private:
    int32_t mInviteCode = 0;
    bool mIsTeamPlay = false;
};

// TorkaPass, CommanderPass: the whole text is the buyer's name.
class ChatPassPurchase : public ChatItem
{
public:
    ChatPassPurchase(ChatItemView& parent, const ChatLine& line, bool commanderPass, bool viewerHasPass);
    void Refresh() override;
    // Nothing when the viewer holds that pass already; else the shop's offer.
    void OnShowPass();

private:
    bool mCommanderPass;
    bool mViewerHasPass;
};

class ChatTorkaPass : public ChatPassPurchase
{
public:
    static constexpr const char* Template = "CorpsChatTorkaPass";
    ChatTorkaPass(ChatItemView& parent, const ChatLine& line, bool viewerHasPass)
        : ChatPassPurchase(parent, line, false, viewerHasPass)
    {
    }
};

class ChatCommanderPass : public ChatPassPurchase
{
public:
    static constexpr const char* Template = "CorpsChatCommanderPass";
    ChatCommanderPass(ChatItemView& parent, const ChatLine& line, bool viewerHasPass)
        : ChatPassPurchase(parent, line, true, viewerHasPass)
    {
    }
};

}  // namespace Torka
