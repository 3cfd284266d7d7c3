// The daily card shop of the shop tab: six offer slots that the server fills anew each day for the
// current faction. It asks for the new day's slots once the day in the account's zone has changed,
// offers one refresh a day for a rewarded ad, takes free slots at once and opens the purchase popup for
// the charged ones. A short show ("CardShopRefreshed") marks the first sight of a refreshed shop.
// A plain object owned by the shop tab; it publishes on the tab's node and the "Slot_" + i nodes below.
#pragma once

#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ShopUI;
class LobbyUI;
struct AccountFaction;
struct S_BuyCardShop;
struct S_RefreshShop;

class ShopCardPanel
{
public:
    static constexpr int32_t MaxSlotCount = 6;
    // The daily request's guard while it is scheduled or outstanding (int maximum).
    static constexpr int64_t WaitingForReply = 2147483647;
    // The wait after a failed daily request before it is tried again.
    static constexpr int64_t RetryDelaySec = 60;
    // The daily request waits a uniform draw from [min, max) seconds, so clients do not ask at once.
    static constexpr float RequestDelayMinSec = 0.1f;
    static constexpr float RequestDelayMaxSec = 2.0f;
    // The ad button comes back this long after a refresh request ended.
    static constexpr float AdButtonDelaySec = 2.0f;
    // The free Sunday card's show: light, sold mark, card flight.
    static constexpr float SundayLightSec = 0.9f;
    static constexpr float SundaySoldSec = 0.5f;
    static constexpr float SundayFlightSec = 2.0f;
    static constexpr const char* ResetPopupTemplate = "Shop/ShopCardResetPopup";
    static constexpr const char* SundayCardEffect = "UI/Reward/FX/FX_CardLight_Choice";

    ShopCardPanel();
    ~ShopCardPanel();
    ShopCardPanel(const ShopCardPanel&) = delete;
    ShopCardPanel& operator=(const ShopCardPanel&) = delete;

    // Takes the tab's node, finds "Slot_0".."Slot_5" and "RefreshTime" below it, publishes "CardSelect"
    // and "OnClickRefreshCardShop" and the slots' open arenas.
    void Init(ShopUI* shopUI, Nimbra::NimbraDatayard* datayard);
    // The tab's account update: the slot list with reason Daily.
    void OnAccountUpdated();
    // The tab's entry: the refresh show check with reason Daily.
    void OnTabEnter();
    // The tab's second while it is the active tab: day check, remaining time, ad button.
    void OnHeartBeat();

    // "OpenSlot4".."OpenSlot6": the open arena of card-shop slots 4 to 6.
    void SetSlotOpenArena();
    // "CardShopCount" and the six slot nodes (locked past the list); then the refresh show check.
    void RefreshCardList(ReasonRefresh reason);
    // Plays the refresh show once per faction and day while the shop is shown and the day unseen; a
    // Button refresh always plays it.
    void CheckRefreshMotion(ReasonRefresh reason);
    void CheckCardRefresh();
    void UpdateRefreshTime();
    void UpdateRefreshAd();

    // "CardSelect" with the slot index as text.
    void OnCardSelected(const std::string& arg);
    // "OnClickRefreshCardShop": the ad refresh popup.
    void OnViewAdsPopupButton();
    void PurchaseCardShop(int32_t index, const CardShopInfo::Slot& slot);
    void SendBuyCardShopPacket(int32_t index, const CardShopInfo::Slot& slot);
    void SendRefreshPacketByDaily();
    void SendRefreshPacketByButton();
    void SendViewAdsPacket();
    // The taken free Sunday card: light, sold mark, card flight from pos. Uses only its arguments, so it
    // may outlive the panel's interest in the slot.
    static Host::Routine FreeSundayCardMotion(CardShopInfo::Slot slot, Host::Vector3 pos,
                                              Host::Ref<Nimbra::NimbraDatayard> slotDatayard);
    // The world position of the centre of the slot node's box collider; zero without one.
    Host::Vector3 SlotCenter(int32_t index) const;
    // Forgets which days' shows were played, so the show can play again.
    void ResetMotionDateNum();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Nimbra::NimbraDatayard* SlotDatayard(int32_t index) const;
    Nimbra::NimbraDatayard* RefreshTimeDatayard() const { return mRefreshTime.Get(); }
    int64_t NextRefreshTime() const { return mNextRefreshTime; }
    bool CanShowAdButton() const { return mCanShowAdButton; }
    int32_t BuySlotIndex() const { return mBuySlotIndex; }
    const std::map<Faction, int32_t>& MotionDateNum() const { return mMotionDateNum; }

private:
    void OnRefreshShopListSuccess(const S_RefreshShop& reply);
    void OnRefreshShopListError(int32_t code);
    void OnRefreshFinal();
    void OnBuyCardShopSuccess(const S_BuyCardShop& reply, const CardShopInfo::Slot& slot);
    // Runs action on the live panel after delay seconds on the lobby.
    void Later(float delay, std::function<void(ShopCardPanel&)> action) const;
    void SendRefreshPacket(ReasonRefresh reason);
    LobbyUI* Lobby() const;
    // The lobby's current faction data with its card shop and slot list, or none.
    AccountFaction* CardShopFaction() const;
    bool IsShopActive() const;

    Host::Ref<ShopUI> mShopUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::array<Host::Ref<Nimbra::NimbraDatayard>, MaxSlotCount> mSlotDatayard;
    Host::Ref<Nimbra::NimbraDatayard> mRefreshTime;
    int64_t mNextRefreshTime = 0;
    bool mCanShowAdButton = true;
    int32_t mBuySlotIndex = -1;
    std::map<Faction, int32_t> mMotionDateNum;
    // Lets delayed calls and replies find the panel while it lives.
    std::shared_ptr<ShopCardPanel*> mSelf;
};

}  // namespace Torka
