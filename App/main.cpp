// The torka program: runs the client's headless jobs from the command line. Each command adds itself and
// runs from its callback; the exit code is the one it leaves.
#include "App/BattleCommand.h"
#include "App/ChatSinkCommand.h"
#include "App/ClientCommand.h"
#include "App/CommandLine.h"
#include "App/DatasheetCommand.h"
#include "App/GatewayCommands.h"
#include "App/LocalDataCommand.h"
#include "App/LoginCommand.h"
#include "App/MapCommand.h"
#include "App/RelayCommand.h"
#include "App/ReplayCommand.h"
#include "App/ScreenCommand.h"
#include "Scripts/UI/LobbyDialogs.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    // The clients and rooms show their notices, dialogs and the maintenance screen through the lobby's own.
    Torka::LobbyDialogs::Install();
    Torka::LobbyScreens::Install();
    TorkaApp::CommandLine line(argv[0], "0.1.0");
    CLI::App app{"Torka: headless client of the real-time strategy card game"};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", line.Version(), "Print the version and exit");
    TorkaApp::AddBattleCommand(app, line);
    TorkaApp::AddReplayCommand(app, line);
    TorkaApp::AddLocalDataCommand(app, line);
    TorkaApp::AddServeCommand(app, line);
    TorkaApp::AddRequestCommand(app, line);
    TorkaApp::AddRelayCommand(app, line);
    TorkaApp::AddClientCommand(app, line);
    TorkaApp::AddMapCommand(app, line);
    TorkaApp::AddDatasheetCommand(app, line);
    TorkaApp::AddLoginCommand(app, line);
    TorkaApp::AddScreenCommand(app, line);
    TorkaApp::AddChatSinkCommand(app, line);
    TorkaApp::SetCommandsFooter(app);

    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty())
        std::cout << app.help();
    return line.ExitCode();
}
