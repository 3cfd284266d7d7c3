// The model behind the corps chat view: the lines the server delivered, keyed and ordered by their send
// time, and the card-support board. It decides when to ask the server for lines and the board
// ("GetCorpsChat"), merges the replies, the replies of the commands that post into the chat and the
// notification channel's pushes, applies the side effects some kinds carry (stale join requests,
// invitations and card requests marked for removal, a kick or a role change noticed) and hands the new
// lines to the view.
#pragma once

#include "Externals/OstrelLib/LSortedList.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/UI/Social/CorpsChat/ChatUtil.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Torka {

class ChatItem;
class ChatRequestCard;

// The flags collected while one batch is merged.
enum class ChatContentEvent : int32_t
{
    None = 0,
    NeedAccountUpdate = 1,
    SupportChanged = 2,
    RoleChanged = 4,
};
constexpr ChatContentEvent operator|(ChatContentEvent a, ChatContentEvent b)
{
    return static_cast<ChatContentEvent>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr ChatContentEvent& operator|=(ChatContentEvent& a, ChatContentEvent b)
{
    return a = a | b;
}
constexpr bool HasFlag(ChatContentEvent value, ChatContentEvent flag)
{
    return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

// One line held by the content: the line as read, and what the side effects and the pass refresh set
// on it. The view drops a line marked for removal.
struct ChatEntry
{
    ChatLine Line;
    bool Removed = false;
    bool HaveTorkaPass = false;
};

// A member's open card request on the support board.
struct ChatSupportEntry
{
    std::string AccountId;
    std::shared_ptr<CorpsSupportInfo::ActiveSupport> Support;
    // The request's chat item, made by the content's SupportItemFactory (none without one).
    std::shared_ptr<ChatRequestCard> Item;
    bool Removed = false;
    // The request's send time (the card request time on the board).
    double SendTime() const { return Support != nullptr ? Support->RequestCardTime : 0; }
};

class ChatContent
{
public:
    // The owner's reaction to a merged batch: its flags and whether it answered the initial request.
    using Handler = std::function<void(ChatContentEvent, bool initialRequest)>;
    // The view: shows the new lines (in order) and drops the local echo item (null for none).
    using Composer = std::function<void(const std::vector<std::shared_ptr<ChatEntry>>&, ChatItem*)>;

    ChatContent(Handler handler, Composer composer);
    ChatContent(const ChatContent&) = delete;
    ChatContent& operator=(const ChatContent&) = delete;

    // Forgets every line, the board and the own record.
    void Clear();

    // Asks the server for the lines after the last held one and/or the support board; both at once is
    // the initial request made when the corps is entered.
    void RequestChatContents(bool needChat, bool needSupport);

    void AddContents(const CorpsSupportInfo* si, ChatItem* removeLocalItem);
    void AddContents(std::span<const CorpsChatItem> chatItems, ChatItem* removeLocalItem);
    void AddContents(const CorpsSupportInfo* si, const std::vector<CorpsChatItem>* chatItems,
                     ChatItem* removeLocalItem, bool initialRequest);

    // The notification channel's pushes.
    void OnChatTime(double chatTime);
    void OnChatMessage(double lastChatTime, const CorpsChatItem& item);
    void OnSupportTime(double supportTime);
    void OnReplayViewCount(double chatTime, int32_t viewCount);

    // Marks the lines of the members whose pass runs: the high 32 bits of the session value, signed, at
    // least 1 and not before now.
    void RefreshForTorkaPass(const tsl::ordered_map<std::string, int64_t>& sessionUpdateTime);

    // The removals of the side effects: the account's join requests; its invitations sent before
    // `sendTime`; its card request unless it is newer than `timeBefore`.
    void RemoveExistingJoinRequests(const std::string& accountId);
    void RemoveExistingInvitations(const std::string& accountId, double sendTime);
    void RemoveExistingSupport(const std::string& accountId, double timeBefore);

    // The key of the last held line, 0 without lines.
    double LastChatTime() const;
    // The board's last chat time, 0 without a board.
    double LastSupportTime() const;
    const std::shared_ptr<CorpsSupportInfo::Support>& MySupportInfo() const { return mMySupportInfo; }
    const CorpsSupportInfo* SupportInfo() const { return mSupportInfo.get(); }

    const OstrelLib::LSortedList<double, std::shared_ptr<ChatEntry>>& ChatItems() const { return mChatItems; }
    const std::map<std::string, std::shared_ptr<ChatSupportEntry>>& SupportItems() const
    {
        return mSupportItems;
    }

    // Whether a card support of this client is being sent: support-time pushes wait for it. Unset, the
    // batches of ChatRequestCard are asked.
    std::function<bool()> HavePendingSupport;
    // Makes the item of a request new on the board (the view creates it and places it among its items);
    // later boards rebind it, and a request leaving the board marks it for removal.
    std::function<std::shared_ptr<ChatRequestCard>(const std::string& accountId,
                                                   const std::shared_ptr<CorpsSupportInfo::ActiveSupport>&)>
        SupportItemFactory;
    // Called after RefreshForTorkaPass has marked the lines.
    std::function<void()> OnTorkaPassRefreshed;
    // Called when a pushed view count has changed a replay share's line.
    std::function<void(const ChatEntry&)> OnViewCountChanged;

private:
    void ApplySideEffect(const CorpsChatItem& item);
    void UpdateSupportInfo(const CorpsSupportInfo& si);

    Handler mChatContentHandler;
    Composer mComposer;
    ChatContentEvent mChatEvent = ChatContentEvent::None;
    OstrelLib::LSortedList<double, std::shared_ptr<ChatEntry>> mChatItems;
    std::map<std::string, std::shared_ptr<ChatSupportEntry>> mSupportItems;
    std::shared_ptr<CorpsSupportInfo> mSupportInfo;
    std::shared_ptr<CorpsSupportInfo::Support> mMySupportInfo;
    // The replies' handle on the content: renewed by Clear, so a reply to a request made before (for
    // the corps left) is dropped, as is one arriving after the content is gone.
    std::shared_ptr<ChatContent*> mSelf;
};

}  // namespace Torka
