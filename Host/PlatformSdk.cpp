/*
 * Checks and records outgoing platform requests instead of carrying them out, and delays callbacks
 * until a later frame. URL opening, ad consent and screen calls all end in PlatformSdk::Record,
 * which appends one line to a shared call log. Separately, Post puts a callback in a queue, and
 * RunDue, given the current frame and time, runs those that have come due. Price texts sit in a
 * table of their own, which answers only while the device reports a network. All this state lives
 * in function-local statics, built on first use and kept until reset or replaced.
 */
#include "Host/PlatformSdk.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/AdsSdk.h"
#include "Host/AnalyticsSdk.h"
#include "Host/AttributionSdk.h"
#include "Host/GameServiceSdk.h"
#include "Host/LocalNotifications.h"
#include "Host/Platform.h"
#include "Host/World.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include <cctype>
#include <utility>

namespace Host {

namespace {

OstrelLib::CallLog& SdkCalls()
{
    static OstrelLib::CallLog calls;
    return calls;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Expects `scheme` in lower case already, since only the list's items are lowered here. Spaces
// around items and blank items are skipped: "http, ,HTTPS" matches "https" on its third item. An
// empty list matches nothing.
bool SchemeListed(std::string_view scheme, std::string_view schemes)
{
    while (!schemes.empty()) {
        const size_t comma = schemes.find(',');
        std::string_view item = schemes.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (!item.empty() && Lower(item) == scheme)
            return true;
        if (comma == std::string_view::npos)
            break;
        schemes.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::optional<std::string> UrlOpener::Scheme(std::string_view url)
{
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and DEL anywhere in the URL. The unsigned cast
        // matters: where char is signed, bytes from 0x80 up would be negative and be refused too.
        if (u <= 0x20 || u == 0x7F)
            return std::nullopt;
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size())
        return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(url[0])))
        return std::nullopt;
    for (const char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    std::string scheme = Lower(url.substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        const std::string_view rest = url.substr(colon + 1);
        if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/' || rest[2] == '?' || rest[2] == '#')
            return std::nullopt;
    }
    return scheme;
}

bool UrlOpener::Open(std::string_view url, std::string_view schemes)
{
    const std::optional<std::string> scheme = Scheme(url);
    if (!scheme) {
        OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning,
                               "OpenURL: refused a URL that is not absolute");
        return false;
    }
    if (!SchemeListed(*scheme, schemes)) {
        OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning,
                               "OpenURL: refused a URL of the scheme \"" + *scheme + "\"");
        return false;
    }
    // A mail link's query carries the subject and body (account id, name): only "mailto:ADDRESS" is kept.
    if (*scheme == "mailto")
        url = url.substr(0, url.find('?'));
    PlatformSdk::Record("Application", "OpenURL", url);
    return true;
}

namespace {

bool& NeverSleepFlag()
{
    static bool never = false;
    return never;
}

}  // namespace

void AdConsent::SetDefaultRequestConfiguration()
{
    PlatformSdk::Record("MobileAds", "SetRequestConfiguration");
}

void AdConsent::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent,
                                         const std::function<void(const std::string& error)>& onDone)
{
    PlatformSdk::Record("AdConsent", "RequestConsentInfoUpdate",
                        tagForUnderAgeOfConsent ? "tagForUnderAgeOfConsent=true"
                                                : "tagForUnderAgeOfConsent=false");
    // The callback runs before this function returns, so a caller must have its state ready
    // beforehand. The update always reports failure.
    if (onDone)
        onDone("no network");
}

void AdConsent::LoadAndShowConsentFormIfRequired(
    const std::function<void(const std::string& error)>& onDismissed)
{
    PlatformSdk::Record("AdConsent", "LoadAndShowConsentFormIfRequired");
    if (onDismissed)
        onDismissed("");
}

void DeviceScreen::SetNeverSleep(bool never)
{
    NeverSleepFlag() = never;
    PlatformSdk::Record("Screen", "SleepTimeout", never ? "never" : "system");
}

bool DeviceScreen::NeverSleep()
{
    return NeverSleepFlag();
}

void DeviceScreen::ShowStatusBar(int32_t style)
{
    PlatformSdk::Record("StatusBar", "Show", "style=" + std::to_string(style));
}

void DeviceScreen::Reset()
{
    NeverSleepFlag() = false;
}

// Builds "sdk.call", plus ": argument" when there is one, as in "Screen.SleepTimeout: never".
void PlatformSdk::Record(std::string_view sdk, std::string_view call, std::string_view argument)
{
    std::string line = std::string(sdk) + "." + std::string(call);
    if (!argument.empty())
        line += ": " + std::string(argument);
    SdkCalls().Record(std::move(line));
}

const std::vector<std::string>& PlatformSdk::Calls()
{
    return SdkCalls().Calls();
}
OstrelLib::CallLog& PlatformSdk::Log()
{
    return SdkCalls();
}
void PlatformSdk::Reset()
{
    SdkCalls().Clear();
}

namespace {

struct Delivery
{
    int64_t postedFrame = 0;
    double due = 0;
    std::function<void()> run;
};

struct DeliveryQueue
{
    // Atomic, so Frame() may be read from another thread. The other two members have no lock and
    // need all their users on one thread.
    std::atomic<int64_t> frame{0};
    double seconds = 0;
    std::vector<Delivery> waiting;
};

DeliveryQueue& Deliveries()
{
    static DeliveryQueue queue;
    return queue;
}

// The world time now: the running world's, else the last frame's.
double WorldSeconds()
{
    if (World* world = World::TryCurrent())
        return world->UnscaledTime();
    return Deliveries().seconds;
}

int64_t WorldFrame()
{
    if (World* world = World::TryCurrent())
        return world->FrameCount();
    return Deliveries().frame.load();
}

}  // namespace

int64_t PlatformSdk::Frame()
{
    return Deliveries().frame.load();
}

// Also true while the Android bridge's UI thread has work, which this queue doesn't show.
bool PlatformSdk::Pending()
{
    return !Deliveries().waiting.empty() || AndroidBridge::UiThreadBusy();
}

void PlatformSdk::Post(double afterSeconds, std::function<void()> delivery)
{
    Deliveries().waiting.push_back(
        Delivery{WorldFrame(), WorldSeconds() + std::max(0.0, afterSeconds), std::move(delivery)});
}

void PlatformSdk::RunDue(int64_t frame, double seconds)
{
    DeliveryQueue& queue = Deliveries();
    queue.frame.store(frame);
    queue.seconds = seconds;
    // Deliveries posted while these run wait for a later frame.
    std::vector<Delivery> due;
    auto& waiting = queue.waiting;
    // Due entries are moved out before any runs, because a delivery may call Post, and growing
    // `waiting` would invalidate the iterator. They run in the order posted, not by due time.
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->postedFrame < frame && it->due <= seconds) {
            due.push_back(std::move(*it));
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (Delivery& d : due) {
        // One delivery's std::exception is logged, so those after it still run.
        try {
            d.run();
        } catch (const std::exception& e) {
            OstrelLib::LDebug::Error(std::string("PlatformSdk | delivery failed: ") + e.what());
        }
    }
}

// Drops waiting deliveries without running them. The last frame and time stay, and the call log is
// cleared by Reset instead.
void PlatformSdk::ResetStandIns()
{
    Deliveries().waiting.clear();
    AnalyticsSdk::Reset();
    AttributionSdk::Reset();
    GameServiceSdk::Reset();
    LocalNotifications::Reset();
    VideoAdsSdk::Reset();
    MobileAdsSdk::Reset();
    AndroidBridge::Reset();
}

namespace {

std::vector<std::pair<std::string, std::string>>& PriceTable()
{
    static std::vector<std::pair<std::string, std::string>> table;
    return table;
}

}  // namespace

void StoreCatalogue::SetPriceTexts(std::vector<std::pair<std::string, std::string>> priceTexts)
{
    PriceTable() = std::move(priceTexts);
}

// Gives nullopt when offline, for an unknown product and for an empty text. With duplicate ids the
// first non-empty text wins.
std::optional<std::string> StoreCatalogue::PriceText(std::string_view productId)
{
    if (Device::InternetReachability() == Reachability::NotReachable)
        return std::nullopt;
    for (const auto& [id, text] : PriceTable())
        if (id == productId && !text.empty())
            return text;
    return std::nullopt;
}

}  // namespace Host
