/*
 * Each popup's Init installs its node, binds the buttons and starts SeasonTimer, which watches the
 * season's end and publishes what changes with time. The payment handlers make their checks, raise
 * mIsRunning and end in SendRequest, which blocks input, passes a good answer to the popup's
 * callback and closes the popup when the request is over. mIsRunning links the two paths: it keeps
 * the timer from closing a popup whose request is under way. Callbacks that can outlive the popup
 * hold a Host::Ref or their own copy of onFinish.
 */
#include "Scripts/UI/AceMiniPopupUI.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Routine.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <fmt/format.h>

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;
using OstrelLib::Engine::LUILayerBase;

// The ad reselect is refused earlier than the purchases: an ad takes time to watch.
constexpr int32_t kAdsDisableSec = 120;

void NotifyRefusal(const std::string& message)
{
    LobbyUtil::ShowNotify(message, true);
}

// Fewer than `limit` seconds of the Ace season are left.
bool SeasonEndsWithin(int32_t limit = Const::AcePurchaseDisableSec)
{
    // The comparison is strict: with kAdsDisableSec, 120 seconds left still passes and 119 is
    // refused. A season already over, with zero or less left, counts as ending too.
    return AceInfo::GetSeasonRemainTime() < limit;
}

// The season the faction's Ace cards belong to, as the account stores it.
int32_t StoredSeason()
{
    const AccountFaction* data = LobbyUtil::AccountLobbyFactionData();
    return data != nullptr ? data->AceInfo.Season : 0;
}

// The remaining time of the season with its seconds, as the popups show it.
OstrelLib::LStringParam RemainTimeParam()
{
    // Without the string table the bare number of seconds is shown, so 90 seconds left reads "90".
    const int32_t left = AceInfo::GetSeasonRemainTime();
    TorkaString* strings = String();
    return OstrelLib::LStringParam("RemainTime", strings != nullptr ? strings->RemainTimeStr(left, false)
                                                                    : std::to_string(left));
}

// Once at once and then every second: in the season's last minute a popup without a request of its own
// shows "TryAgain" and closes; otherwise refresh publishes what changes with time.
Host::Routine SeasonTimer(Host::Ref<LUILayerBase> layer, std::function<bool()> isRunning,
                          std::function<void()> refresh)
{
    while (true) {
        // The popup is looked up anew on every round because it can go away during the wait.
        // isRunning and refresh capture the popup itself, so they may be called only after this
        // check has found it alive.
        LUILayerBase* popup = layer.Get();
        if (popup == nullptr || popup->IsClosing())
            co_return;
        // A running request exempts the popup: SendRequest closes it when the request ends, and
        // until then the loop goes on refreshing.
        if (SeasonEndsWithin() && !isRunning()) {
            NotifyRefusal(SystemMessageOrId("TryAgain"));
            popup->Close(false);
            co_return;
        }
        if (refresh)
            refresh();
        co_yield Host::Wait::Seconds(1.0f);
    }
}

// Sends the request with input blocked. The finally action lifts the block and closes the popup; an
// error shows the generic error, and so does an answer without an account (the account stays as it was).
template <class TResponse, class TRequest>
void SendRequest(LUILayerBase& popup, const char* command, const TRequest& request,
                 std::function<void(const TResponse&)> onResponse)
{
    // Checked before BlockUI: a block set without a request to follow would have no finally action
    // to lift it.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        popup.Close(false);
        return;
    }
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    // command stays a bare pointer until the answer arrives, so callers have to pass a string
    // literal or other text that lives as long. The popup is held as a Ref because it may be
    // destroyed while the request is under way.
    Host::Ref<LUILayerBase> self(&popup);
    comm->Send<TResponse>(
        command, request,
        [onResponse = std::move(onResponse), command](const TResponse& reply, const std::any&) {
            if (reply.Account == nullptr) {
                OstrelLib::LDebug::Warn("{}: the answer carries no account", command);
                LobbyUtil::ShowGenericError();
                return;
            }
            onResponse(reply);
        },
        [](int32_t, const std::any&) { LobbyUtil::ShowGenericError(); },
        [self](const std::any&) {
            // The block is lifted before the popup is looked up, so input comes back even when the
            // popup is already gone.
            LobbyFunc::UnblockUI();
            if (LUILayerBase* layer = self.Get())
                layer->Close(false);
        });
}

// Installs the popup's node under parent (the UI root without one).
Nimbra::NimbraDatayard& InstallPopupNode(LUILayerBase& popup, Nimbra::NimbraDatayard* parent)
{
    return Nimbra::NimbraDatayard::Install(popup.Owner(), parent != nullptr ? parent : NimbraRoot());
}

// Goes through OnBackButton rather than Close, so the button takes the same path as going back.
// The function holds a Ref, as the node could call it after the popup has gone.
void BindClose(Nimbra::NimbraDatayard& node, LUILayerBase& popup)
{
    Host::Ref<LUILayerBase> self(&popup);
    node.Set("Close", NimbraValue::Function([self] {
                 if (LUILayerBase* layer = self.Get())
                     layer->OnBackButton();
             }));
}

}  // namespace

// Additional slot.

AdditionalAceMiniPopupUI::AdditionalAceMiniPopupUI() = default;

AdditionalAceMiniPopupUI::AdditionalAceMiniPopupUI(const AdditionalAceMiniPopupUI& other) : Cloneable(other)
{
}

AdditionalAceMiniPopupUI::~AdditionalAceMiniPopupUI() = default;

void AdditionalAceMiniPopupUI::Init(Nimbra::NimbraDatayard* parent, int32_t slotIndex,
                                    std::function<void()> onFinish)
{
    mSlotIndex = slotIndex;
    mOnFinish = std::move(onFinish);
    Nimbra::NimbraDatayard& node = InstallPopupNode(*this, parent);
    mDatayard = &node;
    BindClose(node, *this);
    Nimbra::BindAction(node, "Confirm", *this, &AdditionalAceMiniPopupUI::Confirm);
    // Started last: the first round runs at once and calls Refresh, which needs mDatayard and
    // mSlotIndex already set.
    mTimeRoutine.Start(this, SeasonTimer(
                                 this, [this] { return mIsRunning; }, [this] { Refresh(); }));
}

void AdditionalAceMiniPopupUI::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const OstrelLib::LStringParam param = RemainTimeParam();
    node->Set("RemainTime", TextOrId("Ace.Text.RemainTime", &param));
    // The price is asked for on each tick because it changes with time. Confirm asks again, so the
    // price sent is that of the click, not the one last shown.
    const auto [kind, price] = AceInfo::GetAdditionalPrice(LobbyUtil::LobbyFaction(), mSlotIndex);
    node->Set("PriceType", kind);
    node->Set("PriceValue", price);
}

// The balance is not compared here: AcePopupNormalTab::AdditionalSlotSelect does that before it
// opens this popup. The season is checked again, as time may have run down while the popup was
// open.
void AdditionalAceMiniPopupUI::Confirm()
{
    if (SeasonEndsWithin()) {
        NotifyRefusal(SystemMessageOrId("TryAgain"));
        return;
    }
    PlayUISound1();
    const Faction faction = LobbyUtil::LobbyFaction();
    const auto [kind, price] = AceInfo::GetAdditionalPrice(faction, mSlotIndex);
    mIsRunning = true;
    SendRequest<S_BuyAdditionalAceCard>(
        *this, "BuyAdditionalAceCard",
        C_BuyAdditionalAceCard{faction, mSlotIndex, StoredSeason(), kind, price},
        [onFinish = mOnFinish](const S_BuyAdditionalAceCard& reply) {
            // The account is made current first, so onFinish already sees the bought card's
            // account. onFinish was copied into the callback and does not need the popup.
            AccountExt::ApplyToTorkaAccount(reply.Account);
            if (onFinish)
                onFinish();
        });
}

void AdditionalAceMiniPopupUI::Close(bool immediate)
{
    // Stopped first so that no further tick publishes to the node or calls Close again while the
    // layer is closing.
    mTimeRoutine.Stop();
    LUILayerBase::Close(immediate);
}

// Ace choice.

ChoiceAceMiniPopupUI::ChoiceAceMiniPopupUI() = default;

ChoiceAceMiniPopupUI::ChoiceAceMiniPopupUI(const ChoiceAceMiniPopupUI& other) : Cloneable(other) {}

ChoiceAceMiniPopupUI::~ChoiceAceMiniPopupUI() = default;

void ChoiceAceMiniPopupUI::Init(Nimbra::NimbraDatayard* parent, const std::string& cardId,
                                bool showTicketCount, std::function<void(bool)> onFinish)
{
    mShowTicketCount = showTicketCount;
    mOnFinish = std::move(onFinish);
    Nimbra::NimbraDatayard& node = InstallPopupNode(*this, parent);
    mDatayard = &node;
    BindClose(node, *this);
    Nimbra::BindAction(node, "Confirm", *this, &ChoiceAceMiniPopupUI::Confirm);
    Nimbra::BindAction(node, "UseTicket", *this, &ChoiceAceMiniPopupUI::UseTicket);

    // An unknown id leaves mCardData null. The popup still opens and shows the remaining time, but
    // the ticket button is published as unusable and both payment handlers return without sending.
    mCardData = LobbyUtil::FindCard(cardId);
    if (mCardData == nullptr)
        OstrelLib::LDebug::Warn("ChoiceAceMiniPopupUI: the card \"{}\" is not in the battle data", cardId);
    const std::shared_ptr<Account>& account = GetAccount();
    const int32_t gold = account != nullptr ? account->TotalGold : 0;
    const int32_t gems = account != nullptr ? account->TotalGem : 0;
    const int32_t tickets =
        account != nullptr && account->AccountResource != nullptr ? account->AccountResource->AceTicket : 0;
    const int32_t ticketPrice =
        mCardData != nullptr ? AceInfo::GetChoicePrice(mCardData->rarity, true).second : 0;
    node.Set("ShowTicketCountInclude", showTicketCount);
    node.Set("TotalGold", gold);
    node.Set("TotalGem", gems);
    // For a ticket price of 3 the text is "/3" beside the count and plain "3" otherwise. With 5
    // tickets held CanUseTicket is true, with 2 it is false. Without a card the price falls back
    // to 0, so the null check is what keeps the button off.
    node.Set("Price", showTicketCount ? fmt::format("/{0}", ticketPrice) : fmt::format("{0}", ticketPrice));
    node.Set("TicketCount", tickets);
    node.Set("CanUseTicket", mCardData != nullptr && tickets >= ticketPrice);
    mTimeRoutine.Start(this, SeasonTimer(
                                 this, [this] { return mIsRunning; }, [this] { Refresh(); }));
}

void ChoiceAceMiniPopupUI::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const OstrelLib::LStringParam param = RemainTimeParam();
    node->Set("AceChoiceDesc", TextOrId("Ace.Choice.Popup", &param));
    if (mCardData == nullptr)
        return;
    const auto [kind, price] = AceInfo::GetChoicePrice(mCardData->rarity, false);
    node->Set("PriceType", kind);
    node->Set("PriceValue", price);
}

void ChoiceAceMiniPopupUI::Confirm()
{
    if (SeasonEndsWithin()) {
        NotifyRefusal(SystemMessageOrId("TryAgain"));
        return;
    }
    const std::shared_ptr<Account>& account = GetAccount();
    if (mCardData == nullptr || account == nullptr)
        return;
    // Kind and price are computed again at the click and compared with the account's present
    // balance, not with the totals Init published. A balance equal to the price passes. Each
    // refusal returns before mIsRunning is raised, so the timer can still close the popup.
    const auto [kind, price] = AceInfo::GetChoicePrice(mCardData->rarity, false);
    if (kind != ResourceType::gem && kind != ResourceType::gold)
        return;
    if (kind == ResourceType::gem && account->TotalGem < price) {
        NotifyRefusal(SystemMessageOrId("NotEnoughGem"));
        return;
    }
    if (kind == ResourceType::gold && account->TotalGold < price) {
        NotifyRefusal(SystemMessageOrId("NotEnoughGold"));
        return;
    }
    PlayUISound1();
    mIsRunning = true;
    SendPacket(C_ChoiceAce{LobbyUtil::LobbyFaction(), mCardData->id, StoredSeason(), kind, price});
}

void ChoiceAceMiniPopupUI::UseTicket()
{
    if (SeasonEndsWithin()) {
        NotifyRefusal(SystemMessageOrId("TryAgain"));
        return;
    }
    const std::shared_ptr<Account>& account = GetAccount();
    if (mCardData == nullptr || account == nullptr)
        return;
    // The true argument asks for the rarity's ticket price, where Confirm passes false for the
    // gold or gem price. An account without an AccountResource counts as holding no tickets.
    const int32_t price = AceInfo::GetChoicePrice(mCardData->rarity, true).second;
    const int32_t tickets = account->AccountResource != nullptr ? account->AccountResource->AceTicket : 0;
    if (tickets < price) {
        NotifyRefusal(TextOrId("Ace.Ticket.Error"));
        return;
    }
    PlayUISound1();
    mIsRunning = true;
    SendPacket(
        C_ChoiceAce{LobbyUtil::LobbyFaction(), mCardData->id, StoredSeason(), ResourceType::ticket, price});
}

void ChoiceAceMiniPopupUI::SendPacket(const C_ChoiceAce& pkt)
{
    // onFinish(true) comes before the account-update event, so the caller can prepare its refresh.
    SendRequest<S_ChoiceAce>(*this, "ChoiceAceCard", pkt, [onFinish = mOnFinish](const S_ChoiceAce& reply) {
        // AcePopupChoiceTab uses the true call to mark its next list as a purchase refresh; the
        // false call, made once the account is current, is ignored there.
        if (onFinish)
            onFinish(true);
        AccountExt::ApplyToTorkaAccount(reply.Account);
        if (onFinish)
            onFinish(false);
        LobbyUtil::PlayUISound("battleResultMedal");
    });
}

void ChoiceAceMiniPopupUI::Close(bool immediate)
{
    mTimeRoutine.Stop();
    LUILayerBase::Close(immediate);
}

// Reselect.

ReselectAceMiniPopupUI::ReselectAceMiniPopupUI() = default;

ReselectAceMiniPopupUI::ReselectAceMiniPopupUI(const ReselectAceMiniPopupUI& other) : Cloneable(other) {}

ReselectAceMiniPopupUI::~ReselectAceMiniPopupUI() = default;

void ReselectAceMiniPopupUI::Init(Nimbra::NimbraDatayard* parent, std::function<void()> onFinish)
{
    mOnFinish = std::move(onFinish);
    Nimbra::NimbraDatayard& node = InstallPopupNode(*this, parent);
    mDatayard = &node;
    BindClose(node, *this);
    Nimbra::BindAction(node, "Confirm", *this, &ReselectAceMiniPopupUI::Confirm);
    Nimbra::BindAction(node, "ViewAdsButton", *this, &ReselectAceMiniPopupUI::ViewAdsButton);

    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    const AceReselectData* reselect = data != nullptr ? data->AceReselectData.get() : nullptr;
    if (reselect == nullptr)
        OstrelLib::LDebug::Warn("ReselectAceMiniPopupUI: no AceReselectData");
    node.Set("PriceValue", reselect != nullptr ? reselect->gem : 0);
    // The day's ad reselects are used up only when the last one was today: the count is of that day.
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    const int32_t adCount = reselect != nullptr ? reselect->adCount : 0;
    // With an adCount of 3, a count of 3 dated today makes ads unavailable; the same 3 dated
    // yesterday is stale and leaves them available. An adCount of 0, also used when the reselect
    // data is missing, sets no limit.
    mAdsAvailable = !(adCount > 0 && faction != nullptr && faction->AceInfo.AdReselectCount >= adCount &&
                      faction->AceInfo.ReselectDateNum >= OstrelLib::LDateTime::DateNum());
    node.Set("AdsAvailable", mAdsAvailable);
    // The gem price does not change with time, so refresh is empty and the timer only watches for
    // the season's end.
    mTimeRoutine.Start(this, SeasonTimer(this, [this] { return mIsRunning; }, {}));
}

void ReselectAceMiniPopupUI::Confirm()
{
    if (SeasonEndsWithin()) {
        NotifyRefusal(SystemMessageOrId("TryAgain"));
        return;
    }
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    const std::shared_ptr<Account>& account = GetAccount();
    if (data == nullptr || data->AceReselectData == nullptr || account == nullptr)
        return;
    if (account->TotalGem < data->AceReselectData->gem) {
        NotifyRefusal(SystemMessageOrId("NotEnoughGem"));
        return;
    }
    PlayUISound1();
    mIsRunning = true;
    SendPacket(false);
}

void ReselectAceMiniPopupUI::ViewAdsButton()
{
    if (SeasonEndsWithin(kAdsDisableSec)) {
        NotifyRefusal(SystemMessageOrId("TryAgain"));
        return;
    }
    if (!mAdsAvailable) {
        NotifyRefusal(TextOrId("Ace.Reselect.AdError"));
        return;
    }
    PlayUISound1();
    // Raised before the ad starts, so the timer does not close the popup when the season's last
    // minute begins during the ad.
    mIsRunning = true;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<ReselectAceMiniPopupUI> self(this);
    // An ad that was not watched sends nothing; the popup stays open until the player closes it.
    Advertisement::StartAds(AdvertiseZone::torkaads_ace_reselect, [self](bool watched) {
        // This block is lifted before SendPacket sets one of its own, so each BlockUI has its own
        // UnblockUI. The popup may have been closed during the ad, and then nothing is sent.
        LobbyFunc::UnblockUI();
        ReselectAceMiniPopupUI* popup = self.Get();
        if (watched && popup != nullptr && !popup->IsClosing())
            popup->SendPacket(true);
    });
}

void ReselectAceMiniPopupUI::SendPacket(bool ads)
{
    SendRequest<S_ReselectAceCard>(*this, "ReselectAceCard",
                                   C_ReselectAceCard{LobbyUtil::LobbyFaction(), StoredSeason(), ads},
                                   [onFinish = mOnFinish](const S_ReselectAceCard& reply) {
                                       AccountExt::ApplyToTorkaAccount(reply.Account);
                                       if (onFinish)
                                           onFinish();
                                   });
}

void ReselectAceMiniPopupUI::Close(bool immediate)
{
    mTimeRoutine.Stop();
    LUILayerBase::Close(immediate);
}

}  // namespace Torka
