#include "Host/Platform.h"

#include "Externals/OstrelLib/CallLog.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LErrors.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Host {

namespace {

struct DeviceState
{
    std::string clipboard;
    Reachability reachability = Reachability::ViaLocalNetwork;
    int32_t vibrations = 0;
    std::vector<bool> statusBar;
    std::optional<int32_t> utcOffset;
    std::string streamingAssets = "Data/Bundles";
    int32_t screenWidth = 640;
    int32_t screenHeight = 360;
    std::optional<ScreenRect> safeArea;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

// "ll_CC.encoding@modifier" split into language and country.
std::pair<std::string, std::string> Locale()
{
    const char* lang = std::getenv("LANG");
    std::string text = lang != nullptr ? lang : "";
    text = text.substr(0, text.find_first_of(".@"));
    const std::size_t bar = text.find('_');
    if (text.empty() || text == "C" || text == "POSIX" || bar == std::string::npos || bar == 0)
        return {"en", "US"};
    return {text.substr(0, bar), text.substr(bar + 1)};
}

using Answer = std::function<AndroidValue(const std::vector<AndroidValue>&)>;

struct BridgeState
{
    bool android = true;
    bool localeList = true;
    int32_t lastId = 0;
    OstrelLib::CallLog calls;
    std::map<std::string, Answer> statics;  // "Class.method"
    struct AudioPool
    {
        int32_t lastSoundId = 0;
        int32_t lastStreamId = 0;
    };
    std::map<int32_t, AudioPool> audioPools;  // by object id
};

BridgeState& Bridge()
{
    static BridgeState state;
    return state;
}

AndroidObject NewObject(std::string className)
{
    return AndroidObject{++Bridge().lastId, std::move(className)};
}

std::string Show(const AndroidValue& v)
{
    struct
    {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const
        {
            char text[32];
            std::snprintf(text, sizeof text, "%gf", static_cast<double>(f));
            return text;
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const AndroidObject& o) const
        {
            return o.className + "#" + std::to_string(o.id);
        }
    } show;
    return std::visit(show, v);
}

void Record(std::string_view owner, std::string_view method, const std::vector<AndroidValue>& args)
{
    std::string line;
    line.append(owner).append(".").append(method).append("(");
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            line.append(", ");
        line.append(Show(args[i]));
    }
    line.append(")");
    Bridge().calls.Record(std::move(line));
}

void RequireAndroid()
{
    if (!Bridge().android)
        throw OstrelLib::NotSupportedError("No Android bridge on this platform");
}

// The answers of the support class as a device without expansion files would give them.
std::map<std::string, Answer> DefaultStatics()
{
    const std::string lib = "com.quorvane.ostrellib.OstrelLib.";
    std::map<std::string, Answer> table;
    table[lib + "init"] = [](const auto&) { return AndroidValue{}; };
    table[lib + "getLocale"] = [](const auto&) {
        const auto [l, c] = Locale();
        return AndroidValue{l + "_" + c};
    };
    table[lib + "getCountryCode"] = [](const auto&) { return AndroidValue{Locale().second}; };
    table[lib + "getFilesDir"] = [](const auto&) { return AndroidValue{std::string("/data/files")}; };
    table[lib + "getObbDir"] = [](const auto&) { return AndroidValue{std::string("/data/obb")}; };
    table[lib + "needPermissionToReadObb"] = [](const auto&) { return AndroidValue{false}; };
    table[lib + "requestPermissionToReadObb"] = [](const auto&) { return AndroidValue{}; };
    table[lib + "hasNavBar"] = [](const auto&) { return AndroidValue{false}; };
    table[lib + "copyToClipboard"] = [](const std::vector<AndroidValue>& args) {
        if (!args.empty())
            if (const auto* text = std::get_if<std::string>(&args[0]))
                Device::CopyToClipboard(*text);
        return AndroidValue{};
    };
    table[lib + "createAudioBypass"] = [](const auto&) { return AndroidValue{NewObject("AudioBypass")}; };
    return table;
}

// The platform's sound pool: ids handed out per pool, a play of an id it never gave fails with 0.
AndroidValue AudioBypassCall(const AndroidObject& object, std::string_view method,
                             const std::vector<AndroidValue>& args)
{
    BridgeState::AudioPool& pool = Bridge().audioPools[object.id];
    auto is = [&](std::size_t i, auto type) { return std::holds_alternative<decltype(type)>(args[i]); };
    if (method == "register") {
        if (args.size() != 1 || !is(0, std::string()))
            throw OstrelLib::ArgumentError("AudioBypass.register takes (String path)");
        return ++pool.lastSoundId;
    }
    if (method == "play") {
        if (args.size() != 4 || !is(0, int32_t()) || !is(1, float()) || !is(2, int32_t()) || !is(3, float()))
            throw OstrelLib::ArgumentError(
                "AudioBypass.play takes (int soundId, float volume, int loop, float rate)");
        const int32_t id = std::get<int32_t>(args[0]);
        return id >= 1 && id <= pool.lastSoundId ? ++pool.lastStreamId : 0;
    }
    if (method == "release") {
        if (!args.empty())
            throw OstrelLib::ArgumentError("AudioBypass.release takes no arguments");
        return AndroidValue{};
    }
    throw OstrelLib::ArgumentError("No method " + std::string(method) + " of AudioBypass");
}

}  // namespace

// ---- Device

void Device::Reset()
{
    State() = DeviceState{};
}

int32_t Device::ScreenWidth()
{
    return State().screenWidth;
}

int32_t Device::ScreenHeight()
{
    return State().screenHeight;
}

void Device::SetScreenSize(int32_t width, int32_t height)
{
    State().screenWidth = width;
    State().screenHeight = height;
}

ScreenRect Device::SafeArea()
{
    const DeviceState& s = State();
    return s.safeArea.value_or(
        ScreenRect{0, 0, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)});
}

void Device::SetSafeArea(std::optional<ScreenRect> area)
{
    State().safeArea = area;
}

void Device::CopyToClipboard(std::string text)
{
    State().clipboard = std::move(text);
}

const std::string& Device::ClipboardText()
{
    return State().clipboard;
}

Reachability Device::InternetReachability()
{
    return State().reachability;
}

void Device::SetInternetReachability(Reachability reachability)
{
    State().reachability = reachability;
}

void Device::Vibrate()
{
    ++State().vibrations;
}

int32_t Device::VibrationCount()
{
    return State().vibrations;
}

void Device::SetStatusBarVisible(bool visible)
{
    State().statusBar.push_back(visible);
}

const std::vector<bool>& Device::StatusBarRequests()
{
    return State().statusBar;
}

std::string Device::OperatingSystem()
{
    return "Android 13 (Torka host)";
}

std::string Device::DeviceModel()
{
    return "Torka Host";
}

int32_t Device::SystemMemorySize()
{
    return 4096;
}

std::string Device::SystemLanguage()
{
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"ko", "Korean"},  {"ja", "Japanese"}, {"zh", "Chinese"},    {"de", "German"},
        {"fr", "French"},  {"es", "Spanish"}, {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"},
        {"pl", "Polish"},  {"tr", "Turkish"}, {"th", "Thai"},     {"vi", "Vietnamese"}, {"id", "Indonesian"}};
    const auto it = names.find(Locale().first);
    return it != names.end() ? it->second : "Unknown";
}

std::string Device::LocaleLanguage()
{
    return Locale().first;
}

std::string Device::LocaleCountry()
{
    return Locale().second;
}

int32_t Device::UtcOffsetMinutes()
{
    if (State().utcOffset)
        return *State().utcOffset;
    return static_cast<int32_t>(OstrelLib::LocalUtcOffsetSeconds(std::time(nullptr)) / 60);
}

void Device::SetUtcOffsetMinutes(std::optional<int32_t> minutes)
{
    State().utcOffset = minutes;
}

const std::string& Device::StreamingAssetsPath()
{
    return State().streamingAssets;
}

void Device::SetStreamingAssetsPath(std::string path)
{
    State().streamingAssets = std::move(path);
}

// ---- Android bridge

bool AndroidBridge::IsAndroid()
{
    return Bridge().android;
}

void AndroidBridge::SetIsAndroid(bool android)
{
    Bridge().android = android;
}

void AndroidBridge::SetHasLocaleList(bool has)
{
    Bridge().localeList = has;
}

AndroidObject AndroidBridge::FindClass(std::string_view className)
{
    RequireAndroid();
    Bridge().calls.Record("class " + std::string(className));
    return NewObject(std::string(className));
}

void AndroidBridge::ReleaseClass(const AndroidObject& handle)
{
    RequireAndroid();
    Bridge().calls.Record("release " + handle.className);
}

AndroidValue AndroidBridge::GetStatic(std::string_view className, std::string_view field)
{
    RequireAndroid();
    Bridge().calls.Record(std::string(className) + "." + std::string(field));
    if (className == PlayerClass && field == "currentActivity")
        return NewObject("Activity");
    throw OstrelLib::ArgumentError("No static field " + std::string(field) + " of " + std::string(className));
}

AndroidValue AndroidBridge::CallStatic(std::string_view className, std::string_view method,
                                       const std::vector<AndroidValue>& args)
{
    RequireAndroid();
    Record(className, method, args);
    auto& statics = Bridge().statics;
    if (statics.empty())
        statics = DefaultStatics();
    const auto it = statics.find(std::string(className) + "." + std::string(method));
    if (it == statics.end())
        throw OstrelLib::ArgumentError("No static method " + std::string(method) + " of " +
                                       std::string(className));
    return it->second(args);
}

AndroidValue AndroidBridge::CallObject(const AndroidObject& object, std::string_view method,
                                       const std::vector<AndroidValue>& args)
{
    RequireAndroid();
    Record(object.className + "#" + std::to_string(object.id), method, args);
    const std::string& c = object.className;
    if (c == "Activity" && method == "getResources")
        return NewObject("Resources");
    if (c == "Resources" && method == "getConfiguration")
        return NewObject("Configuration");
    if (c == "Configuration" && method == "getLocales") {
        if (!Bridge().localeList)
            throw OstrelLib::ArgumentError("No method getLocales of Configuration");
        return NewObject("LocaleList");
    }
    if (c == "LocaleList" && method == "get")
        return NewObject("Locale");
    if (c == "Locale" && method == "getCountry")
        return Locale().second;
    if (c == "Locale" && method == "getLanguage")
        return Locale().first;
    if (c == "AudioBypass")
        return AudioBypassCall(object, method, args);
    throw OstrelLib::ArgumentError("No method " + std::string(method) + " of " + c);
}

AndroidValue AndroidBridge::GetField(const AndroidObject& object, std::string_view field)
{
    RequireAndroid();
    Bridge().calls.Record(object.className + "#" + std::to_string(object.id) + "." + std::string(field));
    if (object.className == "Configuration" && field == "locale")
        return NewObject("Locale");
    throw OstrelLib::ArgumentError("No field " + std::string(field) + " of " + object.className);
}

void AndroidBridge::SetStaticAnswer(std::string className, std::string method, Answer answer)
{
    auto& statics = Bridge().statics;
    if (statics.empty())
        statics = DefaultStatics();
    statics[className + "." + method] = std::move(answer);
}

const std::vector<std::string>& AndroidBridge::Calls()
{
    return Bridge().calls.Calls();
}

void AndroidBridge::ClearCalls()
{
    Bridge().calls.Clear();
}

void AndroidBridge::Reset()
{
    Bridge() = BridgeState{};
}

}  // namespace Host
