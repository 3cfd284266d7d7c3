// `torka screen cmdr-skills`: the lobby on its Deck tab with the commander-skill panel open.
#pragma once

#include "Scripts/Util/DeckScreen.h"

#include <optional>

namespace Torka {

class DeckCmdrUI;

class CmdrSkillScreen : public DeckScreen
{
public:
    using DeckScreen::DeckScreen;

    // The Deck tab, then its commander-skill button pressed.
    void Open(ScreenRunner& runner) override;
    // "skill=ID" taps that skill of the panel (an active one opens its menu or unlock popup, a passive one
    // is chosen, toggles its description or opens its unlock popup); the deck screen's actions otherwise.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // "skill:ID" is the button of that skill on the panel; the deck screen's targets otherwise.
    std::optional<Host::Vector3> Target(const std::string& kind, const std::string& rest) override;
    // The deck screen's values and the panel's under "CmdrSkills": its own keys, "Active" (one object a
    // line's node) and "Passive" (one a depth's node); the open unlock popup's values under "UnlockPopup"
    // and the gem popup's under "GemPopup" (null when closed).
    boost::json::object Values() const override;

private:
    DeckCmdrUI* Panel() const;
};

}  // namespace Torka
