// What the shop's two pass offers share: the panel's node found depth-first below the shop's node, the
// button, duration and value published there, the panel's visibility on the shop's node (shown while the
// current faction does not hold the pass) and the button opening the pass's offer popup.
#pragma once

#include "Host/Object.h"

#include <cstdint>
#include <memory>

namespace Nimbra {
class NimbraDatayard;
}
namespace OstrelLib::Engine {
class LUILayerManager;
}

namespace Torka {

struct AccountFaction;
class ShopUI;

class ShopPassPanel
{
public:
    // The keys of one pass.
    struct Keys
    {
        const char* Node;      // the panel's node
        const char* Button;    // its button's action
        const char* Duration;  // durationDays
        const char* Value;     // the value shown on the panel
        const char* Shown;     // the panel's visibility, on the shop's node
    };

    ShopPassPanel(const ShopPassPanel&) = delete;
    ShopPassPanel& operator=(const ShopPassPanel&) = delete;
    virtual ~ShopPassPanel();

    // The panel's visibility on the shop's node.
    void Refresh();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

protected:
    // Publishes the keys and refreshes; `held` tells whether a faction holds the pass.
    ShopPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard, const Keys& keys,
                  int32_t durationDays, int32_t value, bool (*held)(const AccountFaction&));

    // The button's reaction: the pass's offer popup.
    virtual void OnButton() = 0;
    // The start of the popup's opening: the shop's first UI sound, then the layer manager to open it on;
    // none (and no sound) without a shop or a manager.
    OstrelLib::Engine::LUILayerManager* BeginOpen();

private:
    Host::Ref<ShopUI> mShopUI;
    Host::Ref<Nimbra::NimbraDatayard> mShopDatayard;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    const char* mShownKey;
    bool (*mHeld)(const AccountFaction&);
    // Lets the button find the panel while it lives.
    std::shared_ptr<ShopPassPanel*> mSelf;
};

}  // namespace Torka
