// Stand-ins for what the device gives: the clipboard, network reachability, vibration and the status bar
// record what they were asked; the system facts answer as a fixed device would (the time-zone offset can
// be injected); the Android bridge records every call into Android classes and objects and answers from
// a table. The device is Android unless a test turns that off. Main thread only (the bridge itself is
// thread-safe: it has a UI thread of its own); Reset() restores the defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Host {

enum class Reachability : int32_t
{
    NotReachable = 0,
    ViaCarrier = 1,
    ViaLocalNetwork = 2
};

// A rectangle of the screen in pixels: x, y of its corner, then its size.
struct ScreenRect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

class Device
{
public:
    Device() = delete;

    // Back to the defaults: Android, reachable through the local network, a 640 x 360 screen that is safe
    // all over, nothing recorded.
    static void Reset();

    static void CopyToClipboard(std::string text);
    static const std::string& ClipboardText();

    static Reachability InternetReachability();
    static void SetInternetReachability(Reachability reachability);

    static void Vibrate();
    static int32_t VibrationCount();

    // The screen's size in pixels; 640 x 360 unless set.
    static int32_t ScreenWidth();
    static int32_t ScreenHeight();
    static void SetScreenSize(int32_t width, int32_t height);
    // The area of the screen that no notch or edge bar covers: the set one, else the whole screen.
    static ScreenRect SafeArea();
    static void SetSafeArea(std::optional<ScreenRect> area);

    static void SetStatusBarVisible(bool visible);
    // Every request in order.
    static const std::vector<bool>& StatusBarRequests();

    // System facts.
    static std::string OperatingSystem();
    static std::string DeviceModel();
    static int32_t SystemMemorySize();  // megabytes
    // The system language's name ("English", "Korean", ...) from the locale.
    static std::string SystemLanguage();
    // The locale from LANG ("ko_KR.UTF-8" gives language "ko" and country "KR"); en_US without one.
    static std::string LocaleLanguage();
    static std::string LocaleCountry();
    // Local time minus UTC now, in minutes: the injected offset, else the machine's.
    static int32_t UtcOffsetMinutes();
    static void SetUtcOffsetMinutes(std::optional<int32_t> minutes);
    // The application's shipped read-only data folder.
    static const std::string& StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
};

// A handle of a Java object or class on the Android side.
struct AndroidObject
{
    int32_t id = 0;  // 0: none
    std::string className;
    explicit operator bool() const { return id != 0; }
};

using AndroidValue = std::variant<std::monostate, bool, int32_t, float, std::string, AndroidObject>;

class AndroidBridge
{
public:
    AndroidBridge() = delete;

    // The engine's player class whose static field "currentActivity" is the running activity.
    static constexpr std::string_view PlayerClass = "host.player.HostPlayer";

    static bool IsAndroid();
    static void SetIsAndroid(bool android);
    // Whether configurations have a locale list (newer Android versions); without one getLocales fails.
    static void SetHasLocaleList(bool has);

    // Each call off Android fails with NotSupportedError; each call on Android is recorded as
    // "Class.method(arg, ...)" (texts quoted, floats with an f), "release Class" or "Class.field".
    // The audio bypass object that "createAudioBypass" gives answers "register" with the next sound id of
    // that pool (from 1), "play" with the next stream id (from 1; 0 for an id the pool never gave) and
    // "release" with nothing.
    static AndroidObject FindClass(std::string_view className);
    static void ReleaseClass(const AndroidObject& handle);
    static AndroidValue GetStatic(std::string_view className, std::string_view field);
    static AndroidValue CallStatic(std::string_view className, std::string_view method,
                                   const std::vector<AndroidValue>& args);
    static AndroidValue CallObject(const AndroidObject& object, std::string_view method,
                                   const std::vector<AndroidValue>& args);
    static AndroidValue GetField(const AndroidObject& object, std::string_view field);

    // A new Java object: "new Class(arg, ...)". Only "android/app/AlertDialog$Builder" (activity, int
    // theme) can be made; its setters return the builder, "show" opens the dialog (see OpenDialog).
    static AndroidObject NewObject(std::string_view className, const std::vector<AndroidValue>& args);

    // A Java object implementing `interfaceName`, one of "android.content.DialogInterface$OnClickListener",
    // "android.content.DialogInterface$OnDismissListener" or "java.lang.Runnable": a call of one of its
    // methods ("onClick", "onDismiss", "run") is recorded and runs `handler` on the calling thread.
    using ProxyHandler =
        std::function<AndroidValue(std::string_view method, const std::vector<AndroidValue>& args)>;
    static AndroidObject CreateProxy(std::string_view interfaceName, ProxyHandler handler);

    // The activity's "runOnUiThread" (Runnable proxy) queues its "run" on the bridge's UI thread, which
    // runs queued work in order. True while work is queued or running.
    static bool UiThreadBusy();
    // Blocks until the UI thread has run everything queued (tests, and programs answering dialogs).
    static void WaitForUiThread();
    static bool OnUiThread();

    // The open alert dialog (one at a time; a new one replaces it): what "show" of its builder set. Empty
    // captions leave their buttons out.
    struct Dialog
    {
        std::string title;
        std::string message;
        bool cancelable = false;
        std::string positive;
        std::string negative;
        std::string neutral;
    };
    enum class DialogAnswer
    {
        Positive,
        Negative,
        Neutral,
        Cancel  // the back key: dismissed without a button (only when cancelable)
    };
    static std::optional<Dialog> OpenDialog();
    // Answers the open dialog, as the person would: closes it and queues on the UI thread the button's
    // "onClick" (dialog, which) and then the dismiss listener's "onDismiss" (cancel: "onDismiss" only).
    // False (nothing happens) when no dialog is open, the button is not shown or the dialog is not
    // cancelable.
    static bool AnswerDialog(DialogAnswer answer);
    // Every dialog that opens from now on is answered so at once (none: left open for AnswerDialog).
    static void SetAutoAnswer(std::optional<DialogAnswer> answer);
    // "positive", "negative", "neutral", "cancel".
    static std::optional<DialogAnswer> ParseDialogAnswer(std::string_view text);

    // Replaces the answer of a static method of a class.
    static void SetStaticAnswer(std::string className, std::string method,
                                std::function<AndroidValue(const std::vector<AndroidValue>&)> answer);
    static const std::vector<std::string>& Calls();
    static void ClearCalls();
    // Waits for the UI thread, then restores the defaults (no dialog, no proxies).
    static void Reset();
};

}  // namespace Host
