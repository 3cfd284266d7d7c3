// The winter token event's resource pop-up: an amount of gold, gems or ace tickets, as information (the
// simple form) or as a shop item bought for held tokens (the shop form).
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class TokenEventResourcePopupUI
    : public Host::Cloneable<TokenEventResourcePopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TokenEventResourcePopupUI)
    static constexpr const char* TemplateName = "TokenEvent/TokenEventResourcePopup";

    TokenEventResourcePopupUI();
    TokenEventResourcePopupUI(const TokenEventResourcePopupUI& other);
    ~TokenEventResourcePopupUI() override;

    // The shop form of shop row itemIndex: the first of its gold, gems and ace tickets above 0, its price,
    // whether the held tokens pay it (fixed now) and the purchase button.
    void InitShop(Nimbra::NimbraDatayard* parent, int32_t itemIndex);
    void InitSimple(Nimbra::NimbraDatayard* parent, ResourceType resourceType, int32_t value,
                    const std::string& icon);
    // Buys the shop row for held tokens; the goods fly from the pop-up, then it closes.
    void OnPurchase();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t Index() const { return mIndex; }

private:
    bool Install(Nimbra::NimbraDatayard* parent);
    // Publishes the resource's type and title and plays its opening sound.
    void PublishResource(ResourceType type);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mIndex = -1;
};

}  // namespace Torka
