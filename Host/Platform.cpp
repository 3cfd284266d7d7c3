/*
 * Stands in for a phone: a record of device settings and an Android bridge that answers calls from
 * tables instead of a Java machine. Bridge calls name classes and methods as text, are written to
 * a call log and are routed by the object's class name or, for proxies, by its id. Objects are
 * just handles with an id, and the state behind them lives in one bridge state under one recursive
 * mutex. Runnables and dialog listeners run later on a separate UI thread, which takes that mutex
 * again, so nobody may wait for that thread while holding it.
 */
#include "Host/Platform.h"

#include "Externals/OstrelLib/CallLog.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LErrors.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Host {

namespace {

// The values given here are also what Device::Reset goes back to. An unset utcOffset means the
// host's own clock, an unset safeArea the whole screen.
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

DeviceState& TheDeviceState()
{
    static DeviceState state;
    return state;
}

// "ll_CC.encoding@modifier" split into language and country.
std::pair<std::string, std::string> Locale()
{
    const char* lang = std::getenv("LANG");
    std::string text = lang != nullptr ? lang : "";
    // Cuts encoding and modifier: "de_DE.UTF-8" becomes "de_DE" and then {"de", "DE"}. When
    // neither mark occurs, the whole text is kept.
    text = text.substr(0, text.find_first_of(".@"));
    const std::size_t bar = text.find('_');
    // A value without a country, such as "fr", falls back to English and US as well, just like an
    // unset LANG.
    if (text.empty() || text == "C" || text == "POSIX" || bar == std::string::npos || bar == 0)
        return {"en", "US"};
    return {text.substr(0, bar), text.substr(bar + 1)};
}

using Answer = std::function<AndroidValue(const std::vector<AndroidValue>&)>;

// The bridge's UI thread: runs queued work in order; started on first use.
class UiThread
{
public:
    ~UiThread() { Stop(); }
    void Post(std::function<void()> work)
    {
        std::lock_guard lock(mMutex);
        // The thread is started under the lock, so two first posts cannot both start one. Clearing
        // mStop lets a post after Stop start a new thread.
        if (!mThread.joinable()) {
            mStop = false;
            mThread = std::thread([this] { Loop(); });
        }
        mQueue.push_back(std::move(work));
        // Counts work that is queued or running, so Busy stays true while the last item still
        // runs.
        ++mBusy;
        mWake.notify_all();
    }
    bool Busy() const { return mBusy.load() > 0; }
    // Must not be called from work on the UI thread: that work counts as busy itself, so the wait
    // would never end.
    void Wait()
    {
        std::unique_lock lock(mMutex);
        mIdle.wait(lock, [this] { return mBusy.load() == 0; });
    }
    // Before the first post mThread has the id of no thread, which equals no running thread's id,
    // so the answer is false.
    bool IsCurrent() const { return std::this_thread::get_id() == mThread.get_id(); }
    // Work already queued is still run before the thread ends, because Loop leaves only when the
    // queue is empty.
    void Stop()
    {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
            mWake.notify_all();
        }
        // Joined outside the lock, since Loop needs the mutex to wake up and finish.
        if (mThread.joinable())
            mThread.join();
    }

private:
    void Loop()
    {
        std::unique_lock lock(mMutex);
        while (true) {
            mWake.wait(lock, [this] { return mStop || !mQueue.empty(); });
            if (mQueue.empty())
                return;
            std::function<void()> work = std::move(mQueue.front());
            mQueue.pop_front();
            // The work runs unlocked, so it can post more work itself and others can post
            // meanwhile.
            lock.unlock();
            // An exception that left the thread function would end the whole program, so it is
            // logged and the loop goes on.
            try {
                work();
            } catch (const std::exception& e) {
                OstrelLib::LDebug::Error(std::string("AndroidBridge | UI thread work failed: ") + e.what());
            }
            // The count changes under the lock, so a thread in Wait cannot miss the notice between
            // its test and its sleep.
            lock.lock();
            --mBusy;
            mIdle.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::function<void()>> mQueue;
    std::atomic<int32_t> mBusy{0};
    bool mStop = false;
    std::thread mThread;
};

UiThread& Ui()
{
    static UiThread thread;
    return thread;
}

// What a builder has gathered: the visible part that OpenDialog gives out, and the listeners that
// AnswerDialog calls.
struct DialogBuild
{
    AndroidBridge::Dialog dialog;
    AndroidObject positive;  // click listeners
    AndroidObject negative;
    AndroidObject neutral;
    AndroidObject dismiss;
};

// The whole memory of the bridge, so that Reset can replace it in one assignment.
struct BridgeState
{
    std::map<int32_t, AndroidBridge::ProxyHandler> proxies;  // by object id
    std::map<int32_t, DialogBuild> builders;                 // by builder id
    // A copy of the builder's content at "show", so later setter calls on the builder do not
    // change the open dialog. It is set and cleared together with openId.
    std::optional<DialogBuild> open;
    int32_t openId = 0;
    std::optional<AndroidBridge::DialogAnswer> autoAnswer;
    bool android = true;
    bool localeList = true;
    int32_t lastId = 0;
    OstrelLib::CallLog calls;
    // Empty until the first use; CallStatic and SetStaticAnswer fill in the defaults.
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

// Guards the bridge state: the main thread and the UI thread both call in.
std::recursive_mutex& BridgeMutex()
{
    // Recursive because "show" runs under the lock taken by CallObject and may call AnswerDialog,
    // which locks again. A plain mutex would deadlock there.
    static std::recursive_mutex mutex;
    return mutex;
}

// Class names are compared as plain text. The interfaces are spelt with dots and the builder with
// slashes, so the other spelling of the same class is not recognised.
constexpr std::string_view ClickListener = "android.content.DialogInterface$OnClickListener";
constexpr std::string_view DismissListener = "android.content.DialogInterface$OnDismissListener";
constexpr std::string_view Runnable = "java.lang.Runnable";
constexpr std::string_view DialogBuilder = "android/app/AlertDialog$Builder";

// Android's button ids of DialogInterface.
constexpr int32_t ButtonPositive = -1;
constexpr int32_t ButtonNegative = -2;
constexpr int32_t ButtonNeutral = -3;

// Ids start at 1 and are shared by all kinds of objects, so a proxy and a builder never have the
// same id. The caller must hold the bridge mutex.
AndroidObject NewHandle(std::string className)
{
    return AndroidObject{++Bridge().lastId, std::move(className)};
}

// Writes a value as it appears in the call log: 1.5 as "1.5f", text in quotes, an object as
// "Activity#3". A type added to AndroidValue needs an overload here.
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

// Gives lines such as "Activity#3.runOnUiThread(java.lang.Runnable#4)". The callers record before
// they act, so calls that then fail are in the log too.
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

// Called ahead of recording, so a call refused for lack of Android leaves no line in the log.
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
    // Keys are the class name, a dot and the method name, the same text that CallStatic puts
    // together for its search.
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
    // Passes the text on to Device, so it can be read back with ClipboardText. An argument that is
    // not text is ignored.
    table[lib + "copyToClipboard"] = [](const std::vector<AndroidValue>& args) {
        if (!args.empty())
            if (const auto* text = std::get_if<std::string>(&args[0]))
                Device::CopyToClipboard(*text);
        return AndroidValue{};
    };
    // The class name given here is what CallObject routes on to reach AudioBypassCall.
    table[lib + "createAudioBypass"] = [](const auto&) { return AndroidValue{NewHandle("AudioBypass")}; };
    return table;
}

// The platform's sound pool: ids handed out per pool, a play of an id it never gave fails with 0.
AndroidValue AudioBypassCall(const AndroidObject& object, std::string_view method,
                             const std::vector<AndroidValue>& args)
{
    // The pool comes into being at the first call on its object, with both counters at 0.
    BridgeState::AudioPool& pool = Bridge().audioPools[object.id];
    // Does not check the index itself, so the size of args has to be tested first, as the
    // conditions below do.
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
        // Sound ids run from 1 to lastSoundId. After one "register", playing id 1 gives stream 1,
        // while id 2 gives 0 and uses up no stream id.
        return id >= 1 && id <= pool.lastSoundId ? ++pool.lastStreamId : 0;
    }
    if (method == "release") {
        if (!args.empty())
            throw OstrelLib::ArgumentError("AudioBypass.release takes no arguments");
        return AndroidValue{};
    }
    throw OstrelLib::ArgumentError("No method " + std::string(method) + " of AudioBypass");
}

// "runOnUiThread" (Runnable): queues the runnable's "run" on the UI thread.
AndroidValue RunOnUiThread(const std::vector<AndroidValue>& args)
{
    const AndroidObject* runnable = args.size() == 1 ? std::get_if<AndroidObject>(&args[0]) : nullptr;
    // The class name alone is not enough: the handle must belong to a proxy that CreateProxy made,
    // or there would be nothing to run.
    if (runnable == nullptr || runnable->className != Runnable || !Bridge().proxies.count(runnable->id))
        throw OstrelLib::ArgumentError("Activity.runOnUiThread takes (Runnable action)");
    // Captures a copy of the handle, as args are gone by the time the work runs. Posting returns
    // at once, and CallObject looks the handler up on the UI thread.
    Ui().Post([run = *runnable] { AndroidBridge::CallObject(run, "run", {}); });
    return AndroidValue{};
}

// The AlertDialog$Builder: setters keep what the dialog shows and return the builder; "show" opens it.
AndroidValue BuilderCall(const AndroidObject& builder, std::string_view method,
                         const std::vector<AndroidValue>& args)
{
    // Only NewObject registers builders, so a handle that FindClass gave for the same class name
    // is refused here.
    const auto it = Bridge().builders.find(builder.id);
    if (it == Bridge().builders.end())
        throw OstrelLib::ArgumentError("No such AlertDialog$Builder");
    DialogBuild& build = it->second;
    auto text = [&](std::size_t i) -> const std::string* {
        return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    };
    // Has three outcomes: nullopt for a wrong or absent argument, an empty object for an explicit
    // null, which is allowed, and otherwise the listener's handle.
    auto listener = [&](std::size_t i, std::string_view interfaceName) -> std::optional<AndroidObject> {
        if (i >= args.size())
            return std::nullopt;
        if (std::holds_alternative<std::monostate>(args[i]))
            return AndroidObject{};
        const auto* o = std::get_if<AndroidObject>(&args[i]);
        if (o == nullptr || o->className != interfaceName)
            return std::nullopt;
        return *o;
    };
    const std::string m(method);
    if ((m == "setTitle" || m == "setMessage") && args.size() == 1 && text(0)) {
        (m == "setTitle" ? build.dialog.title : build.dialog.message) = *text(0);
        return builder;
    }
    if (m == "setCancelable" && args.size() == 1 && std::holds_alternative<bool>(args[0])) {
        build.dialog.cancelable = std::get<bool>(args[0]);
        return builder;
    }
    if ((m == "setPositiveButton" || m == "setNegativeButton" || m == "setNeutralButton") &&
        args.size() == 2 && text(0)) {
        const auto click = listener(1, ClickListener);
        if (!click)
            throw OstrelLib::ArgumentError("AlertDialog$Builder." + m +
                                           " takes (CharSequence text, OnClickListener)");
        // The caption also decides whether the button exists, as AnswerDialog refuses a button
        // with an empty one. Caption and slot must be chosen for the same button.
        std::string& caption = m == "setPositiveButton"   ? build.dialog.positive
                               : m == "setNegativeButton" ? build.dialog.negative
                                                          : build.dialog.neutral;
        AndroidObject& slot = m == "setPositiveButton"   ? build.positive
                              : m == "setNegativeButton" ? build.negative
                                                         : build.neutral;
        caption = *text(0);
        slot = *click;
        return builder;
    }
    if (m == "setOnDismissListener" && args.size() == 1) {
        const auto dismiss = listener(0, DismissListener);
        if (!dismiss)
            throw OstrelLib::ArgumentError(
                "AlertDialog$Builder.setOnDismissListener takes (OnDismissListener)");
        build.dismiss = *dismiss;
        return builder;
    }
    if (m == "show" && args.empty()) {
        AndroidObject dialog = NewHandle("AlertDialog");
        Bridge().open = build;
        Bridge().openId = dialog.id;
        // The automatic answer comes before "show" returns, but its listeners are only posted to
        // the UI thread. The build reference stays valid, since answering clears the open copy and
        // not the builder.
        if (Bridge().autoAnswer && !AndroidBridge::AnswerDialog(*Bridge().autoAnswer))
            OstrelLib::LDebug::Warn("AndroidBridge | the dialog \"" + build.dialog.title +
                                    "\" has no such answer; it stays open");
        return dialog;
    }
    // Known setters with the wrong number or type of arguments mostly end here too, as each
    // condition above tests both name and arguments.
    throw OstrelLib::ArgumentError("No method " + m + " of AlertDialog$Builder taking these arguments");
}

}  // namespace

// ---- Device

void Device::Reset()
{
    TheDeviceState() = DeviceState{};
}

int32_t Device::ScreenWidth()
{
    return TheDeviceState().screenWidth;
}

int32_t Device::ScreenHeight()
{
    return TheDeviceState().screenHeight;
}

void Device::SetScreenSize(int32_t width, int32_t height)
{
    TheDeviceState().screenWidth = width;
    TheDeviceState().screenHeight = height;
}

// Worked out at each call, so without an area of its own it follows SetScreenSize; the defaults
// give {0, 0, 640, 360}.
ScreenRect Device::SafeArea()
{
    const DeviceState& s = TheDeviceState();
    return s.safeArea.value_or(
        ScreenRect{0, 0, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)});
}

void Device::SetSafeArea(std::optional<ScreenRect> area)
{
    TheDeviceState().safeArea = area;
}

void Device::CopyToClipboard(std::string text)
{
    TheDeviceState().clipboard = std::move(text);
}

const std::string& Device::ClipboardText()
{
    return TheDeviceState().clipboard;
}

Reachability Device::InternetReachability()
{
    return TheDeviceState().reachability;
}

void Device::SetInternetReachability(Reachability reachability)
{
    TheDeviceState().reachability = reachability;
}

void Device::Vibrate()
{
    ++TheDeviceState().vibrations;
}

int32_t Device::VibrationCount()
{
    return TheDeviceState().vibrations;
}

// Keeps every request in order, repeated ones included, rather than only the latest state.
void Device::SetStatusBarVisible(bool visible)
{
    TheDeviceState().statusBar.push_back(visible);
}

const std::vector<bool>& Device::StatusBarRequests()
{
    return TheDeviceState().statusBar;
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

// Goes from the language code to its English name: "de_DE" gives "German", a code that is not in
// the table "Unknown".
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
    if (TheDeviceState().utcOffset)
        return *TheDeviceState().utcOffset;
    // The host's offset for the present moment, in whole minutes: 19800 s gives 330.
    return static_cast<int32_t>(OstrelLib::LocalUtcOffsetSeconds(std::time(nullptr)) / 60);
}

void Device::SetUtcOffsetMinutes(std::optional<int32_t> minutes)
{
    TheDeviceState().utcOffset = minutes;
}

const std::string& Device::StreamingAssetsPath()
{
    return TheDeviceState().streamingAssets;
}

void Device::SetStreamingAssetsPath(std::string path)
{
    TheDeviceState().streamingAssets = std::move(path);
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

// Accepts any class name and only hands out a handle; an unknown class shows up when something is
// called on it.
AndroidObject AndroidBridge::FindClass(std::string_view className)
{
    std::lock_guard lock(BridgeMutex());
    RequireAndroid();
    Bridge().calls.Record("class " + std::string(className));
    return NewHandle(std::string(className));
}

// Only logs the release. Handles own nothing, so there is nothing to free.
void AndroidBridge::ReleaseClass(const AndroidObject& handle)
{
    std::lock_guard lock(BridgeMutex());
    RequireAndroid();
    Bridge().calls.Record("release " + handle.className);
}

AndroidValue AndroidBridge::GetStatic(std::string_view className, std::string_view field)
{
    std::lock_guard lock(BridgeMutex());
    RequireAndroid();
    Bridge().calls.Record(std::string(className) + "." + std::string(field));
    // Every read gives a new id, so activities are told apart from other objects by class name and
    // not by id.
    if (className == PlayerClass && field == "currentActivity")
        return NewHandle("Activity");
    throw OstrelLib::ArgumentError("No static field " + std::string(field) + " of " + std::string(className));
}

AndroidValue AndroidBridge::CallStatic(std::string_view className, std::string_view method,
                                       const std::vector<AndroidValue>& args)
{
    std::lock_guard lock(BridgeMutex());
    RequireAndroid();
    Record(className, method, args);
    auto& statics = Bridge().statics;
    if (statics.empty())
        statics = DefaultStatics();
    const auto it = statics.find(std::string(className) + "." + std::string(method));
    if (it == statics.end())
        throw OstrelLib::ArgumentError("No static method " + std::string(method) + " of " +
                                       std::string(className));
    // The answer runs with the bridge mutex held. It may call the bridge again on this thread but
    // must not wait for the UI thread, whose work may need the mutex.
    return it->second(args);
}

// Proxies are looked up first, by id; the remaining objects are routed by class name and method.
// The call is logged before either.
AndroidValue AndroidBridge::CallObject(const AndroidObject& object, std::string_view method,
                                       const std::vector<AndroidValue>& args)
{
    std::unique_lock lock(BridgeMutex());
    RequireAndroid();
    Record(object.className + "#" + std::to_string(object.id), method, args);
    const std::string& c = object.className;
    if (const auto proxy = Bridge().proxies.find(object.id); proxy != Bridge().proxies.end()) {
        // Copied because the map may change once the lock is released. The handler then runs
        // unlocked, so other threads can use the bridge meanwhile. An empty handler answers null.
        const AndroidBridge::ProxyHandler handler = proxy->second;
        lock.unlock();
        return handler ? handler(method, args) : AndroidValue{};
    }
    if (c == "Activity" && method == "runOnUiThread")
        return RunOnUiThread(args);
    if (c == DialogBuilder)
        return BuilderCall(object, method, args);
    if (c == "Activity" && method == "getResources")
        return NewHandle("Resources");
    if (c == "Resources" && method == "getConfiguration")
        return NewHandle("Configuration");
    if (c == "Configuration" && method == "getLocales") {
        // Without a locale list the method counts as absent, and the country and language are
        // reached through the "locale" field that GetField offers.
        if (!Bridge().localeList)
            throw OstrelLib::ArgumentError("No method getLocales of Configuration");
        return NewHandle("LocaleList");
    }
    // The arguments are not looked at: every index gives the one locale taken from LANG.
    if (c == "LocaleList" && method == "get")
        return NewHandle("Locale");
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
    std::lock_guard lock(BridgeMutex());
    RequireAndroid();
    Bridge().calls.Record(object.className + "#" + std::to_string(object.id) + "." + std::string(field));
    if (object.className == "Configuration" && field == "locale")
        return NewHandle("Locale");
    throw OstrelLib::ArgumentError("No field " + std::string(field) + " of " + object.className);
}

void AndroidBridge::SetStaticAnswer(std::string className, std::string method, Answer answer)
{
    auto& statics = Bridge().statics;
    // The defaults must go in first. With only this answer in it the table would no longer be
    // empty, and CallStatic would then never add them.
    if (statics.empty())
        statics = DefaultStatics();
    statics[className + "." + method] = std::move(answer);
}

const std::vector<std::string>& AndroidBridge::Calls()
{
    std::lock_guard lock(BridgeMutex());
    return Bridge().calls.Calls();
}

void AndroidBridge::ClearCalls()
{
    std::lock_guard lock(BridgeMutex());
    Bridge().calls.Clear();
}

AndroidObject AndroidBridge::NewObject(std::string_view className, const std::vector<AndroidValue>& args)
{
    std::lock_guard lock(BridgeMutex());
    RequireAndroid();
    Record("new " + std::string(className), "<init>", args);
    if (className != DialogBuilder)
        throw OstrelLib::ArgumentError("No constructor of " + std::string(className));
    if (args.size() != 2 || !std::holds_alternative<AndroidObject>(args[0]) ||
        !std::holds_alternative<int32_t>(args[1]))
        throw OstrelLib::ArgumentError("AlertDialog$Builder takes (Activity context, int themeResId)");
    AndroidObject builder = NewHandle(std::string(className));
    // Registers the builder under its id, where BuilderCall finds it. It stays until Reset, so one
    // builder can show several dialogs.
    Bridge().builders[builder.id] = DialogBuild{};
    return builder;
}

AndroidObject AndroidBridge::CreateProxy(std::string_view interfaceName, ProxyHandler handler)
{
    std::lock_guard lock(BridgeMutex());
    RequireAndroid();
    // Checked before recording, so a refused interface leaves no line in the log, unlike a refused
    // constructor in NewObject.
    if (interfaceName != ClickListener && interfaceName != DismissListener && interfaceName != Runnable)
        throw OstrelLib::ArgumentError("No proxy of interface " + std::string(interfaceName));
    Bridge().calls.Record("proxy " + std::string(interfaceName));
    AndroidObject proxy = NewHandle(std::string(interfaceName));
    Bridge().proxies[proxy.id] = std::move(handler);
    return proxy;
}

bool AndroidBridge::UiThreadBusy()
{
    return Ui().Busy();
}

void AndroidBridge::WaitForUiThread()
{
    Ui().Wait();
}

bool AndroidBridge::OnUiThread()
{
    return Ui().IsCurrent();
}

std::optional<AndroidBridge::Dialog> AndroidBridge::OpenDialog()
{
    std::lock_guard lock(BridgeMutex());
    if (!Bridge().open)
        return std::nullopt;
    return Bridge().open->dialog;
}

// Answers the open dialog as a user would. It returns false and leaves the dialog open when that
// button has no caption or the dialog cannot be cancelled.
bool AndroidBridge::AnswerDialog(DialogAnswer answer)
{
    std::lock_guard lock(BridgeMutex());
    BridgeState& bridge = Bridge();
    if (!bridge.open)
        return false;
    const DialogBuild& open = *bridge.open;
    const AndroidObject dialog{bridge.openId, "AlertDialog"};
    AndroidObject click;
    int32_t which = 0;
    switch (answer) {
    case DialogAnswer::Positive:
        if (open.dialog.positive.empty())
            return false;
        click = open.positive;
        which = ButtonPositive;
        break;
    case DialogAnswer::Negative:
        if (open.dialog.negative.empty())
            return false;
        click = open.negative;
        which = ButtonNegative;
        break;
    case DialogAnswer::Neutral:
        if (open.dialog.neutral.empty())
            return false;
        click = open.neutral;
        which = ButtonNeutral;
        break;
    case DialogAnswer::Cancel:
        // Cancelling sets no click listener, so only the dismiss listener is called.
        if (!open.dialog.cancelable)
            return false;
        break;
    }
    // Copied before the reset, because open refers into the state that the reset empties.
    const AndroidObject dismiss = open.dismiss;
    // The dialog is closed before its listeners are posted, so a listener can show another one
    // without it being cleared afterwards.
    bridge.open.reset();
    bridge.openId = 0;
    // Both calls are one piece of work, which keeps the order of "onClick" before "onDismiss". The
    // captures are copies, since this function has returned by the time they are used.
    Ui().Post([click, dismiss, dialog, which] {
        if (click)
            CallObject(click, "onClick", {dialog, which});
        if (dismiss)
            CallObject(dismiss, "onDismiss", {dialog});
    });
    return true;
}

// Takes effect at the next "show"; a dialog that is already open is left as it is, and nullopt
// switches automatic answers off.
void AndroidBridge::SetAutoAnswer(std::optional<DialogAnswer> answer)
{
    std::lock_guard lock(BridgeMutex());
    Bridge().autoAnswer = answer;
}

// Matches the lower-case words exactly; other text gives nullopt, which is distinct from "cancel".
std::optional<AndroidBridge::DialogAnswer> AndroidBridge::ParseDialogAnswer(std::string_view text)
{
    if (text == "positive")
        return DialogAnswer::Positive;
    if (text == "negative")
        return DialogAnswer::Negative;
    if (text == "neutral")
        return DialogAnswer::Neutral;
    if (text == "cancel")
        return DialogAnswer::Cancel;
    return std::nullopt;
}

void AndroidBridge::Reset()
{
    // Waits before locking: queued work takes the bridge mutex in CallObject, so waiting with it
    // held would never end. It also lets pending listeners finish while their proxies still exist.
    Ui().Wait();
    std::lock_guard lock(BridgeMutex());
    Bridge() = BridgeState{};
}

}  // namespace Host
