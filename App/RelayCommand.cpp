#include "App/RelayCommand.h"

#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/BattleRelay.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <stdexcept>

namespace TorkaApp {

CLI::App* AddRelayCommand(CLI::App& app, RelayOptions& options)
{
    CLI::App* cmd = app.add_subcommand(
        "relay",
        "Run the UDP battle relay on 127.0.0.1 until SIGINT or SIGTERM.\n"
        "Prints \"torka relay: listening on 127.0.0.1:N\" first. It opens one battle room for the players "
        "of\n"
        "--match FILE and, with --room-info-dir DIR, writes DIR/player<i>.json (each player's room info:\n"
        "room id, address, player index, secret, match information). --speed K runs its clock K times as\n"
        "fast (every client of the battle takes the same K). --loss, --dup and --reorder drop, duplicate\n"
        "and delay each datagram both ways with that probability, drawn from --net-seed S.\n"
        "Exit: 0 stopped by a signal, 1 bad input or the port cannot be bound, 100 and above a bad command\n"
        "line.");
    cmd->add_option("--port", options.port, "Port (default 0: a free one)")->check(CLI::Range(0, 65535));
    cmd->add_option("--match", options.match, "Match file: the players and their decks")->required();
    cmd->add_option("--room-info-dir", options.roomInfoDir, "Folder for each player's room info");
    cmd->add_option("--speed", options.speed, "Clock speed factor")->check(CLI::PositiveNumber);
    cmd->add_option("--loss", options.loss, "Probability of dropping a datagram")
        ->check(CLI::Range(0.0, 1.0));
    cmd->add_option("--dup", options.dup, "Probability of duplicating a datagram")
        ->check(CLI::Range(0.0, 1.0));
    cmd->add_option("--reorder", options.reorder, "Probability of delaying a datagram")
        ->check(CLI::Range(0.0, 1.0));
    cmd->add_option("--net-seed", options.netSeed, "Seed of the shaper's generator");
    cmd->add_option("--data", options.data, "Data folder");
    return cmd;
}

int RunRelay(const RelayOptions& options, const std::filesystem::path& dataDir)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        OstrelLib::ProcessClock::SetSpeed(options.speed);
        const auto gameData = Torka::SimulatorRun::LoadGameData(dataDir);
        const auto& sheet = *gameData->BattleDatasheet;
        const Torka::HeadlessMatch match = Torka::HeadlessMatch::Load(options.match, sheet);
        TorkaServer::RelayOptions relayOptions;
        relayOptions.Loss = options.loss;
        relayOptions.Dup = options.dup;
        relayOptions.Reorder = options.reorder;
        relayOptions.NetSeed = options.netSeed;
        TorkaServer::BattleRelay relay(Torka::MatchInfoSerializer::Serialize(match.Info, sheet),
                                       static_cast<int32_t>(match.Info.Players.size()), relayOptions);
        const int32_t port = relay.Start(options.port);
        if (!options.roomInfoDir.empty())
            relay.WriteRoomInfos(options.roomInfoDir);
        std::cout << "torka relay: listening on 127.0.0.1:" << port << std::endl;
        int signal = 0;
        sigwait(&stopSignals, &signal);
        relay.Stop();
        std::cout << "torka relay: stopped" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "torka relay: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace TorkaApp
