// `torka screen team-play` and `torka screen team-play-room`: the 2v2 launch popup over the battle tab, as
// its 2v2 button opens it, or a party room the popup's create button made on the server ("TeamPlayRoom");
// `torka screen team-play-intro`: the versus intro of a 2v2 battle of four battle-AI decks over the lobby.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <memory>

namespace Torka {

class BattleMachine;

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

class TeamPlayIntroScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~TeamPlayIntroScreen() override;

    // The lobby, then the intro of a battle of the first four battle-AI decks, the first named after the
    // account, as the match flow opens it; its clip plays (--do Skip skips it).
    void Open(ScreenRunner& runner) override;
    // The lobby's values and the intro's under "TeamPlayIntro" (null once it has closed): its keys, the
    // blocks "Ally1", "Ally2", "Enemy1", "Enemy2" and "AllyDeck", and the clip's position ("ClipPosition").
    boost::json::object Values() const override;

private:
    std::unique_ptr<BattleMachine> mMachine;
};

}  // namespace Torka
