#include "App/ClientCommand.h"

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/PacketManager.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/Util/BattleRobot.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace TorkaApp {

namespace {

constexpr int kClientOk = 0;
constexpr int kClientBadInput = 1;
constexpr int kClientRelaySilent = 3;

// The HUD stand-in of the headless client: records, and says once when the network warning first shows.
class ClientHud : public Torka::RecordingHud
{
public:
    explicit ClientHud(const Torka::ClientBattleRoom* const* room) : mRoom(room) {}
    void ShowNetworkWarning(double seconds) override
    {
        if (!mWarned) {
            mWarned = true;
            std::cout << "network warning at tick " << (*mRoom ? (*mRoom)->CurrentTick() : -1) << std::endl;
        }
        RecordingHud::ShowNetworkWarning(seconds);
    }

private:
    const Torka::ClientBattleRoom* const* mRoom;
    bool mWarned = false;
};

Torka::BattleRoomInfo ReadRoomInfo(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file + ": no such file");
    std::stringstream text;
    text << in.rdbuf();
    return OstrelLib::LJson::FromJson<Torka::BattleRoomInfo>(text.str(), true);
}

}  // namespace

CLI::App* AddClientCommand(CLI::App& app, ClientOptions& options)
{
    CLI::App* cmd = app.add_subcommand(
        "client",
        "Play one online battle headless through the battle relay.\n"
        "--room-info FILE is the player's room info (torka relay --room-info-dir writes it). The player is\n"
        "played by the battle AI (--ai) or by its commands in --script MATCHFILE. --speed K must be the\n"
        "relay's. Prints \"TICK HASH\" every 10th tick with --hashes, then \"result: my=M your=Y ticks=T\"\n"
        "when the relay reports the result. After --timeout S seconds (default 30) without a datagram from\n"
        "the relay it prints \"relay silent for S s at tick T\".\n"
        "Exit: 0 the result came, 1 bad input, 3 the relay fell silent, 100 and above a bad command line.");
    cmd->add_option("--room-info", options.roomInfo, "The player's room info (JSON)")->required();
    auto* ai = cmd->add_flag("--ai", options.ai, "The battle AI plays");
    cmd->add_option("--script", options.script, "A match file: this player's commands are issued")
        ->excludes(ai);
    cmd->add_option("--speed", options.speed, "Clock speed factor (the relay's)")->check(CLI::PositiveNumber);
    cmd->add_flag("--hashes", options.hashes, "Print the state hash of every 10th tick");
    cmd->add_option("--timeout", options.timeout, "Seconds without the relay before giving up")
        ->check(CLI::PositiveNumber);
    cmd->add_option("--data", options.data, "Data folder");
    return cmd;
}

int RunClient(const ClientOptions& options, const std::filesystem::path& dataDir)
{
    Torka::BattleRoomInfo info;
    std::shared_ptr<Torka::TorkaGameData> gameData;
    std::optional<Torka::HeadlessMatch> script;
    try {
        info = ReadRoomInfo(options.roomInfo);
        gameData = Torka::SimulatorRun::LoadGameData(dataDir);
        if (!options.script.empty())
            script = Torka::HeadlessMatch::Load(options.script, *gameData->BattleDatasheet);
    } catch (const std::exception& e) {
        std::cerr << "torka client: " << e.what() << "\n";
        return kClientBadInput;
    }
    OstrelLib::ProcessClock::SetSpeed(options.speed);
    Torka::SetGameData(gameData);
    Host::SteadyClock clock;
    Host::World world(clock);
    Torka::MatchUIHandler::SetScreens(std::make_shared<Torka::HeadlessMatchScreens>());
    const Torka::ClientBattleRoom* roomView = nullptr;
    Torka::SetHud(std::make_shared<ClientHud>(&roomView));
    Host::SceneObject& root = world.GetScene().CreateObject("Torka");
    auto& hub = root.AddComponent<Torka::ClientRoom>();
    std::unique_ptr<Torka::BattleRobot> robot;
    int32_t resultTick = -1;
    Torka::BattleResult result;
    try {
        // Receiving first, so that the answer to the room's first ready is taken at once.
        hub.UdpSocket()->StartReceive();
        hub.StartBattleRoom(info, false);
        Torka::ClientBattleRoom* room = hub.BattleRoom();
        if (!room)
            throw std::runtime_error("the battle room did not open");
        roomView = room;
        // The chat clock of the AI is battle time, so that a battle repeats.
        Torka::ZetagoAI::SetClock([room] { return room->CurrentTick() / 10; });
        if (script)
            robot = Torka::BattleRobot::WithScript(*room, *script);
        else
            robot = Torka::BattleRobot::WithAI(*room);
        room->SetOnTick([room, &options](int32_t tick) {
            if (options.hashes && tick % 10 == 0)
                std::cout << tick << " " << room->BM()->StateHash().Item2 << std::endl;
        });
        room->SetOnResult([room, &resultTick, &result](const Torka::BattleResult& r) {
            result = r;
            resultTick = room->CurrentTick();
        });
    } catch (const std::exception& e) {
        std::cerr << "torka client: " << e.what() << "\n";
        return kClientBadInput;
    }
    Torka::ClientSocket& socket = *hub.UdpSocket();
    std::cout << "torka client: port " << socket.LocalPort() << std::endl;
    int64_t heard = socket.ReceivedCount();
    auto lastHeard = std::chrono::steady_clock::now();
    for (;;) {
        world.Frame();
        if (resultTick >= 0) {
            std::cout << fmt::format("result: my={} your={} ticks={}", result.MyScore, result.YourScore,
                                     resultTick)
                      << std::endl;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (socket.ReceivedCount() != heard) {
            heard = socket.ReceivedCount();
            lastHeard = now;
        } else if (std::chrono::duration<double>(now - lastHeard).count() >= options.timeout) {
            std::cout << fmt::format("relay silent for {} s at tick {}", options.timeout,
                                     hub.BattleRoom() ? hub.BattleRoom()->CurrentTick() : -1)
                      << std::endl;
            std::cerr << fmt::format("torka client: dropped foreign={} oversize={}\n",
                                     socket.DroppedForeign(), socket.DroppedOversize());
            Torka::ZetagoAI::SetClock(nullptr);
            return kClientRelaySilent;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const Torka::ClientBattleRoom* room = hub.BattleRoom();
    std::cerr << fmt::format("torka client: dropped foreign={} oversize={} frame-requests={} resends={} "
                             "skipped-ticks={} client-delay={}\n",
                             socket.DroppedForeign(), socket.DroppedOversize(),
                             room->Packets()->FrameRequests(), room->Packets()->Resends(),
                             room->SkippedTicks(), room->Timer().ClientDelay());
    robot.reset();
    Torka::ZetagoAI::SetClock(nullptr);
    return kClientOk;
}

}  // namespace TorkaApp
