// The winter token event's crate pop-up: what a crate holds for the lobby's current faction's arena, as
// information (the simple form) or as a shop item bought for held tokens (the shop form).
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RewardBoxUI;
struct RewardBoxData;

class TokenEventBoxPopupUI : public Host::Cloneable<TokenEventBoxPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TokenEventBoxPopupUI)
    static constexpr const char* TemplateName = "TokenEvent/TokenEventBoxPopup";

    TokenEventBoxPopupUI();
    TokenEventBoxPopupUI(const TokenEventBoxPopupUI& other);
    ~TokenEventBoxPopupUI() override;

    // The shop form of shop row itemIndex: its price, whether the held tokens pay it (fixed now) and the
    // purchase button.
    void InitShop(Nimbra::NimbraDatayard* parent, const std::string& boxKeyId, int32_t itemIndex);
    void InitSimple(Nimbra::NimbraDatayard* parent, const std::string& boxKeyId);
    // Publishes the crate of the grade at the lobby's current faction's arena and shows its model opened.
    void RefreshBox(const std::string& boxKeyId);
    // fixCountInUI's entries 0, 1 and 2 for rare, elite and epic (0 when the list is shorter), their sum
    // for none.
    static int32_t GetFixCardCount(const RewardBoxData& boxData, CardRarity rarity);
    // Buys the shop row for held tokens; the crate is queued and confirmed, then the pop-up closes.
    void OnPurchase();
    // Releases the crate model, then closes the layer.
    void Close(bool immediate) override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t Index() const { return mIndex; }

private:
    bool Install(Nimbra::NimbraDatayard* parent);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<RewardBoxUI> mRewardBoxUI;
    int32_t mIndex = -1;
};

}  // namespace Torka
