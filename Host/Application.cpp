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

AppState& State()
{
    static AppState state;
    return state;
}

}  // namespace

int32_t Application::TargetFrameRate()
{
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int32_t fps)
{
    State().targetFrameRate = fps;
}
int32_t Application::VSyncCount()
{
    return State().vSyncCount;
}
void Application::SetVSyncCount(int32_t count)
{
    State().vSyncCount = count < 0 ? 0 : count;
}
ThreadPriority Application::BackgroundLoadingPriority()
{
    return State().loadingPriority;
}
void Application::SetBackgroundLoadingPriority(ThreadPriority priority)
{
    State().loadingPriority = priority;
}

const std::string& Application::Version()
{
    return State().version;
}
void Application::SetVersion(std::string text)
{
    State().version = std::move(text);
}

Application::LogEvent& Application::LogMessageReceived()
{
    return State().logEvent;
}

void Application::LogMessage(const std::string& condition, const std::string& stackTrace, LogType type)
{
    State().logEvent.Raise(condition, stackTrace, type);
}

void Application::Quit()
{
    State().quitRequested = true;
}
bool Application::QuitRequested()
{
    return State().quitRequested;
}

std::filesystem::path Application::DefaultHomeFolder()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "torka";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "torka";
    return std::filesystem::path("torka-home");
}

const std::filesystem::path& Application::HomeFolder()
{
    AppState& s = State();
    if (!s.home)
        SetHomeFolder(DefaultHomeFolder());
    return *s.home;
}

void Application::SetHomeFolder(std::filesystem::path folder)
{
    AppState& s = State();
    s.preferences = std::make_unique<PreferenceStore>(folder / "prefs.json");
    s.home = std::move(folder);
}

PreferenceStore& Application::Preferences()
{
    HomeFolder();
    return *State().preferences;
}

std::filesystem::path Application::PersistentDataPath()
{
    const std::filesystem::path path = HomeFolder() / "data";
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

void Application::Reset()
{
    State() = AppState{};
}

}  // namespace Host
