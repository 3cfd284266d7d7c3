/*
 * Logs each success a lobby phase is told of; Close drops both phases and vacates the slot only if
 * it still points here.
 */
#include "Scripts/UI/Tutorial.h"

#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"

namespace Torka {

void TutorialLobby::OnPacketSuccess(const std::string& command)
{
    LobbyShell::Record("TutorialLobby.OnPacketSuccess: " + command);
}

void Tutorial::Close()
{
    Calls.Record("Close");
    mActiveBattle.reset();
    mActiveLobby.reset();
    if (GetTutorial() == this)
        SetTutorial(nullptr);
}

}  // namespace Torka
