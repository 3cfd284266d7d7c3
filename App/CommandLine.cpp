/*
 * Supplies what the program's commands share on the command line: finding the data folder, adding
 * common options, logging platform SDK calls to a file, reading input files and checking numeric
 * arguments. The option helpers bind an option to the caller's string, which CLI11 fills at parse
 * time, so that string must outlive the parse. Validators report a bad value by returning a
 * message, while the file helpers throw std::runtime_error.
 */
#include "App/CommandLine.h"

#include "Host/PlatformSdk.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <system_error>

namespace TorkaApp {

namespace fs = std::filesystem;

fs::path CommandLine::ProgramDir() const
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc link, the path the program was started with is made absolute
    // against the current folder.
    if (ec || exe.empty())
        exe = fs::absolute(mArgv0, ec);
    return exe.parent_path();
}

// An explicit option wins and is returned unchecked. For /opt/t/bin/torka the candidates are
// /opt/t/bin/Data, then /opt/t/Data; if neither fits, the first is returned, so the result may not
// exist.
fs::path CommandLine::DataDir(const std::string& option) const
{
    if (!option.empty())
        return option;
    const fs::path dir = ProgramDir();
    for (const fs::path& candidate : {dir / "Data", dir.parent_path() / "Data"}) {
        std::error_code ec;
        // Probing for a datasheet passes over a Data folder without one, and the error code makes
        // a failed lookup count as absent instead of throwing.
        if (fs::exists(candidate / "Datasheet" / "BattleDatasheet" / "UnitData.json", ec))
            return candidate;
    }
    return dir / "Data";
}

CLI::Option* AddDataOption(CLI::App& cmd, std::string& data)
{
    return cmd.add_option("--data", data,
                          "Data folder (Datasheet/, Strings/, SymbolMap.txt, Assets/; default: <program "
                          "dir>/Data or <program dir>/../Data)");
}

CLI::Option* AddSettingsOption(CLI::App& cmd, std::string& settings)
{
    return cmd.add_option("--settings", settings, "Client settings file (JSON)");
}

CLI::Option* AddPlatformLogOption(CLI::App& cmd, std::string& file)
{
    return cmd.add_option("--platform-log", file,
                          "Write every platform SDK call, one \"frame=F <call>\" a line, to FILE");
}

PlatformLogFile::PlatformLogFile(const std::string& path)
{
    if (path.empty())
        return;
    mFile = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*mFile)
        throw std::runtime_error("Cannot write the platform log " + path);
    // The sink holds a raw pointer into `mFile`, so the stream must live as long as the sink is
    // set.
    Host::PlatformSdk::Log().SetSink([file = mFile.get()](const std::string& call) {
        *file << "frame=" << Host::PlatformSdk::Frame() << " " << call << "\n";
        // Flushing each line keeps the calls logged so far if the process dies.
        file->flush();
    });
}

PlatformLogFile::~PlatformLogFile()
{
    // Runs before `mFile` is destroyed, so no call can reach a closed stream. With an empty path
    // no sink was set, and none is cleared.
    if (mFile)
        Host::PlatformSdk::Log().SetSink({});
}

CLI::Option* AddServerOption(CLI::App& cmd, std::string& server)
{
    return cmd.add_option("--server", server, "Game server address host:port");
}

CLI::Option* AddHomeOption(CLI::App& cmd, std::string& home)
{
    return cmd.add_option("--home", home, "Home folder of the preference store and data folder");
}

std::string ReadInputFile(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        throw std::runtime_error(file.string() + ": no such file");
    if (status.type() == std::filesystem::file_type::directory)
        throw std::runtime_error(file.string() + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    // An empty file passes and yields an empty string: inserting no characters sets the fail bit
    // on `text`, not on `in`.
    if (!in || in.bad())
        throw std::runtime_error(file.string() + ": cannot be read");
    return std::move(text).str();
}

namespace {

// The number of `text`, or none when it is not one.
std::optional<double> Number(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "30s" is refused although 30 parses.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

}  // namespace

CLI::Validator Positive()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::optional<double> value = Number(text);
            if (!value)
                return "must be a number, not " + text;
            return *value > 0 ? std::string() : "must be above 0, not " + text;
        },
        "POSITIVE");
}

CLI::Validator Between(double min, double max)
{
    const std::string range = fmt::format("{} to {}", min, max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            const std::optional<double> value = Number(text);
            if (!value)
                return "must be a number, not " + text;
            // Both bounds are included, and "nan" fails the comparisons. With 0.5 and 2.5, "3"
            // gives "must be 0.5 to 2.5, not 3".
            return *value >= min && *value <= max ? std::string() : "must be " + range + ", not " + text;
        },
        "[" + range + "]");
}

// Call this after the last command is added, as the names are collected once.
void SetCommandsFooter(CLI::App& app)
{
    const CLI::App& added = app;
    std::string names;
    // The empty filter selects all added subcommands, not just those parsed.
    for (const CLI::App* cmd : added.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + cmd->get_name();
    app.footer("Commands: " + names + " (see torka <command> --help).");
}

}  // namespace TorkaApp
