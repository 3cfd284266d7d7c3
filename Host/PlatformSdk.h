// Stand-ins for the platform SDKs (analytics, crash reports, game-service sign-in, attribution, local
// notifications, the Android support class): each call is recorded, in order, as one line
// "<sdk>.<call>[: <argument>]", and the answers are those of a signed-out device without network.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Host/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class PlatformSdk
{
public:
    PlatformSdk() = delete;

    static void Record(std::string_view sdk, std::string_view call, std::string_view argument = {});
    // Every call recorded since the start or the last Reset.
    static const std::vector<std::string>& Calls();
    static OstrelLib::CallLog& Log();
    static void Reset();

    // The device is signed out of the game service and has no network.
    static bool SignedIn() { return false; }
    static bool Online() { return false; }
};

// The device's one URL opener. Opening is recorded as "Application.OpenURL: <url>"; nothing leaves the
// process.
class UrlOpener
{
public:
    UrlOpener() = delete;

    // The scheme (lower case) of an absolute URL: a letter, then letters, digits, "+", "-" or ".", then
    // ":" and more text, with no blank or control character anywhere, and for http and https a host after
    // "//". None for anything else (a relative URL).
    static std::optional<std::string> Scheme(std::string_view url);
    static bool IsAbsolute(std::string_view url) { return Scheme(url).has_value(); }
    // Opens `url` when it is absolute and its scheme is one of `schemes` (comma-separated, any case);
    // otherwise logs the refusal, naming the scheme but never the URL, and opens nothing.
    static bool Open(std::string_view url, std::string_view schemes);
};

// The attribution SDK's own scene component; it records its creation.
class AttributionSdkComponent : public Cloneable<AttributionSdkComponent>
{
protected:
    void OnCreate() override { PlatformSdk::Record("Attribution", "Create"); }
};

}  // namespace Host
