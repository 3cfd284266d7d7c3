// `torka screen battle-history`: the battle history over the battle tab, opened by the tab's history
// button, with the replays of the lobby's faction from the server ("Replay").
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class BattleHistoryUI;

class BattleHistoryScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;

    // The lobby on its battle tab, then the tab's history button.
    void Open(ScreenRunner& runner) override;
    // The lobby's values and the history's under "BattleHistory" (null once it has closed): its keys, the
    // paging state ("StartIndex", "NoMoreHistory") and its rows in order ("Rows"), each with its keys and
    // the index of its relevant player ("RelavantPlayerIndex").
    boost::json::object Values() const override;

private:
    BattleHistoryUI* Popup() const;
};

}  // namespace Torka
