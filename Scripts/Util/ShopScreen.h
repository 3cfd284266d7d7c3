// `torka screen shop`: the lobby on its shop tab as the signed-in faction sees it: the daily card shop's
// slots, the arena's crates, the gold and gem packs and the probability notice.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class ShopUI;

class ShopScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby's start-up, then the shop tab made the active one.
    void Open(ScreenRunner& runner) override;
    // "BoxSelect=KEY", "GoldSelect=ID" and "CardSelect=N" press the tab's places as its buttons do (a place
    // need not be scrolled into view); "ScrollTo=TYPE" scrolls the tab; the rest as the lobby's.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the tab's keys ("ShopTab"), the card shop's slot nodes ("CardSlots") and time
    // left ("RefreshTime"), the page's scroll position and range ("ShopScroll") and the keys of an open
    // crate or gold popup ("PurchaseBoxShopPopup", "PurchaseGoldShopPopup", null when closed).
    boost::json::object Values() const override;

private:
    ShopUI* Tab() const;
};

}  // namespace Torka
