// The torka program: runs the client's headless jobs from the command line.
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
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
// <program dir>/../Data that holds UnitData.json under Battle/.
fs::path FindDataDir(const std::string& option, const char* argv0)
{
    if (!option.empty())
        return option;
    const fs::path dir = ProgramDir(argv0);
    for (const fs::path& candidate : {dir / "Data", dir.parent_path() / "Data"}) {
        std::error_code ec;
        if (fs::exists(candidate / "Battle" / "UnitData.json", ec))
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
};

int RunBattle(const BattleOptions& options, const char* argv0)
{
    try {
        const fs::path dataDir = FindDataDir(options.data, argv0);
        const auto sheet = Torka::BattleDataLoader::LoadFolder(dataDir / "Battle");
        const fs::path matchFile =
            options.match.empty() ? dataDir / "demo_match.json" : fs::path(options.match);
        Torka::HeadlessBattle battle(sheet, Torka::HeadlessMatch::Load(matchFile, *sheet));
        if (options.seed)
            battle.SetRandSeed(*options.seed);
        std::cout << battle.RunToText(options.hashes) << std::flush;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "torka battle: " << e.what() << "\n";
        return 1;
    }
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
        "battle", "Run a battle without a screen and print its result.\n"
                  "Data: --data DIR, else <program dir>/Data or <program dir>/../Data (the first holding\n"
                  "Battle/UnitData.json). The tables are read from DIR/Battle/*.json, the match from\n"
                  "--match FILE or DIR/demo_match.json.\n"
                  "Output: with --hashes a line \"TICK HASH\" for every 10th tick, then\n"
                  "\"result: blue=B red=R winner=blue|red|draw ticks=T\". A bad file exits with 1.");
    battleCmd->add_option("--seed", battle.seed, "Random seed (replaces the match file's)");
    battleCmd->add_option("--match", battle.match, "Match file: players, decks, seed, style and commands");
    battleCmd->add_option("--data", battle.data, "Data folder (holding Battle/ and demo_match.json)");
    battleCmd->add_flag("--hashes", battle.hashes, "Print the state hash of every 10th tick");
    app.footer("Commands: battle (see torka battle --help).");

    CLI11_PARSE(app, argc, argv);

    if (showVersion) {
        std::cout << kVersion << "\n";
        return 0;
    }
    if (battleCmd->parsed())
        return RunBattle(battle, argv[0]);
    std::cout << app.help();
    return 0;
}
