#include "App/RelayCommand.h"

#include "App/ReplayCommand.h"
#include "App/StopSignals.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/AIData.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/ReplayWriter.h"
#include "Scripts/Share/StateHash.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/BattleRelay.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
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
        "--ai-decks NAME,NAME[,NAME,NAME] takes the players from AIPredefinedDeckList rows instead (seed\n"
        "--net-seed); --replay FILE relays that replay's frames (and takes its players); --replay-out FILE\n"
        "writes the relayed frames as a version 3 replay at the stop. At the stop it prints \"TICK HASH\" "
        "for\n"
        "every tick a player reported (the first report) and \"torka relay: stopped\".\n"
        "Exit: 0 stopped by a signal, 1 bad input or the port cannot be bound, 100 and above a bad command\n"
        "line.");
    cmd->add_option("--port", options.port, "Port (default 0: a free one)")->check(CLI::Range(0, 65535));
    auto* match = cmd->add_option("--match", options.match, "Match file: the players and their decks");
    auto* aiDecks =
        cmd->add_option("--ai-decks", options.aiDecks, "AI decks of the players: NAME,NAME[,NAME,NAME]");
    auto* replay = cmd->add_option("--replay", options.replay, "A replay whose frames are relayed");
    match->excludes(aiDecks)->excludes(replay);
    aiDecks->excludes(replay);
    cmd->add_option("--replay-out", options.replayOut, "Write the relayed frames as a replay at the stop");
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

namespace {

// A replay blob, or its Base64 text.
std::vector<uint8_t> ReadBlob(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file + ": no such file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty() && bytes[0] >= 0x20) {
        std::string text(bytes.begin(), bytes.end());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        bytes = OstrelLib::LUtil::FromBase64(text);
    }
    return bytes;
}

std::vector<std::string> SplitNames(const std::string& list)
{
    std::vector<std::string> names;
    std::string current;
    for (char c : list) {
        if (c == ',') {
            names.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    names.push_back(current);
    return names;
}

}  // namespace

int RunRelay(const RelayOptions& options, const std::filesystem::path& dataDir)
{
    const sigset_t stopSignals = BlockStopSignals();
    try {
        OstrelLib::ProcessClock::SetSpeed(options.speed);
        const auto gameData = Torka::SimulatorRun::LoadGameData(dataDir);
        Torka::SetGameData(gameData);
        const auto& sheet = *gameData->BattleDatasheet;
        Torka::MatchInfoData info;
        std::vector<std::vector<uint8_t>> scripted;
        if (!options.replay.empty()) {
            const auto replay = Torka::PacketStream::ReadReplayData(ReadBlob(options.replay), sheet);
            if (!replay)
                throw std::runtime_error(options.replay + ": not a replay of a known version");
            info = replay->MatchInfo;
            if (replay->FrameStartPos > 0)
                scripted = TorkaServer::BattleRelay::SplitFrames(
                    std::span<const uint8_t>(replay->OriginalData)
                        .subspan(static_cast<std::size_t>(replay->FrameStartPos)));
        } else if (!options.aiDecks.empty()) {
            std::vector<std::shared_ptr<const Torka::AIDeckData>> decks;
            for (const std::string& name : SplitNames(options.aiDecks))
                decks.push_back(Torka::SimulatorRun::FindDeck(*gameData, name, nullptr));
            if (decks.size() != 2 && decks.size() != 4)
                throw std::runtime_error("--ai-decks needs two or four names, not " +
                                         std::to_string(decks.size()));
            info = Torka::Simulator::AIDeckMatchInfo(*gameData, decks, static_cast<int32_t>(options.netSeed));
        } else if (!options.match.empty()) {
            info = Torka::HeadlessMatch::Load(options.match, sheet).Info;
        } else {
            throw std::runtime_error("give --match, --ai-decks or --replay");
        }
        TorkaServer::RelayOptions relayOptions;
        relayOptions.Loss = options.loss;
        relayOptions.Dup = options.dup;
        relayOptions.Reorder = options.reorder;
        relayOptions.NetSeed = options.netSeed;
        TorkaServer::BattleRelay relay(Torka::MatchInfoSerializer::Serialize(info, sheet),
                                       static_cast<int32_t>(info.Players.size()), relayOptions);
        if (!scripted.empty())
            relay.SetScriptedFrames(std::move(scripted));
        const int32_t port = relay.Start(options.port);
        if (!options.roomInfoDir.empty())
            relay.WriteRoomInfos(options.roomInfoDir);
        std::cout << "torka relay: listening on 127.0.0.1:" << port << std::endl;
        WaitForStopSignal(stopSignals);
        relay.Stop();
        for (const auto& [tick, hash] : relay.HashRecord())
            std::cout << tick << " " << hash << "\n";
        if (!options.replayOut.empty()) {
            Torka::ReplayWriter writer(sheet, info, sheet.Hash, Torka::BattleModeHelper::GetModeHash(info));
            const auto parts = Torka::StateHash::Decode(relay.FinalHash());
            Torka::ReplayResult block;
            block.Score1 = parts.score1;
            block.Score2 = parts.score2;
            block.BattleFinishTime = relay.FinalTick() * 100;
            writer.SetResult(block);
            writer.AddRecords(relay.RelayedRecords());
            WriteBytesFile(writer.ToBytes(), options.replayOut);
        }
        std::cout << "torka relay: stopped" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "torka relay: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace TorkaApp
