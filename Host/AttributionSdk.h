// The attribution SDK of the device: configuration, start, enabled flag, events by token and ad revenue,
// recorded as "Attribution.<call>"; nothing leaves the process. The app token is a secret: only its
// first four characters are recorded. The attribution-changed callback runs only when a test scripts an
// attribution, on the next frame. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Host {

class AttributionSdk
{
public:
    enum class Environment
    {
        Sandbox,
        Production
    };
    enum class LogLevel
    {
        Verbose,
        Debug,
        Info,
        Warn,
        Error,
        Assert,
        Suppress
    };
    // What the service tells about the campaign that brought the player.
    struct Attribution
    {
        std::string trackerName;
        std::string trackerToken;
        std::string network;
        std::string campaign;
        std::string adgroup;
        std::string creative;
        std::string clickLabel;
        std::string adid;  // the attribution device id
    };
    struct Config
    {
        std::string appToken;
        Environment environment = Environment::Production;
        bool allowSuppressLogLevel = false;
        LogLevel logLevel = LogLevel::Info;
        std::function<void(const Attribution&)> onAttributionChanged;
    };

    // The mobile-ads network's identifier as a revenue source.
    static constexpr std::string_view MobileAdsSource = "mobile_ads_sdk";

    AttributionSdk() = delete;

    // "Attribution.Start: token=abcd…, environment=production, logLevel=suppress"; the SDK is enabled
    // from then on (unless switched off). A second start records again and keeps the new config.
    static void Start(Config config);
    static bool IsStarted();
    // Enabled once started, until SetEnabled(false); "Attribution.SetEnabled: true|false".
    static bool IsEnabled();
    static void SetEnabled(bool enabled);
    // "Attribution.TrackEvent: <eventToken>"; dropped (nothing recorded) while not enabled.
    static void TrackEvent(std::string_view eventToken);
    // "Attribution.TrackAdRevenue: <source> <revenue> <currency>", the revenue in its shortest exact
    // decimal form; dropped while not enabled.
    static void TrackAdRevenue(std::string_view source, double revenue, std::string_view currency);

    // For tests: the started config's callback gets `attribution` on the next frame.
    static void ScriptAttribution(Attribution attribution);
    static void Reset();
};

}  // namespace Host
