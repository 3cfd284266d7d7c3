/*
 * Holds the application's process-wide settings in one AppState that the static methods read and
 * write. The home folder and the preference store form a pair: SetHomeFolder sets both, and
 * HomeFolder does so with the default folder on first use. Preferences and PersistentDataPath go
 * through HomeFolder, so they work without earlier set-up.
 */
#include "Host/Application.h"

#include <cstdlib>
#include <utility>

namespace Host {

namespace {

struct AppState
{
    int32_t targetFrameRate = -1;
    int32_t vSyncCount = 1;
    ThreadPriority loadingPriority = ThreadPriority::BelowNormal;
    std::string version;
    Application::LogEvent logEvent;
    bool quitRequested = false;
    std::optional<std::filesystem::path> home;
    std::unique_ptr<PreferenceStore> preferences;
};

AppState& TheAppState()
{
    static AppState state;
    return state;
}

}  // namespace

int32_t Application::TargetFrameRate()
{
    return TheAppState().targetFrameRate;
}
void Application::SetTargetFrameRate(int32_t fps)
{
    TheAppState().targetFrameRate = fps;
}
int32_t Application::VSyncCount()
{
    return TheAppState().vSyncCount;
}
void Application::SetVSyncCount(int32_t count)
{
    // A negative count is stored as 0, which means vertical sync off.
    TheAppState().vSyncCount = count < 0 ? 0 : count;
}
ThreadPriority Application::BackgroundLoadingPriority()
{
    return TheAppState().loadingPriority;
}
void Application::SetBackgroundLoadingPriority(ThreadPriority priority)
{
    TheAppState().loadingPriority = priority;
}

const std::string& Application::Version()
{
    return TheAppState().version;
}
void Application::SetVersion(std::string text)
{
    TheAppState().version = std::move(text);
}

Application::LogEvent& Application::LogMessageReceived()
{
    return TheAppState().logEvent;
}

void Application::LogMessage(const std::string& condition, const std::string& stackTrace, LogType type)
{
    TheAppState().logEvent.Raise(condition, stackTrace, type);
}

void Application::Quit()
{
    TheAppState().quitRequested = true;
}
bool Application::QuitRequested()
{
    return TheAppState().quitRequested;
}

std::filesystem::path Application::DefaultHomeFolder()
{
    // A variable that is set but empty counts as unset; otherwise the folder would become the
    // relative path "torka".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "torka";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "torka";
    return std::filesystem::path("torka-home");
}

const std::filesystem::path& Application::HomeFolder()
{
    AppState& s = TheAppState();
    if (!s.home)
        SetHomeFolder(DefaultHomeFolder());
    return *s.home;
}

void Application::SetHomeFolder(std::filesystem::path folder)
{
    AppState& s = TheAppState();
    // The store's path must be built before folder is moved from on the next line. Replacing the
    // store destroys the old one, so references from Preferences() end here.
    s.preferences = std::make_unique<PreferenceStore>(folder / "prefs.json");
    s.home = std::move(folder);
}

PreferenceStore& Application::Preferences()
{
    // Called for its effect: it makes sure the store exists before the pointer is dereferenced.
    HomeFolder();
    return *TheAppState().preferences;
}

std::filesystem::path Application::PersistentDataPath()
{
    const std::filesystem::path path = HomeFolder() / "data";
    // With an error code a folder that cannot be made does not throw; the path is returned all the
    // same.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

void Application::Reset()
{
    // This also destroys the preference store, so a reference to it must not be kept across a
    // reset.
    TheAppState() = AppState{};
}

}  // namespace Host
