// `torka screen shop`: the lobby on its shop tab as the signed-in faction sees it: the daily card shop's
// slots, the arena's crates, the gold and gem packs and the probability notice.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Torka {

class ShopUI;

class ShopScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~ShopScreen() override;

    // The lobby's start-up, then the shop tab made the active one. From then on the shop's commands are told
    // as they go out ("send BuyBox {request}", with "BuyCardShop", "BuyGold", "ViewAdsShopBox" and
    // "RefreshShopList").
    void Open(ScreenRunner& runner) override;
    // The lobby's, then each point flight as it starts ("flight Gold 120 from (x, y, z)", the kind, the
    // amount, the world position its icons start from, and the icon template when it is not the kind's).
    void AfterFrame() override;
    // "BoxSelect=KEY", "GoldSelect=ID" and "CardSelect=N" press the tab's places as its buttons do (a place
    // need not be scrolled into view); "ScrollTo=TYPE" scrolls the tab; the rest as the lobby's.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the tab's keys ("ShopTab"), the card shop's slot nodes ("CardSlots") and time
    // left ("RefreshTime"), the page's scroll position and range ("ShopScroll") and the keys of an open
    // crate or gold popup ("PurchaseBoxShopPopup", "PurchaseGoldShopPopup", null when closed).
    boost::json::object Values() const override;

private:
    ShopUI* Tab() const;

    uint64_t mSendingToken = 0;
    // The flights told, one per kind: the latest play seen.
    // The deal last told per special-deal panel ("deal N ID" once it changes).
    std::vector<std::string> mToldDeals;
};

}  // namespace Torka
