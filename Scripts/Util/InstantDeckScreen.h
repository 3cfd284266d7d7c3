// `torka screen instant-deck`: the lobby with the quick deck chooser opened over it as a challenge's entry
// opens it: the lobby's commander and preset, a fixed-level battle, the first challenge of the data (none
// without one) and no active Ace mark.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Torka {

class InstantDeckSelectorPopupUI;

class InstantDeckScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby's start-up, then the popup; a ScreenError when the lobby has no commander.
    void Open(ScreenRunner& runner) override;
    // The lobby's values, the popup's under "InstantDeck" (null once it closed) with its panel's under
    // "InstantDeck.Panel", and the category and preset the apply action was given under "Applied" (null
    // before it ran).
    boost::json::object Values() const override;

private:
    InstantDeckSelectorPopupUI* Popup() const;

    struct Applied
    {
        std::string category;
        int32_t preset = 0;
    };
    std::optional<Applied> mApplied;
};

}  // namespace Torka
