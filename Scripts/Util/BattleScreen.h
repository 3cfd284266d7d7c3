// The screen "battle" of `torka screen`: a training battle of the signed-in account against a battle-AI
// deck in the local simulator, drawn as a player sees it (the battle scene, the client renderer and its
// preloading) with the installed HUD, played to its result.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Util/ScreenRunner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

class ActorComp;
class BattleFrames;
class BattleMachine;
class IMatchScreens;
class Simulator;

// The battle's own targets of a screen that shows a battle through the HUD: "hand:N" (the hand's slot N,
// 0 to 3), "skill:N" (the skill hand's slot N, 0 or 1), "field:X,Y" (that field position through the
// battle camera) and "entrance:N" (the entrance N of `bm`'s map); none for other kinds, a ScreenError
// naming what is wrong with a target of these kinds.
std::optional<Host::Vector3> BattleTarget(const ScreenRunner& runner, const BattleMachine* bm,
                                          const std::string& kind, const std::string& rest);

// A command's aim as the traces print it: "pos=(X,Y) dir=D mark=K entrance=E", K the marked actor's field
// key ("-" without one).
std::string DescribeAim(OstrelLib::DVector2 pos, OstrelLib::fixangle dir, const ActorComp* mark,
                        int32_t entranceIndex);

// A screen that plays one battle of the local simulator drawn as a player sees it: the frames' renderer
// factory installed, the main HUD layer on the UI root of the drawn scene, the match screens that reach
// the HUD, the battle's trace kept from its ticks, and its result taken when it ends.
class SimulatorScreen : public IScreen
{
public:
    explicit SimulatorScreen(ScreenArgs args);
    ~SimulatorScreen() override;
    SimulatorScreen(const SimulatorScreen&) = delete;
    SimulatorScreen& operator=(const SimulatorScreen&) = delete;

    void AfterFrame() override;
    // The battle has finished and the simulator has shown its result.
    bool Ended() const override;
    std::optional<Host::RenderTarget> Draw(int32_t width, int32_t height) override;

    // Ends the battle where it stands when it has not finished (--seconds ran out), runs the frames of
    // its result and the return to the lobby, and gives its trace and result line as `torka battle`
    // prints them.
    SimulatorRun::Outcome Finish();
    // The frames that show the battle (once opened).
    BattleFrames* Frames() const { return mFrames.get(); }

protected:
    // The frames, the HUD layer and the match screens on `runner`, then the simulator `start` makes (none:
    // another battle runs, a ScreenError naming `what`), its ticks in the trace.
    void OpenBattle(ScreenRunner& runner, const char* what, const std::function<Simulator*()>& start);
    Simulator* LiveSimulator() const;
    // The values every battle screen gives: "battle" true, "started", "finished", "tick", "blue" and
    // "red" while its simulator runs the battle; without one, those kept when it ended ({"battle": false}
    // before it started), and `running` false.
    boost::json::object BattleValues(bool& running) const;

    ScreenArgs mArgs;
    ScreenRunner* mRunner = nullptr;
    Simulator* mSimulator = nullptr;
    std::string mTrace;
    boost::json::object mFinalValues;  // the values when the battle had ended

private:
    void Keep(Simulator& simulator);

    std::unique_ptr<BattleFrames> mFrames;
    std::shared_ptr<IMatchScreens> mPreviousScreens;
    std::optional<SimulatorRun::Outcome> mOutcome;
};

class BattleScreen : public SimulatorScreen
{
public:
    explicit BattleScreen(ScreenArgs args);
    ~BattleScreen() override;

    // Starts the training battle: the renderer factory of the frames installed, the match screens that
    // reach the HUD, the shared generator seeded, Simulator::StartTraining against the AI deck.
    void Open(ScreenRunner& runner) override;
    void AfterFrame() override;
    // "hand:N": the hand's slot N (0 to 3); "skill:N": the skill hand's slot N (0 or 1); "field:X,Y": that
    // field position through the battle camera.
    std::optional<Host::Vector3> Target(const std::string& kind, const std::string& rest) override;
    boost::json::object Values() const override;

private:
    class LoggingInput;

    // The battle input through the logging input, once the simulator has set one.
    void WrapInput();
    // A line of the HUD in the trace: screen time, tick and the line.
    void Log(const std::string& line);

    std::unique_ptr<LoggingInput> mInput;
};

}  // namespace Torka
