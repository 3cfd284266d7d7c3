#include "Host/AttributionSdk.h"

#include "Host/PlatformSdk.h"

#include <charconv>

namespace Host {

namespace {

struct AttributionState
{
    bool started = false;
    bool enabled = false;
    AttributionSdk::Config config;
};

AttributionState& TheAttributionState()
{
    static AttributionState state;
    return state;
}

const char* Name(AttributionSdk::LogLevel level)
{
    switch (level) {
    case AttributionSdk::LogLevel::Verbose:
        return "verbose";
    case AttributionSdk::LogLevel::Debug:
        return "debug";
    case AttributionSdk::LogLevel::Info:
        return "info";
    case AttributionSdk::LogLevel::Warn:
        return "warn";
    case AttributionSdk::LogLevel::Error:
        return "error";
    case AttributionSdk::LogLevel::Assert:
        return "assert";
    case AttributionSdk::LogLevel::Suppress:
        return "suppress";
    }
    return "info";
}

// A secret shown by its first four characters only.
std::string Masked(const std::string& secret)
{
    return secret.size() <= 4 ? std::string(secret.size(), '*') : secret.substr(0, 4) + "...";
}

}  // namespace

void AttributionSdk::Start(Config config)
{
    PlatformSdk::Record("Attribution", "Start",
                        "token=" + Masked(config.appToken) + ", environment=" +
                            (config.environment == Environment::Production ? "production" : "sandbox") +
                            ", logLevel=" + Name(config.logLevel));
    AttributionState& state = TheAttributionState();
    if (!state.started)
        state.enabled = true;
    state.started = true;
    state.config = std::move(config);
}

bool AttributionSdk::IsStarted()
{
    return TheAttributionState().started;
}

bool AttributionSdk::IsEnabled()
{
    return TheAttributionState().started && TheAttributionState().enabled;
}

void AttributionSdk::SetEnabled(bool enabled)
{
    PlatformSdk::Record("Attribution", "SetEnabled", enabled ? "true" : "false");
    TheAttributionState().enabled = enabled;
}

void AttributionSdk::TrackEvent(std::string_view eventToken)
{
    if (IsEnabled())
        PlatformSdk::Record("Attribution", "TrackEvent", eventToken);
}

void AttributionSdk::TrackAdRevenue(std::string_view source, double revenue, std::string_view currency)
{
    if (!IsEnabled())
        return;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, revenue).ptr;
    PlatformSdk::Record("Attribution", "TrackAdRevenue",
                        std::string(source) + " " + std::string(text, end) + " " + std::string(currency));
}

void AttributionSdk::ScriptAttribution(Attribution attribution)
{
    PlatformSdk::Post(0, [attribution = std::move(attribution)] {
        if (TheAttributionState().started && TheAttributionState().config.onAttributionChanged)
            TheAttributionState().config.onAttributionChanged(attribution);
    });
}

void AttributionSdk::Reset()
{
    TheAttributionState() = AttributionState{};
}

}  // namespace Host
