// The torka program: runs the client's headless jobs from the command line.
#include "App/DatasheetCommand.h"
#include "App/ClientCommand.h"
#include "App/GatewayCommands.h"
#include "App/LocalDataCommand.h"
#include "App/LoginCommand.h"
#include "App/RelayCommand.h"
#include "App/MapCommand.h"
#include "App/ReplayCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaServices.h"
#include "Scripts/System/DevCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace {

constexpr const char* kVersion = "0.1.0";

namespace fs = std::filesystem;

// The folder of the running program (argv[0] when /proc/self/exe cannot be read).
fs::path ProgramDir(const char* argv0)
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

// The data folder: --data DIR when given, else the first of <program dir>/Data and
// <program dir>/../Data that holds Datasheet/BattleDatasheet/UnitData.json.
fs::path FindDataDir(const std::string& option, const char* argv0)
{
    if (!option.empty())
        return option;
    const fs::path dir = ProgramDir(argv0);
    for (const fs::path& candidate : {dir / "Data", dir.parent_path() / "Data"}) {
        std::error_code ec;
        if (fs::exists(candidate / "Datasheet" / "BattleDatasheet" / "UnitData.json", ec))
            return candidate;
    }
    return dir / "Data";
}

struct BattleOptions
{
    std::optional<int32_t> seed;
    std::string match;
    std::string data;
    bool hashes = false;
    bool digests = false;
    bool log = false;
    bool keepGoing = false;
    std::string replayOut;
    bool ai = false;
    std::string blue;
    std::string red;
    // --frames DIR: the battle shown in a host world, every N-th frame written there.
    std::string frames;
    int32_t every = 1;
    int32_t fps = 30;
    std::string size = "640x360";
    std::string view = "blue";
    // --sound-log FILE: the battle shown in a host world, its sound cues written there.
    std::string soundLog;
    bool debug = false;  // the unit debug overlay on
    std::string select;  // the unit id whose actors the overlay draws
};

// Exit codes of `torka battle`.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;  // a file that cannot be read or loaded, or a match that cannot start
constexpr int kExitTickFailed = 3;

// Installs an exception reporter for the lifetime of the object (the battle field's own guards report
// the exceptions they catch through it) and restores the previous one.
class ScopedExceptionReporter
{
public:
    explicit ScopedExceptionReporter(Torka::ExceptionReporter reporter)
        : mPrevious(Torka::SetExceptionReporter(std::move(reporter)))
    {
    }
    ScopedExceptionReporter(const ScopedExceptionReporter&) = delete;
    ScopedExceptionReporter& operator=(const ScopedExceptionReporter&) = delete;
    ~ScopedExceptionReporter() { Torka::SetExceptionReporter(std::move(mPrevious)); }

private:
    Torka::ExceptionReporter mPrevious;
};

// `torka battle --ai`: two AI players of the predefined AI decks play each other in the local simulator,
// stepped headless; the seed seeds the shared generator, which draws the battle seed.
int RunAIBattle(const BattleOptions& options, const char* argv0)
{
    Torka::SimulatorRun::Outcome outcome;
    try {
        const fs::path dataDir = FindDataDir(options.data, argv0);
        const auto gameData = TorkaApp::LoadGameData(!options.data.empty(), dataDir, ProgramDir(argv0));
        Torka::SetGameData(gameData);
        const auto blue = Torka::SimulatorRun::FindDeck(*gameData, options.blue, nullptr);
        const auto red = Torka::SimulatorRun::FindDeck(*gameData, options.red, blue);
        const auto seed = static_cast<uint64_t>(static_cast<int64_t>(options.seed.value_or(1)));
        outcome = Torka::SimulatorRun::RunAIBattle(blue, red, seed, options.hashes, options.digests);
        if (!options.replayOut.empty())
            TorkaApp::WriteBytesFile(Torka::SimulatorRun::ReplayBytes(outcome, *gameData->BattleDatasheet),
                                     options.replayOut);
    } catch (const std::exception& e) {
        std::cerr << "torka battle: " << e.what() << "\n";
        return kExitBadInput;
    }
    for (const std::string& failure : outcome.Failures)
        std::cerr << failure << "\n";
    std::cout << outcome.Text;
    if (options.log)
        std::cout << outcome.Log;
    std::cout << std::flush;
    return outcome.Failures.empty() || options.keepGoing ? kExitOk : kExitTickFailed;
}

int RunBattle(const BattleOptions& options, const char* argv0)
{
    if (options.ai)
        return RunAIBattle(options, argv0);
    std::unique_ptr<Torka::HeadlessBattle> battle;
    std::string text;
    try {
        const fs::path dataDir = FindDataDir(options.data, argv0);
        const auto gameData = TorkaApp::LoadGameData(!options.data.empty(), dataDir, ProgramDir(argv0));
        const auto sheet = gameData->BattleDatasheet;
        const bool shown = !options.frames.empty() || !options.soundLog.empty();
        if (shown)
            Torka::SetGameData(gameData);  // the views read the render tables
        if (!sheet)
            throw std::runtime_error("the data sheets hold no battle tables");
        const fs::path matchFile =
            options.match.empty() ? dataDir / "demo_match.json" : fs::path(options.match);
        battle =
            std::make_unique<Torka::HeadlessBattle>(sheet, Torka::HeadlessMatch::Load(matchFile, *sheet));
        if (options.seed)
            battle->SetRandSeed(*options.seed);
        std::unique_ptr<Torka::BattleFrames> frames;
        if (!options.soundLog.empty())
            Torka::BattleFrames::PrepareSoundLog(options.soundLog);
        if (shown) {
            Torka::BattleFrames::Options fo;
            fo.Dir = options.frames;
            fo.Every = options.every;
            fo.Fps = options.fps;
            if (std::sscanf(options.size.c_str(), "%dx%d", &fo.Width, &fo.Height) != 2 || fo.Width < 1 ||
                fo.Height < 1)
                throw std::runtime_error("--size " + options.size + ": give WIDTHxHEIGHT, both at least 1");
            fo.RedView = options.view == "red";
            fo.AssetRoot = dataDir / "Assets";
            fo.Select = options.select;
            Torka::DevCommand::SetDebugBattle(options.debug);
            if (!fo.Dir.empty())
                Torka::BattleFrames::PrepareDir(fo.Dir);
            frames = std::make_unique<Torka::BattleFrames>(*battle, fo);
        }
        ScopedExceptionReporter reporter(
            [target = battle.get()](const std::string& prefix, const std::exception& e) {
                target->AddTickFailure(prefix + e.what());
            });
        text = battle->RunToText(options.hashes, options.digests);
        if (!options.soundLog.empty())
            frames->WriteSoundLog(options.soundLog);
        if (frames && !options.select.empty() && !frames->SelectFound())
            std::cerr << "torka battle: --select " << options.select << ": no unit of the battle has that id\n";
        if (!options.replayOut.empty())
            TorkaApp::WriteReplayFile(*battle, *sheet, options.replayOut);
    } catch (const std::exception& e) {
        // A file that cannot be loaded, or a match that cannot start.
        std::cerr << "torka battle: " << e.what() << "\n";
        return kExitBadInput;
    }
    for (const Torka::HeadlessFailure& failure : battle->Failures())
        std::cerr << failure.ToString() << "\n";
    std::cout << text;
    if (options.log)
        std::cout << battle->Machine().Debug().GetAllMsg();
    std::cout << std::flush;
    return battle->Failures().empty() || options.keepGoing ? kExitOk : kExitTickFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Torka: headless client of the real-time strategy card game"};
    app.require_subcommand(0, 1);
    bool showVersion = false;
    app.add_flag("--version", showVersion, "Print the version and exit");

    BattleOptions battle;
    CLI::App* battleCmd = app.add_subcommand(
        "battle",
        "Run a battle without a screen and print its result.\n"
        "Data: the cooked asset CookedDatasheet.bytes beside the program; with --data DIR (or without\n"
        "the asset) the tables of DIR/Datasheet cooked in memory. DIR is --data, else <program dir>/Data\n"
        "or <program dir>/../Data (the first holding Datasheet/BattleDatasheet/UnitData.json); the match\n"
        "is --match FILE or DIR/demo_match.json.\n"
        "Output: for every 10th tick a line \"TICK HASH\" with --hashes, then a line\n"
        "\"TICK DIGEST\" with --digest; then \"result: blue=B red=R winner=blue|red|draw ticks=T\";\n"
        "then the battle log with --log. A tick that failed and a command that was skipped are\n"
        "shown on standard error as \"tick T: ...\".\n"
        "With --replay-out FILE the battle's replay is written to FILE.\n"
        "With --ai two AI players play in the local simulator: --blue NAME and --red NAME pick\n"
        "AIPredefinedDeckList rows (default: the first row, and the first row of the opposing\n"
        "alliance); --seed N seeds the shared generator that draws the battle seed (default 1).\n"
        "Exit: 0 done, 1 a file cannot be read or loaded (or the replay cannot be written), 3 a tick\n"
        "failed or a command was skipped (0 with --keep-going), 100 and above a bad command line\n"
        "(CLI11's codes).");
    battleCmd->add_option("--seed", battle.seed, "Random seed (replaces the match file's)");
    battleCmd->add_option("--match", battle.match, "Match file: players, decks, seed, style and commands");
    battleCmd->add_option("--data", battle.data, "Data folder (holding Datasheet/ and demo_match.json)");
    battleCmd->add_flag("--hashes", battle.hashes, "Print the state hash of every 10th tick");
    battleCmd->add_flag("--digest", battle.digests,
                        "Print the full-state digest of every 10th tick (tests and tools; never sent)");
    battleCmd->add_flag("--log", battle.log, "Print the battle log after the result");
    battleCmd->add_flag("--keep-going", battle.keepGoing,
                        "Exit with 0 even when a tick failed or a command was skipped");
    battleCmd->add_option("--replay-out", battle.replayOut,
                          "Write the battle's replay (the blob that torka replay reads) to FILE");
    battleCmd->add_flag("--ai", battle.ai, "AI versus AI in the local simulator");
    battleCmd->add_option("--blue", battle.blue, "The blue AI deck (with --ai)");
    battleCmd->add_option("--red", battle.red, "The red AI deck (with --ai)");
    battleCmd
        ->add_option("--frames", battle.frames,
                     "Show the battle and write every N-th frame to DIR/frame_NNNNNN.png")
        ->excludes(battleCmd->get_option("--ai"));
    battleCmd->add_option("--every", battle.every, "With --frames: write every N-th frame (default 1)")
        ->check(CLI::PositiveNumber);
    battleCmd
        ->add_option("--fps", battle.fps, "With --frames: frames per second of the fixed clock (default 30)")
        ->check(CLI::Range(1, 1000));
    battleCmd->add_option("--size", battle.size, "With --frames: frame size WxH (default 640x360)");
    battleCmd
        ->add_option("--view", battle.view, "With --frames: the viewer's side, blue or red (default blue)")
        ->check(CLI::IsMember({"blue", "red"}));
    battleCmd
        ->add_option("--sound-log", battle.soundLog,
                     "Show the battle and write its sound cues to FILE, one line each: \"frame=F t=T "
                     "cue=KIND name=NAME vol=V\" (+ \" loop\", \" fade=S\")")
        ->excludes(battleCmd->get_option("--ai"));
    battleCmd->add_flag("--debug", battle.debug, "With --frames: draw the unit debug overlay")->needs("--frames");
    battleCmd->add_option("--select", battle.select, "With --frames: the overlay draws the actors of unit ID")
        ->needs("--frames");

    TorkaApp::ReplayOptions replay;
    std::string replayData;
    CLI::App* replayCmd = app.add_subcommand(
        "replay",
        "Play a replay again and print what torka battle prints.\n"
        "FILE is a replay blob or its Base64 text (a blob begins with its version byte, text with a\n"
        "printable character). A replay made with other data, another battle machine or another mode is\n"
        "not playable: each failed test is named on standard error with both values.\n"
        "A blob without the frame tag is played without commands, with a warning.\n"
        "Exit: 0 done, 1 the file cannot be read, is not a replay, holds a fault (named with its field and\n"
        "byte offset) or is not playable (without --force), 2 the scores differ from the replay's result\n"
        "block or, with --expect, the trace differs (the first tick named), 3 a tick failed, 100 and above\n"
        "a bad command line.");
    replayCmd->add_option("FILE", replay.file, "The replay blob or its Base64 text")->required();
    replayCmd->add_flag("--hashes", replay.hashes, "Print the state hash of every 10th tick");
    replayCmd->add_option("--expect", replay.expect, "A trace (as torka battle prints it) the output must match");
    replayCmd->add_option("--data", replayData, "Data folder (holding Datasheet/)");
    replayCmd->add_flag("--force", replay.force, "Play a replay that is not playable");
    replayCmd->add_flag("--simulator", replay.simulator,
                        "Play through the local simulator's replay mode (ticks from 0, as torka battle --ai runs)");
    TorkaApp::LocalDataOptions localData;
    std::string localDataData;
    CLI::App* localDataCmd = app.add_subcommand(
        "localdata",
        "Start the client and print its device-local document as JSON in the members' own names.\n"
        "Home: --home DIR (the preference store prefs.json and the data folder data/), else the user's\n"
        "data folder. Settings: --settings FILE, else DIR/settings.json when it exists.\n"
        "With --toggle FLAG the LocalBitFlags flag FLAG (e.g. NoSound) is flipped and the document saved.\n"
        "Exit: 0 done, 1 start-up failed, an unknown flag or the document could not be saved, 100 and above\n"
        "a bad command line.");
    localDataCmd->add_option("--home", localData.home, "Home folder of the preference store and data folder");
    localDataCmd->add_option("--settings", localData.settings, "Client settings file (JSON)");
    localDataCmd->add_option("--toggle", localData.toggle, "Flip one LocalBitFlags flag and save");
    localDataCmd->add_option("--data", localDataData, "Data folder (holding SymbolMap.txt)");
    TorkaApp::ServeOptions serve;
    std::string serveData;
    CLI::App* serveCmd = app.add_subcommand(
        "serve",
        "Run the loopback game server on 127.0.0.1 until SIGINT or SIGTERM.\n"
        "Prints \"torka serve: listening on 127.0.0.1:N\" first. The initial key comes from --settings FILE\n"
        "(the client's settings; the built-in default without one); the symbol map and the data sheets\n"
        "(DIR/Datasheet, cooked in memory) from the data folder. \"RefreshDatasheet\" answers with the\n"
        "tables whose hashes differ, never the server-only ones. The UDP relay (match-making, battle rooms,\n"
        "spectators) runs on the UDP port of the same number; --speed K runs its clock K times as fast.\n"
        "Exit: 0 stopped by a signal, 1 the port cannot be bound or a file cannot be read, 100 and above a\n"
        "bad command line.");
    serveCmd->add_option("--port", serve.port, "Port (default 9170; 0 picks a free one)");
    serveCmd->add_option("--settings", serve.settings, "Client settings file (JSON)");
    serveCmd->add_option("--data", serveData, "Data folder (holding SymbolMap.txt, Datasheet/ and Strings/)");
    serveCmd->add_option("--state", serve.state, "Folder of the account files (default: accounts in memory)");
    serveCmd->add_option("--speed", serve.speed, "Clock speed factor of the relay")->check(CLI::PositiveNumber);
    serveCmd->add_option("--min-build", serve.minBuild, "Lowest client build signed in (426 below it)");
    serveCmd->add_option("--accounts", serve.accounts,
                         "Seed the accounts with a JSON array of test accounts (Id, Name, FactionLevel, "
                         "SkillScore, Decks by commander category and preset)");
    TorkaApp::RequestOptions request;
    std::string requestData;
    CLI::App* requestCmd = app.add_subcommand(
        "request",
        "Send one command the way the client does and print the response as JSON in the members' own names.\n"
        "JSON is the request record in the members' own names (default {}). Every destination goes to\n"
        "--server H:P (default: the gateway address of the settings, 127.0.0.1:9170).\n"
        "Exit: 0 the response was printed, 1 \"torka request: error CODE\" (the request failed with CODE) or a\n"
        "bad command or JSON, 100 and above a bad command line.");
    requestCmd->add_option("--server", request.server, "Server address host:port");
    requestCmd->add_option("--settings", request.settings, "Client settings file (JSON)");
    requestCmd->add_option("--home", request.home, "Home folder whose account signs in for lobby commands");
    requestCmd->add_option("--data", requestData, "Data folder (holding SymbolMap.txt)");
    requestCmd->add_option("PATH", request.path, "Command path, e.g. Server")->required();
    requestCmd->add_option("JSON", request.json, "Request record as JSON");
    TorkaApp::RelayOptions relay;
    CLI::App* relayCmd = TorkaApp::AddRelayCommand(app, relay);
    TorkaApp::MapOptions map;
    CLI::App* mapCmd = TorkaApp::AddMapCommand(app, map);
    TorkaApp::DatasheetOptions datasheet;
    std::string datasheetData;
    CLI::App* datasheetCmd = app.add_subcommand(
        "datasheet",
        "The data sheets as a server delivers them.\n"
        "cook [--data DIR] --out FILE: the tables of DIR/Datasheet (the battle tables in BattleDatasheet/,\n"
        "every other table in <Field>.json), checked, cooked into a bag without the server-only tables and\n"
        "written as the client's cooked asset.\n"
        "show FILE: one line \"KEY HASH BYTES\" per entry of a cooked asset, then the total.\n"
        "The cooked-asset key comes from --settings FILE (the built-in default without one).\n"
        "Exit: 0 done, 1 a table, the asset or the output cannot be read or written (the reason on standard\n"
        "error), 100 and above a bad command line.");
    datasheetCmd->require_subcommand(1);
    CLI::App* cookCmd = datasheetCmd->add_subcommand("cook", "Cook the tables into the cooked asset");
    cookCmd->add_option("--data", datasheetData, "Data folder (holding Datasheet/)");
    cookCmd->add_option("--out", datasheet.out, "The cooked asset written")->required();
    cookCmd->add_option("--settings", datasheet.settings, "Client settings file (JSON)");
    CLI::App* stringsCmd = datasheetCmd->add_subcommand(
        "strings", "Cook DIR/Strings/strings.csv (an id column, one column per language) into the string asset");
    stringsCmd->add_option("--data", datasheetData, "Data folder (holding SymbolMap.txt and Strings/)");
    stringsCmd->add_option("--out", datasheet.out, "The cooked string asset written")->required();
    stringsCmd->add_option("--settings", datasheet.settings, "Client settings file (JSON)");
    CLI::App* showCmd = datasheetCmd->add_subcommand("show", "List the entries of a cooked asset");
    showCmd->add_option("FILE", datasheet.file, "The cooked asset")->required();
    showCmd->add_option("--settings", datasheet.settings, "Client settings file (JSON)");
    TorkaApp::LoginOptions login;
    CLI::App* loginCmd = TorkaApp::AddLoginCommand(app, login);
    TorkaApp::ClientOptions client;
    CLI::App* clientCmd = TorkaApp::AddClientCommand(app, client);
    app.footer("Commands: battle, replay, localdata, serve, request, relay, client, map, datasheet, login (see torka <command> --help).");

    CLI11_PARSE(app, argc, argv);

    if (showVersion) {
        std::cout << kVersion << "\n";
        return 0;
    }
    if (battleCmd->parsed())
        return RunBattle(battle, argv[0]);
    if (replayCmd->parsed())
        return TorkaApp::RunReplay(replay, FindDataDir(replayData, argv[0]));
    if (localDataCmd->parsed())
        return TorkaApp::RunLocalData(localData, FindDataDir(localDataData, argv[0]), kVersion);
    if (serveCmd->parsed())
        return TorkaApp::RunServe(serve, FindDataDir(serveData, argv[0]));
    if (cookCmd->parsed())
        return TorkaApp::RunDatasheetCook(datasheet, FindDataDir(datasheetData, argv[0]));
    if (stringsCmd->parsed())
        return TorkaApp::RunStringsCook(datasheet, FindDataDir(datasheetData, argv[0]));
    if (showCmd->parsed())
        return TorkaApp::RunDatasheetShow(datasheet);
    if (requestCmd->parsed()) {
        request.data = requestData;
        return TorkaApp::RunRequest(request, FindDataDir(requestData, argv[0]), ProgramDir(argv[0]), kVersion);
    }
    if (loginCmd->parsed())
        return TorkaApp::RunLogin(login, FindDataDir(login.data, argv[0]), ProgramDir(argv[0]), kVersion);
    if (relayCmd->parsed())
        return TorkaApp::RunRelay(relay, FindDataDir(relay.data, argv[0]));
    if (mapCmd->parsed())
        return TorkaApp::RunMap(map, FindDataDir(map.data, argv[0]));
    if (clientCmd->parsed())
        return TorkaApp::RunClient(client, FindDataDir(client.data, argv[0]), ProgramDir(argv[0]), kVersion);
    std::cout << app.help();
    return 0;
}
