// The tutorial's phase machine. A faction's progress is one value that the server keeps in the account,
// TutorialPhaseStep = phase x 100 + step (0 or less: no tutorial); the client keeps none of its own. The
// lobby hands the value over after every account update (UpdatePhaseStep) and the machine keeps exactly
// one phase object for it, shows the progress bar under the lobby's "TutorialAnchor", reports finished
// phases with "Tutorial" and, once the server's account ends the tutorial, plays the completion show
// and opens the arena ladder.
//
// A component on the application's root object, in the slot Torka::GetTutorial() while it runs. Close
// empties the slot and leaves the component where it is; the next positive value adds a fresh one.
#pragma once

#include "Host/Component.h"
#include "Host/Routine.h"
#include "Scripts/UI/Tutorial/TutorialBase.h"
#include "Scripts/UI/Tutorial/TutorialBattle.h"
#include "Scripts/UI/Tutorial/TutorialLobby.h"

#include <cstdint>
#include <memory>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct Account;
struct BattleResult;
struct S_Tutorial;

class Tutorial : public Host::Cloneable<Tutorial>
{
public:
    // The total the progress bar shows.
    static constexpr int32_t TutorialPhases = 4;
    static constexpr const char* ProgressTemplate = "Widgets/Tutorial_Battle";
    static constexpr const char* ProgressAnchorTag = "TutorialAnchor";
    static constexpr const char* GaugeAnimation = "Battle_Tutorial_Gauge";

    Tutorial() = default;
    // A copy starts without a phase, a bar or a show: they belong to the object they were made on.
    Tutorial(const Tutorial& other) : Cloneable(other) {}
    ~Tutorial() override;

    // SetPhaseStep with the lobby's current faction's TutorialPhaseStep (0 without a lobby, an account
    // or that faction's data).
    static void UpdatePhaseStep();
    // A positive value makes the machine when none runs (Create on the root object of Torka::Context())
    // and moves it to phase v / 100, step v % 100; 0 or less closes a running one.
    static void SetPhaseStep(int32_t phaseStep);
    // Adds a fresh machine to `root`, puts it in the slot, installs the log-out's close and makes the
    // progress bar under the lobby when there is one.
    static Tutorial& Create(Host::SceneObject& root);

    // The same phase takes the step; another replaces the active phase (none when the phase has no
    // usable row). Then the bar is published.
    void UpdatePhaseStep(int32_t phase, int32_t step);
    // The phase object of the phase's row (lobby or battle), its steps selected and Init run; none for
    // a phase without a row or of another type.
    std::unique_ptr<TutorialBase> CreatePhase(int32_t phase);
    // "TutorialTotal", "TutorialProgress" and "TutorialPhaseName" on the bar, with a bar and a phase.
    void UpdateProgress();
    // Hides the bar's object (the skip).
    void HideProgressUI();
    // Reports a finished phase with "Tutorial" (nothing for phase 0); the lobby's input is blocked until
    // the request ends. The reply's account reaches the local simulator during a battle phase (applied
    // on the return to the lobby), else becomes current at once.
    void CompletePhase(int32_t phase);
    // A battle ended with this account: it is applied while the lobby's faction still has a tutorial
    // value, else the completion show starts.
    void OnReturnToLobby(const BattleResult& result, std::shared_ptr<Account> account);
    // The player skipped the tutorial: the completion show is the short one.
    void OmissionOfSteps() { mIsOmissionOfSteps = true; }
    // The local battle paused or resumed.
    void Pause() { SetPause(true); }
    void Resume() { SetPause(false); }
    void SetPause(bool pause);
    // Ends the tutorial on this device: the phase closed and forgotten, the bar destroyed, the slot
    // emptied when it holds this machine. Harmless twice.
    void Close();

    // The active phase when it is a battle phase, else none.
    TutorialBattle* ActiveBattle() const;
    // The active phase when it is a lobby phase, else none.
    TutorialLobby* ActiveLobby() const;
    // The active phase's number; 0 without one.
    int32_t ActivePhase() const;
    // The progress bar's node, or none.
    Nimbra::NimbraDatayard* ProgressUI() const;
    bool IsOmissionOfSteps() const { return mIsOmissionOfSteps; }

protected:
    void OnDestroy() override;

private:
    void CreateProgressUI();
    void OnTutorialResponse(const S_Tutorial& response);
    Host::Routine ShowCompleteMotion(int32_t gold, std::shared_ptr<Account> account);

    std::unique_ptr<TutorialBase> mActivePhase;
    Host::Ref<Nimbra::NimbraDatayard> mProgressUI;
    bool mIsOmissionOfSteps = false;
    // The last phase number found without a usable row, so that each miss is logged once.
    int32_t mMissingPhase = 0;
};

}  // namespace Torka
