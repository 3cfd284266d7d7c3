// A member's open card request in the corps chat, with its donate button. Each tap gives one copy at
// once on the local account (gold and faction experience gained, the copy gone, the request's counters
// advanced) and is collected in a batch; the batch goes to the server as one "SupportCard" once the
// player has stopped tapping for a second, or at once when no further gift is possible. When every batch
// of this client has settled, the answer with the most gold (the latest server state) replaces the local
// account and board; after any failure the client asks for the true state ("RefreshCorpsSupport").
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Routine.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/UI/Social/CorpsChat/ChatItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class Component;
}

namespace Torka {

class ChatContent;
struct CardData;
struct CardGiveAndTakeData;
struct CardTakeRewardData;

// What card support asks of the chat view: the request being supported (so that only one request
// takes taps at a time), the content the answers merge into, and the behaviour the batches run on.
class CardSupportHost
{
public:
    virtual ~CardSupportHost() = default;
    virtual ChatContent* SupportContent() = 0;
    // The social screen's behaviour (none: batches are sent at once).
    virtual Host::Component* SupportRoutineHost() = 0;

    std::string CurrentSupportCardId;
    std::string CurrentSupportAccountId;
};

class ChatRequestCard : public ChatItem
{
public:
    static constexpr const char* Template = "CorpsTransferUnit";
    // The quiet time after the last tap before a batch is sent.
    static constexpr float PacketWaitingTime = 1.0f;

    class PendingSupport
    {
    public:
        PendingSupport(ChatRequestCard& item, CardSupportHost& host);
        // Counts one tap and (re)starts the wait: 0 s when noNeedToWait, else PacketWaitingTime.
        void StartPacketRoutine(bool noNeedToWait);
        void SendPacket();
        bool PacketSent() const { return mPacketSent; }
        int32_t CardCount() const { return mCardCount; }
        bool Completed() const { return mCompleted; }

        // Once every batch has completed: the last answer applied, or the refresh after a failure.
        static void OnCompletePendingSupport(CardSupportHost& host);
        static void ApplyLastResult(CardSupportHost& host);
        static void RefreshOnError(CardSupportHost& host);
        static std::vector<std::shared_ptr<PendingSupport>>& ActivePendings();

    private:
        friend class ChatRequestCard;
        static Host::Routine DelayedPacketRoutine(std::shared_ptr<PendingSupport> self, float delay);
        void Complete();

        ChatRequestCard* mChatItem;
        CardSupportHost* mHost;
        std::string mReceiverId;
        std::string mCardId;
        int32_t mCardCount = 0;
        bool mPacketSent = false;
        OstrelLib::Engine::LRoutine mPacketRoutine;
        std::shared_ptr<S_SupportCard> mResultPacket;
        std::optional<int32_t> mResultError;
        bool mCompleted = false;
    };

    // The item of no request yet; InitContent binds one.
    ChatRequestCard(ChatItemView& parent, CardSupportHost& host);
    ~ChatRequestCard() override;

    bool IsCardRequest() const override { return true; }
    void Refresh() override;

    // Binds the request of the account; an unknown card marks the item for removal.
    void InitContent(const std::string& accountId, std::shared_ptr<CorpsSupportInfo::ActiveSupport> support);
    void SetSupportData(const std::string& accountId,
                        std::shared_ptr<CorpsSupportInfo::ActiveSupport> support);
    void UpdateContent();
    void UpdateCardCount();

    // The first rule a gift breaks, None when it is possible; the join delay only when asked.
    E_Corps CheckSupportCard(bool checkSupportDelayTime) const;
    bool CanSupport() const { return CheckSupportCard(true) == E_Corps::None; }
    bool IsExpired() const;
    // The wait before a member who changed corps may donate; 0 for the own request.
    int32_t GetSupportRemainSec() const;
    int32_t GetMyGiveCount() const;
    void AddMyGiveCount(int32_t count);

    void OnSupportCardButton();
    void DoSupportCard();
    void SimulatePacketResult();
    void PlayPointMotion(int32_t gold, int32_t exp);
    void ShowSupportTooltip();
    static void ShowSupportFailMessage(E_Corps error);
    void ClearPendingSupport();

    // Whether any batch of this client has not settled: support-time pushes wait for it.
    static bool HavePendingSupport();
    // Forgets every batch (for leaving the corps and for tests).
    static void ResetPendingSupport();

    const std::shared_ptr<CorpsSupportInfo::ActiveSupport>& SupportData() const { return mSupportData; }
    const std::shared_ptr<PendingSupport>& Pending() const { return mPendingSupport; }

private:
    const CardGiveAndTakeData* GiveAndTakeRow() const;
    const CardTakeRewardData* TakeRewardRow() const;

    CardSupportHost* mHost;
    std::shared_ptr<CardData> mCardData;
    std::shared_ptr<CorpsSupportInfo::ActiveSupport> mSupportData;
    std::shared_ptr<PendingSupport> mPendingSupport;
};

}  // namespace Torka
