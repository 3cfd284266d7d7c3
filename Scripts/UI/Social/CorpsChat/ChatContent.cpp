/*
 * Keeps the corps chat as one list of lines keyed by send time, plus a board of open card
 * requests, both fed by server replies and pushes. New data goes through the four-argument
 * AddContents: it takes over the board, then runs each line's side effects and stores the line,
 * and last calls the composer and the handler. The flags for the handler gather in a member that
 * is reset when a batch starts. Removed lines are only marked and stay in the list, because its
 * last key decides which lines are asked for next.
 */
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Social/CorpsChat/ChatRequestCard.h"

#include <utility>

namespace Torka {

namespace {

std::string ChatOwnAccountId()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->Id : std::string();
}

// The corps of the lobby's current faction; empty without one.
std::string ChatCurrentCorpsId()
{
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->CorpsId();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    return part != nullptr ? part->CorpsId : std::string();
}

bool ChatIsJoinRequest(const ChatEntry& entry)
{
    return entry.Line.Kind == CorpsChatType2::RequestJoin;
}

bool ChatIsInvitation(const ChatEntry& entry)
{
    return entry.Line.Kind == CorpsChatType2::InviteBattle ||
           entry.Line.Kind == CorpsChatType2::InvitePartyRoom;
}

}  // namespace

ChatContent::ChatContent(Handler handler, Composer composer)
    : mChatContentHandler(std::move(handler)), mComposer(std::move(composer)),
      mSelf(std::make_shared<ChatContent*>(this))
{
}

// The handler, the composer and the public callbacks stay set, so the same object can be filled
// again for another corps.
void ChatContent::Clear()
{
    mChatItems.Clear();
    mSupportItems.clear();
    mSupportInfo = nullptr;
    mMySupportInfo = nullptr;
    mSelf = std::make_shared<ChatContent*>(this);
}

double ChatContent::LastChatTime() const
{
    return mChatItems.Count() == 0 ? 0 : mChatItems.GetKeyAt(mChatItems.Count() - 1);
}

double ChatContent::LastSupportTime() const
{
    return mSupportInfo != nullptr ? mSupportInfo->LastChatTime : 0;
}

// The flags pick the support mode: both give ClearHistroy, the board alone gives Get, lines alone
// give None. With neither set nothing is sent.
void ChatContent::RequestChatContents(bool needChat, bool needSupport)
{
    if (!needChat && !needSupport)
        return;
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    const bool initialRequest = needChat && needSupport;
    C_GetCorpsChat request;
    request.CorpsId = ChatCurrentCorpsId();
    // -1 marks a request that wants no lines. An empty list sends 0; with a last line at 100 the
    // request carries 100.
    request.TimeFrom = needChat ? LastChatTime() : -1;
    request.SupportQuery = initialRequest ? SupportQueryMode::ClearHistroy
                           : needSupport  ? SupportQueryMode::Get
                                          : SupportQueryMode::None;
    // The callback holds a weak pointer, so a waiting reply does not keep the handle alive and
    // lock fails once Clear or the destructor has dropped it.
    const std::weak_ptr<ChatContent*> self = mSelf;
    // No error callback: the server client shows a failure, and the next push that differs asks again.
    comm->Send<S_GetCorpsChat>(
        "GetCorpsChat", request, [self, initialRequest](const S_GetCorpsChat& reply, const std::any&) {
            if (const auto content = self.lock())
                (*content)->AddContents(reply.SupportInfo.get(), &reply.Items, nullptr, initialRequest);
        });
}

void ChatContent::AddContents(const CorpsSupportInfo* si, ChatItem* removeLocalItem)
{
    AddContents(si, nullptr, removeLocalItem, false);
}

void ChatContent::AddContents(std::span<const CorpsChatItem> chatItems, ChatItem* removeLocalItem)
{
    // The full overload takes a pointer to a vector, where null means that the batch has no lines,
    // so the span is copied first.
    const std::vector<CorpsChatItem> items(chatItems.begin(), chatItems.end());
    AddContents(nullptr, &items, removeLocalItem, false);
}

void ChatContent::AddContents(const CorpsSupportInfo* si, const std::vector<CorpsChatItem>* chatItems,
                              ChatItem* removeLocalItem, bool initialRequest)
{
    // Flags of the previous batch must not reach the handler again.
    mChatEvent = ChatContentEvent::None;
    std::vector<std::shared_ptr<ChatEntry>> newItems;
    if (si != nullptr)
        UpdateSupportInfo(*si);
    if (chatItems != nullptr)
        for (const CorpsChatItem& item : *chatItems) {
            // A pushed line can come back with a history reply. The send time is the key, so the
            // second copy is skipped before its side effects could run twice.
            if (item.AccountId.empty() || mChatItems.ContainsKey(item.SendTime))
                continue;
            // Runs before the line is stored, so a new join request marks the account's older ones
            // but not itself. It also runs for kinds that give no line below, such as an item that
            // only withdraws something.
            ApplySideEffect(item);
            std::optional<ChatLine> line = ChatUtil::CreateChatItem(item);
            if (!line)
                continue;
            auto entry = std::make_shared<ChatEntry>();
            entry->Line = std::move(*line);
            mChatItems.Add(item.SendTime, entry);
            newItems.push_back(std::move(entry));
        }
    // Called even without new lines, since the local echo item may still have to go. The handler
    // follows, when the view already has the batch.
    if (mComposer)
        mComposer(newItems, removeLocalItem);
    if (mChatContentHandler)
        mChatContentHandler(mChatEvent, initialRequest);
}

void ChatContent::ApplySideEffect(const CorpsChatItem& item)
{
    // One kind can match several of these tests: a kick drops the member's join requests and card
    // request, and also raises the account flag if the kicked member is the player.
    const CorpsChatType2 kind = item.ChatType;
    if (kind == CorpsChatType2::RequestJoin || kind == CorpsChatType2::MemberJoin ||
        kind == CorpsChatType2::MemberQuit || kind == CorpsChatType2::MemberKick ||
        kind == CorpsChatType2::RejectJoin)
        RemoveExistingJoinRequests(item.AccountId);
    if (kind == CorpsChatType2::MemberKick && item.AccountId == ChatOwnAccountId())
        mChatEvent |= ChatContentEvent::NeedAccountUpdate;
    if (kind == CorpsChatType2::MemberQuit || kind == CorpsChatType2::MemberKick)
        RemoveExistingSupport(item.AccountId, item.SendTime);
    if (kind == CorpsChatType2::Promotion || kind == CorpsChatType2::Demotion)
        mChatEvent |= ChatContentEvent::RoleChanged;
    if (kind == CorpsChatType2::RemoveInviteBattle)
        RemoveExistingInvitations(item.AccountId, item.SendTime);
}

void ChatContent::RemoveExistingJoinRequests(const std::string& accountId)
{
    if (accountId.empty())
        return;
    // Marking instead of erasing keeps the send time in the list, so a later reply with the same
    // line is still recognised as a duplicate.
    for (int i = mChatItems.Count() - 1; i >= 0; --i) {
        const std::shared_ptr<ChatEntry>& entry = mChatItems.GetValueAt(i);
        if (ChatIsJoinRequest(*entry) && entry->Line.AccountId == accountId)
            entry->Removed = true;
    }
}

void ChatContent::RemoveExistingInvitations(const std::string& accountId, double sendTime)
{
    if (accountId.empty())
        return;
    for (int i = mChatItems.Count() - 1; i >= 0; --i) {
        const std::shared_ptr<ChatEntry>& entry = mChatItems.GetValueAt(i);
        // Strictly older: a withdrawal at 50 marks an invitation sent at 40 but leaves one sent at
        // 50 or later.
        if (ChatIsInvitation(*entry) && entry->Line.AccountId == accountId && entry->Line.SendTime < sendTime)
            entry->Removed = true;
    }
}

void ChatContent::RemoveExistingSupport(const std::string& accountId, double timeBefore)
{
    const auto found = mSupportItems.find(accountId);
    // A request made after the event survives: with a quit at 100, a request from 120 stays and
    // one from 100 or earlier goes.
    if (found == mSupportItems.end() || timeBefore < found->second->SendTime())
        return;
    // Set before the erase, because others may still share the entry and can then see that it has
    // left the board.
    found->second->Removed = true;
    if (found->second->Item != nullptr)
        found->second->Item->MarkForSweep();
    mSupportItems.erase(found);
}

void ChatContent::UpdateSupportInfo(const CorpsSupportInfo& si)
{
    // A copy is kept, since the argument belongs to the caller and a reply ends with its callback.
    mSupportInfo = std::make_shared<CorpsSupportInfo>(si);
    const std::string own = ChatOwnAccountId();
    mMySupportInfo = mSupportInfo->Get(own);
    // A player without a record on the board gets an empty one, so MySupportInfo is not null once
    // a board has arrived. Before that, and after Clear, it is null.
    if (mMySupportInfo == nullptr) {
        mMySupportInfo = std::make_shared<CorpsSupportInfo::Support>();
        mMySupportInfo->AccountId = own;
    }
    // Requests that are gone from the new board leave first, and erase returns the next valid
    // iterator. The loop below then updates the remaining entries or adds new ones.
    for (auto it = mSupportItems.begin(); it != mSupportItems.end();) {
        if (!mSupportInfo->HaveActiveSupport(it->first)) {
            it->second->Removed = true;
            if (it->second->Item != nullptr)
                it->second->Item->MarkForSweep();
            it = mSupportItems.erase(it);
        } else {
            ++it;
        }
    }
    if (mSupportInfo->MemberSupport)
        for (const auto& member : *mSupportInfo->MemberSupport) {
            if (member == nullptr || member->ActiveSupport == nullptr)
                continue;
            // The lookup inserts a null pointer for an unknown account, which is why the entry is
            // created right after it.
            std::shared_ptr<ChatSupportEntry>& entry = mSupportItems[member->AccountId];
            if (entry == nullptr)
                entry = std::make_shared<ChatSupportEntry>();
            entry->AccountId = member->AccountId;
            entry->Support = member->ActiveSupport;
            if (entry->Item != nullptr) {
                // An item already marked for sweep is on its way out and is not bound to the new
                // data.
                if (!entry->Item->IsMarkedForSweep())
                    entry->Item->SetSupportData(entry->AccountId, entry->Support);
            } else if (SupportItemFactory) {
                entry->Item = SupportItemFactory(entry->AccountId, entry->Support);
            }
        }
    mChatEvent |= ChatContentEvent::SupportChanged;
}

void ChatContent::OnChatTime(double chatTime)
{
    // Any difference triggers a request, not just a later time. With the last line at 100, a push
    // of 120 asks for lines from 100, while a push of 100 or 0 does nothing.
    if (chatTime != 0 && chatTime != LastChatTime())
        RequestChatContents(true, false);
}

void ChatContent::OnChatMessage(double lastChatTime, const CorpsChatItem& item)
{
    // The push names the line that came before it. If that is the last one held, here 100 and 100,
    // nothing is missing and the item is merged without a request.
    if (lastChatTime != LastChatTime()) {
        // A line was missed: the pushed one comes back with the history.
        RequestChatContents(true, false);
        return;
    }
    const std::vector<CorpsChatItem> items{item};
    AddContents(nullptr, &items, nullptr, false);
}

void ChatContent::OnSupportTime(double supportTime)
{
    // A set callback replaces the question to ChatRequestCard; the two answers are not combined.
    if (HavePendingSupport ? HavePendingSupport() : ChatRequestCard::HavePendingSupport())
        return;
    if (supportTime == 0)
        return;
    // An unchanged time makes both flags false, and RequestChatContents then returns without
    // sending.
    RequestChatContents(false, supportTime != LastSupportTime());
}

void ChatContent::OnReplayViewCount(double chatTime, int32_t viewCount)
{
    const std::shared_ptr<ChatEntry> entry = mChatItems.Get(chatTime);
    // The time may belong to a line not held, or to one of another kind; neither has a count to
    // change.
    if (entry == nullptr || entry->Line.Kind != CorpsChatType2::ReplayShare)
        return;
    entry->Line.ViewCount = viewCount;
    if (OnViewCountChanged)
        OnViewCountChanged(*entry);
}

void ChatContent::RefreshForTorkaPass(const tsl::ordered_map<std::string, int64_t>& sessionUpdateTime)
{
    const int32_t now = OstrelLib::LDateTime::Now();
    for (int i = 0; i < mChatItems.Count(); ++i) {
        const std::shared_ptr<ChatEntry>& entry = mChatItems.GetValueAt(i);
        bool holder = false;
        if (const auto found = sessionUpdateTime.find(entry->Line.AccountId);
            found != sessionUpdateTime.end()) {
            // The shift is done unsigned and the result read as signed. A value of (1700000000 <<
            // 32) + 7 gives 1700000000; a set top bit gives a negative end and so no pass. An end
            // equal to now still counts.
            const auto passEnd = static_cast<int32_t>(static_cast<uint64_t>(found->second) >> 32);
            holder = passEnd >= 1 && passEnd >= now;
        }
        // Written for each line, so an account missing from the map loses a mark set earlier.
        entry->HaveTorkaPass = holder;
    }
    if (OnTorkaPassRefreshed)
        OnTorkaPassRefreshed();
}

}  // namespace Torka
