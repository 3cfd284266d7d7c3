// A lobby phase of the tutorial: its steps lead the player through lobby screens one widget at a time.
// Steps only move forward; a highlight step ends when the player presses the lifted widget (and, for a
// synced step, when the screen reports the awaited response through OnPacketSuccess), then input is
// blocked for 0.5 s and the next step starts at once. Past the last step the phase reports itself and
// waits for the server's next value.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Scripts/UI/Tutorial/TutorialBase.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Torka {

class TutorialBlockUI;
class TutorialHighlightText;

class TutorialLobby : public TutorialBase
{
public:
    // The pause after every highlight step.
    static constexpr float HighlightEndBlock = 0.5f;

    TutorialLobby();
    ~TutorialLobby() override;

    void Init() override;
    // Stops the rename wait, closes the highlight and the block overlay.
    void Close() override;
    // Nothing unless step is past the current one; past the last step the phase is reported
    // (Tutorial::CompletePhase), else that step runs.
    void SetStep(int32_t step) override;
    void GoNextStep() { SetStep(mStep + 1); }
    // renameDialog: on at once for an account with a name, else the name pop-up that cannot be
    // cancelled once the lobby is stable; highlightText: a highlight; wait: a block for its duration.
    // Other kinds leave the phase on the step.
    void ProcessStep(const TutorialBattleData& stepData);
    // The block overlay for `duration` seconds, then the callback (may be empty).
    void BlockAndWait(float duration, std::function<void()> callback);
    void ShowHighlightText(const TutorialBattleData& stepData);
    // The lobby is out of battle mode and its input is not blocked.
    static bool WaitForStableUI();
    // A lobby screen's request that a synced step waits for has succeeded.
    void OnPacketSuccess();
    // The highlight overlay is shown: the battle tab's crate slots react to presses only then.
    bool IsHighlightShown() const;

    int32_t Step() const { return mStep; }
    // The row of the current step; none before the first or past the last.
    const TutorialBattleData* CurrentStep() const;
    TutorialHighlightText* HighlightText() const { return mHighlightText.get(); }

private:
    Host::Routine WaitAndRename();

    int32_t mStep = 0;
    OstrelLib::Engine::LRoutine mRoutine;
    std::unique_ptr<TutorialHighlightText> mHighlightText;
    std::unique_ptr<TutorialBlockUI> mBlockUI;
    // Held by this phase only: callbacks that outlive it (the name pop-up's) see it expire.
    std::shared_ptr<TutorialLobby*> mSelf;
};

}  // namespace Torka
