// The card support and share commands of `torka serve`: "RequestCard", "SupportCard",
// "RefreshCorpsSupport", "ShareDeck", "ShareReplay" and "ShareFeaturedReplay", each for members of the
// named corps only (NotFound otherwise).
//
// The support board of a corps is its CorpsSupportInfo: a member's open request (ActiveSupport) and the
// donations that member received (History, newest last, at most kMaxHistory), and the stamped counters of
// what the member gave today (give points) and this week (copies). The board's LastChatTime moves at every
// change, and the listener hears it (the relay pushes it as S_SupportTime).
//
// A donation's count comes from the client: the server recomputes every rule for the whole count and
// refuses it, changing nothing, when any copy of it may not be given (the first failing rule wins, in
// this order): Invalid without the arena's CardGiveAndTakeData or the rarity's CardTakeRewardData,
// CantGiveToMe for the own request, NotEnoughCardCount when the giver would keep no copy (or one at level
// 1), GiveLimit past the member's give limit for the request, TakeLimit past the request's take limit,
// DailyGiveLimit past today's give points, GiveDelay within newCorpsGiveCardDelayMin of leaving a corps.
// A request that is gone or past its term is InvalidState. The arena is always the account's own.
//
// Share descriptions are cleaned (ValidateExceptName, 50 characters) after every '|' is taken out, since
// '|' separates the fields of a share line.
#pragma once

#include "Scripts/Share/SocialRecords.h"
#include "Server/AccountStore.h"
#include "Server/CorpsChat.h"
#include "Server/CorpsStore.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"

#include <functional>
#include <mutex>
#include <string>

namespace TorkaServer {

class CorpsSupportService
{
public:
    static constexpr int32_t kMaxShareDescLength = 50;
    static constexpr std::size_t kMaxHistory = 50;
    // The longest share code taken (a deck code is short; a replay of a long battle is some kilobytes).
    static constexpr std::size_t kMaxShareCodeLength = std::size_t{1} << 20;

    using Clock = std::function<double()>;
    using Listener = std::function<void(const std::string& corpsId, double supportTime)>;

    // `corpsLock`: the lock the corps commands change the corps under (CorpsService::Lock). `now`: the
    // precise clock, LDateTime::PreciseNow when none is given.
    CorpsSupportService(AccountStore& accounts, CorpsStore& corps, CorpsChat& chat,
                        std::recursive_mutex& corpsLock, Clock now = {});

    // Called after the lock is released with every new support time of a corps.
    void SetListener(Listener listener);

    void Register(GameServer& server);

    // "RequestCard": opens the member's request of a card of the corps' faction it owns (not epic; elite
    // only on requestEliteCardDay, once that day): RequestCardCooltime within requestCardTermMin of the last
    // request, CantRequestEliteCard, UnableToJoinLevel before corps content is open, InvalidArgument for a
    // card it may not ask for. The account's RequestCardTime (and elite date) move.
    Torka::S_RequestCard Request(const std::string& accountId, const Torka::C_RequestCard& request);
    // "SupportCard": gives CardCount copies to ReceiverId's open request of CardId (rules above). The
    // giver gets gold and faction experience per copy (CardTakeRewardData), the receiver the copies and a
    // History entry.
    Torka::S_SupportCard Support(const std::string& accountId, const Torka::C_SupportCard& request);
    // "RefreshCorpsSupport": the account and the board.
    Torka::S_RefreshCorpsSupport Refresh(const std::string& accountId,
                                         const Torka::C_RefreshCorpsSupport& request);
    // The shares: lines "name|desc|deck code" (DeckShare), "name|desc|replay code" (ReplayShare) and
    // "name|replay code|winner|desc" (FeaturedReplayShare); InvalidArgument for a code that does not
    // decode, a winner index that names no player, or a description with a forbidden word. Each returns
    // the lines after LastChatTime.
    Torka::S_ShareDeck ShareDeck(const std::string& accountId, const Torka::C_ShareDeck& request);
    Torka::S_ShareReplay ShareReplay(const std::string& accountId, const Torka::C_ShareReplay& request);
    Torka::S_ShareFeaturedReplay ShareFeaturedReplay(const std::string& accountId,
                                                     const Torka::C_ShareFeaturedReplay& request);

    // A share description as stored: without '|', cleaned, at most kMaxShareDescLength.
    static std::string ShareDescription(const std::string& desc);

private:
    struct Member;
    Member FindMember(const std::string& corpsId, const std::string& accountId, const char* command) const;
    // A support time after the board's last one.
    double NextSupportTime(const Torka::CorpsSupportInfo& board) const;
    void Notify(const std::string& corpsId, double supportTime);

    AccountStore& mAccounts;
    CorpsStore& mCorps;
    CorpsChat& mChat;
    std::recursive_mutex& mLock;
    Clock mNow;
    std::mutex mListenerMutex;
    Listener mListener;
};

// Before the relay starts: every new support time is pushed to the corps' members present
// (S_SupportTime). A push the relay cannot take (it has stopped) is dropped.
void JoinCorpsSupportToRelay(CorpsSupportService& support, GameRelay& relay);

}  // namespace TorkaServer
