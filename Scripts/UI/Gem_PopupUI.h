// The popup for a shortage of gold: how much gold is missing, how many gems buy it and how many gems the
// player has; agreeing runs the caller's action with true (pay with gems), or leads to the shop's gem
// offers when the player's gems do not reach the price.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class Gem_PopupUI : public Host::Cloneable<Gem_PopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(Gem_PopupUI)
    using OnExecute = std::function<void(bool useGem)>;
    using OnCancel = std::function<void()>;

    Gem_PopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    Gem_PopupUI(const Gem_PopupUI& other);
    ~Gem_PopupUI() override;

    // The gold form: the title "NotEnoughGold" and the description "BuyGold_Desc" with the missing gold.
    void Init(Nimbra::NimbraDatayard* datayard, int32_t exchangeGold, int32_t needGem, OnExecute onExecute,
              OnCancel onCancel = {});
    // The same popup with a ready title and description.
    void Init(Nimbra::NimbraDatayard* datayard, const std::string& title, const std::string& desc,
              int32_t needGem, OnExecute onExecute, OnCancel onCancel = {});
    // Agreement: too few gems close every popup and open the shop's gems; else the action runs with true.
    void OnPurchaseButton();

    // The gems that buy missingGold: ceil(missing / GemExchangeData.goldPerGem), the quotient in single
    // precision; 0 for missing <= 0, and 0 with a warning when the table has no positive goldPerGem.
    static int32_t NeedGem(int32_t missingGold);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t ExchangeGold() const { return mExchangeGold; }
    int32_t NeedGemCount() const { return mNeedGem; }

private:
    void Bind(Nimbra::NimbraDatayard* datayard, const std::string& title, const std::string& desc,
              int32_t needGem, OnExecute onExecute, OnCancel onCancel);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mExchangeGold = 0;
    int32_t mNeedGem = 0;
    OnExecute mExecute;
};

}  // namespace Torka
