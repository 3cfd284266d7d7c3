// `torka screen deck`: the lobby on its Deck tab, as the first login opens it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class DeckUI;

class DeckScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    // Lets go of the tab's card tiles while the scene still stands.
    ~DeckScreen() override;

    // The lobby's start-up, then the Deck tab made the active one.
    void Open(ScreenRunner& runner) override;
    // "hold=ID" holds the tile of that card (an owned card outside the deck waits to be placed, a deck
    // card starts dragging); the lobby's own actions otherwise.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // "card:ID" is the tile of that card id, "slot:N" the tile in deck slot N (0 to 7).
    std::optional<Host::Vector3> Target(const std::string& kind, const std::string& rest) override;
    // The lobby's values, the tab's keys under "DeckTab" and the edited deck under "Deck" (its
    // "Category", "Cards" and "Skills").
    boost::json::object Values() const override;

private:
    DeckUI* Tab() const;
};

}  // namespace Torka
