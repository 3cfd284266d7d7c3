// What start-up, localisation and the session's log-out ask of screens built above them: the tips of
// the day, the tutorial, the user guide and the lobby's motion queue. Each screen installs its own hook
// when it is built; an empty hook means that screen does not exist, so there is nothing to do.
#pragma once

#include <functional>

namespace Torka::ScreenHooks {

enum class Hook
{
    RefreshTips,       // rebuild the tips of the day (a language was activated)
    CloseTutorial,     // close the tutorial when one runs
    HideUserGuide,     // hide the user guide's pointers when it exists
    ResetLobbyMotion,  // drop the lobby motion's queued actions when it exists
    ClearAds,          // the ad service forgets its running request (start-up installs it)
    BeforeExit,        // the platform services stop before the program quits (start-up installs it)
    ResetLobby,  // (the last) the lobby leaves battle mode, hides the battle HUD and goes to its battle tab
};

void Set(Hook hook, std::function<void()> action);
// Runs the hook when one is installed.
void Run(Hook hook);
// Removes every hook (a new process, for tests).
void Reset();

}  // namespace Torka::ScreenHooks
