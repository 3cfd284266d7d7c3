// `torka screen team-play` and `torka screen team-play-room`: the 2v2 launch popup over the battle tab, as
// its 2v2 button opens it, or a party room the popup's create button made on the server ("TeamPlayRoom").
#pragma once

#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

class TeamPlayLaunchUI;
class TeamPlayRoomUI;

class TeamPlayScreen : public LobbyScreen
{
public:
    TeamPlayScreen(const ScreenArgs& args, bool room);

    // The lobby on its battle tab and the launch popup over it (the shared generator seeded with --seed,
    // default 1, for its picture); for the room, the popup's create button and frames until the reply.
    void Open(ScreenRunner& runner) override;
    // The lobby's values, the popup's keys under "TeamPlayLaunch" and the room's under "TeamPlayRoom" (null
    // when it is not open): its keys, "Player1" and "Player2" (each member block's keys), "Joined" (on the
    // party gateway) and "Members" (the account ids of the room, the player first).
    boost::json::object Values() const override;

private:
    bool mRoom;
    std::optional<int32_t> mSeed;
};

}  // namespace Torka
