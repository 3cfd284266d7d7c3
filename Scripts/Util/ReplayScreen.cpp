#include "Scripts/Util/ReplayScreen.h"

#include "Host/World.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"

namespace Torka {

namespace {

// Screen time a click waits at most for the replay HUD to show its button.
constexpr double kButtonWait = 10.0;

}  // namespace

ReplayScreen::ReplayScreen(ScreenArgs args) : SimulatorScreen(std::move(args)) {}

void ReplayScreen::Open(ScreenRunner& runner)
{
    if (!mArgs.Replay)
        throw ScreenError("replay: give the replay to play with --replay FILE");
    const std::shared_ptr<TorkaGameData>& gameData = GameData();
    if (!gameData || !gameData->BattleDatasheet)
        throw ScreenError("replay: the client holds no battle tables");
    OpenBattle(runner, "replay",
               [this] { return Simulator::StartReplay(mArgs.Replay, 0, ReplayViewType::ReplayNormal, {}); });
}

bool ReplayScreen::WaitForButton(const std::string& action)
{
    // The HUD binds its buttons as the battle starts.
    const auto bound = [this, &action] {
        const Simulator* simulator = LiveSimulator();
        if (simulator == nullptr || !simulator->GameStarted())
            return false;
        try {
            mRunner->Resolve("action:" + action);
            return true;
        } catch (const ScreenError&) {
            return false;
        }
    };
    const double until = mRunner->Time() + kButtonWait;
    while (!bound()) {
        if (Ended() || mRunner->Time() >= until)
            return false;
        mRunner->Frame();
    }
    return true;
}

bool ReplayScreen::Do(const std::string& action, const std::optional<std::string>& /*arg*/)
{
    if (action != SpeedAction && action != PauseAction && action != StopAction)
        return false;
    if (mRunner == nullptr)
        throw ScreenError("--do " + action + ": the replay is not open");
    // A frame between two clicks, so that each is a press of its own; the runner then clicks the button
    // (or names the action the screen lacks).
    mRunner->Frame();
    WaitForButton(action);
    return false;
}

boost::json::object ReplayScreen::Values() const
{
    bool running = false;
    boost::json::object values = BattleValues(running);
    if (!running)
        return values;
    const Simulator* simulator = LiveSimulator();
    values["replay"] = simulator->IsReplayMode();
    values["paused"] = simulator->Paused();
    values["timeScale"] = static_cast<double>(mRunner->World().TimeScale());
    return values;
}

}  // namespace Torka
