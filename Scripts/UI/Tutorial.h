// The tutorial's phase machine as the battle HUD and the log-out see it, until the tutorial screens
// exist: a recording stand-in. It runs only when someone sets it into the slot Torka::GetTutorial(); its
// Close records the call, forgets the phase and empties the slot.
#pragma once

#include "Externals/OstrelLib/CallLog.h"

#include <memory>
#include <string>

namespace Torka {

// A battle phase of the tutorial (its steps come with the tutorial screens).
class TutorialBattle
{
};

// A lobby phase of the tutorial (its steps come with the tutorial screens).
class TutorialLobby
{
public:
    // A screen's request of the phase succeeded: recorded as "TutorialLobby.OnPacketSuccess: <command>".
    void OnPacketSuccess(const std::string& command);
    // The phase's highlight overlay is shown: the taps it points at go through.
    bool IsHighlightShown() const { return mHighlightShown; }
    void SetHighlightShown(bool shown) { mHighlightShown = shown; }

private:
    bool mHighlightShown = false;
};

class Tutorial
{
public:
    // The running phase when it is a battle phase, else none.
    TutorialBattle* ActiveBattle() const { return mActiveBattle.get(); }
    // Starts a battle phase (what the phase machine does for a phase of type battle).
    void StartBattlePhase() { mActiveBattle = std::make_unique<TutorialBattle>(); }
    // The running phase when it is a lobby phase, else none.
    TutorialLobby* ActiveLobby() const { return mActiveLobby.get(); }
    void StartLobbyPhase() { mActiveLobby = std::make_unique<TutorialLobby>(); }
    // Ends the tutorial on this device: the phase closed and forgotten, the slot emptied.
    void Close();

    OstrelLib::CallLog Calls;

private:
    std::unique_ptr<TutorialBattle> mActiveBattle;
    std::unique_ptr<TutorialLobby> mActiveLobby;
};

}  // namespace Torka
