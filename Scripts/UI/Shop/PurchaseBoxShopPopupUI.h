// The shop's crate popup: what one crate of the shop holds, taken for gems ("BuyBox") or, once per
// cool-down, for a rewarded ad ("ViewAdsShopBox"). A special-deal slot opens it as an information view
// without the buy button and with price 0. A granted crate goes to the lobby's crate queue; the popup
// itself closes as soon as a request or an ad starts, and the request callbacks use only the faction
// and key they captured.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

class RewardBoxUI;
struct RewardBoxData;
struct RewardBoxTakeResult;

class PurchaseBoxShopPopupUI : public Host::Cloneable<PurchaseBoxShopPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(PurchaseBoxShopPopupUI)

    PurchaseBoxShopPopupUI();
    // A copy starts unbound: its node, crate model and routine belong to the layer it is opened as.
    PurchaseBoxShopPopupUI(const PurchaseBoxShopPopupUI& other);
    ~PurchaseBoxShopPopupUI() override;

    // Installs the node under `parent` and publishes the actions and "IsShowPurchaseButton".
    void Init(Nimbra::NimbraDatayard* parent, bool isShowPurchaseButton);
    // Fills the popup for the crate `boxKey` of `faction` at `price` gems and starts the once-a-second
    // ad refresh; nothing at all for a key without a crate row.
    void RefreshBoxData(Faction faction, const std::string& boxKey, int32_t price);
    // Clears the crate model, then closes the layer.
    void Close(bool immediate) override;
    // Shows or hides the crate model's object.
    void RewardBoxUIActive(bool b);

    // "PurchaseButton": the crate for gems; too few gems lead to the shop's gems instead.
    void OnPurchaseButton();
    // "ViewAdsButton": the crate for a rewarded ad once the cool-down has run out.
    void OnViewAdsButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    RewardBoxUI* BoxModel() const { return mRewardBoxUI.Get(); }
    Faction GetFaction() const { return mFaction; }
    const std::string& BoxKey() const { return mBoxKey; }
    int32_t Price() const { return mPrice; }

private:
    void UpdateAdsInfo();
    void RefreshFixCardSet(const RewardBoxData& box);
    void RefreshShowcaseCards(const RewardBoxData& box);
    void RefreshSpecialInfo(const RewardBoxData& box);
    // After the ad: "ViewAdsShopBox" for the captured crate (the popup may be gone by then).
    static void SendViewAds(Faction faction, std::string boxKey);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Faction mFaction = Faction::none;
    std::string mBoxKey;
    int32_t mPrice = 0;
    Host::Ref<Nimbra::NimbraGrid> mGradeInfo;
    Host::Ref<RewardBoxUI> mRewardBoxUI;
    OstrelLib::Engine::LRoutine mAdsRoutine;
};

// One shop-crate ad reward kept in process memory when the ad ended while the session had expired; the
// lobby's entry checks deliver it with "ViewAdsShopBox" at the next lobby entry. The pair belongs to the
// account that watched the ad: another account's login drops it.
class ShopBoxViewAds
{
public:
    ShopBoxViewAds() = delete;

    // Overwrites the one pending pair, for the current account.
    static void SetPending(Faction faction, const std::string& boxKey);
    // A pair is pending for the current account; one kept for another account is dropped here.
    static bool HavePendingAds();
    // Sends the pair (clearing it first), applies the answer, queues a granted crate at the head of the
    // lobby's queue and confirms it; callback(true) on success, callback(false) on error.
    static void ProcessPendingAds(std::function<void(bool)> callback);

    // The pending pair (none and "" when nothing is pending) and its account, for tests and dumps.
    static Faction PendingFaction();
    static const std::string& PendingBoxKey();
    static const std::string& PendingAccountId();
    static void Clear();
};

}  // namespace Torka
