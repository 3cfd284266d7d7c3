// `torka screen exhibition` and `torka screen friendly-room`: the friendly battle entry pop-up over the
// battle tab, opened by the tab's button (exhibition), or with its create button pressed, which enters a
// new friendly room on the server and shows the room screen as host (friendly-room).
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class FriendlyScreen : public LobbyScreen
{
public:
    FriendlyScreen(const ScreenArgs& args, bool createRoom);

    void Open(ScreenRunner& runner) override;
    // The lobby's values, the entry pop-up's keys ("Exhibition", null once closed) and the room screen's
    // ("FriendlyRoom", null when none is open) with its state ("IsHost", "IsReady", "IsEnemyReady",
    // "IsEnemyJoined", "BattleMode", "Key").
    boost::json::object Values() const override;

private:
    bool mCreateRoom;
};

}  // namespace Torka
