/*
 * Registers the `battle` subcommand and runs one battle, either a match file's on the battle
 * machine or, with --ai, an AI pair's in the local simulator. Parsing fills a shared
 * BattleOptions, and the subcommand's callback hands it to RunBattle, which passes --ai runs on to
 * RunAIBattle. Both paths load the game data, step the battle to its end or until its window is
 * closed, and gather the trace as text that reaches standard output after the battle. Failures go
 * to standard error, and the exit code is made from them and the count of failed assets.
 */
#include "App/BattleCommand.h"

#include "App/CommandLine.h"
#include "App/DatasheetCommand.h"
#include "App/FrameOptions.h"
#include "App/ReplayCommand.h"
#include "Host/Window.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaServices.h"
#include "Scripts/System/DevCommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace TorkaApp {

namespace {

namespace fs = std::filesystem;

struct BattleOptions
{
    // Unset differs from 0: without it a match file's own seed stays in force, and an AI battle
    // falls back to 1.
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
    FrameOptions show;
    bool debug = false;  // the unit debug overlay on
    std::string select;  // the unit id whose actors the overlay draws
};

// Installs an exception reporter for the lifetime of the object (the battle field's own guards report
// the exceptions they catch through it) and restores the previous one.
class ScopedExceptionReporter
{
public:
    // SetExceptionReporter hands back the reporter it replaces, so one call both installs the new
    // one and saves the old one for the destructor.
    explicit ScopedExceptionReporter(Torka::ExceptionReporter reporter)
        : mPrevious(Torka::SetExceptionReporter(std::move(reporter)))
    {
    }
    // A copy would put the saved reporter back a second time, at the wrong moment, so copying is
    // ruled out.
    ScopedExceptionReporter(const ScopedExceptionReporter&) = delete;
    ScopedExceptionReporter& operator=(const ScopedExceptionReporter&) = delete;
    ~ScopedExceptionReporter() { Torka::SetExceptionReporter(std::move(mPrevious)); }

private:
    Torka::ExceptionReporter mPrevious;
};

// The simulator's headless frame time: an AI battle is shown at 16 frames a second.
constexpr int32_t BattleFramesPerSecond = 16;
// A battle of the battle core runs 10 ticks a second.
constexpr int32_t TicksPerSecond = 10;

// `torka battle --ai`: two AI players of the predefined AI decks play each other in the local simulator,
// stepped headless; the seed seeds the shared generator, which draws the battle seed.
int RunAIBattle(const BattleOptions& options, const CommandLine& line)
{
    Torka::SimulatorRun::Outcome outcome;
    // Declared outside the try block because the view made by `show` keeps a plain pointer to it,
    // which must hold until the battle has run.
    std::unique_ptr<Host::Window> window;
    try {
        const fs::path dataDir = line.DataDir(options.data);
        // Stays empty for a battle that is not shown; the simulator then gets an empty factory.
        Torka::SimulatorRun::RunViewFactory show;
        if (options.show.Shown()) {
            Torka::BattleFrames::Options fo = ToBattleFrames(options.show, dataDir / "Assets");
            fo.Fps = BattleFramesPerSecond;
            fo.Select = options.select;
            window = OpenWindow(options.show, fo.Width, fo.Height);
            Torka::DevCommand::SetDebugBattle(options.debug);
            // The options are copied into the factory, since `fo` goes out of scope at the end of
            // this block, before the simulator calls it. The window goes in as a plain pointer,
            // because this function keeps its ownership.
            show = [fo, shown = window.get()](Host::World& world) {
                auto view = std::make_unique<DriverFrames>(world, fo);
                view->ShowIn(shown, BattleFramesPerSecond);
                return view;
            };
        }
        const auto gameData = LoadGameData(!options.data.empty(), dataDir, line.ProgramDir());
        Torka::SetGameData(gameData);
        const auto blue = Torka::SimulatorRun::FindDeck(*gameData, options.blue, nullptr);
        // Blue is found first and passed in here, since red's default row depends on it: the first
        // row of the alliance opposing blue's.
        const auto red = Torka::SimulatorRun::FindDeck(*gameData, options.red, blue);
        // Widened with its sign: 5 stays 5, while -1 becomes 18446744073709551615. Without --seed
        // the value is 1.
        const auto seed = static_cast<uint64_t>(static_cast<int64_t>(options.seed.value_or(1)));
        outcome = Torka::SimulatorRun::RunAIBattle(blue, red, seed, options.hashes, options.digests, show);
        // A battle cut short by closing its window has no result, so no replay is written for it.
        // The write stands inside the try block, so a failure there ends in Exit::Failed.
        if (!options.replayOut.empty() && !outcome.ClosedAt)
            WriteBytesFile(Torka::SimulatorRun::ReplayBytes(outcome, *gameData->BattleDatasheet),
                           options.replayOut);
    } catch (const Host::NoDisplay& e) {
        // Stands ahead of the general handler, so that a missing display gets its own report and
        // exit code and not the plain error line.
        return ReportNoDisplay(e);
    } catch (const std::exception& e) {
        std::cerr << "torka battle: " << e.what() << "\n";
        return Exit::Failed;
    }
    if (outcome.ClosedAt) {
        // The person watching ended it: the trace so far, no result.
        std::cerr << "torka battle: window closed at tick " << *outcome.ClosedAt << "\n";
        std::cout << outcome.Text << std::flush;
        return Exit::Ok;
    }
    for (const std::string& failure : outcome.Failures)
        std::cerr << failure << "\n";
    // Assets are loaded for a shown battle, so a plain run counts none and its exit code rests on
    // the battle's failures.
    const std::size_t assetFailures = options.show.Shown() ? ReportAssetFailures("battle") : 0;
    std::cout << outcome.Text;
    if (options.log)
        std::cout << outcome.Log;
    std::cout << std::flush;
    return Exit::RunOutcome(options.keepGoing, !outcome.Failures.empty(), assetFailures);
}

int RunBattle(const BattleOptions& options, const CommandLine& line)
{
    // The simulator picks its decks by name, so --match is not read on this path.
    if (options.ai)
        return RunAIBattle(options, line);
    // Lives outside the try block because its failures and its log are read after the battle. The
    // frame writer and the exception reporter inside the block point at it and are gone before it.
    std::unique_ptr<Torka::HeadlessBattle> battle;
    std::string text;
    std::unique_ptr<Host::Window> window;
    std::optional<int32_t> closedAt;
    try {
        const fs::path dataDir = line.DataDir(options.data);
        // Filled under the same condition as `shown` below, which is what allows the later `*fo`
        // without a check.
        std::optional<Torka::BattleFrames::Options> fo;
        if (options.show.Shown()) {
            fo = ToBattleFrames(options.show, dataDir / "Assets");
            fo->Select = options.select;
            window = OpenWindow(options.show, fo->Width, fo->Height);
        }
        const auto gameData = LoadGameData(!options.data.empty(), dataDir, line.ProgramDir());
        const auto sheet = gameData->BattleDatasheet;
        const bool shown = options.show.Shown();
        if (shown)
            Torka::SetGameData(gameData);  // the views read the render tables
        // Must come before the match is loaded, which dereferences the sheet.
        if (!sheet)
            throw std::runtime_error("the data sheets hold no battle tables");
        const fs::path matchFile =
            options.match.empty() ? dataDir / "demo_match.json" : fs::path(options.match);
        battle =
            std::make_unique<Torka::HeadlessBattle>(sheet, Torka::HeadlessMatch::Load(matchFile, *sheet));
        // Applied after the match file is loaded, so that --seed replaces the seed the file
        // brought.
        if (options.seed)
            battle->SetRandSeed(*options.seed);
        std::unique_ptr<Torka::BattleFrames> frames;
        if (shown) {
            Torka::DevCommand::SetDebugBattle(options.debug);
            frames = std::make_unique<Torka::BattleFrames>(*battle, *fo);
        }
        // The reporter holds a plain pointer to the battle. It is a local of the try block, so it
        // is uninstalled, also when an exception leaves the block, while the battle still exists.
        ScopedExceptionReporter reporter(
            [target = battle.get()](const std::string& prefix, const std::exception& e) {
                // A caught exception becomes a failure of the battle and not the end of the
                // command: the stepping goes on, and the failure is printed and counted after the
                // battle.
                target->AddTickFailure(prefix + e.what());
            });
        // A window is opened only for a shown battle, so `frames` is set whenever this branch is
        // taken.
        if (window) {
            // At real speed: the frames of each tick run, the last of them shown, until the end or the
            // window is closed.
            frames->SetOnTickFrames([&window, &frames](int32_t) {
                window->AfterFrame(TicksPerSecond, [&frames]() -> const Host::Texture& {
                    return frames->Latest().ColorBuffer();
                });
            });
            // The window is asked first, so closing it stops the battle before another tick is
            // run. Step returning false ends the loop without a trace entry for that call.
            while (!window->Closed() && battle->Step())
                text += Torka::TickTrace(battle->Machine(), battle->Tick(), options.hashes, options.digests);
            // Asked again because the loop has two ways out. A window closed during the last tick
            // counts as closed too, and the result line is then left out.
            if (window->Closed())
                closedAt = battle->Tick();
            else
                text += battle->Result().ToString() + "\n";
        } else {
            text = battle->RunToText(options.hashes, options.digests);
        }
        // Inside the try block, so that frames or sound cues that cannot be written end the
        // command with Exit::Failed.
        if (frames)
            frames->Finish();
        // A warning alone: an id that was not found leaves the exit code as it is.
        if (frames && !options.select.empty() && !frames->SelectFound())
            std::cerr << "torka battle: --select " << options.select
                      << ": no unit of the battle has that id\n";
        if (!options.replayOut.empty() && !closedAt)
            WriteReplayFile(*battle, *sheet, options.replayOut);
    } catch (const Host::NoDisplay& e) {
        return ReportNoDisplay(e);
    } catch (const std::exception& e) {
        // A file that cannot be loaded, or a match that cannot start.
        std::cerr << "torka battle: " << e.what() << "\n";
        return Exit::Failed;
    }
    // The trace so far is still printed, but failures, log and asset report are skipped, and
    // closing the window counts as success.
    if (closedAt) {
        std::cerr << "torka battle: window closed at tick " << *closedAt << "\n";
        std::cout << text << std::flush;
        return Exit::Ok;
    }
    for (const Torka::HeadlessFailure& failure : battle->Failures())
        std::cerr << failure.ToString() << "\n";
    const std::size_t assetFailures = options.show.Shown() ? ReportAssetFailures("battle") : 0;
    std::cout << text;
    if (options.log)
        std::cout << battle->Machine().Debug().GetAllMsg();
    std::cout << std::flush;
    return Exit::RunOutcome(options.keepGoing, !battle->Failures().empty(), assetFailures);
}

}  // namespace

void AddBattleCommand(CLI::App& app, CommandLine& line)
{
    // Held by shared pointer because the options bound below write into it during parsing, long
    // after this function has returned. The callback's copy keeps it alive until then.
    auto options = std::make_shared<BattleOptions>();
    CLI::App* cmd = app.add_subcommand(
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
        "--frames and --sound-log show an AI battle too, 16 frames per second (the simulator's frame time).\n"
        "With --frames or --sound-log, every asset that is missing, malformed or refused (a name leaving\n"
        "the asset folder) is named once on standard error.\n"
        "--window shows the battle in a window at real speed, --scale K times the frame size; closing it\n"
        "ends the command with \"torka battle: window closed at tick T\" on standard error and no result.\n"
        "Exit: 0 done, 1 a file cannot be read or loaded (or the replay cannot be written), 3 a tick\n"
        "failed, a command was skipped or an asset failed (0 with --keep-going), 100 and above a bad\n"
        "command line (CLI11's codes).");
    cmd->add_option("--seed", options->seed, "Random seed (replaces the match file's)");
    cmd->add_option("--match", options->match, "Match file: players, decks, seed, style and commands");
    AddDataOption(*cmd, options->data);
    cmd->add_flag("--hashes", options->hashes, "Print the state hash of every 10th tick");
    cmd->add_flag("--digest", options->digests,
                  "Print the full-state digest of every 10th tick (tests and tools; never sent)");
    cmd->add_flag("--log", options->log, "Print the battle log after the result");
    cmd->add_flag("--keep-going", options->keepGoing,
                  "Exit with 0 even when a tick failed or a command was skipped");
    cmd->add_option("--replay-out", options->replayOut,
                    "Write the battle's replay (the blob that torka replay reads) to FILE");
    cmd->add_flag("--ai", options->ai, "AI versus AI in the local simulator");
    cmd->add_option("--blue", options->blue, "The blue AI deck (with --ai)");
    cmd->add_option("--red", options->red, "The red AI deck (with --ai)");
    // Registers --fps and --frames, so it has to come before the lines below, which look these
    // options up by name.
    AddFrameOptions(*cmd, options->show, true, "blue");
    // An AI battle is shown at its fixed 16 frames a second, so a chosen rate is refused on the
    // command line and not silently dropped.
    cmd->get_option("--fps")->excludes(cmd->get_option("--ai"));
    cmd->add_flag("--debug", options->debug, "With --frames: draw the unit debug overlay")->needs("--frames");
    cmd->add_option("--select", options->select, "With --frames: the overlay draws the actors of unit ID")
        ->needs("--frames");
    // `line` is captured by reference and must outlive the parse; the exit code reaches the
    // program through it.
    cmd->callback([options, &line] { line.SetExit(RunBattle(*options, line)); });
}

}  // namespace TorkaApp
