// `torka screen ace`: the lobby on its Deck tab with the Ace popup opened by the tab's Ace button, on its
// normal tab.
#pragma once

#include "Scripts/Util/DeckScreen.h"

namespace Torka {

class AcePopupUI;

class AceScreen : public DeckScreen
{
public:
    using DeckScreen::DeckScreen;
    ~AceScreen() override;

    // The Deck tab, then its Ace button pressed; a ScreenError when Ace is not open for the lobby's
    // faction or the popup did not open.
    void Open(ScreenRunner& runner) override;
    // The deck screen's values and the popup's under "Ace": its own keys, the normal tab's ("Normal", with
    // the card ids shown in "Cards" and "AdditionalCards" and each slot's keys in "Slots") and the choice
    // tab's ("Choice").
    boost::json::object Values() const override;

private:
    AcePopupUI* Popup() const;
};

}  // namespace Torka
