// `torka screen ranking`: the rankings over the battle tab, opened by the tab's ranking button, with the
// player ranking of all factions from the server ("Ranking2").
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class RankingUI;

class RankingScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby on its battle tab, then the tab's ranking button.
    void Open(ScreenRunner& runner) override;
    // "SelectTab=N" presses the rankings' tab button N; the lobby's others (the rankings' own buttons are
    // pressed by their actions).
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // The lobby's values and the rankings' under "Ranking" (null once it has closed): the layer's keys,
    // the player tab's ("PlayerTab", its rows in order under "Rows"), the corps tab's ("CorpsTab", its rows
    // under "Rows") and an open previous-season popup's ("ExSeason", its rows under "Rows").
    boost::json::object Values() const override;
};

}  // namespace Torka
