/*
 * Runs the donate button of a card request: taps are applied locally at once, collected in a batch
 * and later squared with the server. A tap passes OnSupportCardButton and DoSupportCard, which
 * checks the rules, advances the local numbers through SimulatePacketResult and then starts the
 * batch's wait again. The batches sit in one list shared by the cards, so a batch can outlive the
 * card that began it. When the listed batches have completed, either one answer is applied or,
 * after an error, a refresh is requested. Card and batch point at each other, and whichever side
 * goes first has to clear the other's pointer.
 */
#include "Scripts/UI/Social/CorpsChat/ChatRequestCard.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <algorithm>
#include <cmath>

namespace Torka {
namespace {

// The open lobby's corps id wins; without a lobby the account's faction record supplies it, and
// without either the id is empty.
std::string RequestCardCorpsId()
{
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->CorpsId();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    return part != nullptr ? part->CorpsId : std::string();
}

bool RequestCardHasPass()
{
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    return part != nullptr && part->HasCommanderPass();
}

int32_t RequestCardTodayNum()
{
    return OstrelLib::LDateTime::DateNum();
}

}  // namespace

// ---- PendingSupport

std::vector<std::shared_ptr<ChatRequestCard::PendingSupport>>&
ChatRequestCard::PendingSupport::ActivePendings()
{
    // The list owns its batches. StartPacketRoutine and SendPacket look themselves up in it to get
    // a shared or weak pointer, so a batch must be listed before its first tap is counted.
    static std::vector<std::shared_ptr<PendingSupport>> pendings;
    return pendings;
}

// Receiver and card id are copied here, so the batch can still be sent after the card has been
// destroyed or bound to another request.
ChatRequestCard::PendingSupport::PendingSupport(ChatRequestCard& item, CardSupportHost& host)
    : mChatItem(&item), mHost(&host), mReceiverId(item.AccountId()),
      mCardId(item.mSupportData != nullptr ? item.mSupportData->CardId : std::string())
{
}

// Once the batch is sent, further taps are not counted. Otherwise the tap is added and the same
// mPacketRoutine is started again with the new delay. Three taps 0.4 s apart give mCardCount 3 and
// one send, one second after the third.
void ChatRequestCard::PendingSupport::StartPacketRoutine(bool noNeedToWait)
{
    if (mPacketSent)
        return;
    ++mCardCount;
    const float delay = noNeedToWait ? 0.0f : PacketWaitingTime;
    std::shared_ptr<PendingSupport> self;
    for (const auto& pending : ActivePendings())
        if (pending.get() == this)
            self = pending;
    // A batch that is no longer listed, for instance after ResetPendingSupport, starts no wait.
    if (self == nullptr)
        return;
    Host::Component* host = mHost->SupportRoutineHost();
    mPacketRoutine.Start(host, DelayedPacketRoutine(self, delay));
    if (mPacketRoutine.IsStopped() && !mPacketSent) {
        // No behaviour to wait on: the batch goes now.
        mPacketSent = true;
        SendPacket();
    }
}

// Carries a batch from the wait to its end: delay, send, wait for the point motions, wait for the
// answer, Complete. It is static and takes the owner by value, because a coroutine copies its
// parameters into its frame and the batch must live as long as that frame.
Host::Routine ChatRequestCard::PendingSupport::DelayedPacketRoutine(std::shared_ptr<PendingSupport> self,
                                                                    float delay)
{
    if (delay > 0)
        co_yield Host::Wait::Seconds(delay);
    // Set before sending: from here on the card ignores taps and Refresh leaves the shown numbers
    // alone until Complete resets the flag.
    self->mPacketSent = true;
    self->SendPacket();
    // The answer is not processed while gold or experience is still flying, since it replaces the
    // numbers those motions lead to. Without a lobby motion there is nothing to wait for.
    co_yield Host::Wait::Until([] {
        const LobbyMotion* motion = GetLobbyMotion();
        return motion == nullptr || !motion->GetPointMotion().HavePlayingMotions();
    });
    // The frame's `self` keeps the batch alive; the wait's predicate takes no owning copy of its own.
    PendingSupport* batch = self.get();
    // Either outcome ends the wait. The error is an optional, so an error code of 0 counts as a
    // failure too.
    co_yield Host::Wait::Until([batch] { return batch->mResultPacket != nullptr || batch->mResultError; });
    self->Complete();
}

// Unlinks card and batch, marks the batch settled and lets OnCompletePendingSupport see whether it
// was the last one.
void ChatRequestCard::PendingSupport::Complete()
{
    mPacketSent = false;
    if (mChatItem != nullptr) {
        // Dropping the card's reference does not destroy this batch, because the running routine's
        // frame still owns it.
        mChatItem->mPendingSupport = nullptr;
        mChatItem = nullptr;
    }
    mCompleted = true;
    OnCompletePendingSupport(*mHost);
}

// Sends all collected taps as one request. The outcome is only stored in mResultPacket or
// mResultError; DelayedPacketRoutine picks it up from there.
void ChatRequestCard::PendingSupport::SendPacket()
{
    ServerComm* comm = GetServerComm();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    C_SupportCard request;
    request.CorpsId = RequestCardCorpsId();
    request.ReceiverId = mReceiverId;
    request.CardId = mCardId;
    request.CardCount = std::max(1, mCardCount);
    request.Arena = part != nullptr ? part->ArenaNum : ArenaType::arena_0;
    // The callbacks hold the batch weakly, so an answer that arrives after the batch was dropped
    // is ignored and does not keep it alive.
    std::weak_ptr<PendingSupport> weak;
    for (const auto& pending : ActivePendings())
        if (pending.get() == this)
            weak = pending;
    CardSupportHost* host = mHost;
    // Without a connection the failure is recorded at once, which ends the routine's wait for an
    // answer. The current request is cleared as well, so that other cards accept taps again.
    if (comm == nullptr) {
        mResultError = -1;
        host->CurrentSupportCardId.clear();
        host->CurrentSupportAccountId.clear();
        return;
    }
    comm->Send<S_SupportCard>(
        "SupportCard", request,
        [weak](const S_SupportCard& reply, const std::any&) {
            if (const auto self = weak.lock())
                self->mResultPacket = std::make_shared<S_SupportCard>(reply);
        },
        [weak](int32_t code, const std::any&) {
            if (const auto self = weak.lock())
                self->mResultError = code;
        },
        [host](const std::any&) {
            // Releases the claim made in DoSupportCard; while these ids are set,
            // OnSupportCardButton ignores taps on other requests.
            host->CurrentSupportCardId.clear();
            host->CurrentSupportAccountId.clear();
        });
}

// Acts only when no listed batch is still open, and one failed batch decides for all. If A has
// succeeded and B is still waiting, nothing happens; if B then fails, A's answer is not applied
// and the refresh brings the state for both.
void ChatRequestCard::PendingSupport::OnCompletePendingSupport(CardSupportHost& host)
{
    auto& pendings = ActivePendings();
    if (pendings.empty())
        return;
    if (std::any_of(pendings.begin(), pendings.end(), [](const auto& p) { return !p->mCompleted; }))
        return;
    if (std::any_of(pendings.begin(), pendings.end(),
                    [](const auto& p) { return p->mResultError.has_value(); }))
        RefreshOnError(host);
    else
        ApplyLastResult(host);
}

// Picks the answer with the highest TotalGold: of two answers with 500 and 520 gold the second is
// applied, in whatever order they came. On a tie the earlier batch in the list stays.
void ChatRequestCard::PendingSupport::ApplyLastResult(CardSupportHost& host)
{
    auto& pendings = ActivePendings();
    std::shared_ptr<S_SupportCard> last;
    bool levelChanged = false;
    for (const auto& pending : pendings) {
        const auto& result = pending->mResultPacket;
        if (result == nullptr)
            continue;
        // Collected over all answers, because the level-up may be reported by one that is not
        // picked.
        levelChanged = levelChanged || result->FactLevelChanged;
        if (result->Account == nullptr)
            continue;
        if (last == nullptr || last->Account == nullptr ||
            result->Account->TotalGold > last->Account->TotalGold)
            last = result;
    }
    // Cleared before the merge, so HavePendingSupport already answers false when AddContents runs.
    // The picked answer survives through its own shared pointer.
    pendings.clear();
    if (last == nullptr)
        return;
    if (ChatContent* content = host.SupportContent(); content != nullptr && last->SupportInfo != nullptr)
        content->AddContents(last->SupportInfo.get(), nullptr);
    if (last->Account != nullptr)
        AccountExt::ApplyToTorkaAccount(std::make_shared<Account>(*last->Account));
    if (levelChanged) {
        if (LobbyMotion* motion = GetLobbyMotion())
            motion->QueueFactionLevelUp();
        if (const auto& analytics = GetAnalytics())
            analytics->SendLevelReached();
    }
}

// Tells the player, then asks the server for support info and account, because the local numbers
// already contain gifts that may not have been accepted.
void ChatRequestCard::PendingSupport::RefreshOnError(CardSupportHost& host)
{
    ShowSupportFailMessage(E_Corps::Invalid);
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        // No refresh can be sent, so the list is emptied here; otherwise HavePendingSupport would
        // stay true.
        ActivePendings().clear();
        return;
    }
    // Paired with UnblockUI in the request's last callback. The connection check comes first, so
    // the block is not set when no request follows.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    C_RefreshCorpsSupport request;
    request.CorpsId = RequestCardCorpsId();
    CardSupportHost* view = &host;
    // The settled batches leave the list once the refresh has answered or failed: left in it, every
    // later support push would be ignored until another gift settled.
    comm->Send<S_RefreshCorpsSupport>(
        "RefreshCorpsSupport", request,
        [view](const S_RefreshCorpsSupport& reply, const std::any&) {
            ActivePendings().clear();
            if (ChatContent* content = view->SupportContent();
                content != nullptr && reply.SupportInfo != nullptr)
                content->AddContents(reply.SupportInfo.get(), nullptr);
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(std::make_shared<Account>(*reply.Account));
        },
        [](int32_t, const std::any&) {
            // Only settled batches leave. One still collecting taps or waiting for its answer
            // stays listed, because it finds its owning pointer through this list.
            auto& pendings = ActivePendings();
            std::erase_if(pendings, [](const auto& p) { return p->mCompleted; });
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// ---- ChatRequestCard

ChatRequestCard::ChatRequestCard(ChatItemView& parent, CardSupportHost& host) : mHost(&host)
{
    Init(parent, Template);
}

// The batch may outlive the card, so its back pointer is cleared here; Complete would otherwise
// write into a destroyed card.
ChatRequestCard::~ChatRequestCard()
{
    if (mPendingSupport != nullptr)
        mPendingSupport->mChatItem = nullptr;
}

bool ChatRequestCard::HavePendingSupport()
{
    // Settled batches count as well, since they stay listed until the last one has completed and
    // the result has been dealt with.
    return !PendingSupport::ActivePendings().empty();
}

// Stops each wait and unlinks card and batch on both sides before the list lets go, so no card
// keeps a batch that will not complete.
void ChatRequestCard::ResetPendingSupport()
{
    for (const auto& pending : PendingSupport::ActivePendings()) {
        pending->mPacketRoutine.Stop();
        if (pending->mChatItem != nullptr)
            pending->mChatItem->mPendingSupport = nullptr;
        pending->mChatItem = nullptr;
    }
    PendingSupport::ActivePendings().clear();
}

// Looks up the card and publishes what stays the same for the life of the request; the counters
// and times follow in UpdateContent. Missing support data or an unknown card marks the item for
// removal, and nothing is published.
void ChatRequestCard::InitContent(const std::string& accountId,
                                  std::shared_ptr<CorpsSupportInfo::ActiveSupport> support)
{
    mSupportData = std::move(support);
    if (mSupportData == nullptr) {
        MarkForSweep();
        return;
    }
    SetBasicInfo(accountId, mSupportData->UserName, mSupportData->RequestCardTime, CorpsChatType2::None);
    // Reset first, so that binding a new request cannot keep the card of the previous one.
    mCardData = nullptr;
    if (const auto& data = GetGameData(); data != nullptr && data->BattleDatasheet != nullptr) {
        const auto found = data->BattleDatasheet->CardData.find(mSupportData->CardId);
        if (found != data->BattleDatasheet->CardData.end())
            mCardData = found->second;
    }
    if (mCardData == nullptr) {
        MarkForSweep();
        return;
    }
    // A member chose this name, so markup in it is escaped and shows as plain characters.
    Publish("UserName", Host::Label::EscapeMarkup(mSupportData->UserName));
    Publish("CardIcon", mCardData->image);
    Publish("Rarity", "Unit_Grade_" + OstrelLib::LEnum<CardRarity>::ToString(mCardData->rarity));
    // The button callbacks capture the bare item pointer and are valid only as long as this item
    // lives.
    Publish("ShowGuidePopupButton", Nimbra::NimbraValue::Function([this] { ShowSupportTooltip(); }));
    Publish("ShowProfileButtonPopup",
            Nimbra::NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
    Publish("DonateButton", Nimbra::NimbraValue::Function([this] { OnSupportCardButton(); }));
}

void ChatRequestCard::SetSupportData(const std::string& accountId,
                                     std::shared_ptr<CorpsSupportInfo::ActiveSupport> support)
{
    InitContent(accountId, std::move(support));
    if (!IsMarkedForSweep())
        UpdateContent();
}

// Skipped while a sent batch waits for its answer, so the locally advanced numbers stay on screen
// until the server's state arrives.
void ChatRequestCard::Refresh()
{
    if (IsMarkedForSweep() || (mPendingSupport != nullptr && mPendingSupport->PacketSent()))
        return;
    UpdateContent();
}

void ChatRequestCard::UpdateContent()
{
    if (mSupportData == nullptr || mCardData == nullptr)
        return;
    UpdateCardCount();
    // The join delay is left out, so the button stays enabled during it. The delay is shown by the
    // text below, and a tap then reports GiveDelay.
    Publish("EnableSupportCard", CheckSupportCard(false) == E_Corps::None);
    const int32_t remain = GetSupportRemainSec();
    Publish("HaveRemainSec", remain > 0);
    OstrelLib::LStringParam param;
    TorkaString* strings = String();
    param.Add("RemainTime",
              strings != nullptr ? strings->RemainTimeStr(remain, false) : RemainTimeText(remain));
    Publish("SupportCardDelay", TextOrId("Corps.Text.SupportCardDelay", &param));
    // Tested last, after the final counts have been published; IsExpired answers false as long as
    // a batch hangs on this card.
    if (IsExpired())
        MarkForSweep();
}

// Shows the viewer's copies against the need of the next level, and the request's progress. It
// reads mSupportData and mCardData without a check, so a request must be bound; UpdateContent
// makes sure of that.
void ChatRequestCard::UpdateCardCount()
{
    const std::shared_ptr<Account>& account = GetAccount();
    const CardInvenInfo info =
        account != nullptr ? account->GetCardInfo(mSupportData->CardId) : CardInvenInfo{};
    const int32_t level = LobbyUtil::GetAdjustLevel(mCardData->rarity, info.Level);
    const auto next = BattleUtil::GetCardLevelData(mCardData->rarity, level + 1);
    // With 12 copies and a next level that needs 20 the label shows 12 / 20. Without a row for the
    // next level the need is shown as 0.
    Publish("CardCount", std::to_string(info.CardCount) + " [c][747474]/ " +
                             std::to_string(next != nullptr ? next->needCard : 0) + "[/c]");
    const int32_t limit = mSupportData->GetAdjustedTakeLimit();
    // A limit of 0 gives an empty bar instead of a division by zero. With 10 of 40 taken the ratio
    // is 0.25, and the clamp below keeps a count above the limit at a full bar.
    const float ratio =
        limit > 0 ? static_cast<float>(mSupportData->TakeCount) / static_cast<float>(limit) : 0.0f;
    Publish("TakeCardRatio", std::clamp(ratio, 0.0f, 1.0f));
    Publish("TakeCard", std::to_string(mSupportData->TakeCount) + " / " + std::to_string(limit));
}

// The gift limits depend on the arena of the viewer's own faction record, not on that of the
// member who asks.
const CardGiveAndTakeData* ChatRequestCard::GiveAndTakeRow() const
{
    const auto& data = GetGameData();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    if (data == nullptr || part == nullptr)
        return nullptr;
    const auto found = data->CardGiveAndTakeData.find(part->ArenaNum);
    return found != data->CardGiveAndTakeData.end() ? found->second.get() : nullptr;
}

// The gold, experience and daily points of a gift depend only on the rarity of the card.
const CardTakeRewardData* ChatRequestCard::TakeRewardRow() const
{
    const auto& data = GetGameData();
    if (data == nullptr || mCardData == nullptr)
        return nullptr;
    const auto found = data->CardTakeRewardData.find(mCardData->rarity);
    return found != data->CardTakeRewardData.end() ? found->second.get() : nullptr;
}

// The order of the tests decides which message the player gets when several rules are broken.
// DoSupportCard calls this before and after the local gift, so it reads the counters that
// SimulatePacketResult advances.
E_Corps ChatRequestCard::CheckSupportCard(bool checkSupportDelayTime) const
{
    const CardGiveAndTakeData* giveAndTake = GiveAndTakeRow();
    const CardTakeRewardData* reward = TakeRewardRow();
    if (giveAndTake == nullptr || reward == nullptr || mSupportData == nullptr)
        return E_Corps::Invalid;
    if (mParent != nullptr && mParent->IsOwnAccount(AccountId()))
        return E_Corps::CantGiveToMe;
    const std::shared_ptr<Account>& account = GetAccount();
    const CardInvenInfo info =
        account != nullptr ? account->GetCardInfo(mSupportData->CardId) : CardInvenInfo{};
    // A level 1 card must keep one copy: with 1 copy the gift is refused, with 2 it is allowed.
    // From level 2 on the last copy may be given.
    if (info.CardCount <= 0 || (info.Level <= 1 && info.CardCount < 2))
        return E_Corps::NotEnoughCardCount;
    const bool pass = RequestCardHasPass();
    // The limits are looked up by an index from 0, while the rarity value is one higher.
    const int32_t rarityIndex = static_cast<int32_t>(mCardData->rarity) - 1;
    // This limit covers the viewer's gifts to this one request; TakeLimit below covers the gifts
    // of all members to it.
    if (GetMyGiveCount() >= giveAndTake->GetAdjustedLimitCount(pass, rarityIndex))
        return E_Corps::GiveLimit;
    if (mSupportData->TakeCount >= mSupportData->GetAdjustedTakeLimit())
        return E_Corps::TakeLimit;
    const ChatContent* content = mHost != nullptr ? mHost->SupportContent() : nullptr;
    const auto mine = content != nullptr ? content->MySupportInfo() : nullptr;
    // Without the viewer's own support record the daily amount is unknown, and the gift is refused
    // as if the day's limit were reached.
    if (mine == nullptr)
        return E_Corps::DailyGiveLimit;
    // The daily limit counts points, not cards: each gift weighs the givePoint of its rarity.
    if (!DailyCounter::IsAvailable(mine->SupportAmountDaily, reward->givePoint, RequestCardTodayNum(),
                                   giveAndTake->GetDailyGiveMaxPoint(pass)))
        return E_Corps::DailyGiveLimit;
    // Tested last, so the delay is reported only when nothing else forbids the gift.
    if (checkSupportDelayTime && GetSupportRemainSec() > 0)
        return E_Corps::GiveDelay;
    return E_Corps::None;
}

// A request ends when it is full or its term has run out. While a batch hangs on the card it does
// not expire, so the card stays until its gifts are settled.
bool ChatRequestCard::IsExpired() const
{
    if (mPendingSupport != nullptr || mSupportData == nullptr)
        return false;
    if (mSupportData->TakeCount >= mSupportData->GetAdjustedTakeLimit())
        return true;
    const auto& data = GetGameData();
    const int32_t term =
        data != nullptr && data->CorpsCommonData != nullptr ? data->CorpsCommonData->requestCardTermMin : 0;
    // The term is in minutes and the fraction of the request time is dropped. A request at 1000.7
    // with a term of 10 ends at 1000 + 600 = 1600 and is expired from 1601 on.
    return std::trunc(mSupportData->RequestCardTime) + term * 60.0 < OstrelLib::LDateTime::Now();
}

int32_t ChatRequestCard::GetSupportRemainSec() const
{
    if (mParent != nullptr && mParent->IsOwnAccount(AccountId()))
        return 0;
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    const auto& data = GetGameData();
    if (part == nullptr || data == nullptr || data->CorpsCommonData == nullptr)
        return 0;
    // With an exit at 10000, a delay of 30 minutes and the clock at 11000, 10000 + 1800 - 11000
    // leaves 800 seconds. From 11800 on the result is 0.
    return std::max(0, part->CorpsExitTime + data->CorpsCommonData->newCorpsGiveCardDelayMin * 60 -
                           OstrelLib::LDateTime::Now());
}

int32_t ChatRequestCard::GetMyGiveCount() const
{
    if (mSupportData == nullptr || mParent == nullptr)
        return 0;
    // Uses find, so asking does not add the viewer to the list of givers.
    const auto found = mSupportData->CardGiver.find(mParent->OwnAccountId());
    return found != mSupportData->CardGiver.end() ? found->second : 0;
}

void ChatRequestCard::AddMyGiveCount(int32_t count)
{
    if (mSupportData == nullptr || mParent == nullptr)
        return;
    // The index operator creates a first-time giver with 0 before adding.
    mSupportData->CardGiver[mParent->OwnAccountId()] += count;
}

void ChatRequestCard::OnSupportCardButton()
{
    if (mSupportData == nullptr || mHost == nullptr)
        return;
    if (mPendingSupport != nullptr && mPendingSupport->PacketSent())
        return;
    const std::string& cardId = mHost->CurrentSupportCardId;
    const std::string& accountId = mHost->CurrentSupportAccountId;
    // Another request holds the claim until its batch has been answered. Both ids are compared,
    // because one member's request for a different card is a different request.
    if (!cardId.empty() && !accountId.empty() && (cardId != mSupportData->CardId || accountId != AccountId()))
        return;
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
    DoSupportCard();
}

// The first valid tap creates and lists the batch and claims the host's current request. Later
// taps reuse the batch, and when a rule forbids one it is dropped without a message.
void ChatRequestCard::DoSupportCard()
{
    if (Maintenance* maintenance = GetMaintenance();
        maintenance != nullptr && maintenance->CheckAndNotifyMaintenance())
        return;
    const E_Corps error = CheckSupportCard(true);
    if (mPendingSupport == nullptr) {
        if (error != E_Corps::None) {
            ShowSupportFailMessage(error);
            return;
        }
        mPendingSupport = std::make_shared<PendingSupport>(*this, *mHost);
        PendingSupport::ActivePendings().push_back(mPendingSupport);
        mHost->CurrentSupportCardId = mSupportData->CardId;
        mHost->CurrentSupportAccountId = AccountId();
    } else if (error != E_Corps::None) {
        return;
    }
    // A local owner, so the batch stays valid through both calls even if the card lets go of it.
    const std::shared_ptr<PendingSupport> pending = mPendingSupport;
    // Must come before the second check, which asks whether one more gift would be possible. A
    // level 1 card with 3 copies: the first tap leaves 2 and waits a second; the second leaves 1,
    // the check fails, and the batch of 2 is sent without delay.
    SimulatePacketResult();
    pending->StartPacketRoutine(CheckSupportCard(true) != E_Corps::None);
}

// Plays the gift through on local data: gold, experience, request counters, daily points and the
// copy taken from the inventory. If any of the needed records is missing, nothing is changed at
// all.
void ChatRequestCard::SimulatePacketResult()
{
    const CardTakeRewardData* reward = TakeRewardRow();
    const CardGiveAndTakeData* giveAndTake = GiveAndTakeRow();
    const std::shared_ptr<Account>& account = GetAccount();
    AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    if (reward == nullptr || giveAndTake == nullptr || account == nullptr || part == nullptr)
        return;
    account->TotalGold += reward->gold;
    part->FactionLevel.AddExp(reward->factionLevelExp);
    mSupportData->TakeCount += 1;
    AddMyGiveCount(1);
    if (ChatContent* content = mHost->SupportContent();
        content != nullptr && content->MySupportInfo() != nullptr)
        DailyCounter::ConditionalIncrement(content->MySupportInfo()->SupportAmountDaily, reward->givePoint,
                                           RequestCardTodayNum(),
                                           giveAndTake->GetDailyGiveMaxPoint(part->HasCommanderPass()));
    int32_t overGold = 0;
    part->AddInvenCard(*account, mSupportData->CardId, -1, overGold, false);
    PlayPointMotion(reward->gold, reward->factionLevelExp);
    // Comes last to show the new counters. The batch is not sent yet at this point, so Refresh
    // does not skip the update.
    Refresh();
}

void ChatRequestCard::PlayPointMotion(int32_t gold, int32_t exp)
{
    // Stays empty when the item has no object or the anchor tag is missing; the motions are then
    // started without a position.
    std::optional<Host::Vector3> start;
    if (Host::SceneObject* object = ItemObj())
        if (Host::SceneObject* anchor =
                Nimbra::NimbraTagFindExt::FindNimbraTag(*object, "DonateButtonAnchor"))
            start = anchor->GetTransform().Position();
    if (LobbyMotion* motion = GetLobbyMotion()) {
        motion->PlayGoldMotion(gold, start, true);
        motion->PlayExpMotion(exp, start, true);
    }
    LobbyUtil::PlayUISound("giveCard");
}

void ChatRequestCard::ShowSupportTooltip()
{
    const ChatContent* content = mHost != nullptr ? mHost->SupportContent() : nullptr;
    const auto mine = content != nullptr ? content->MySupportInfo() : nullptr;
    if (mine == nullptr)
        return;
    const CardGiveAndTakeData* giveAndTake = GiveAndTakeRow();
    const int32_t max = giveAndTake != nullptr ? giveAndTake->GetDailyGiveMaxPoint(RequestCardHasPass()) : 0;
    const int32_t toMidnight = OstrelLib::LDateTime::RemainSecondsToNextDay(0);
    TorkaString* strings = String();
    OstrelLib::LStringParam param;
    param.Add("giveCount", std::to_string(mine->ExtractSupportAmountDaily()) + " / " + std::to_string(max))
        .Add("Time",
             strings != nullptr ? strings->RemainTimeStr(toMidnight, false) : RemainTimeText(toMidnight));
    Host::SceneObject* parentObj = nullptr;
    if (Host::SceneObject* object = ItemObj()) {
        // Climbs to the topmost parent and searches from there, since the tab is not below this
        // item. If the tag is not found, the item itself carries the tooltip.
        Host::SceneObject* root = object;
        while (root->GetTransform().Parent() != nullptr)
            root = &root->GetTransform().Parent()->Owner();
        parentObj = Nimbra::NimbraTagFindExt::FindNimbraTag(*root, "CorpsInfoTab");
    }
    if (parentObj == nullptr)
        parentObj = ItemObj();
    if (parentObj != nullptr)
        Tooltip::ShowGuideTooltip(parentObj, ItemObj(), TextOrId("Corps.Text.DailyCardGiveLimit", &param));
}

void ChatRequestCard::ShowSupportFailMessage(E_Corps error)
{
    const auto code = static_cast<int32_t>(error);
    // Negative codes show nothing. Of the others, those without a case of their own get the
    // generic error.
    if (code < 0)
        return;
    switch (error) {
    case E_Corps::GiveDelay:
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.SupportDelayTime"), true);
        break;
    case E_Corps::GiveLimit:
    case E_Corps::DailyGiveLimit:
    case E_Corps::TakeLimit:
        LobbyUtil::ShowNotify(TextOrId("Corps.Text.AlreadyGiveFull"), true);
        break;
    case E_Corps::NotEnoughCardCount:
        LobbyUtil::ShowNotify(TextOrId("Corps.Text.NotEnoughCard"), true);
        break;
    case E_Corps::CantGiveToMe:
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.CantSupportMe"), true);
        break;
    default:
        LobbyUtil::ShowGenericError();
        break;
    }
}

// Only unlinks the batch from this card. It stays in the list, so its taps are still sent and
// settled.
void ChatRequestCard::ClearPendingSupport()
{
    if (mPendingSupport != nullptr)
        mPendingSupport->mChatItem = nullptr;
    mPendingSupport = nullptr;
}

}  // namespace Torka
