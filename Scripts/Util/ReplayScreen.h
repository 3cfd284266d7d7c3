// The screen "replay" of `torka screen`: a replay played in the local simulator's replay mode, drawn with
// its HUD as the lobby's replay button shows it, played to its result. Its trace is the one `torka replay
// --simulator` prints: the replay's ticks from 0.
#pragma once

#include "Scripts/Util/BattleScreen.h"

namespace Torka {

class ReplayScreen : public SimulatorScreen
{
public:
    // The replay's buttons, as the replay HUD binds them.
    static constexpr const char* SpeedAction = "OnSpeedButton";
    static constexpr const char* PauseAction = "OnPauseButton";
    static constexpr const char* StopAction = "OnStopButton";

    // `args.Replay` is the replay played (read and checked by the command).
    explicit ReplayScreen(ScreenArgs args);

    // Starts Simulator::StartReplay from the first player's side; a ScreenError without a replay.
    void Open(ScreenRunner& runner) override;
    // The replay HUD's buttons: once the battle has started and the HUD shows them they are clicked as a
    // finger would (the frames run until then).
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    // "battle", "started", "finished", "tick", "blue", "red", "replay" (true), "paused" and "timeScale"
    // (the world's, 0 while paused).
    boost::json::object Values() const override;

private:
    // Frames until the battle has started with an active button bound to `action`, or the screen ends;
    // whether one is.
    bool WaitForButton(const std::string& action);
};

}  // namespace Torka
