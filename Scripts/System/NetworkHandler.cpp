/*
 * Maps a request's error code to what the user sees, from a plain notice to the title screen.
 * ServerComm calls OnError for its own failures and for negative codes in replies, before it runs
 * the request's error callback, so screens may already have changed when that callback runs.
 */
#include "Scripts/System/NetworkHandler.h"

#include "Scripts/Share/PacketConst.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"

namespace Torka {

void NetworkHandler::OnError(int32_t error, const std::optional<std::string>& errMsg)
{
    switch (static_cast<PacketError>(error)) {
    case PacketError::NoNetwork:
    case PacketError::RequestTimeout:
        LobbyShell::Dialogs().ShowNotify(
            LobbyShell::Text("System.Network.NoNetwork",
                             "Cannot connect to the server due to unstable network."),
            true);
        return;
    case PacketError::SessionExpired:
        LobbyShell::Dialogs().ShowNotify(
            LobbyShell::Text("System.Network.ConnLost",
                             "The network connection has been lost. Try connecting again."),
            true);
        // An expired reply that arrives when nobody is logged in shows the notice only and leaves
        // the current screen alone.
        if (TorkaSession* session = Session(); session && session->IsLogin()) {
            session->CleanSession();
            LobbyShell::Screens().ShowIntro();
        }
        return;
    case PacketError::AnotherSession:
        PopupAnotherSession();
        return;
    // Silent here; a request that fails with this code still gets it through its own error
    // callback.
    case PacketError::ProcessLoginError:
        return;
    case PacketError::ServerMaintenance:
        LobbyShell::Screens().ShowServerDown(errMsg.value_or(std::string()));
        return;
    // ServerError also lands here, which ServerComm reports for replies it cannot process or read.
    default:
        LobbyShell::Dialogs().ShowGenericError();
        return;
    }
}

void NetworkHandler::PopupAnotherSession()
{
    LobbyShell::Dialogs().ShowYesNo(
        LobbyShell::Text("System.Error.Title", "Error"),
        LobbyShell::Text("System.Network.AnotherSession",
                         "The account have connected on another device. Exiting game."),
        LobbyShell::Text("System.Button.Confirm", "Confirm"), std::string(), [](bool) { ExitGame(); });
}

}  // namespace Torka
