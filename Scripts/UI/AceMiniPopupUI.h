// The three small popups that spend resources on Ace cards of the lobby's faction: the next additional
// Ace slot ("BuyAdditionalAceCard"), one owned card chosen as an extra Ace card of the season
// ("ChoiceAceCard", by gold, gems or Ace tickets) and a new roll of the additional Ace cards
// ("ReselectAceCard", by gems or a watched rewarded ad). Each refreshes once a second and closes itself
// with "TryAgain" in the season's last minute unless its own request is running; each request answers
// with the whole account, which becomes the current one.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct C_ChoiceAce;
struct CardData;

// Buys the additional Ace slot mSlotIndex of the lobby's faction at the price of the moment.
class AdditionalAceMiniPopupUI
    : public Host::Cloneable<AdditionalAceMiniPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AdditionalAceMiniPopupUI)

    AdditionalAceMiniPopupUI();
    // A copy starts unbound: its node and timer belong to the layer it is opened as.
    AdditionalAceMiniPopupUI(const AdditionalAceMiniPopupUI& other);
    ~AdditionalAceMiniPopupUI() override;

    // Installs the node under parent, binds "Close" and "Confirm" and starts the timer; onFinish runs
    // after a purchase's account became current.
    void Init(Nimbra::NimbraDatayard* parent, int32_t slotIndex, std::function<void()> onFinish);
    // Sends the purchase at the current price; "TryAgain" in the season's last minute.
    void Confirm();
    // Stops the timer, then closes as every layer does.
    void Close(bool immediate) override;

    bool IsRunning() const { return mIsRunning; }

private:
    // Published once a second: the remaining time and the price (it drops as the season passes).
    void Refresh();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mSlotIndex = 0;
    bool mIsRunning = false;
    std::function<void()> mOnFinish;
    OstrelLib::Engine::LRoutine mTimeRoutine;
};

// Chooses one card as an extra Ace card of the season, by gold or gems (Confirm) or by tickets (UseTicket).
class ChoiceAceMiniPopupUI : public Host::Cloneable<ChoiceAceMiniPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ChoiceAceMiniPopupUI)

    ChoiceAceMiniPopupUI();
    ChoiceAceMiniPopupUI(const ChoiceAceMiniPopupUI& other);
    ~ChoiceAceMiniPopupUI() override;

    // Installs the node under parent, binds "Close", "Confirm" and "UseTicket", publishes the resources
    // held and the ticket price ("/{0}" with showTicketCount) and starts the timer. A successful choice
    // calls onFinish(true) before its account becomes current and onFinish(false) after.
    void Init(Nimbra::NimbraDatayard* parent, const std::string& cardId, bool showTicketCount,
              std::function<void(bool)> onFinish);
    // Pays with the gold or gems of the card's rarity price; any other price kind does nothing.
    void Confirm();
    // Pays with Ace tickets; "Ace.Ticket.Error" with too few.
    void UseTicket();
    void Close(bool immediate) override;

    bool IsRunning() const { return mIsRunning; }
    const std::shared_ptr<CardData>& GetCardData() const { return mCardData; }

private:
    void Refresh();
    void SendPacket(const C_ChoiceAce& pkt);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<CardData> mCardData;
    bool mIsRunning = false;
    bool mShowTicketCount = false;
    std::function<void(bool)> mOnFinish;
    OstrelLib::Engine::LRoutine mTimeRoutine;
};

// Rolls the faction's additional Ace cards again, by gems (Confirm) or by a watched rewarded ad.
class ReselectAceMiniPopupUI : public Host::Cloneable<ReselectAceMiniPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ReselectAceMiniPopupUI)

    ReselectAceMiniPopupUI();
    ReselectAceMiniPopupUI(const ReselectAceMiniPopupUI& other);
    ~ReselectAceMiniPopupUI() override;

    // Installs the node under parent, binds "Close", "Confirm" and "ViewAdsButton", publishes the gem
    // price and whether today's ad reselects are left ("AdsAvailable") and starts the timer.
    void Init(Nimbra::NimbraDatayard* parent, std::function<void()> onFinish);
    // Pays with gems.
    void Confirm();
    // Plays a rewarded ad (not in the season's last two minutes) and sends once it was watched.
    void ViewAdsButton();
    void Close(bool immediate) override;

    bool IsRunning() const { return mIsRunning; }
    bool AdsAvailable() const { return mAdsAvailable; }

private:
    void SendPacket(bool ads);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    bool mIsRunning = false;
    bool mAdsAvailable = false;
    std::function<void()> mOnFinish;
    OstrelLib::Engine::LRoutine mTimeRoutine;
};

}  // namespace Torka
