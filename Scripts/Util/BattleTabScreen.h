// `torka screen battle-tab`: the lobby on its Battle tab, as the first login opens it.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class BattleUI;

class BattleTabScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby's start-up, then the Battle tab made the active one.
    void Open(ScreenRunner& runner) override;
    // "start" presses the start button, "menu" the menu button, "cancel" cancels matching; the lobby's
    // own actions otherwise.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values, the tab's keys and "MenuStatus".
    boost::json::object Values() const override;

private:
    BattleUI* Tab() const;
};

}  // namespace Torka
