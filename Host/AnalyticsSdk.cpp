/*
 * Turns calls into text lines for PlatformSdk::Record and keeps the state that must outlive a
 * call: the scripted dependency answer, the number of waiting checks and the token subscribers.
 * The two ready-made events build a parameter list and go through LogEvent, so their records have
 * the form of any other event. Dependency answers come back through PlatformSdk::Post, while
 * tokens are delivered on a separate thread, which is why the subscriber map has a mutex and the
 * other fields do not.
 */
#include "Host/AnalyticsSdk.h"

#include "Host/PlatformSdk.h"

#include <charconv>
#include <map>
#include <mutex>
#include <thread>

namespace Host {

namespace {

struct AnalyticsState
{
    AnalyticsSdk::DependencyStatus answer = AnalyticsSdk::DependencyStatus::Available;
    int32_t checksWaiting = 0;
    std::mutex tokenMutex;  // guards the subscribers
    // Reset leaves this counter alone, so an id kept from before a reset cannot remove a later
    // subscriber. The first id given out is 1.
    int64_t lastSubscription = 0;
    std::map<int64_t, AnalyticsSdk::TokenHandler> subscribers;
};

AnalyticsState& TheAnalyticsState()
{
    static AnalyticsState state;
    return state;
}

std::string Text(const AnalyticsSdk::Value& value)
{
    struct
    {
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const
        {
            // The shortest round-trip form of a double takes at most 24 characters, so to_chars
            // cannot run out of room here.
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, d).ptr;
            std::string shown(text, end);
            // A whole double would look like an int64: 5.0 comes out as "5" and is shown as "5.0".
            // Text with a point or an exponent stays as it is, and the "n" keeps "inf" and "nan"
            // from getting a ".0".
            if (shown.find_first_of(".en") == std::string::npos)
                shown += ".0";
            return shown;
        }
        std::string operator()(int32_t i) const { return std::to_string(i) + "i"; }
    } show;
    return std::visit(show, value);
}

}  // namespace

void AnalyticsSdk::CheckDependencies(std::function<void(DependencyStatus)> onDone)
{
    PlatformSdk::Record("Analytics", "CheckDependencies");
    ++TheAnalyticsState().checksWaiting;
    // The answer is read when the posted callback runs, not when the check is asked for, so a
    // SetDependencyAnswer made in between still counts.
    PlatformSdk::Post(0, [onDone = std::move(onDone)] {
        // The count drops before onDone is called, so onDone no longer sees its own check as
        // pending and may start another.
        --TheAnalyticsState().checksWaiting;
        const DependencyStatus status = TheAnalyticsState().answer;
        PlatformSdk::Record("Analytics", "CheckDependencies",
                            status == DependencyStatus::Available ? "available" : "unavailable");
        if (onDone)
            onDone(status);
    });
}

void AnalyticsSdk::SetDependencyAnswer(DependencyStatus status)
{
    TheAnalyticsState().answer = status;
}

void AnalyticsSdk::SetUserId(std::string_view id)
{
    PlatformSdk::Record("Analytics", "SetUserId", id);
}

void AnalyticsSdk::SetCollectionEnabled(bool enabled)
{
    PlatformSdk::Record("Analytics", "SetCollectionEnabled", enabled ? "true" : "false");
}

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<Parameter>& parameters)
{
    std::string line(name);
    for (const auto& [key, value] : parameters)
        line += " " + key + "=" + Text(value);
    PlatformSdk::Record("Analytics", "LogEvent", line);
}

void AnalyticsSdk::LogScreenView(std::string_view screenName, std::string_view screenClass)
{
    std::vector<Parameter> parameters{{std::string(ScreenNameParameter), std::string(screenName)}};
    if (!screenClass.empty())
        parameters.emplace_back(std::string(ScreenClassParameter), std::string(screenClass));
    LogEvent(ScreenViewEvent, parameters);
}

void AnalyticsSdk::LogTutorialComplete(int32_t phase)
{
    // The int32_t selects the int32_t alternative of Value, which gives the "i" in the record:
    // phase 2 is logged as Phase=2i. A wider type would lose it.
    LogEvent(TutorialCompleteEvent, {{"Phase", phase}});
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value)
{
    PlatformSdk::Record("Analytics", "SetUserProperty", std::string(name) + "=" + std::string(value));
}

void AnalyticsSdk::CrashLog(std::string_view message)
{
    PlatformSdk::Record("Crash", "Log", message);
}

void AnalyticsSdk::RecordException(std::string_view type, std::string_view message)
{
    PlatformSdk::Record("Crash", "RecordException", std::string(type) + ": " + std::string(message));
}

void AnalyticsSdk::SetCrashUserId(std::string_view id)
{
    PlatformSdk::Record("Crash", "SetUserId", id);
}

void AnalyticsSdk::SetCustomKey(std::string_view key, std::string_view value)
{
    PlatformSdk::Record("Crash", "SetCustomKey", std::string(key) + "=" + std::string(value));
}

int64_t AnalyticsSdk::SubscribeTokenReceived(TokenHandler handler)
{
    int64_t id = 0;
    {
        // The lock covers only the id and the map; recording happens after it is released.
        std::lock_guard lock(TheAnalyticsState().tokenMutex);
        id = ++TheAnalyticsState().lastSubscription;
        TheAnalyticsState().subscribers.emplace(id, std::move(handler));
    }
    PlatformSdk::Record("Messaging", "SubscribeTokenReceived");
    return id;
}

void AnalyticsSdk::UnsubscribeTokenReceived(int64_t subscription)
{
    {
        std::lock_guard lock(TheAnalyticsState().tokenMutex);
        if (TheAnalyticsState().subscribers.erase(subscription) == 0)
            return;
    }
    PlatformSdk::Record("Messaging", "UnsubscribeTokenReceived");
}

int32_t AnalyticsSdk::TokenSubscriberCount()
{
    std::lock_guard lock(TheAnalyticsState().tokenMutex);
    return static_cast<int32_t>(TheAnalyticsState().subscribers.size());
}

void AnalyticsSdk::FireToken(std::string token)
{
    // Recorded first, because the token is moved into the thread's closure on the next step.
    PlatformSdk::Record("Messaging", "FireToken", token);
    std::thread sdkThread([token = std::move(token)] {
        std::vector<TokenHandler> handlers;
        {
            // The handlers are copied under the lock and called without it, so a handler may
            // subscribe or unsubscribe without blocking on the mutex. Such a change takes effect
            // from the next token.
            std::lock_guard lock(TheAnalyticsState().tokenMutex);
            for (const auto& [id, handler] : TheAnalyticsState().subscribers)
                handlers.push_back(handler);
        }
        for (const TokenHandler& handler : handlers)
            if (handler)
                handler(token);
    });
    // The caller blocks here, so a handler that waits for the calling thread would hang both.
    sdkThread.join();
}

void AnalyticsSdk::Reset()
{
    AnalyticsState& state = TheAnalyticsState();
    state.answer = DependencyStatus::Available;
    state.checksWaiting = 0;
    std::lock_guard lock(state.tokenMutex);
    state.subscribers.clear();
}

bool AnalyticsSdk::Pending()
{
    return TheAnalyticsState().checksWaiting > 0;
}

}  // namespace Host
