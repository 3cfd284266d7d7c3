// The analytics, crash-report and messaging SDK of the device (one SDK): every call is recorded as
// "Analytics.<call>", "Crash.<call>" or "Messaging.<call>"; nothing leaves the process. The dependency
// check answers on the next frame, on the main thread (available unless a test says otherwise). The
// push token arrives only when a test fires one: on a thread of its own, where the subscribers run.
// Main thread only, except the token subscription, which is thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Host {

class AnalyticsSdk
{
public:
    enum class DependencyStatus
    {
        Available,
        Unavailable
    };
    // A typed event parameter; recorded as name="text", name=5, name=0.25 (double) or name=5i (int32).
    using Value = std::variant<std::string, int64_t, double, int32_t>;
    using Parameter = std::pair<std::string, Value>;
    using TokenHandler = std::function<void(const std::string& token)>;

    // The SDK's standard events and parameters.
    static constexpr std::string_view ScreenViewEvent = "screen_view";
    static constexpr std::string_view ScreenNameParameter = "screen_name";
    static constexpr std::string_view ScreenClassParameter = "screen_class";
    static constexpr std::string_view TutorialCompleteEvent = "tutorial_complete";

    AnalyticsSdk() = delete;

    // "Analytics.CheckDependencies"; `onDone` runs on the next frame with the scripted answer
    // ("Analytics.CheckDependencies: available" or ": unavailable" recorded then).
    static void CheckDependencies(std::function<void(DependencyStatus)> onDone);
    // The answer of later checks (Available until set).
    static void SetDependencyAnswer(DependencyStatus status);

    // "Analytics.SetUserId: <id>".
    static void SetUserId(std::string_view id);
    // "Analytics.SetCollectionEnabled: true|false".
    static void SetCollectionEnabled(bool enabled);
    // "Analytics.LogEvent: <name>[ <param>=<value>...]".
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {});
    // The standard screen view: "Analytics.LogEvent: screen_view screen_name="X"[ screen_class="Y"]".
    static void LogScreenView(std::string_view screenName, std::string_view screenClass = {});
    // The standard tutorial completion: "Analytics.LogEvent: tutorial_complete Phase=<phase>i".
    static void LogTutorialComplete(int32_t phase);
    // "Analytics.SetUserProperty: <name>=<value>".
    static void SetUserProperty(std::string_view name, std::string_view value);

    // "Crash.Log: <message>".
    static void CrashLog(std::string_view message);
    // A non-fatal error: "Crash.RecordException: <type>: <message>".
    static void RecordException(std::string_view type, std::string_view message);
    // "Crash.SetUserId: <id>".
    static void SetCrashUserId(std::string_view id);
    // "Crash.SetCustomKey: <key>=<value>".
    static void SetCustomKey(std::string_view key, std::string_view value);

    // The messaging service's token-received event. Subscribing records
    // "Messaging.SubscribeTokenReceived", unsubscribing "Messaging.UnsubscribeTokenReceived"; an id that
    // is not subscribed is ignored. Safe from any thread.
    static int64_t SubscribeTokenReceived(TokenHandler handler);
    static void UnsubscribeTokenReceived(int64_t subscription);
    static int32_t TokenSubscriberCount();
    // For tests: "Messaging.FireToken: <token>", then every subscriber is called with `token` on a new
    // thread; returns once that thread has finished.
    static void FireToken(std::string token);

    // Back to a fresh process: available, no subscriber, no check waiting.
    static void Reset();
    // A dependency check waits for its answer.
    static bool Pending();
};

}  // namespace Host
