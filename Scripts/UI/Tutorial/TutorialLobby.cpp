#include "Scripts/UI/Tutorial/TutorialLobby.h"

#include "Scripts/System/LobbyShell.h"

namespace Torka {

void TutorialLobby::OnPacketSuccess(const std::string& command)
{
    LobbyShell::Record("TutorialLobby.OnPacketSuccess: " + command);
}

}  // namespace Torka
