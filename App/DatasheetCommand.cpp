/*
 * Cooks the data sheets or the strings sheet into enciphered assets, lists what a cooked asset
 * holds, and loads the game data for a battle. AddDatasheetCommand binds the options of its
 * subcommands to one shared DatasheetOptions, and each callback turns the result of its Run
 * function into the program's exit code. Writer and reader must use the same cooked-asset key,
 * which the commands take from the settings. The Run functions turn a std::exception into one line
 * on standard error and Exit::Failed, whereas LoadGameData lets it reach the caller.
 */
#include "App/DatasheetCommand.h"

#include "App/CommandLine.h"
#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Application.h"
#include "Host/DataFolder.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/SymbolMap.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace TorkaApp {

namespace {

// An empty name becomes nullopt, so that Load is told that no file was given instead of being
// handed an empty path.
Torka::ClientSettings Settings(const std::string& file)
{
    return Torka::ClientSettings::Load(Host::Application::DefaultHomeFolder(),
                                       file.empty() ? std::nullopt
                                                    : std::optional<std::filesystem::path>(file));
}

Torka::PropertyBag ReadAsset(const std::filesystem::path& file, const std::vector<uint8_t>& key)
{
    // Read outside the try: the errors of ReadInputFile name the file already and would otherwise
    // be reported as a decoding failure.
    const std::string bytes = ReadInputFile(file);
    try {
        return Torka::DatasheetCook::DecodeAsset(
            {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, key);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": not a cooked data-sheet asset (" + e.what() + ")");
    }
}

}  // namespace

int RunDatasheetCook(const DatasheetOptions& options, const std::filesystem::path& dataDir)
{
    try {
        // The steps run from settings to encoding before anything is written, so a bad table or
        // settings file leaves an earlier options.out as it was.
        const Torka::ClientSettings settings = Settings(options.settings);
        // ClientBag has to come between cooking and encoding: it is the step that leaves the
        // server-only tables out of what the client gets.
        const Torka::PropertyBag bag = Torka::DatasheetCook::ClientBag(Torka::DatasheetCook::Cook(dataDir));
        const std::vector<uint8_t> asset =
            Torka::DatasheetCook::EncodeAsset(bag, settings.CookedAssetKeyBytes());
        if (!Host::AtomicWriteFile(options.out, asset))
            throw std::runtime_error(options.out + ": cannot be written");
        // The count is taken after ClientBag, so it can be lower than the number of tables in the
        // folder; the bytes are those of the encoded asset, not of the JSON.
        std::cout << fmt::format("torka datasheet: {} tables, {} bytes to {}", bag.Bag.size(), asset.size(),
                                 options.out)
                  << std::endl;
        return Exit::Ok;
    } catch (const std::exception& e) {
        std::cerr << "torka datasheet: " << e.what() << "\n";
        return Exit::Failed;
    }
}

int RunDatasheetShow(const DatasheetOptions& options)
{
    try {
        const Torka::ClientSettings settings = Settings(options.settings);
        const Torka::PropertyBag bag = ReadAsset(options.file, settings.CookedAssetKeyBytes());
        // An asset that decodes to nothing counts as a failure, so a caller never sees "0 tables"
        // with exit 0.
        if (bag.IsEmpty())
            throw std::runtime_error(options.file + ": the bag holds no table");
        std::size_t total = 0;
        // The total adds up the JSON sizes printed on the lines: entries of 120 and 80 bytes end
        // in "2 tables, 200 bytes", whatever the size of the asset file.
        for (const auto& [key, value] : bag.Bag) {
            std::cout << fmt::format("{} {} {}\n", key, value.Hash, value.Json.size());
            total += value.Json.size();
        }
        std::cout << fmt::format("{} tables, {} bytes", bag.Bag.size(), total) << std::endl;
        return Exit::Ok;
    } catch (const std::exception& e) {
        std::cerr << "torka datasheet: " << e.what() << "\n";
        return Exit::Failed;
    }
}

std::shared_ptr<Torka::TorkaGameData> LoadGameData(bool dataGiven, const std::filesystem::path& dataDir,
                                                   const std::filesystem::path& programDir)
{
    const std::filesystem::path asset = programDir / Torka::DatasheetCook::AssetFileName;
    // With an error code, exists() returns false instead of throwing, so an asset path that cannot
    // be examined falls back to cooking `dataDir`.
    std::error_code ec;
    if (dataGiven || !std::filesystem::exists(asset, ec))
        return Torka::DatasheetCook::LoadGameData(dataDir);
    // The key is that of the current client settings, so the asset must have been cooked with it.
    // An asset that is there but does not decode throws; it is not replaced by the tables of
    // `dataDir`.
    return Torka::DatasheetCook::GameDataFromBag(
        ReadAsset(asset, Torka::ClientSettings::Current().CookedAssetKeyBytes()));
}

}  // namespace TorkaApp

namespace TorkaApp {

int RunStringsCook(const DatasheetOptions& options, const std::filesystem::path& dataDir)
{
    try {
        const Torka::ClientSettings settings = Settings(options.settings);
        // The ids are stored under the symbols the client reads them back with.
        const std::filesystem::path symbols = dataDir / "SymbolMap.txt";
        const std::optional<std::string> map = Host::ReadWholeFile(symbols);
        if (!map)
            throw std::runtime_error(symbols.string() + ": cannot be read");
        // The map is set for the whole process and must be in place before EncodeObject below
        // turns the depot into JSON.
        OstrelLib::LJson::SetSymbolMap(Torka::SymbolMap(*map, symbols.string()).Map());
        const std::filesystem::path sheet = dataDir / "Strings" / "strings.csv";
        const std::optional<std::string> text = Host::ReadWholeFile(sheet);
        if (!text)
            throw std::runtime_error(sheet.string() + ": cannot be read");
        const Torka::StringTableDepot depot = Torka::StringTableDepot::FromCsv(*text, sheet.string());
        // The depot is enciphered directly as an object, without the property bag that the data
        // sheets go through, but under the same settings key.
        const std::vector<uint8_t> asset =
            OstrelLib::LCipher::EncodeObject(depot, settings.CookedAssetKeyBytes(), true);
        if (!Host::AtomicWriteFile(options.out, asset))
            throw std::runtime_error(options.out + ": cannot be written");
        std::cout << fmt::format("torka datasheet: {} languages, {} bytes to {}", depot.Tables.size(),
                                 asset.size(), options.out)
                  << std::endl;
        return Exit::Ok;
    } catch (const std::exception& e) {
        std::cerr << "torka datasheet: " << e.what() << "\n";
        return Exit::Failed;
    }
}

void AddDatasheetCommand(CLI::App& app, CommandLine& line)
{
    // The callbacks run after this function has returned, so they share ownership of the options
    // that the parser writes into. `line` is held by reference and must outlive the parsing.
    auto options = std::make_shared<DatasheetOptions>();
    CLI::App* cmd = app.add_subcommand(
        "datasheet",
        "The data sheets as a server delivers them.\n"
        "cook [--data DIR] --out FILE: the tables of DIR/Datasheet (the battle tables in BattleDatasheet/,\n"
        "every other table in <Field>.json), checked, cooked into a bag without the server-only tables and\n"
        "written as the client's cooked asset.\n"
        "show FILE: one line \"KEY HASH BYTES\" per entry of a cooked asset, then the total.\n"
        "The cooked-asset key comes from --settings FILE (the built-in default without one).\n"
        "Exit: 0 done, 1 a table, the asset or the output cannot be read or written (the reason on standard\n"
        "error), 100 and above a bad command line.");
    // Exactly one subcommand is required, so a bare `torka datasheet` is a bad command line.
    cmd->require_subcommand(1);
    CLI::App* cookCmd = cmd->add_subcommand("cook", "Cook the tables into the cooked asset");
    AddDataOption(*cookCmd, options->data);
    cookCmd->add_option("--out", options->out, "The cooked asset written")->required();
    AddSettingsOption(*cookCmd, options->settings);
    CLI::App* stringsCmd = cmd->add_subcommand(
        "strings",
        "Cook DIR/Strings/strings.csv (an id column, one column per language) into the string asset");
    AddDataOption(*stringsCmd, options->data);
    stringsCmd->add_option("--out", options->out, "The cooked string asset written")->required();
    AddSettingsOption(*stringsCmd, options->settings);
    CLI::App* showCmd = cmd->add_subcommand("show", "List the entries of a cooked asset");
    showCmd->add_option("FILE", options->file, "The cooked asset")->required();
    AddSettingsOption(*showCmd, options->settings);
    // The data folder is resolved only when the command runs, once --data has been parsed, and
    // before RunDatasheetCook enters its try block.
    cookCmd->callback(
        [options, &line] { line.SetExit(RunDatasheetCook(*options, line.DataDir(options->data))); });
    stringsCmd->callback(
        [options, &line] { line.SetExit(RunStringsCook(*options, line.DataDir(options->data))); });
    showCmd->callback([options, &line] { line.SetExit(RunDatasheetShow(*options)); });
}

}  // namespace TorkaApp
