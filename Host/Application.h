// The application as the host engine presents it to the client: settings of the frame loop (target frame
// rate, vertical sync, background loading priority), the version text, the engine log event, quitting,
// and the home folder that holds the preference store and the persistent data folder. Process-wide, as
// the engine's own; tests call Reset between cases.
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Host/PreferenceStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Host {

// The engine's log message kinds, in the engine's order.
enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

// Priority of loading work done in the background.
enum class ThreadPriority : int32_t
{
    Low = 0,
    BelowNormal = 1,
    Normal = 2,
    High = 4,
};

class Application
{
public:
    Application() = delete;

    // Frames per second the loop aims at; -1 = the platform's default.
    static int32_t TargetFrameRate();
    static void SetTargetFrameRate(int32_t fps);
    // 0 = vertical sync off; n = wait for every n-th vertical blank.
    static int32_t VSyncCount();
    static void SetVSyncCount(int32_t count);
    static ThreadPriority BackgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(ThreadPriority priority);

    // The application's version text ("1.2.345").
    static const std::string& Version();
    static void SetVersion(std::string text);
    // The application's package identifier, as the stores know it.
    static constexpr std::string_view Identifier = "com.quorvane.torka";

    // The engine's log event: (condition, stack trace, type), raised on the main thread.
    using LogEvent = OstrelLib::LEvent<const std::string&, const std::string&, LogType>;
    static LogEvent& LogMessageReceived();
    // Logs a message through the engine: raises LogMessageReceived.
    static void LogMessage(const std::string& condition, const std::string& stackTrace, LogType type);

    // Asks the application to end; the frame loop of the program stops at the end of the frame.
    static void Quit();
    static bool QuitRequested();

    // The home folder: set by --home, else the user's data folder ($XDG_DATA_HOME/torka, else
    // $HOME/.local/share/torka, else ./torka-home). Setting it opens the preference store in it.
    static const std::filesystem::path& HomeFolder();
    static void SetHomeFolder(std::filesystem::path folder);
    static std::filesystem::path DefaultHomeFolder();
    // The key-value preference store: "prefs.json" in the home folder.
    static PreferenceStore& Preferences();
    // The persistent data folder: "data" in the home folder (made on first use).
    static std::filesystem::path PersistentDataPath();

    // Back to the state of a new process (settings, version, log handlers, quit flag, home folder).
    static void Reset();
};

}  // namespace Host
