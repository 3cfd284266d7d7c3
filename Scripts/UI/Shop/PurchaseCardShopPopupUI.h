// The purchase popup of a charged card-shop slot. The card form shows the card, the copies the slot
// gives, the progress to the next level and the gold that surplus copies turn into; the crate form
// shows what the crate holds. Paid in gems, or in gold with the gem-for-gold popup making up a shortfall;
// "BuyCardShop" on success flies the cards and gold from the slot or queues the crate. The popup's node
// sits under the slot's node, so the template reads the slot's keys too.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Scripts/Share/ShopInfo.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}
namespace Host {
class GridLayout;
}

namespace Torka {

class RewardBoxUI;
struct CardData;
struct CardInvenInfo;
struct S_BuyCardShop;

class PurchaseCardShopPopupUI
    : public Host::Cloneable<PurchaseCardShopPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(PurchaseCardShopPopupUI)

    static constexpr const char* CardTemplate = "Widgets/ShopCard";

    // What a purchase remembers for its reply, which may come after the popup closed.
    struct Purchase
    {
        int32_t SlotIndex = 0;
        CardShopInfo::Slot Slot;
        std::string Id;
        int32_t OverCardCount = 0;
        int32_t OverGold = 0;
        Host::Vector3 CardMotionPos{};
    };

    PurchaseCardShopPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    PurchaseCardShopPopupUI(const PurchaseCardShopPopupUI& other);
    ~PurchaseCardShopPopupUI() override;

    // Installs the node under the slot's node; "PurchasePopupClose", "PurchaseButton"; finds the grid.
    void Init(Nimbra::NimbraDatayard* parent);
    // The card form (chargedCard); nothing for an id without a card row.
    void RefreshCardData(int32_t index, const CardShopInfo::Slot& slot, Host::Vector3 cardMotionPos);
    // The crate form (chargedBox); nothing for a grade without a crate row at the current arena.
    void RefreshBoxData(int32_t index, const CardShopInfo::Slot& slot);
    // Clears the crate model, then closes.
    void Close(bool immediate) override;
    void RewardBoxUIActive(bool b);

    void OnPurchaseButton();
    void ExecutePurchaseCard(bool useGem);
    void SendBuyCardShopPacket(bool useGem);

    // The slot's amount |Count|, the lowest int read as the highest (its negation does not exist).
    static int32_t SlotAmount(const CardShopInfo::Slot& slot);
    // Copies of amount more than the card can still use up to its maximum level, and their gold.
    static void CalcOverGold(const CardInvenInfo& entry, const CardData& card, int32_t amount,
                             int32_t& overCardCount, int32_t& overGold);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t SlotIndex() const { return mSlotIndex; }
    const std::string& Id() const { return mId; }
    int32_t Price() const { return mPrice; }
    int32_t OverCardCount() const { return mOverCardCount; }
    int32_t OverGold() const { return mOverGold; }
    const CardShopInfo::Slot& Slot() const { return mSlot; }
    const Host::Vector3& CardMotionPos() const { return mCardMotionPos; }
    RewardBoxUI* GetRewardBoxUI() const { return mRewardBoxUI.Get(); }

    // The values a purchase sends and its reply uses.
    Purchase RememberPurchase() const;
    // Sends "BuyCardShop" for the purchase and closes the popup when it is still open; the reply uses only
    // the purchase, so it runs the same after the popup is gone.
    static void SendPurchase(const Purchase& purchase, bool useGem, Host::Ref<PurchaseCardShopPopupUI> popup);
    static void OnPurchaseCardSuccess(const S_BuyCardShop& reply, const Purchase& purchase);
    static void OnPurchaseCardError(int32_t code);

private:
    void CreateCardObj();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mSlotIndex = 0;
    std::string mId;
    int32_t mPrice = 0;
    int32_t mOverCardCount = 0;
    int32_t mOverGold = 0;
    Host::Ref<Host::GridLayout> mGradeInfo;
    CardShopInfo::Slot mSlot;
    Host::Ref<RewardBoxUI> mRewardBoxUI;
    Host::Vector3 mCardMotionPos{};
};

}  // namespace Torka
