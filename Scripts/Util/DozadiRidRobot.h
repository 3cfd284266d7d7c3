// The robot that plays a tank-ace run without a person, by the touches a player would make on the
// tank-ace HUD: every few ticks it buys the cheapest upgrade the MP pays for (a tap on its slot), else
// marks the enemy nearest to the ace when the marking is on another one (a tap on that enemy). It reads
// only the run as it stands and draws nothing from any generator, so a run it plays is the same each
// time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Torka {

class ScreenRunner;

class DozadiRidRobot
{
public:
    // Ticks between two decisions.
    static constexpr int32_t ActEvery = 5;

    explicit DozadiRidRobot(ScreenRunner& runner) : mRunner(runner) {}

    // After each frame: one decision when the run's tick has reached the next one's.
    void AfterFrame();

    // The touch target the next decision taps ("upgrade:N" or "field:X,Y"); none when there is nothing
    // to do (no run, the battle not started, the ace dead).
    static std::optional<std::string> Decide();

private:
    ScreenRunner& mRunner;
    int32_t mNextTick = 0;
};

}  // namespace Torka
