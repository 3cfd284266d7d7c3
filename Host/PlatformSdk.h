// Stand-ins for the platform SDKs (analytics, crash reports, game-service sign-in, attribution, local
// notifications, the Android support class): each call is recorded, in order, as one line
// "<sdk>.<call>[: <argument>]", and the answers are those of a signed-out device without network.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Host/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // Back to a fresh process for every stand-in (AnalyticsSdk, AttributionSdk, GameServiceSdk,
    // LocalNotifications, VideoAdsSdk, MobileAdsSdk, the Android bridge) and the deliveries they queued;
    // the recorded calls stay.
    static void ResetStandIns();

    // The frame counter of the running world at the time of the last RunDue (0 before any): the frame
    // at which a line is recorded. Safe from any thread.
    static int64_t Frame();

    // True while a stand-in has something that will happen without a person: a dependency check or
    // another answer waiting for its frame, a scripted delivery waiting for its time, or work queued on
    // the Android bridge's UI thread. An unscripted, never-answered request is not pending.
    static bool Pending();

    // For the stand-ins: runs `delivery` on the main thread during a later frame, the first one whose
    // world time (unscaled seconds) is at least the posting time + `afterSeconds`.
    static void Post(double afterSeconds, std::function<void()> delivery);
    // Called by World::Frame: notes the frame and runs the deliveries that are due, in posting order.
    static void RunDue(int64_t frame, double seconds);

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

// The mobile-ads and ad-consent services of a device without network: the request configuration is
// recorded, and the consent update reports an error at once (so no consent form is ever required).
class AdConsent
{
public:
    AdConsent() = delete;
    // "MobileAds.SetRequestConfiguration".
    static void SetDefaultRequestConfiguration();
    // "AdConsent.RequestConsentInfoUpdate: tagForUnderAgeOfConsent=false"; `onDone(error)` runs at once
    // with an error text.
    static void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent,
                                         const std::function<void(const std::string& error)>& onDone);
    // "AdConsent.LoadAndShowConsentFormIfRequired"; none is required: `onDismissed("")` runs at once.
    static void
    LoadAndShowConsentFormIfRequired(const std::function<void(const std::string& error)>& onDismissed);
};

// The device's screen-sleep setting and its status bar, recorded.
class DeviceScreen
{
public:
    DeviceScreen() = delete;
    // "Screen.SleepTimeout: never" or "Screen.SleepTimeout: system".
    static void SetNeverSleep(bool never);
    static bool NeverSleep();
    // "StatusBar.Show: style=N".
    static void ShowStatusBar(int32_t style);
    static void Reset();
};

// The attribution SDK's own scene component; it records its creation.
class AttributionSdkComponent : public Cloneable<AttributionSdkComponent>
{
protected:
    void OnCreate() override { PlatformSdk::Record("Attribution", "Create"); }
};

// The store's catalogue of in-app products: the localised price text of a product id, as the store
// reports it. The stand-in answers from the table the client's settings give; an offline device (no
// internet reachability) reports none.
class StoreCatalogue
{
public:
    StoreCatalogue() = delete;

    // Replaces the table (product id, price text).
    static void SetPriceTexts(std::vector<std::pair<std::string, std::string>> priceTexts);
    // The product's price text; none for an unknown product, an empty text or an offline device.
    static std::optional<std::string> PriceText(std::string_view productId);
};

}  // namespace Host
