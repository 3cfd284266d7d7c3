// The whole client as `torka client --lobby` runs it: the logo screen's boot in the client's world, then
// whatever the client shows (the title, which signs in, then the lobby, the matching overlay, an online
// battle through its HUD or a watched one on the spectator HUD, the result and the return); read back as
// the boot's and the lobby's values. The lobby's content introductions are closed after the frame they
// open in, as a player closes them.
#pragma once

#include "Scripts/Util/LogoScreen.h"

#include <memory>

namespace Torka {

class BattleFrames;
class BattleRobot;
class ClientDozadiRid;
class DozadiRidRobot;
class LockstepRoom;

class ClientScreen : public LogoScreen
{
public:
    explicit ClientScreen(const ScreenArgs& args);
    ~ClientScreen() override;
    ClientScreen(const ClientScreen&) = delete;
    ClientScreen& operator=(const ClientScreen&) = delete;

    // The boot, and the renderer of the battles the client joins (drawn in the runner's world).
    void Open(ScreenRunner& runner) override;
    // Follows an online battle, played or watched: its ticks in the trace on standard output with --hashes
    // ("TICK HASH" every 10th tick), its result ("result: my=M your=Y ticks=T"), and the frames paced by the
    // process clock while matching and while the battle runs, so that the match room's and the relay's time
    // and screen time go together. With a watched account, once the lobby stands idle (signed in, nothing
    // queued or asked), the client asks once to spectate that account's battle, as the lobby's watch
    // button does. With the AI on, the battle AI plays the player's online battles and the tank-ace robot
    // the tank-ace runs the lobby starts, each from its start to its end.
    void AfterFrame() override;
    // The battle's targets (hand, skill, field, entrance) while the client plays a battle (online or the
    // local tutorial battle); the tank-ace HUD's (field, upgrade, skill) while a tank-ace run runs.
    std::optional<Host::Vector3> Target(const std::string& kind, const std::string& rest) override;
    // The boot's values (LogoScreen), the lobby's (LobbyScreen::ValuesOf: UserName, Faction, ArenaNum,
    // ...), and what waits for the person: "Dialog" (the platform dialog's title, none when none) and
    // "Popup" (the confirm dialog's "Title" and "Message", none when none) and "Queue" (the lobby's action
    // queue: "Running" and "Queued", none before the lobby).
    boost::json::object Values() const override;

    // The lobby stands idle (signed in, nothing queued, running or asked): a watch request, or a walk's
    // first press, may go.
    static bool LobbyIdle();

private:
    ScreenArgs mArgs;
    bool mWatchAsked = false;
    std::unique_ptr<BattleFrames> mFrames;
    const LockstepRoom* mTracedRoom = nullptr;
    std::unique_ptr<BattleRobot> mBattleRobot;
    std::unique_ptr<DozadiRidRobot> mRunRobot;
    const ClientDozadiRid* mRobotRun = nullptr;  // the run mRunRobot plays
    double mPacedAt = -1;                        // the process clock at the last paced frame
};

}  // namespace Torka
