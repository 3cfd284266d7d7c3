/*
 * Runs the loopback game server, and sends single requests to a server as a headless client.
 * RunServe loads the symbol map and tables, builds the stores and the services on them, opens the
 * server and then the relay on the same port number, and waits for a stop signal. RunRequest turns
 * a path and JSON into a typed record, signs in where the destination needs it, and runs the
 * client until a callback fills an Outcome. Much of RunServe is wired by reference between its
 * locals, so the order of declaration, start and stop matters.
 */
#include "App/GatewayCommands.h"

#include "App/CommandLine.h"
#include "App/LoginCommand.h"
#include "App/StopSignals.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/Application.h"
#include "Host/DataFolder.h"
#include "Host/WebRequest.h"
#include "Host/World.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/CommandRecords.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/SymbolMap.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Server/BattleRelay.h"
#include "Server/ChallengeService.h"
#include "Server/CorpsChatService.h"
#include "Server/CorpsService.h"
#include "Server/CorpsStore.h"
#include "Server/CorpsSupportService.h"
#include "Server/DatasheetService.h"
#include "Server/DevService.h"
#include "Server/FeaturedReplayService.h"
#include "Server/FriendService.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"
#include "Server/LeagueService.h"
#include "Server/LobbyRules.h"
#include "Server/LoginService.h"
#include "Server/MailService.h"
#include "Server/MatchMaking.h"
#include "Server/MatchService.h"
#include "Server/PartyService.h"
#include "Server/RankedBattle.h"
#include "Server/RankingService.h"
#include "Server/ReplayStore.h"
#include "Server/SocialService.h"
#include "Server/TestAccounts.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

namespace TorkaApp {

namespace {

// An empty name means that no settings file was given. RunRequest does not come through here: it
// hands the file name on in its LoginOptions.
Torka::ClientSettings LoadSettings(const std::string& file)
{
    return Torka::ClientSettings::Load(Host::Application::DefaultHomeFolder(),
                                       file.empty() ? std::nullopt
                                                    : std::optional<std::filesystem::path>(file));
}

// The symbol map of the data folder, as the client installs it (the server reads the same keys).
void InstallSymbolMap(const std::filesystem::path& dataDir)
{
    const std::filesystem::path file = dataDir / "SymbolMap.txt";
    const std::optional<std::string> text = Host::ReadWholeFile(file);
    // A missing map stops the start instead of leaving an empty one, since the server could not
    // then read the keys that clients send.
    if (!text)
        throw std::runtime_error(file.string() + ": cannot read the symbol map");
    OstrelLib::LJson::SetSymbolMap(Torka::SymbolMap(*text, file.string()).Map());
}

// What the two callbacks of a request leave behind. They hold it by reference, so it must outlive
// the wait for the answer.
struct Outcome
{
    // Set by success and failure alike; still false after the wait means that no callback ran.
    bool done = false;
    // Optional, so that whatever code arrives counts as a failure, without one value reserved for
    // "no error".
    std::optional<int32_t> error;
    std::string json;
};

// Sends one request record; the outcome keeps the response in the members' own names or the error code.
using RequestSender = std::function<void(class Torka::ServerComm&, Outcome&)>;

// `json` read strictly as the request record of `command` (a FormatError names the record and what does
// not fit), and how to send it the way the client does.
RequestSender ReadRequest(const Torka::CommandInfo& command, const std::string& json)
{
    // The visitor supplies the request type C and the response type S that belong to the command's
    // row. Both types are known only inside this lambda, so the sending is wrapped in a
    // RequestSender that the caller can hold without them.
    return Torka::VisitCommandRecords(command, [&json]<class C, class S>(const Torka::CommandInfo& row) {
        C request;
        try {
            request = OstrelLib::LJson::FromJson<C>(json, true, OstrelLib::LJsonRead::Strict);
        } catch (const OstrelLib::FormatError& e) {
            throw OstrelLib::FormatError(std::string(row.Request) + " " + e.what());
        }
        // The request is copied into the sender because the local record ends with this call.
        // `row` is kept by reference, so the command's row must outlive the sender.
        return RequestSender([request, &row](class Torka::ServerComm& comm, Outcome& outcome) {
            comm.Send<S>(
                row.Dest, row.Path, request,
                [&outcome](const S& response, const std::any&) {
                    // Turned into text here, while the type of the response is still known; the
                    // caller only ever sees the string.
                    outcome.json = OstrelLib::LJson::ToJson(response, false, true);
                    outcome.done = true;
                },
                [&outcome](int32_t code, const std::any&) {
                    outcome.error = code;
                    outcome.done = true;
                });
        });
    });
}

// The relay of the server: battles of the accounts' decks, serialised on the server's data sheet.

}  // namespace

// Makes a relay from two steps: building the match info from the waiting players' accounts, and
// serialising it. Both lambdas share ownership of the game data, so the info is serialised against
// the same battle data sheet it was built on. `matches` and `accounts` are passed by reference and
// must outlive the relay.
TorkaServer::GameRelay MakeRelay(TorkaServer::MatchService& matches,
                                 const TorkaServer::AccountStore& accounts,
                                 const std::shared_ptr<Torka::TorkaGameData>& gameData,
                                 TorkaServer::GameRelay::LogSink log)
{
    return TorkaServer::GameRelay(
        matches,
        [&accounts, gameData](const std::vector<TorkaServer::WaitingPlayer>& players) {
            // The last argument is drawn anew for each battle and narrowed to 32 bits.
            return TorkaServer::BuildMatchInfo(players, accounts, *gameData,
                                               static_cast<int32_t>(TorkaServer::DrawSecret({})));
        },
        [gameData](const Torka::MatchInfoData& info) {
            return Torka::MatchInfoSerializer::Serialize(info, *gameData->BattleDatasheet);
        },
        std::move(log));
}

int RunServe(const ServeOptions& options, const std::filesystem::path& dataDir)
{
    // Done before the server and the relay start: a new thread inherits the signal mask of its
    // creator, so SIGINT and SIGTERM are left for WaitForStopSignal below.
    const sigset_t stopSignals = BlockStopSignals();
    try {
        const Torka::ClientSettings settings = LoadSettings(options.settings);
        InstallSymbolMap(dataDir);
        // --port has no check on the command line, so a port out of range ends with exit 1 here,
        // not with a CLI11 code. 0 is allowed and lets the system choose.
        if (options.port < 0 || options.port > 65535)
            throw std::runtime_error("--port must be 0 to 65535, not " + std::to_string(options.port));
        // Clients ping their party rooms on their own clock, which the speed factor leaves alone.
        TorkaServer::RelayPartyRooms partyRooms([] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        });
        TorkaServer::GameServer server(settings.InitialKeyBytes());
        if (options.testAdmin)
            server.EnableTestAdmin();
        // Seconds become whole milliseconds: 5 gives 5000.
        server.SetReadTimeout(std::chrono::milliseconds(static_cast<int64_t>(options.readTimeout * 1000)));
        server.SetLogSink([](const std::string& line) { std::cout << line << std::endl; });
        // Cooked once, so that the tables delivered to clients and the game data the server itself
        // works with come from the same reading of the folder.
        const Torka::PropertyBag bag = Torka::DatasheetCook::Cook(dataDir);
        const TorkaServer::DatasheetService datasheets(bag);
        datasheets.Register(server);
        // The server's own game data, the server-only tables too: the account rules read it.
        const std::shared_ptr<Torka::TorkaGameData> gameData = Torka::DatasheetCook::GameDataFromBag(bag);
        // Installed for the whole process before the services and the seeded accounts are made,
        // since the account rules read it.
        Torka::SetGameData(gameData);
        const std::filesystem::path stringsFile = dataDir / "Strings" / "strings.csv";
        const std::optional<std::string> strings = Host::ReadWholeFile(stringsFile);
        if (!strings)
            throw std::runtime_error(stringsFile.string() + ": cannot be read");
        // Without --state the store gets no folder and the accounts live in memory only; the corps
        // store below follows the same rule.
        TorkaServer::AccountStore accounts(
            options.state.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.state));
        // A damaged file does not stop the start. It is reported, and the server goes on with the
        // other accounts.
        for (const std::string& reason : accounts.DamagedFiles())
            std::cerr << "torka serve: " << reason << "; that account cannot sign in and its file is kept\n";
        TorkaServer::CorpsStore corpsStore(
            options.state.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.state));
        for (const std::string& reason : corpsStore.DamagedFiles())
            std::cerr << "torka serve: " << reason << "; that corps cannot be used and its file is kept\n";
        TorkaServer::CorpsService corps(accounts, corpsStore);
        TorkaServer::CorpsChat corpsChat;
        corps.SetChat(&corpsChat);
        TorkaServer::CorpsChatService corpsChats(accounts, corpsStore, corpsChat);
        // Takes the lock of the corps service instead of one of its own, so that both services
        // guard the corps with the same lock.
        TorkaServer::CorpsSupportService corpsSupport(accounts, corpsStore, corpsChat, corps.Lock());
        TorkaServer::LoginOptions login;
        login.MinBuild = options.minBuild;
        login.DevToken = settings.DevToken;
        login.SkipTutorial = options.skipTutorial;
        TorkaServer::LoginService logins(server, datasheets,
                                         Torka::StringTableDepot::FromCsv(*strings, stringsFile.string()),
                                         gameData, accounts, login);
        // Set before Register, so that the login routes never run without it. The lambda asks the
        // corps service at each call and therefore gives the membership of that moment.
        logins.SetCorpsOf([&corps](const Torka::Account& account) { return corps.BasicInfosOf(account); });
        logins.Register();
        // The developer check and the making of accounts are both left to the login service, so
        // the dev routes follow the same rules as a sign-in.
        TorkaServer::RegisterDevService(
            server, accounts, [&logins](const std::string& id) { return logins.IsDeveloper(id); },
            {settings.DevToken, gameData, [&logins] { return logins.NewAccount(0); }});
        TorkaServer::LobbyService lobby(server, accounts, datasheets.Tag());
        lobby.Register();
        TorkaServer::RegisterSocialService(server, accounts, &corps);
        TorkaServer::RegisterMailService(server, accounts);
        TorkaServer::RegisterLeagueService(server, accounts);
        corps.Register(server);
        corpsChats.Register(server);
        corpsSupport.Register(server);
        // The relay and the rankings are given this same object, so it is declared before both and
        // outlives them.
        TorkaServer::MatchService matches(server);
        matches.Register();
        const TorkaServer::RankingService rankings(accounts, corpsStore, corps, &matches);
        rankings.Register(server);
        TorkaServer::RegisterPartyService(server, accounts, partyRooms);
        if (!options.accounts.empty()) {
            const std::optional<std::string> seeds = Host::ReadWholeFile(options.accounts);
            if (!seeds)
                throw std::runtime_error(options.accounts + ": cannot be read");
            // A seed makes the accounts' crates the same at every start (the draws of later requests
            // stay the workers' own).
            if (options.seed)
                OstrelLib::LRandom::Seed(*options.seed, *options.seed);
            // Runs before server.Start, so no request can meet accounts that are half seeded. It
            // needs the game data, the login service and both stores, which is why it stands after
            // them.
            TorkaServer::SeedAccounts(*seeds, options.accounts, *gameData, logins, accounts, &corpsStore);
        }
        // The factor applies to the process clock as a whole. Whatever must keep real time has to
        // read steady_clock directly, as the party rooms' clock above does.
        OstrelLib::ProcessClock::SetSpeed(options.speed);
        // Start returns the port really bound, which differs from options.port when that is 0. The
        // relay and the line printed below must use the returned number.
        const int32_t port = server.Start(options.port);
        TorkaServer::GameRelay relay = MakeRelay(
            matches, accounts, gameData, [](const std::string& line) { std::cout << line << std::endl; });
        // A finished ranked battle pays its players, and the stored accounts keep it.
        // A won ranked battle adds one medal to the winner's corps of that faction.
        relay.SetRankedPayout(corps.WithWinMedals(TorkaServer::RankedBattlePayouts(accounts)));
        relay.SetPartyRooms(partyRooms);
        relay.SetGameData(gameData);
        // Every battle the relay plays to its end is kept as a replay of its players.
        TorkaServer::ReplayStore replays(gameData);
        // The ranked ones with a winner are featured too.
        TorkaServer::FeaturedReplayService featured(gameData);
        // Seeded before the relay starts, so battles that end later are recorded after the seeded
        // entries.
        if (!options.featured.empty()) {
            const std::optional<std::string> seeds = Host::ReadWholeFile(options.featured);
            if (!seeds)
                throw std::runtime_error(options.featured + ": cannot be read");
            featured.Seed(*seeds, options.featured);
        }
        // The time is read once, so a battle carries the same time in the replays and in the
        // featured list.
        relay.SetOnBattleEnded([&replays, &featured](const TorkaServer::RelayedBattle& battle) {
            const int32_t now = OstrelLib::LDateTime::Now();
            replays.Record(battle, now);
            featured.Record(battle, now);
        });
        TorkaServer::RegisterReplayService(server, accounts, replays);
        featured.Register(server);
        TorkaServer::JoinCorpsChatToRelay(corpsChat, corpsStore, relay);
        TorkaServer::JoinCorpsSupportToRelay(corpsSupport, relay);
        // Started only after the payout, party rooms, game data and end-of-battle callback are
        // set, so that no battle can be played without them.
        relay.Start(port);
        TorkaServer::RegisterChallengeService(
            server, accounts, relay, datasheets.Tag(),
            [](const std::string& line) { std::cout << line << std::endl; });
        // The lambda refers to `partyRooms`, which is declared before the server and so is
        // destroyed after it.
        TorkaServer::RegisterFriendService(
            server, accounts, relay, gameData->BattleDatasheet->Hash,
            [&partyRooms](const Torka::Account& account, const std::string& category,
                          const std::string& corps) {
                return TorkaServer::PartyRoomOf(partyRooms, account, category, corps);
            });
        // Printed last because some routes need the relay and are registered after server.Start. A
        // client that waits for this line finds the routes in place and the relay running.
        std::cout << "torka serve: listening on 127.0.0.1:" << port << std::endl;
        WaitForStopSignal(stopSignals);
        // The listeners lead from the chat and support objects into the relay, which is destroyed
        // before them, so they are cleared before it stops. The server is stopped last.
        corpsChat.SetListener({});
        corpsSupport.SetListener({});
        relay.Stop();
        server.Stop();
        // Read after both have stopped, so the counts are final.
        std::cout << "torka serve: battles=" << relay.BattlesMade() << " dropped=" << relay.DroppedDatagrams()
                  << " ai-mode=" << relay.AIModeRequests() << std::endl;
        std::cout << "torka serve: stopped" << std::endl;
        return Exit::Ok;
    } catch (const std::exception& e) {
        std::cerr << "torka serve: " << e.what() << "\n";
        return Exit::Failed;
    }
}

int RunRequest(const RequestOptions& options, const std::filesystem::path& dataDir,
               const std::filesystem::path& programDir, const std::string& version)
{
    try {
        // The path and the JSON are checked before a client is made, so a mistyped command fails
        // without a connection or a login.
        const Torka::CommandInfo* command = Torka::CommandTable::Find(options.path);
        if (command == nullptr)
            throw std::runtime_error("unknown command \"" + options.path + "\"");
        const RequestSender send = ReadRequest(*command, options.json);

        LoginOptions start;
        start.server = options.server;
        start.home = options.home;
        start.settings = options.settings;
        start.data = options.data;
        // The ServerComm used below is fetched only once this client exists, and the client must
        // live until the answer has come.
        HeadlessClient client(start, dataDir, programDir, version);
        // Lobby commands need a session: the home's account signs in first.
        if (command->Dest != Torka::ServerCommDest::Gateway) {
            // Login returns an error code, or nothing on success. A Gateway command skips it and
            // needs no account.
            if (const std::optional<int32_t> error = client.Login(false)) {
                std::cout << "torka request: login failed with "
                          << Torka::GetServerComm()->DescribeError(*error) << std::endl;
                return Exit::Failed;
            }
        }
        class Torka::ServerComm& comm = *Torka::GetServerComm();
        Outcome outcome;
        send(comm, outcome);
        // Sending only starts the request; its callbacks run while the client is being run here.
        // The wait can also end without an answer, which is checked below.
        client.RunUntil([&outcome] { return outcome.done; });
        // Errors the request came back with go to standard output, where the response would have
        // been; problems that throw go to standard error. Both exit with 1.
        if (outcome.error) {
            // The server's reason, or why no answer came, follows the code.
            std::cout << "torka request: " << comm.DescribeError(*outcome.error) << std::endl;
            return Exit::Failed;
        }
        if (!outcome.done)
            throw std::runtime_error("the request ended without an answer");
        std::cout << outcome.json << std::endl;
        return Exit::Ok;
    } catch (const std::exception& e) {
        std::cerr << "torka request: " << e.what() << "\n";
        return Exit::Failed;
    }
}

void AddServeCommand(CLI::App& app, CommandLine& line)
{
    // Shared with the callback, which runs after this function has returned.
    auto options = std::make_shared<ServeOptions>();
    CLI::App* cmd = app.add_subcommand(
        "serve",
        "Run the loopback game server on 127.0.0.1 until SIGINT or SIGTERM.\n"
        "Prints \"torka serve: listening on 127.0.0.1:N\" first. The initial key comes from --settings FILE\n"
        "(the client's settings; the built-in default without one); the symbol map and the data sheets\n"
        "(DIR/Datasheet, cooked in memory) from the data folder. \"RefreshDatasheet\" answers with the\n"
        "tables whose hashes differ, never the server-only ones. The UDP relay (match-making, battle rooms,\n"
        "spectators) runs on the UDP port of the same number; --speed K runs its clock K times as fast.\n"
        "Exit: 0 stopped by a signal, 1 the port cannot be bound or a file cannot be read, 100 and above a\n"
        "bad command line.");
    // The range is left to RunServe, which checks it before anything is bound.
    cmd->add_option("--port", options->port, "Port (default 9170; 0 picks a free one)");
    AddSettingsOption(*cmd, options->settings);
    AddDataOption(*cmd, options->data);
    cmd->add_option("--state", options->state, "Folder of the account files (default: accounts in memory)");
    cmd->add_option("--speed", options->speed, "Clock speed factor of the relay")->check(Positive());
    cmd->add_flag(
        "--test-admin", options->testAdmin,
        "Serve the test routes POST /admin/fault and /admin/clear (for tests only: no authentication)");
    cmd->add_option("--read-timeout", options->readTimeout,
                    "Seconds one read of a request may wait for its client before it is dropped (default 5)")
        ->check(Positive());
    cmd->add_option("--min-build", options->minBuild, "Lowest client build signed in (426 below it)");
    cmd->add_option("--accounts", options->accounts,
                    "Seed the accounts with a JSON array of test accounts (Id, Name, FactionLevel, "
                    "SkillScore, PrevSeasonScore, Decks by commander category and preset, Gold, Gems, "
                    "Cards by id with their copies, Corps {Id, Name, Role, Medals})");
    cmd->add_option("--featured", options->featured,
                    "Seed the featured replays with a JSON array of entries (Replay as Base64, "
                    "WinnerAccountId naming one of its players, WinnerRanking, LoserRanking, ViewsCount), "
                    "the first one newest");
    // RunServe tests whether a seed was given, not its value, so 0 is a seed like any other.
    // Without --accounts it has no effect.
    cmd->add_option("--seed", options->seed,
                    "Seed the generator of the --accounts draws (their crates' contents), so that every "
                    "start draws the same (default: from the clock)");
    cmd->add_flag(
        "--skip-tutorial", options->skipTutorial,
        "New and seeded accounts start with every faction's tutorial finished (TutorialPhaseStep 0) "
        "instead of at its first step (101)");
    // CLI11 runs the callback while it parses, so the parse call does not return until the server
    // has stopped.
    cmd->callback([options, &line] { line.SetExit(RunServe(*options, line.DataDir(options->data))); });
}

void AddRequestCommand(CLI::App& app, CommandLine& line)
{
    auto options = std::make_shared<RequestOptions>();
    CLI::App* cmd = app.add_subcommand(
        "request",
        "Send one command the way the client does and print the response as JSON in the members' own names.\n"
        "JSON is the request record in the members' own names (default {}). Every destination goes to\n"
        "--server H:P (default: the gateway address of the settings, 127.0.0.1:9170).\n"
        "Exit: 0 the response was printed, 1 \"torka request: error CODE\" (the request failed with CODE) or "
        "a\n"
        "bad command or JSON, 100 and above a bad command line.");
    // The server, settings, home and data options are passed on to the HeadlessClient, so the
    // request is sent with the same setup as a login.
    AddServerOption(*cmd, options->server);
    AddSettingsOption(*cmd, options->settings);
    AddHomeOption(*cmd, options->home);
    AddDataOption(*cmd, options->data);
    cmd->add_option("PATH", options->path, "Command path, e.g. Server")->required();
    cmd->add_option("JSON", options->json, "Request record as JSON");
    // The data folder is looked up even for a Gateway command, because the client is always built
    // with it.
    cmd->callback([options, &line] {
        line.SetExit(RunRequest(*options, line.DataDir(options->data), line.ProgramDir(), line.Version()));
    });
}

}  // namespace TorkaApp
