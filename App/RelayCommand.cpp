/*
 * Sets up one UDP battle relay session, runs it until a stop signal and then reports on it.
 * AddRelayCommand fills a RelayOptions from the command line, and its callback hands that to
 * RunRelay, which takes the match information from a replay, AI decks or a match file. The order
 * inside RunRelay matters: the stop signals are blocked first, the inputs and the output path are
 * checked before the relay starts, and hashes and replay are taken from it after Stop. A
 * std::exception from any of these steps ends in one message on standard error and Exit::Failed.
 */
#include "App/RelayCommand.h"

#include "App/CommandLine.h"
#include "App/DatasheetCommand.h"
#include "App/ReplayCommand.h"
#include "App/StopSignals.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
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

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace TorkaApp {

void AddRelayCommand(CLI::App& app, CommandLine& line)
{
    // The callback runs during the parse, after this function has returned, so it shares ownership
    // of the options. line is held by reference and must outlive the parse.
    auto options = std::make_shared<RelayOptions>();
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
        "writes the relayed frames as a version 3 replay at the stop (a FILE that cannot be written is\n"
        "refused at the start). A player silent for 10 s of the relay's clock (and of real time) is\n"
        "named on standard error; once every player of one side is, the battle ends as it stands and the\n"
        "others get its result.\n"
        "At the stop it prints \"TICK HASH\" for every tick a player reported (the first report) and\n"
        "\"torka relay: stopped\".\n"
        "Exit: 0 stopped by a signal, 1 bad input, a --replay-out FILE that cannot be written or a port\n"
        "that cannot be bound, 100 and above a bad command line.");
    cmd->add_option("--port", options->port, "Port (default 0: a free one)")->check(Between(0, 65535));
    auto* match = cmd->add_option("--match", options->match, "Match file: the players and their decks");
    auto* aiDecks =
        cmd->add_option("--ai-decks", options->aiDecks, "AI decks of the players: NAME,NAME[,NAME,NAME]");
    auto* replay = cmd->add_option("--replay", options->replay, "A replay whose frames are relayed");
    // In CLI11 an exclusion works both ways, so these two lines make the three sources of players
    // pairwise exclusive. Giving none of them passes the parser and is refused by RunRelay.
    match->excludes(aiDecks)->excludes(replay);
    aiDecks->excludes(replay);
    cmd->add_option("--replay-out", options->replayOut, "Write the relayed frames as a replay at the stop");
    cmd->add_option("--room-info-dir", options->roomInfoDir, "Folder for each player's room info");
    cmd->add_option("--speed", options->speed, "Clock speed factor")->check(Positive());
    cmd->add_option("--loss", options->loss, "Probability of dropping a datagram")->check(Between(0.0, 1.0));
    cmd->add_option("--dup", options->dup, "Probability of duplicating a datagram")->check(Between(0.0, 1.0));
    cmd->add_option("--reorder", options->reorder, "Probability of delaying a datagram")
        ->check(Between(0.0, 1.0));
    cmd->add_option("--net-seed", options->netSeed, "Seed of the shaper's generator");
    AddDataOption(*cmd, options->data);
    cmd->callback([options, &line] {
        line.SetExit(RunRelay(*options, line.DataDir(options->data), line.ProgramDir()));
    });
}

namespace {

// A replay blob, or its Base64 text.
std::vector<uint8_t> DecodeBlob(const std::string& content)
{
    std::vector<uint8_t> bytes(content.begin(), content.end());
    // A first byte of 0x20 or more is taken for text; a lower one is the version byte of a blob,
    // which is returned as it is. The text "AwAB" followed by a line break is trimmed and decodes
    // to the bytes 03 00 01. Empty content stays empty and is left to the replay reader.
    if (!bytes.empty() && bytes[0] >= 0x20) {
        std::string text(bytes.begin(), bytes.end());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        bytes = OstrelLib::LUtil::FromBase64(text);
    }
    return bytes;
}

// The replay goes out only at the stop: a file that cannot be written is refused at the start, so that
// the session's replay is not lost. A file that was not there is not left behind.
void CheckReplayOut(const std::filesystem::path& file)
{
    // With an error code these calls do not throw: a path that cannot be examined counts as no
    // folder, and the open below decides.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw std::runtime_error(file.string() + ": the replay cannot be written: it is a folder");
    // Asked before the probe, because opening for append creates a missing file.
    const bool existed = std::filesystem::exists(file, ec);
    // Append mode keeps the content of an existing file; truncating here would destroy an earlier
    // replay even if the session never starts.
    std::ofstream probe(file, std::ios::binary | std::ios::app);
    if (!probe)
        throw std::runtime_error(file.string() + ": the replay cannot be written: " + std::strerror(errno));
    probe.close();
    if (!existed)
        std::filesystem::remove(file, ec);
}

// Copies each piece into a string of its own, so the result does not depend on the lifetime of
// list.
std::vector<std::string> SplitNames(const std::string& list)
{
    std::vector<std::string> names;
    for (const std::string_view name : OstrelLib::LExtenstion::Split(list, ','))
        names.emplace_back(name);
    return names;
}

}  // namespace

int RunRelay(const RelayOptions& options, const std::filesystem::path& dataDir,
             const std::filesystem::path& programDir)
{
    // Comes before the relay starts because a new thread inherits the signal mask of the thread
    // that creates it. The returned set is what WaitForStopSignal waits on below.
    const sigset_t stopSignals = BlockStopSignals();
    try {
        OstrelLib::ProcessClock::SetSpeed(options.speed);
        const auto gameData = LoadGameData(!options.data.empty(), dataDir, programDir);
        Torka::SetGameData(gameData);
        // A reference into gameData, which lives to the end of this block and so outlasts the
        // replay writer that uses the sheet.
        const auto& sheet = *gameData->BattleDatasheet;
        Torka::MatchInfoData info;
        std::vector<std::vector<uint8_t>> scripted;
        if (!options.replay.empty()) {
            const std::string content = ReadInputFile(options.replay);
            std::shared_ptr<Torka::ReplayData> replay;
            // The inner try puts the file name in front of the reader's message; the outer handler
            // adds just the command's name.
            try {
                replay = Torka::PacketStream::ReadReplayData(DecodeBlob(content), sheet);
            } catch (const std::exception& e) {
                throw std::runtime_error(options.replay + ": not a replay (" + e.what() + ")");
            }
            if (!replay)
                throw std::runtime_error(options.replay + ": not a replay of a known version");
            info = replay->MatchInfo;
            // FrameStartPos is the offset of the frame data in OriginalData: at 120 in a blob of
            // 500 bytes, the last 380 are split into frames. At 0 scripted stays empty, and
            // SetScriptedFrames is not called below.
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
            // The seed is cut to its low 32 bits here, while the relay gets all 64: --net-seed
            // 4294967297 makes the match information with seed 1.
            info = Torka::Simulator::AIDeckMatchInfo(*gameData, decks, static_cast<int32_t>(options.netSeed));
        } else if (!options.match.empty()) {
            info = Torka::HeadlessMatch::Load(options.match, sheet).Info;
        } else {
            throw std::runtime_error("give --match, --ai-decks or --replay");
        }
        // Comes after the match is known to be usable and before the relay starts, so a bad path
        // costs no session.
        if (!options.replayOut.empty())
            CheckReplayOut(options.replayOut);
        TorkaServer::RelayOptions relayOptions;
        relayOptions.Loss = options.loss;
        relayOptions.Dup = options.dup;
        relayOptions.Reorder = options.reorder;
        relayOptions.NetSeed = options.netSeed;
        TorkaServer::BattleRelay relay(Torka::MatchInfoSerializer::Serialize(info, sheet),
                                       static_cast<int32_t>(info.Players.size()), relayOptions);
        if (!scripted.empty())
            relay.SetScriptedFrames(std::move(scripted));
        // The log goes to standard error, which keeps standard output to the port line, the hashes
        // and the closing line.
        relay.SetLog([](const std::string& line) { std::cerr << "torka relay: " << line << std::endl; });
        const int32_t port = relay.Start(options.port);
        // Follows Start, which returns the port in use (with --port 0 it is not known earlier),
        // and precedes the listening line: a script that waits for that line finds the files
        // already written.
        if (!options.roomInfoDir.empty())
            relay.WriteRoomInfos(options.roomInfoDir);
        std::cout << "torka relay: listening on 127.0.0.1:" << port << std::endl;
        WaitForStopSignal(stopSignals);
        relay.Stop();
        for (const auto& [tick, hash] : relay.HashRecord())
            std::cout << tick << " " << hash << "\n";
        if (!options.replayOut.empty()) {
            Torka::ReplayWriter writer(sheet, info, sheet.Hash, Torka::BattleModeHelper::GetModeHash(info));
            // The final hash also carries the two scores, which Decode takes out of it; no battle
            // is simulated here to count them.
            const auto parts = Torka::StateHash::Decode(relay.FinalHash());
            Torka::ReplayResult block;
            block.Score1 = parts.score1;
            block.Score2 = parts.score2;
            // A tick is 100 ms, so a final tick of 1200 gives 120000.
            block.BattleFinishTime = relay.FinalTick() * 100;
            writer.SetResult(block);
            writer.AddRecords(relay.RelayedRecords());
            WriteBytesFile(writer.ToBytes(), options.replayOut);
        }
        std::cout << "torka relay: stopped" << std::endl;
        return Exit::Ok;
    } catch (const std::exception& e) {
        std::cerr << "torka relay: " << e.what() << "\n";
        return Exit::Failed;
    }
}

}  // namespace TorkaApp
