// The shop's gold popup: one gold pack for gems ("BuyGold"); the bought gold flies from the pressed pack
// to the gold counter.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/HostMath.h"
#include "Host/Object.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct GoldShopData;

class PurchaseGoldShopPopupUI
    : public Host::Cloneable<PurchaseGoldShopPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(PurchaseGoldShopPopupUI)

    PurchaseGoldShopPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    PurchaseGoldShopPopupUI(const PurchaseGoldShopPopupUI& other);
    ~PurchaseGoldShopPopupUI() override;

    // Installs the node under `parent` and publishes the actions.
    void Init(Nimbra::NimbraDatayard* parent);
    // The pack shown; the bought gold flies from goldMotionPos (world position).
    void RefreshGoldData(const GoldShopData& goldData, const Host::Vector3& goldMotionPos);
    // "PurchaseButton": the pack for gems; too few gems lead to the shop's gems instead.
    void OnPurchaseButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::string& Id() const { return mId; }
    int32_t Price() const { return mPrice; }
    const Host::Vector3& GoldMotionPos() const { return mGoldMotionPos; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mId;
    int32_t mPrice = 0;
    Host::Vector3 mGoldMotionPos{};
};

}  // namespace Torka
