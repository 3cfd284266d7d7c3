// The torka program's command line: what every command's callback is given, its exit codes, and the
// options that several commands share, each defined once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace CLI {
class Validator;
class App;
class Option;
}  // namespace CLI

namespace TorkaApp {

// The exit codes of the torka commands; CLI11's own (100 and above) mean a bad command line. An
// unscoped enum, so that a command returns it as the process's exit status.
namespace Exit {
enum Code : int
{
    Ok = 0,
    Failed = 1,       // bad input, a file that cannot be read or written, a failed start-up, login or request
    Differs = 2,      // a replay's scores differ from its result block, or its trace from the one expected
    TickFailed = 3,   // a tick failed or a command was skipped
    Silent = 3,       // the relay, room or opponent fell silent, or match-making ended without a battle
    AssetFailed = 3,  // a drawing command met an asset missing, malformed or refused (0 with --keep-going)
    Stopped = 4,      // a client stopped by SIGINT or SIGTERM (a server's stop by a signal is Ok)
};
// The exit of a command that ran a battle or drew: a failed tick first, then a failed asset; Ok with
// --keep-going.
inline Code RunOutcome(bool keepGoing, bool tickFailed, std::size_t assetFailures)
{
    if (keepGoing)
        return Ok;
    return tickFailed ? TickFailed : assetFailures > 0 ? AssetFailed : Ok;
}
}  // namespace Exit

// What the commands' callbacks need from main(): the program's place and version, and the exit code
// that the command that ran leaves.
class CommandLine
{
public:
    CommandLine(const char* argv0, std::string version) : mArgv0(argv0), mVersion(std::move(version)) {}

    // The folder of the running program (argv[0] when /proc/self/exe cannot be read).
    std::filesystem::path ProgramDir() const;
    // The data folder: --data DIR when given, else the first of <program dir>/Data and
    // <program dir>/../Data that holds Datasheet/BattleDatasheet/UnitData.json.
    std::filesystem::path DataDir(const std::string& option) const;
    const std::string& Version() const { return mVersion; }

    void SetExit(int code) { mExit = code; }
    int ExitCode() const { return mExit; }

private:
    const char* mArgv0;
    std::string mVersion;
    int mExit = Exit::Ok;
};

// The options that several commands share.
CLI::Option* AddDataOption(CLI::App& cmd, std::string& data);
CLI::Option* AddSettingsOption(CLI::App& cmd, std::string& settings);
// --platform-log FILE: every call the platform SDK stand-ins record, one "frame=F <line>" a line.
CLI::Option* AddPlatformLogOption(CLI::App& cmd, std::string& file);

// While alive, writes each line the platform SDK stand-ins record to the file (none for an empty path)
// after "frame=F " (the world's frame counter). A file that cannot be opened is a std::runtime_error
// naming it.
class PlatformLogFile
{
public:
    explicit PlatformLogFile(const std::string& path);
    ~PlatformLogFile();
    PlatformLogFile(const PlatformLogFile&) = delete;
    PlatformLogFile& operator=(const PlatformLogFile&) = delete;

private:
    std::unique_ptr<std::ofstream> mFile;
};
CLI::Option* AddServerOption(CLI::App& cmd, std::string& server);
CLI::Option* AddHomeOption(CLI::App& cmd, std::string& home);

// Checks of a number option whose messages state the option's real range: above 0 ("must be above 0,
// not -1"), and from `min` to `max` inclusive ("must be 0 to 1, not 2").
CLI::Validator Positive();
CLI::Validator Between(double min, double max);

// The whole content of an input file named on the command line; std::runtime_error naming the file
// when there is none ("no such file"), it is a folder ("is a folder, not a file") or it cannot be read.
std::string ReadInputFile(const std::filesystem::path& file);

// The help footer naming every command of `app`, in the order they were added.
void SetCommandsFooter(CLI::App& app);

}  // namespace TorkaApp
