/*
 * Runs the corps chat on the corps home tab: typed text appears at once as a local echo and goes
 * to the server, and the batches merged by ChatContent come back as items laid out by
 * ChatItemComposer. ShowEntries makes an item for each entry through CreateItem and remembers it
 * weakly in mEntryItems, so that later changes to an entry can find its item. Callbacks that may
 * outlive the view hold mSelf weakly and leave it alone once it is gone. The beat, entering the
 * tab and merged batches keep the unread count, the stored read time and the highlights in step.
 */
#include "Scripts/UI/Social/CorpsChatUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/CardSupportNotifyPopupUI.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Shop/ShopCommanderPassPanel.h"
#include "Scripts/UI/Shop/ShopTorkaPassPanel.h"
#include "Scripts/UI/Shop/ShopUI.h"
#include "Scripts/UI/Social/CorpsChat/ChatItemComposer.h"
#include "Scripts/UI/Social/CorpsChat/ChatItemKinds.h"
#include "Scripts/UI/Social/CorpsChat/ChatShareItems.h"
#include "Scripts/UI/Social/CorpsChat/ChatUtil.h"
#include "Scripts/UI/Social/CorpsInfoTab.h"
#include "Scripts/UI/Social/CorpsRequestCardPopupUI.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Social/SocialUI.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/UIHighlight.h"
#include "Scripts/UI/UserGuide.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

// The wait label shows when a chat command has not answered after this many seconds.
constexpr float ChatWaitLabelDelay = 3;

const std::shared_ptr<Account>& ChatViewAccount()
{
    return GetAccount();
}

// The lobby's corps id wins while a lobby exists, even when it is empty; only without a lobby does
// the account's faction data answer. An empty result means no corps, and SendCorpsChat then sends
// nothing.
std::string ChatViewCorpsId()
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (lobby != nullptr)
        return lobby->CorpsId();
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    return faction != nullptr ? faction->CorpsId : std::string();
}

// Belongs to the faction the lobby shows now, so the read time stored in it is kept per faction.
// Null before local data is loaded.
PerFactionData* ChatViewLocalFactionData()
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    return local != nullptr ? local->CurrFactData(LobbyUtil::LobbyFaction()) : nullptr;
}

void ChatViewPlaySound1()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
}

void ChatViewPlayBuzz()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayBuzzSound();
}

}  // namespace

// Finds the tab's tagged widgets, binds their events and the datayard's functions, then builds the
// composer and the contents. mSelf holds a pointer to the view; callbacks take weak references to
// that holder, because the view itself is not owned by a shared_ptr.
CorpsChatUI::CorpsChatUI(SocialUI& socialUI, CorpsInfoTab& infoTab, Nimbra::NimbraDatayard* datayard)
    : mSocialUI(&socialUI), mInfoTab(infoTab), mDatayard(datayard),
      mSelf(std::make_shared<CorpsChatUI*>(this))
{
    Host::SceneObject* tabObject = datayard != nullptr ? &datayard->Owner() : nullptr;
    Host::ScrollArea* scroll = nullptr;
    if (tabObject != nullptr) {
        scroll = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ScrollArea>(*tabObject, "CorpsInfoScrollView");
        if (Host::SceneObject* anchor =
                Nimbra::NimbraTagFindExt::FindNimbraTag(*tabObject, "CorpsInfoCommunicationAnchor"))
            mContainer = &anchor->GetTransform();
        mInputChat =
            Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(*tabObject, "CorpsInfoChatButton");
    }
    // The scroll area and the anchor may be missing, but the input may not. The input is only
    // looked up when there is a datayard, so this test also catches a null one, and datayard can
    // be dereferenced below.
    if (mInputChat.Get() == nullptr)
        throw OstrelLib::InvalidOperationError(
            "CorpsChatUI: the corps home tab has no input tagged \"CorpsInfoChatButton\"");
    const std::weak_ptr<CorpsChatUI*> self = mSelf;
    // The widgets belong to the tab and can fire after this view is destroyed, hence the weak
    // reference in each handler.
    mInputChat->onChange.push_back([self] {
        if (const auto view = self.lock())
            (*view)->OnChatInput();
    });
    mInputChat->onSubmit.push_back([self] {
        if (const auto view = self.lock())
            (*view)->OnChatSubmit();
    });
    Nimbra::NimbraDatayard& node = *datayard;
    node.Set("ScrollBottom", Nimbra::NimbraValue::Function([self] {
                 if (const auto view = self.lock())
                     (*view)->ScrollToBottom(false);
             }));
    node.Set("CycleFilter", Nimbra::NimbraValue::Function([self] {
                 if (const auto view = self.lock())
                     (*view)->CycleFilter();
             }));
    node.Set("ChatClick", Nimbra::NimbraValue::Function([self] {
                 if (const auto view = self.lock())
                     (*view)->OnChatClick();
             }));
    node.Set("RequestCard", Nimbra::NimbraValue::Function([self] {
                 if (const auto view = self.lock())
                     (*view)->OnRequestCardButton();
             }));
    // Hidden until the first beat on a visible tab measures the scroll position in
    // CheckBottomVisible.
    node.Set("IsShowScrollBottom", false);

    // Built before mContents, whose callbacks reach the composer through ShowEntries and
    // OnChatContentEvent.
    mItemComposer = std::make_unique<ChatItemComposer>(*this, scroll, datayard);
    mItemComposer->CreateSeparator();
    mContents = std::make_unique<ChatContent>(
        [self](ChatContentEvent evt, bool initialRequest) {
            if (const auto view = self.lock())
                (*view)->OnChatContentEvent(evt, initialRequest);
        },
        [self](const std::vector<std::shared_ptr<ChatEntry>>& entries, ChatItem* removeLocalItem) {
            if (const auto view = self.lock())
                (*view)->ShowEntries(entries, removeLocalItem);
        });
    // A member's open card request becomes a request item, shown with the batch that brought it.
    mContents->SupportItemFactory = [self](const std::string& accountId,
                                           const std::shared_ptr<CorpsSupportInfo::ActiveSupport>& support)
        -> std::shared_ptr<ChatRequestCard> {
        // ChatContent calls this while it merges a batch. The item waits in mNewSupportItems until
        // ShowEntries adds it after the batch's own lines.
        const auto view = self.lock();
        if (view == nullptr)
            return nullptr;
        auto item = std::make_shared<ChatRequestCard>(**view, **view);
        item->SetSupportData(accountId, support);
        (*view)->mNewSupportItems.push_back(item);
        return item;
    };
    CorpsSharePopupUI::SetChatTarget(this);
    // The entry may have no living item, or one of another kind; the cast gives null in both cases
    // and the update is skipped.
    mContents->OnViewCountChanged = [self](const ChatEntry& entry) {
        if (const auto view = self.lock())
            if (auto* share = dynamic_cast<ChatReplayShare*>((*view)->ItemOf(entry)))
                share->UpdateViewCount(entry.Line.ViewCount);
    };
    mContents->OnTorkaPassRefreshed = [self] {
        if (const auto view = self.lock())
            (*view)->RefreshForTorkaPass();
    };
}

CorpsChatUI::~CorpsChatUI()
{
    // Only withdrawn if it is still this view: a newer one may have registered itself meanwhile
    // and must stay the target.
    if (CorpsSharePopupUI::ChatTarget() == this)
        CorpsSharePopupUI::SetChatTarget(nullptr);
    // Released before the items are cleared, so a callback set off by the clearing, or a server
    // reply that comes later, finds no view.
    mSelf.reset();
    if (mItemComposer)
        mItemComposer->Clear();
}

// ---- the items

std::shared_ptr<ChatItem> CorpsChatUI::CreateItem(const ChatLine& line)
{
    // Null when the account has no data for this faction; the pass lines then count the player as
    // having no pass.
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    switch (line.Kind) {
    case CorpsChatType2::Message:
        return std::make_shared<ChatMessage>(*this, line);
    case CorpsChatType2::MemberJoin:
    case CorpsChatType2::MemberQuit:
    case CorpsChatType2::MemberKick:
    case CorpsChatType2::Promotion:
    case CorpsChatType2::Demotion:
        return std::make_shared<ChatSysMsg>(*this, line);
    case CorpsChatType2::RequestJoin:
        return std::make_shared<ChatRequestJoin>(*this, line);
    case CorpsChatType2::InviteBattle:
    case CorpsChatType2::InvitePartyRoom:
        return std::make_shared<ChatInviteBattle>(*this, line, LobbyUtil::LobbyFaction());
    case CorpsChatType2::TorkaPass:
        return std::make_shared<ChatTorkaPass>(*this, line, faction != nullptr && faction->HaveTorkaPass());
    case CorpsChatType2::CommanderPass:
        return std::make_shared<ChatCommanderPass>(*this, line,
                                                   faction != nullptr && faction->HasCommanderPass());
    // The remaining kinds are shares. The result may be null, which ShowEntries skips and
    // AddLocalChatItem accepts.
    default:
        return MakeShareChatItem(*this, line);
    }
}

// Makes the items of one merged batch and hands them to the composer in a single call, together
// with the echo that the batch replaces. Lines that yield no item are left out.
void CorpsChatUI::ShowEntries(const std::vector<std::shared_ptr<ChatEntry>>& entries,
                              ChatItem* removeLocalItem)
{
    std::vector<std::shared_ptr<ChatItem>> items;
    items.reserve(entries.size());
    for (const std::shared_ptr<ChatEntry>& entry : entries) {
        std::shared_ptr<ChatItem> item = CreateItem(entry->Line);
        if (item == nullptr)
            continue;
        // The pass state is stored with the entry and applied before the item is shown, the same
        // way RefreshForTorkaPass does it later.
        item->RefreshForTorkaPass(entry->HaveTorkaPass);
        // The key is the entry's address and the value a weak reference, so the map keeps no item
        // alive.
        mEntryItems[entry.get()] = item;
        items.push_back(std::move(item));
    }
    for (std::shared_ptr<ChatItem>& item : mNewSupportItems)
        items.push_back(std::move(item));
    // The pointers were moved out above; without this the next batch would add empty items.
    mNewSupportItems.clear();
    // The batch's side effects may have removed lines shown before, or lines of this very batch.
    SweepRemovedEntries();
    // Goes through Shown because the echo may have died between the request and this batch.
    mItemComposer->AddItems(items, Shown(removeLocalItem));
}

// Returns the item only if it is the address of a living echo, otherwise null. The pointer passed
// in is compared and not dereferenced, so a dangling one does no harm; a null one gives null.
ChatItem* CorpsChatUI::Shown(ChatItem* item) const
{
    // Posting screens hold their echo by its address: it counts only while that echo still lives (leaving
    // the corps destroys it, and a later item may take its address).
    for (const std::weak_ptr<ChatItem>& echo : mEchoes)
        if (const std::shared_ptr<ChatItem> live = echo.lock(); live != nullptr && live.get() == item)
            return item;
    return nullptr;
}

// Marks the items of entries flagged as removed and forgets them. The map record is erased in the
// same pass, so an entry that stays flagged is handled once although this runs again at each
// update.
void CorpsChatUI::SweepRemovedEntries()
{
    const auto& held = mContents->ChatItems();
    for (int i = 0; i < held.Count(); ++i) {
        const std::shared_ptr<ChatEntry>& entry = held.GetValueAt(i);
        if (!entry->Removed)
            continue;
        const auto found = mEntryItems.find(entry.get());
        if (found == mEntryItems.end())
            continue;
        // The item may be gone already, for example removed by the composer; then only the record
        // is erased.
        if (const std::shared_ptr<ChatItem> item = found->second.lock())
            item->MarkForSweep();
        mEntryItems.erase(found);
    }
}

// Null when the entry never had an item, was swept, or its item is destroyed or no longer valid.
// The caller gets a bare pointer without ownership, so it should use it at once and not keep it.
ChatItem* CorpsChatUI::ItemOf(const ChatEntry& entry) const
{
    const auto found = mEntryItems.find(&entry);
    if (found == mEntryItems.end())
        return nullptr;
    const std::shared_ptr<ChatItem> item = found->second.lock();
    return item != nullptr && item->IsValid() ? item.get() : nullptr;
}

void CorpsChatUI::RefreshForTorkaPass()
{
    const auto& held = mContents->ChatItems();
    for (int i = 0; i < held.Count(); ++i) {
        const std::shared_ptr<ChatEntry>& entry = held.GetValueAt(i);
        if (ChatItem* item = ItemOf(*entry))
            item->RefreshForTorkaPass(entry->HaveTorkaPass);
    }
}

// ---- the view's life

void CorpsChatUI::Clear()
{
    // Empties the view for a corps change. The records keyed by entry address go before the
    // contents drop their entries, since a key left behind could match a later entry at the same
    // address.
    ChatRequestCard::ResetPendingSupport();
    mItemComposer->Clear();
    mEntryItems.clear();
    mNewSupportItems.clear();
    mEchoes.clear();
    mNewMsgCount = 0;
    mContents->Clear();
    // Back to false so that CheckRequestCardHighlight sees a change, and refreshes the highlights,
    // once a request is possible again.
    mCanRequestCard = false;
}

void CorpsChatUI::RequestChatContents()
{
    mContents->RequestChatContents(true, true);
}

// The stored read time moves forward only in SetNewMessageCount, so the separator and the refresh
// before it still find the old value through ReadChatTime.
void CorpsChatUI::OnEnterTab()
{
    mItemComposer->UpdateSeparator(false);
    UpdateView();
    ScrollToBottom(true);
    SetNewMessageCount(0);
    CurrentSupportCardId.clear();
    CurrentSupportAccountId.clear();
}

void CorpsChatUI::OnLeaveTab()
{
    mItemComposer->Filter().Reset(false);
    mItemComposer->UpdateSeparator(true);
}

void CorpsChatUI::UpdateView()
{
    // Removed lines are marked first, so the refresh that follows already knows of them.
    SweepRemovedEntries();
    mItemComposer->RefreshChatItems();
    CorpsRequestCardPopupUI::UpdateRequestCardInfo(mDatayard.Get());
}

// A visible tab is refreshed in full. A hidden one is only recounted while something is unread,
// since the count rises through OnChatContentEvent and the beat merely corrects it, for instance
// when an unread line has gone.
void CorpsChatUI::OnHeartBeat()
{
    if (IsTabVisible()) {
        UpdateView();
        CheckBottomVisible();
    } else if (mNewMsgCount > 0) {
        SetNewMessageCount(mItemComposer->CountNewMessage(true));
    }
    CheckRequestCardHighlight();
    mItemComposer->Filter().CountSupport();
}

void CorpsChatUI::CheckRequestCardHighlight()
{
    const bool can = CorpsRequestCardPopupUI::CanRequestCard();
    // Acts only when the answer flips; otherwise the highlights would be refreshed at every beat.
    if (can == mCanRequestCard)
        return;
    mCanRequestCard = can;
    RefreshHighlights();
}

void CorpsChatUI::OnRequestCardButton()
{
    UserGuide::CompleteCorpsRequest();
    CorpsRequestCardPopupUI::OnRequestCardButton(this, mDatayard.Get());
}

Host::Component* CorpsChatUI::SupportRoutineHost()
{
    return mSocialUI.Get();
}

// ---- typing and sending

void CorpsChatUI::OnChatInput()
{
    Host::InputField* input = mInputChat.Get();
    if (input == nullptr)
        return;
    const std::string typed = input->Value();
    // Looked for in the raw text, because the validation below may take the line feed out.
    const bool lineFeed = typed.find('\n') != std::string::npos;
    const std::string cleaned =
        OstrelLib::LStringValidator::ValidateExceptName(typed, Const::MaxCorpsChatLength);
    // Written back only when something changed, so clean text does not set the field again on each
    // keystroke. It must happen before the submit, which reads the field anew.
    if (cleaned != typed)
        input->SetValue(cleaned);
    // A line feed typed or pasted into the field counts as sending.
    if (lineFeed)
        OnChatSubmit();
}

void CorpsChatUI::OnChatSubmit()
{
    Host::InputField* input = mInputChat.Get();
    if (input == nullptr)
        return;
    // Text made of blanks only is not sent and stays in the field.
    const std::string message = OstrelLib::LExtenstion::Trim(input->Value());
    if (message.empty())
        return;
    // The field keeps its text after this refusal, so the player can change the word and send
    // again.
    if (LobbyUtil::HaveBanWord(message)) {
        ChatViewPlayBuzz();
        LobbyUtil::ShowNotify(SystemMessageOrId("HaveBanWord"), false);
        return;
    }
    ChatViewPlaySound1();
    const std::shared_ptr<Account>& account = ChatViewAccount();
    const std::string name = account != nullptr ? account->UserName : std::string();
    // The echo is packed as the server's lines are, name first, while the request carries the bare
    // text: for "hi" from Ann the echo is read from "Ann|hi" and "hi" is sent. The returned
    // pointer lets the reply replace the echo.
    ChatItem* echo = AddLocalChatItem(CorpsChatType2::Message, ChatUtil::MakeMessage(name, message));
    SendCorpsChat(message, echo);
    input->SetValue({});
    input->HideKeyboard();
}

// Builds a line as if the own account had sent it just now and reads it with the same parser as
// server lines. Null when the text does not fit the kind's format, for instance a deck share whose
// deck does not decode.
ChatItem* CorpsChatUI::AddLocalChatItem(CorpsChatType2 kind, const std::string& message)
{
    CorpsChatItem line;
    line.SendTime = OstrelLib::LDateTime::PreciseNow();
    line.ChatType = kind;
    line.AccountId = OwnAccountId();
    line.Message = message;
    const std::optional<ChatLine> read = ChatUtil::CreateChatItem(line);
    if (!read)
        return nullptr;
    return AddLocalChatItem(CreateItem(*read));
}

ChatItem* CorpsChatUI::AddLocalChatItem(std::shared_ptr<ChatItem> item)
{
    // Dead echoes are dropped at each addition, which keeps the list from growing through a long
    // session.
    std::erase_if(mEchoes, [](const std::weak_ptr<ChatItem>& echo) { return echo.expired(); });
    if (item != nullptr)
        mEchoes.push_back(item);
    // Moved only after the weak reference was taken, since the pointer is empty afterwards.
    return mItemComposer->AddLocalChatItem(std::move(item));
}

void CorpsChatUI::RemoveLocalChatItem(ChatItem* item)
{
    // Posting screens may call this long after the echo died, so the address is checked before the
    // composer sees it.
    mItemComposer->RemoveLocalChatItem(Shown(item));
}

// Sends the text and ties the reply to its echo: on success the reply's lines are merged and the
// echo is passed along for removal, on failure the echo alone is taken away. Does nothing without
// a corps, a text or a connection.
void CorpsChatUI::SendCorpsChat(const std::string& message, ChatItem* localChatItem)
{
    const std::string corpsId = ChatViewCorpsId();
    ServerComm* comm = GetServerComm();
    if (corpsId.empty() || message.empty() || comm == nullptr)
        return;
    // The echo is held weakly: leaving the corps destroys it before the reply can come.
    std::weak_ptr<ChatItem> echo;
    // The caller has only a bare pointer, so the list is searched for the shared one that a weak
    // reference needs. If the item is not found, the reference stays empty and the reply is merged
    // without an echo.
    const ChatItemList& shown = mItemComposer->ChatItems();
    for (int i = 0; i < shown.Count(); ++i)
        if (shown.GetValueAt(i).get() == localChatItem)
            echo = shown.GetValueAt(i);
    C_SendCorpsChat request;
    request.CorpsId = corpsId;
    request.Message = message;
    // Tells the server how far this client's lines reach; the reply's batch is merged into the
    // same contents.
    request.LastChatTime = mContents->LastChatTime();
    const std::weak_ptr<CorpsChatUI*> self = mSelf;
    // The UI is blocked from here until the last callback below unblocks it.
    LobbyFunc::BlockUI(ChatWaitLabelDelay);
    comm->Send<S_SendCorpsChat>(
        "SendCorpsChat", request,
        [self, echo, corpsId](const S_SendCorpsChat& reply, const std::any&) {
            const auto view = self.lock();
            // A reply for a corps left since goes nowhere.
            if (view == nullptr || ChatViewCorpsId() != corpsId)
                return;
            const std::shared_ptr<ChatItem> item = echo.lock();
            (*view)->mContents->AddContents(reply.Items, item.get());
        },
        [self, echo](int32_t error, const std::any&) {
            // Removal needs the view, but the error message below is shown even when the view is
            // gone.
            if (const auto view = self.lock())
                (*view)->RemoveLocalChatItem(echo.lock().get());
            // Negative codes show no message here.
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// ---- merged batches and the unread count

void CorpsChatUI::OnChatContentEvent(ChatContentEvent evt, bool initialRequest)
{
    bool needUpdate = HasFlag(evt, ChatContentEvent::NeedAccountUpdate);
    // The call stands left of the || on purpose: with needUpdate first, a true value would skip
    // CheckSupportHistory and its work on the support history.
    if (HasFlag(evt, ChatContentEvent::SupportChanged))
        needUpdate = CardSupportNotifyPopupUI::CheckSupportHistory(*this, initialRequest) || needUpdate;
    // Both reasons share one refresh, so a batch that carries both fetches the account once.
    if (needUpdate)
        DeckHandler::RefreshAccount();
    if (HasFlag(evt, ChatContentEvent::RoleChanged))
        mInfoTab.RequestCorpsSimpleInfo();
    // On a visible tab the lines count as read on arrival; on a hidden one they are counted.
    if (IsTabVisible())
        SetNewMessageCount(0);
    else
        SetNewMessageCount(mItemComposer->CountNewMessage(false));
}

// Stores the unread count and refreshes what shows it. Zero also means that everything has been
// read, which moves the saved read time forward.
void CorpsChatUI::SetNewMessageCount(int count)
{
    // Stands before the early return below: on a visible tab the count stays 0 from batch to
    // batch, yet each one must still move the read time.
    if (count == 0) {
        if (PerFactionData* local = ChatViewLocalFactionData()) {
            // Takes the later of now and just after the last line. If that line is stamped 1000.5
            // while the local clock says 1000.2, 1000.5001 is stored; with the clock alone the
            // line just read would count as new again.
            local->ReadCorpsChatTime =
                std::max(mContents->LastChatTime() + 0.0001, OstrelLib::LDateTime::PreciseNow());
            GetLocalData()->Save();
        }
    }
    if (count == mNewMsgCount)
        return;
    // Set before the refreshes, so whatever they read already sees the new count.
    mNewMsgCount = count;
    RefreshHighlights();
    mItemComposer->RefreshChatItems();
}

void CorpsChatUI::RefreshHighlights() const
{
    const SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    // The social page, its lobby or the highlight may be missing while screens come and go; then
    // there is nothing to refresh.
    if (lobby != nullptr && lobby->GetUIHighlight() != nullptr)
        lobby->GetUIHighlight()->Refresh();
}

// ---- scrolling and the filter

void CorpsChatUI::ScrollToBottom(bool instantly)
{
    mItemComposer->ScrollToBottom(instantly);
}

void CorpsChatUI::CheckBottomVisible()
{
    // Run from the beat on a visible tab, so the button follows the scroll position with a delay
    // of up to one beat.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsShowScrollBottom", !mItemComposer->IsBottomVisible());
}

void CorpsChatUI::CycleFilter()
{
    mItemComposer->Filter().CycleMode();
}

void CorpsChatUI::OnChatClick()
{
    ChatFilter& filter = mItemComposer->Filter();
    // The filter is lifted before scrolling, so the bottom reached is that of the full list.
    if (filter.GetMode() != ChatFilter::Mode::All)
        filter.ChangeMode(ChatFilter::Mode::All, true);
    ScrollToBottom(false);
}

// ---- ChatItemView

bool CorpsChatUI::IsOwnAccount(std::string_view accountId) const
{
    const std::shared_ptr<Account>& account = ChatViewAccount();
    // An empty id is never the own one, so lines without a sender are not taken for the player's.
    return account != nullptr && !accountId.empty() && account->Id == accountId;
}

std::string CorpsChatUI::OwnAccountId() const
{
    const std::shared_ptr<Account>& account = ChatViewAccount();
    return account != nullptr ? account->Id : std::string();
}

bool CorpsChatUI::HaveTorkaPass() const
{
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    return faction != nullptr && faction->HaveTorkaPass();
}

bool CorpsChatUI::IsTabVisible() const
{
    return mInfoTab.IsTabVisible();
}

bool CorpsChatUI::IsScreenActive() const
{
    const SocialUI* social = mSocialUI.Get();
    return social != nullptr && social->IsActivePage();
}

double CorpsChatUI::ReadChatTime() const
{
    const PerFactionData* local = ChatViewLocalFactionData();
    // Without local data this is 0, which lies before the time of any real line, so nothing passes
    // for read.
    return local != nullptr ? local->ReadCorpsChatTime : 0;
}

OstrelLib::Engine::LSwipeFrame* CorpsChatUI::SwipeFrame() const
{
    const SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    return lobby != nullptr ? lobby->SwipeFrame() : nullptr;
}

std::shared_ptr<const CorpsRoleData> CorpsChatUI::MemberRole(const std::string& accountId) const
{
    return mInfoTab.GetMemberRole(accountId);
}

void CorpsChatUI::OpenProfileTooltip(const ChatItem& item, const std::string& userName,
                                     std::string_view prefix)
{
    ProfileUI::ShowProfileTooltip(mDatayard.Get(), item.Datayard(), item.AccountId(), userName,
                                  LobbyUtil::LobbyFaction(), std::string(prefix), true);
}

// Sends the decision on a join request and leaves the item in place until the answer. After a
// failure the reason is shown and the item removed.
void CorpsChatUI::RespondJoin(ChatItem& item, bool accept)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    C_AcceptJoinCorps request;
    request.CorpsId = ChatViewCorpsId();
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    const CorpsBasicInfo* cached = lobby != nullptr ? lobby->GetCorpsInfo() : nullptr;
    // Without corps info in the lobby the id stands in for the name, so the field is not left
    // empty.
    request.CorpsName = cached != nullptr ? cached->Name : request.CorpsId;
    request.AccountId = item.AccountId();
    request.LastChatTime = mContents->LastChatTime();
    request.Accept = accept;
    // The request item is found again by its send time: a refresh may have swept it meanwhile.
    const double sendTime = item.SendTime();
    const std::weak_ptr<CorpsChatUI*> self = mSelf;
    LobbyFunc::BlockUI(ChatWaitLabelDelay);
    // Success needs nothing more: the server's line for the decision removes the request.
    comm->Send<S_AcceptJoinCorps>(
        "AcceptJoinCorps", request, [](const S_AcceptJoinCorps&, const std::any&) {},
        [self, sendTime](int32_t error, const std::any&) {
            // Shown before the view is looked up, so the player learns of the failure even after
            // leaving the chat.
            ChatRequestJoin::ShowJoinFailMessage(error);
            if (const auto view = self.lock()) {
                (*view)->mItemComposer->RemoveItem(sendTime);
                (*view)->mItemComposer->RefreshChatItems();
            }
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void CorpsChatUI::EnterInvitation(ChatItem& /*item*/, int32_t code, bool teamPlay)
{
    // A team room opens at once, while a friendly battle asks first. The popup is answered after
    // this call has returned, so its function captures the code by value and nothing of the item.
    if (teamPlay) {
        FriendTab::OpenPartyRoom(code, true, false);
        return;
    }
    YesNoPopupUI::Show(TextOrId("FriendlyBattle.Text.Title"), TextOrId("FriendlyBattle.Text.EnterGuide"),
                       [code] { FriendTab::EnterFriendlyRoom(code); });
}

void CorpsChatUI::ShowPassOffer(bool commanderPass)
{
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    // Only the pass on offer is checked: owning one kind does not stop the offer of the other.
    // Without faction data the offer is made.
    if (faction != nullptr && (commanderPass ? faction->HasCommanderPass() : faction->HaveTorkaPass()))
        return;
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (lobby == nullptr)
        return;
    // Goes to the shop first and then opens the popup on its panel. If the panel is missing, the
    // player simply stays in the shop.
    lobby->OnGoToShopButton({});
    ShopUI* shop = lobby->GetTab<ShopUI>();
    if (shop == nullptr)
        return;
    if (commanderPass) {
        if (ShopCommanderPassPanel* panel = shop->CommanderPass())
            panel->OnShowCommanderPassPopupButton();
    } else if (ShopTorkaPassPanel* panel = shop->TorkaPass()) {
        panel->OnShowTorkaPassPopupButton();
    }
}

}  // namespace Torka
