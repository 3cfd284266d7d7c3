// One special-deal panel of the shop tab (deal slots 0 to 3, node "SpecialDeal1".."SpecialDeal4"): the
// deal's texts, price, time left and purchases left, its layout of reward places, and the request for the
// slot's next deal once the time is up.
#pragma once

#include "Host/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct AccountFaction;
struct SpecialDealData;
struct SpecialDealInfo;
class ShopUI;
class SpecialDealLayout;

class ShopSpecialDealPanel
{
public:
    // While a slot's deal stays expired, the next request waits this long after the last answer.
    static constexpr int32_t RetryAfterSec = 60;

    // Finds the node "SpecialDeal" + (slotNum + 1) below the tab's node and sets up the seven layouts;
    // an InvalidOperationError names a missing node or object.
    ShopSpecialDealPanel(ShopUI& shopUI, int32_t slotNum, Nimbra::NimbraDatayard* shopDatayard);
    ~ShopSpecialDealPanel();
    ShopSpecialDealPanel(const ShopSpecialDealPanel&) = delete;
    ShopSpecialDealPanel& operator=(const ShopSpecialDealPanel&) = delete;

    void Refresh();
    void SetData(const AccountFaction& factData, const SpecialDealInfo& dealInfo,
                 const SpecialDealData& dealData);
    void SetLayoutData(const SpecialDealData& dealData);
    // Sends "RefreshSpecialDeal" unless one is under way or the last answer came less than RetryAfterSec ago.
    void RequestUpdate();

    int32_t SlotNum() const { return mSlotNum; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::string& CurrentLayoutType() const { return mLayoutType; }
    SpecialDealLayout* Layout(const std::string& layoutType) const;
    bool RequestingUpdate() const { return mRequestingUpdate; }

private:
    void InitLayouts();

    ShopUI* mShopUI = nullptr;
    int32_t mSlotNum = 0;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    bool mRequestingUpdate = false;
    std::string mLayoutType;
    std::map<std::string, Host::Ref<SpecialDealLayout>> mLayouts;
    // The game time of the last answer (or failure) of "RefreshSpecialDeal".
    std::optional<int32_t> mLastAnswerTime;
};

}  // namespace Torka
