#include "App/ClientCommand.h"

#include "App/LoginCommand.h"
#include "App/PartyClient.h"
#include "Host/WebRequest.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"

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
    explicit ClientHud(std::function<int32_t()> tick) : mTick(std::move(tick)) {}
    void ShowNetworkWarning(double seconds) override
    {
        if (!mWarned) {
            mWarned = true;
            std::cout << "network warning at tick " << mTick() << std::endl;
        }
        RecordingHud::ShowNetworkWarning(seconds);
    }

private:
    std::function<int32_t()> mTick;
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
        "Play one online battle headless.\n"
        "--room-info FILE is the player's room info (torka relay --room-info-dir writes it). Or the client\n"
        "signs in at the game server --server H:P (torka serve) as --account ID (home --home DIR, else a\n"
        "folder of its own in the temporary folder), then enters match-making (--matchmaking, commander\n"
        "--category CAT, else the current one) or watches the battle of --watch ACCOUNT. --party create\n"
        "makes a 2v2 party room (its key printed; --invite FRIEND invites a friend to it), --party join KEY\n"
        "joins one, --party accept joins the first team-play invitation; the party readies at once\n"
        "and enters match-making together when the server starts it. The player is\n"
        "played by the battle AI (--ai) or by its commands in --script MATCHFILE. --speed K must be the\n"
        "relay's. Prints \"TICK HASH\" every 10th tick with --hashes, then \"result: my=M your=Y ticks=T\"\n"
        "when the relay reports the result. After --timeout S seconds (default 30) without a datagram from\n"
        "the relay it prints \"relay silent for S s ...\".\n"
        "Exit: 0 the result came, 1 bad input or a failed login or request, 3 the relay fell silent or\n"
        "match-making ended without a battle, 100 and above a bad command line.\n"
        "With --friendly (create [--invite ACCOUNT] | join KEY | accept) it plays --rounds N friendly battles\n"
        "in a friendly room instead: it creates one (printing its key), joins the room of KEY or joins the\n"
        "first friendly invitation that reaches it in the lobby.");
    auto* roomInfo = cmd->add_option("--room-info", options.roomInfo, "The player's room info (JSON)");
    auto* server = cmd->add_option("--server", options.server, "Game server host:port");
    roomInfo->excludes(server);
    cmd->add_option("--account", options.account, "Account signed in at the server")->needs(server);
    cmd->add_option("--home", options.home, "Home folder of the signed-in client")->needs(server);
    auto* matchmaking =
        cmd->add_flag("--matchmaking", options.matchmaking, "Enter match-making")->needs(server);
    cmd->add_option("--category", options.category, "Commander category of match-making")->needs(server);
    AddPartyOption(*cmd, options.party);
    auto* watch = cmd->add_option("--watch", options.watch, "Watch this account's battle")->needs(server);
    watch->excludes(matchmaking);
    auto* ai = cmd->add_flag("--ai", options.ai, "The battle AI plays");
    cmd->add_option("--script", options.script, "A match file: this player's commands are issued")
        ->excludes(ai);
    cmd->add_option("--speed", options.speed, "Clock speed factor (the relay's)")->check(CLI::PositiveNumber);
    cmd->add_flag("--hashes", options.hashes, "Print the state hash of every 10th tick");
    cmd->add_option("--timeout", options.timeout, "Seconds without the relay before giving up")
        ->check(CLI::PositiveNumber);
    cmd->add_option("--data", options.data, "Data folder");
    AddFriendlyOptions(*cmd, options.friendly);
    cmd->callback([&options] {
        if (options.server.empty() && options.roomInfo.empty())
            throw CLI::RequiredError("--room-info or --server");
        const bool mode =
            options.matchmaking || !options.watch.empty() || options.friendly.Active() || !options.party.empty();
        if (!options.server.empty() && (options.account.empty() || !mode))
            throw CLI::ValidationError("--server",
                                       "needs --account and --matchmaking, --watch ACCOUNT, --friendly or --party");
        const bool creates = (options.friendly.Active() && options.friendly.friendly.front() == "create") ||
                             (!options.party.empty() && options.party.front() == "create");
        if (!options.friendly.invite.empty() && !creates)
            throw CLI::ValidationError("--invite", "goes with --friendly create or --party create");
    });
    return cmd;
}

namespace {

// What the client prints and keeps of its battle, the same for every way the battle room opens.
struct BattleLog
{
    explicit BattleLog(const ClientOptions& o) : options(o) {}

    const ClientOptions& options;
    std::unique_ptr<Torka::BattleRobot> robot;
    int32_t resultTick = -1;
    Torka::BattleResult result;

    // The player's robot and the hooks of a battle room.
    void Attach(Torka::ClientBattleRoom& room, const std::optional<Torka::HeadlessMatch>& script)
    {
        // The chat clock of the AI is battle time, so that a battle repeats.
        Torka::ZetagoAI::SetClock([&room] { return room.CurrentTick() / 10; });
        robot = script ? Torka::BattleRobot::WithScript(room, *script) : Torka::BattleRobot::WithAI(room);
        Hooks(room);
    }
    // The tick and result hooks of a battle or spectator room.
    template <class Room> void Hooks(Room& room)
    {
        room.SetOnTick([&room, this](int32_t tick) {
            if (options.hashes && tick % 10 == 0)
                std::cout << tick << " " << room.BM()->StateHash().Item2 << std::endl;
        });
        room.SetOnResult([&room, this](const Torka::BattleResult& r) {
            result = r;
            resultTick = room.CurrentTick();
        });
    }
    void PrintResult() const
    {
        std::cout << fmt::format("result: my={} your={} ticks={}", result.MyScore, result.YourScore, resultTick)
                  << std::endl;
    }
    ~BattleLog()
    {
        robot.reset();
        Torka::ZetagoAI::SetClock(nullptr);
    }
};

// Watches for the relay falling silent: no datagram for the time-out.
class SilenceWatch
{
public:
    SilenceWatch(const Torka::ClientSocket& socket, double timeout)
        : mSocket(socket), mTimeout(timeout), mHeard(socket.ReceivedCount()), mLast(std::chrono::steady_clock::now())
    {
    }
    bool Silent()
    {
        const auto now = std::chrono::steady_clock::now();
        if (mSocket.ReceivedCount() != mHeard) {
            mHeard = mSocket.ReceivedCount();
            mLast = now;
            return false;
        }
        return std::chrono::duration<double>(now - mLast).count() >= mTimeout;
    }

private:
    const Torka::ClientSocket& mSocket;
    double mTimeout;
    int64_t mHeard;
    std::chrono::steady_clock::time_point mLast;
};

int RunRoomInfoClient(const ClientOptions& options, const std::filesystem::path& dataDir)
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
    Torka::SetHud(std::make_shared<ClientHud>([&roomView] { return roomView ? roomView->CurrentTick() : -1; }));
    Host::SceneObject& root = world.GetScene().CreateObject("Torka");
    auto& hub = root.AddComponent<Torka::ClientRoom>();
    BattleLog log(options);
    try {
        // Receiving first, so that the answer to the room's first ready is taken at once.
        hub.UdpSocket()->StartReceive();
        hub.StartBattleRoom(info, false);
        Torka::ClientBattleRoom* room = hub.BattleRoom();
        if (!room)
            throw std::runtime_error("the battle room did not open");
        roomView = room;
        log.Attach(*room, script);
    } catch (const std::exception& e) {
        std::cerr << "torka client: " << e.what() << "\n";
        return kClientBadInput;
    }
    Torka::ClientSocket& socket = *hub.UdpSocket();
    std::cout << "torka client: port " << socket.LocalPort() << std::endl;
    SilenceWatch silence(socket, options.timeout);
    for (;;) {
        world.Frame();
        if (log.resultTick >= 0) {
            log.PrintResult();
            break;
        }
        if (silence.Silent()) {
            std::cout << fmt::format("relay silent for {} s at tick {}", options.timeout,
                                     hub.BattleRoom() ? hub.BattleRoom()->CurrentTick() : -1)
                      << std::endl;
            std::cerr << fmt::format("torka client: dropped foreign={} oversize={}\n",
                                     socket.DroppedForeign(), socket.DroppedOversize());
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
    return kClientOk;
}

// The commander category match-making uses: the one asked for, else the current one, else the first
// commander with a deck of the account's first faction.
std::string ChooseCategory(const ClientOptions& options, const struct Torka::Account& account)
{
    std::string category = !options.category.empty() ? options.category : Torka::AccountExt::GetCmdrCategory(account);
    if (category.empty())
        for (const auto& [faction, part] : account.Factions)
            if (part && category.empty())
                for (const auto& [name, cmdr] : part->CmdrData)
                    if (cmdr && !cmdr->DeckData.empty()) {
                        category = name;
                        break;
                    }
    if (!account.GetCmdrData(category))
        throw std::runtime_error("account " + account.Id + " has no commander \"" + category + "\"");
    Torka::AccountExt::SetCmdrCategory(account, category);
    return category;
}

}  // namespace

LoginOptions ServerLoginOptions(const ClientOptions& options)
{
    LoginOptions start;
    start.server = options.server;
    start.data = options.data;
    start.home = !options.home.empty()
                     ? options.home
                     : (std::filesystem::temp_directory_path() / ("torka-client-" + options.account)).string();
    std::filesystem::create_directories(start.home);
    return start;
}

std::optional<int> SignIn(HeadlessClient& client, const ClientOptions& options)
{
    Torka::LocalData()->AccountId = options.account;
    if (const std::optional<int32_t> error = client.Login(false)) {
        std::cout << "torka client: login failed with error " << *error << std::endl;
        return kClientBadInput;
    }
    const auto& account = Torka::Account();
    if (!account || account->Id != options.account) {
        std::cerr << "torka client: the server signed in another account than " << options.account << "\n";
        return kClientBadInput;
    }
    return std::nullopt;
}

namespace {

int RunServerClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                    const std::filesystem::path& programDir, const std::string& version)
{
    OstrelLib::ProcessClock::SetSpeed(options.speed);
    Host::SteadyClock clock;
    HeadlessClient client(ServerLoginOptions(options), dataDir, programDir, version, &clock);
    if (const std::optional<int> exit = SignIn(client, options))
        return *exit;
    const auto& account = Torka::Account();
    std::optional<Torka::HeadlessMatch> script;
    if (!options.script.empty())
        script = Torka::HeadlessMatch::Load(options.script, *Torka::GameData()->BattleDatasheet);
    Torka::MatchUIHandler::SetScreens(std::make_shared<Torka::HeadlessMatchScreens>());
    Torka::ClientRoom& hub = *Torka::Room();
    Torka::SetHud(std::make_shared<ClientHud>([&hub] {
        return hub.BattleRoom() ? hub.BattleRoom()->CurrentTick() : hub.WatchRoom() ? hub.WatchRoom()->CurrentTick() : -1;
    }));
    hub.OnLogin(*client.LoginReply());
    Torka::ClientSocket& socket = *hub.UdpSocket();
    std::cout << "torka client: port " << socket.LocalPort() << std::endl;
    std::cout << "torka client: signed in as " << account->Id << std::endl;

    BattleLog log(options);
    bool watchFailed = false;
    std::unique_ptr<PartyClient> party;
    if (options.matchmaking) {
        ChooseCategory(options, *account);
        hub.EnterNormalMatch();
    } else if (!options.party.empty()) {
        party = std::make_unique<PartyClient>(ChooseCategory(options, *account),
                                              Torka::AccountExt::GetCurrentPreset(*account), options.friendly.invite);
        party->Start(options.party);
    } else {
        Torka::ClientWatchRoom::EnterWatch(options.watch, nullptr, [&watchFailed] { watchFailed = true; });
    }
    bool attached = false;
    SilenceWatch silence(socket, options.timeout);
    for (;;) {
        Host::WebRequest::AdvanceAll(0);
        client.World().Frame();
        if (party)
            party->Step();
        if (!attached && hub.BattleRoom()) {
            attached = true;
            Torka::ClientBattleRoom& room = *hub.BattleRoom();
            std::cout << "torka client: battle room " << room.RoomId() << " player " << room.Player()->Index()
                      << std::endl;
            log.Attach(room, script);
        }
        if (!attached && hub.WatchRoom()) {
            attached = true;
            std::cout << "torka client: watching room " << hub.WatchRoom()->RoomId() << std::endl;
            log.Hooks(*hub.WatchRoom());
        }
        if (log.resultTick >= 0) {
            log.PrintResult();
            return kClientOk;
        }
        if (watchFailed) {
            std::cout << "torka client: watching " << options.watch << " failed" << std::endl;
            return kClientBadInput;
        }
        // A party waits for its partner without a time limit, until the server starts it.
        const bool partyWaits = party && !(party->Room() && party->Room()->BattleStarted());
        if (party && party->Failed()) {
            std::cout << "torka client: the party ended without a battle" << std::endl;
            return kClientBadInput;
        }
        if ((options.matchmaking || (party && !partyWaits)) && !attached && !hub.IsMatchEntered()) {
            std::cout << "torka client: match-making ended without a battle" << std::endl;
            return kClientRelaySilent;
        }
        if (!partyWaits && silence.Silent()) {
            std::cout << fmt::format("relay silent for {} s", options.timeout) << std::endl;
            return kClientRelaySilent;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace

int RunClient(const ClientOptions& options, const std::filesystem::path& dataDir,
              const std::filesystem::path& programDir, const std::string& version)
{
    if (options.server.empty())
        return RunRoomInfoClient(options, dataDir);
    try {
        if (options.friendly.Active())
            return RunFriendlyClient(options, dataDir, programDir, version);
        return RunServerClient(options, dataDir, programDir, version);
    } catch (const std::exception& e) {
        std::cerr << "torka client: " << e.what() << "\n";
        return kClientBadInput;
    }
}

}  // namespace TorkaApp
