// `torka client --lobby --tutorial-walk`: plays the tutorial of the signed-in account's lobby faction as
// a person would, on the screen runner's hand-stepped clock. Each frame it looks at the running phase and
// does what its step asks: it closes the portrait dialogs, drags the guided card or skill onto the field,
// lets the battle AI play the free part of a battle, closes the result screen, presses the highlighted
// widget of a lobby step and types a name when one is asked for. It prints
//   tutorial: phase=P step=S type=T value=V        as each step starts,
//   tutorial: sent Tutorial completed=P next=N     as the server's answer to a finished phase arrives,
//   tutorial: finished                             once the faction's tutorial is over.
// Everything it does is a function of the screens and the frame count, so two walks print the same lines.
#pragma once

#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Torka {

class MatchResultUI;
class ScreenRunner;
class SelectFactionUI;
class Simulator;
class TutorialBase;
struct TutorialBattleData;

class TutorialWalk
{
public:
    // Exit codes of Run.
    static constexpr int Finished = 0;
    static constexpr int Stuck = 3;
    // Screen seconds a step may take before the walk gives up: a battle's free part runs to the battle's
    // end, every other step waits for one press or one answer.
    static constexpr double FreeBattleTimeout = 600;
    static constexpr double StepTimeout = 90;
    // Screen seconds the walk leaves a dialog or a highlight on screen before it answers it, as a reader.
    static constexpr double ReadingSeconds = 0.5;
    // Screen seconds after which an answer that changed nothing is given again.
    static constexpr double RetrySeconds = 3;

    // The faction the walk takes at the first faction choice.
    static constexpr const char* FirstFaction = "US";

    using Print = std::function<void(const std::string& line)>;

    TutorialWalk(ScreenRunner& runner, Print print, std::string userName);
    ~TutorialWalk();
    TutorialWalk(const TutorialWalk&) = delete;
    TutorialWalk& operator=(const TutorialWalk&) = delete;

    // Runs frames until the tutorial has finished (Finished) or nothing moved for a step's time-out
    // (Stuck, after a line that says where the walk waits).
    int Run();

    // One frame's look and act, open for the tests; true once finished.
    bool Step();

private:
    void Observe();
    bool Over() const;
    void ActInBattle();
    void ActInLobby();
    void ActOnScreens();
    // The step running now, of either kind of phase; none between phases.
    static const TutorialBattleData* RunningStep();
    void PrintStep(const TutorialBattleData& step) const;
    std::string Where() const;
    double Timeout() const;
    void Moved();

    ScreenRunner& mRunner;
    Print mPrint;
    std::string mUserName;
    const TutorialBase* mPhase = nullptr;            // the phase whose steps are printed
    std::size_t mPrinted = 0;                        // how many of its steps were printed
    const TutorialBattleData* mShownStep = nullptr;  // the step whose line was printed last
    int32_t mPhaseStep = 0;                          // the lobby faction's value at the last look
    std::optional<int32_t> mSentPhase;               // a "Tutorial" for this phase went out
    bool mAnswered = false;                          // ... and its answer came
    double mMovedAt = 0;                             // screen time of the last change
    const void* mSeen = nullptr;                     // what the walk answers (a step, a dialog)
    double mAnsweredAt = 0;                          // screen time of its last answer
    Host::Ref<MatchResultUI> mResultClosed;          // the result screen closed
    Host::Ref<Simulator> mAIPlays;                   // the battle whose player the AI plays
    Host::Ref<SelectFactionUI> mFactionChosen;       // the faction choice answered
    bool mNamed = false;
    char mDialogSeen = 0;  // stands for the open native dialog in mSeen
    bool mFinished = false;
    std::size_t mSendingToken = 0;
    std::size_t mAnsweredToken = 0;
};

}  // namespace Torka
