// The corps chat on the corps home tab: owns the chat's content and the composer that lays its items
// out in the tab's scroll view, reads the chat input and posts lines ("SendCorpsChat") with a local
// echo, keeps the count of unread lines for the lobby's badges and carries out what the items' buttons
// ask (a join decision, entering an invitation's room, the pass offers, the profile tooltip). The card
// requests, their donations and the shares post into it.
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"
#include "Scripts/UI/Social/CorpsChat/ChatItem.h"
#include "Scripts/UI/Social/CorpsChat/ChatPostTarget.h"
#include "Scripts/UI/Social/CorpsChat/ChatRequestCard.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class InputField;
}

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ChatItemComposer;
class CorpsInfoTab;
class SocialUI;

class CorpsChatUI : public ChatItemView, public CardSupportHost, public ChatPostTarget
{
public:
    // datayard is the corps home tab's node: the chat's bindings go on it and the items' nodes below it.
    // The tab's object holds the scroll view ("CorpsInfoScrollView"), the item container
    // ("CorpsInfoCommunicationAnchor") and the input ("CorpsInfoChatButton", required).
    CorpsChatUI(SocialUI& socialUI, CorpsInfoTab& infoTab, Nimbra::NimbraDatayard* datayard);
    CorpsChatUI(const CorpsChatUI&) = delete;
    CorpsChatUI& operator=(const CorpsChatUI&) = delete;
    ~CorpsChatUI() override;

    // Forgets the corps left: its items, its lines and the unread count.
    void Clear();
    // The content's initial request (lines and support board).
    void RequestChatContents();
    // Marks everything read with the separator above what was unread, scrolled to the last line.
    void OnEnterTab();
    // Back to every line; the separator goes.
    void OnLeaveTab();
    // Refreshes every item.
    void UpdateView();
    // Once a second from the corps home tab.
    void OnHeartBeat();

    // The typed text cleaned and cut to the line limit; a typed line feed submits.
    void OnChatInput();
    void OnChatSubmit();
    // A local echo of the own line, placed below the last line and scrolled into view; null when the
    // kind makes no item. Echo items never enter the content.
    ChatItem* AddLocalChatItem(CorpsChatType2 kind, const std::string& message) override;
    ChatItem* AddLocalChatItem(std::shared_ptr<ChatItem> item) override;
    void RemoveLocalChatItem(ChatItem* item) override;
    // "SendCorpsChat"; the reply's lines replace the echo, a failure removes it.
    void SendCorpsChat(const std::string& message, ChatItem* localChatItem);
    void OnChatContentEvent(ChatContentEvent evt, bool initialRequest);
    // 0 marks the chat read (the read time stored); a change refreshes the badges and the items.
    void SetNewMessageCount(int count);
    void ScrollToBottom(bool instantly);
    void CheckBottomVisible();
    void CycleFilter();
    void OnChatClick();
    // The card-request button's badge follows whether a request may be made now.
    void CheckRequestCardHighlight();
    void OnRequestCardButton();

    int NewMessageCount() const { return mNewMsgCount; }
    double LastChatTime() const { return mContents->LastChatTime(); }
    ChatContent& Content() { return *mContents; }
    ChatItemComposer& Composer() { return *mItemComposer; }
    Host::InputField* Input() const { return mInputChat.Get(); }
    // The item shown for a held line (null when it has none or it is gone).
    ChatItem* ItemOf(const ChatEntry& entry) const;
    bool CanRequestCardShown() const { return mCanRequestCard; }

    // ChatItemView
    Nimbra::NimbraDatayard* ItemsDatayard() const override { return mDatayard.Get(); }
    Host::Transform* ItemContainer() const override { return mContainer; }
    bool IsOwnAccount(std::string_view accountId) const override;
    std::string OwnAccountId() const override;
    bool HaveTorkaPass() const override;
    bool IsTabVisible() const override;
    bool IsScreenActive() const override;
    double ReadChatTime() const override;
    OstrelLib::Engine::LSwipeFrame* SwipeFrame() const override;
    std::shared_ptr<const CorpsRoleData> MemberRole(const std::string& accountId) const override;
    void OpenProfileTooltip(const ChatItem& item, const std::string& userName,
                            std::string_view prefix) override;
    void RespondJoin(ChatItem& item, bool accept) override;
    void EnterInvitation(ChatItem& item, int32_t code, bool teamPlay) override;
    void ShowPassOffer(bool commanderPass) override;

    // CardSupportHost
    ChatContent* SupportContent() override { return mContents.get(); }
    Host::Component* SupportRoutineHost() override;

    // ChatPostTarget
    ChatContent* PostContent() override { return mContents.get(); }
    ChatItemView& EchoItemView() override { return *this; }
    CardSupportHost& EchoSupportHost() override { return *this; }

private:
    // The item of a line's kind; null for a kind that makes none.
    std::shared_ptr<ChatItem> CreateItem(const ChatLine& line);
    // Shows the content's new lines, dropping the echo.
    void ShowEntries(const std::vector<std::shared_ptr<ChatEntry>>& entries, ChatItem* removeLocalItem);
    // Marks the items of lines the content removed.
    void SweepRemovedEntries();
    // The item when it is a local echo still alive, else null.
    ChatItem* Shown(ChatItem* item) const;
    void RefreshForTorkaPass();
    void RefreshHighlights() const;

    Host::Ref<SocialUI> mSocialUI;
    CorpsInfoTab& mInfoTab;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Transform* mContainer = nullptr;
    Host::Ref<Host::InputField> mInputChat;
    std::unique_ptr<ChatItemComposer> mItemComposer;
    std::unique_ptr<ChatContent> mContents;
    // The items made from the content's lines, by line.
    std::map<const ChatEntry*, std::weak_ptr<ChatItem>> mEntryItems;
    // Card-request items made for the board being merged, shown with the batch's lines.
    std::vector<std::shared_ptr<ChatItem>> mNewSupportItems;
    // The local echoes shown, until their replies replace them.
    std::vector<std::weak_ptr<ChatItem>> mEchoes;
    int mNewMsgCount = 0;
    bool mCanRequestCard = false;
    // The handle the server replies hold: gone with the view.
    std::shared_ptr<CorpsChatUI*> mSelf;
};

}  // namespace Torka
