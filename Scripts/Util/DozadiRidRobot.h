// The robot that plays a tank-ace run without a person, by the touches a player would make on the
// tank-ace HUD: every few ticks it buys the cheapest upgrade the MP pays for (a tap on its slot), else
// marks the enemy nearest to the ace when the marking is on another one (a tap on that enemy), else uses
// the first ready skill at that enemy (a tap on its button, then, for a skill aimed on the field, a tap on
// the enemy in the next frame). It reads only the run as it stands and draws nothing from any generator,
// so a run it plays is the same each time.
#pragma once

#include "Host/HostMath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class ClientDozadiRid;
class ScreenRunner;

// The tank-ace HUD's touch targets of the running run, as screen points of the runner's size: "field:X,Y"
// (inside the touch field, -12.8 < X < 12.8 and -23.8 < Y < 23.8) and "entrance:N" through the battle
// camera, "upgrade:N" (the shop's slot N, 0 to 3) and "skill:N" (the button of the skill at deck index
// N, 0 or 1) through the UI camera; none for other kinds. A ScreenError names a point off the field, a
// slot or button index out of range, or a shop or button not on screen.
std::optional<Host::Vector3> DozadiRidTarget(const ScreenRunner& runner, const std::string& kind,
                                             const std::string& rest);

class DozadiRidRobot
{
public:
    // Ticks between two decisions.
    static constexpr int32_t ActEvery = 5;

    // Its touches go to the points of the runner's size.
    explicit DozadiRidRobot(const ScreenRunner& runner) : mRunner(runner) {}

    // After each frame: the next tap of the last decision, else one decision when the run's tick has
    // reached the next one's.
    void AfterFrame();

    // The touch targets the next decision taps, one a frame ("upgrade:N", "field:X,Y", "skill:N", or
    // "skill:N" then "field:X,Y"); none when there is nothing to do (no run, the battle not started, the
    // ace dead).
    static std::vector<std::string> Decide();
    // The taps made so far.
    int64_t Touches() const { return mTouches; }

private:
    // A press and release at the target; a target no longer there drops the queued taps.
    void Tap(const std::string& target);

    const ScreenRunner& mRunner;
    const ClientDozadiRid* mHost = nullptr;  // the run the next tick belongs to
    int32_t mNextTick = 0;
    int64_t mTouches = 0;
    std::vector<std::string> mQueued;  // the taps of the last decision still to come
};

}  // namespace Torka
