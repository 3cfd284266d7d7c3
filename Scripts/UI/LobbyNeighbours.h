// The lobby's neighbours from screens still to come, each a recording stand-in that answers as a
// signed-out device with nothing to show: the one-time guide pointers, the badge counter over the lobby's
// binding node and the corps join requests. Each call is recorded through
// LobbyShell::Record as "<Class>.<Call>[: <argument>]".
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

// The one-time guide pointers of the lobby (slot Torka::GetUserGuide()).
class UserGuide
{
public:
    // Once per process the guide is made and put in its slot, and the log-out's hide hook installed; every
    // call checks all guides (none is due on a device without guide data).
    static void Init();
    static void Hide();
    static void LocalizeDynamic();
    static void CompleteFactionChoice();
    static void CheckEnoughHaveChallengeMedal();
    // The challenge-medal guide is done: local flag 42 set (once) and its pointer removed.
    static void CompleteEnoughHaveChallengeMedal();
    // The deck screens' guides.
    static void CheckCmdrChoice();
    static void CheckCmdrPresetOpen();
    static void CheckUnlockLendLease();
    static void CheckEpicLendLease();
    static void CompleteEpicLendLease_Tab();
    static void CheckUnlockAce();
    static void CompleteCmdrChoice();
    static void CompleteCmdrPresetOpen();
    static void CompleteUnlocAce();
    static void CompleteUnlockLendLease();
    static void CompleteEpicLendLease_Button();
    // The commander-skill panel's passive-choice guide.
    static void CheckCmdrPassiveChoice();
    static void HideCmdrPassiveChoice();
    static void CompleteCmdrPassiveChoice();
};

// The badge counter over the lobby's binding node ("UIHL." keys); it counts nothing yet.
class UIHighlight
{
public:
    explicit UIHighlight(Nimbra::NimbraDatayard* lobbyDatayard);
    void Refresh();
    int32_t RefreshCount() const { return mRefreshCount; }

private:
    Nimbra::NimbraDatayard* mDatayard = nullptr;
    int32_t mRefreshCount = 0;
};

class CorpsJoinPopupUI
{
public:
    // Drops expired join-request times from the local data (none are kept yet).
    static void CleanJoinRequestTimer();
};

}  // namespace Torka
