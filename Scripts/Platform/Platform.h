// The platform services the client starts with: the game-service platform layer, analytics, crash
// reports and the local-notification control. Each asks the platform SDK stand-in (which records the
// call) and answers as a signed-out device without network.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Host/Component.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/Social.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

// What kind of platform the object is; its name is published to the settings screen.
// clang-format off
#define TORKA_PLATFORM_TYPE_LIST(X) X(None, 0) X(Editor, 1) X(GameService, 2) X(AppStore, 3) X(RegionalStore, 4)
OSTREL_ENUM(PlatformType, int32_t, TORKA_PLATFORM_TYPE_LIST)
// clang-format on

// The platform layer. The base is the null platform: every operation answers as if no user were signed
// in. Create gives the game-service platform.
class Platform
{
public:
    virtual ~Platform() = default;
    static std::shared_ptr<Platform> Create();

    virtual PlatformType Type() const { return PlatformType::None; }
    // Whether the login skips the platform sign-in.
    virtual bool ShouldBypassLogin(bool /*lastLoginFailed*/) { return false; }
    // Signs in to the platform's service; `callback` gets the success.
    virtual void Login(std::function<void(bool success)> callback)
    {
        if (callback)
            callback(false);
    }
    // After a failed sign-in: true ends the login silently, false (the default) goes on without ids.
    virtual bool OnLoginFailure() { return false; }
    virtual PlatformUserInfo UserInfo() { return {}; }
    // The platform's own start-up, at the end of the boot.
    virtual void Init() {}
    // Opens the app's page in the platform's store.
    virtual void OpenAppPage() {}
    // Signs out of the platform's service.
    virtual void Logout() {}
    virtual bool IsLoggedIn() const { return false; }
};

// The game service's sign-in: skipped exactly when the previous one failed. The SDK stand-in answers
// as a signed-out device (the sign-in fails) unless a test sets its answer.
class GameServicePlatform : public Platform
{
public:
    PlatformType Type() const override { return PlatformType::GameService; }
    bool ShouldBypassLogin(bool lastLoginFailed) override;
    void Login(std::function<void(bool success)> callback) override;
    PlatformUserInfo UserInfo() override;
    // "GameService.Init".
    void Init() override;
    // "GameService.OpenAppPage".
    void OpenAppPage() override;
    // "GameService.Logout"; signed out afterwards.
    void Logout() override;
    bool IsLoggedIn() const override { return mUser.has_value(); }

    // The answer of the next sign-ins (none: fail); for tests.
    static void SetSignInAnswer(std::optional<PlatformUserInfo> user);

private:
    std::optional<PlatformUserInfo> mUser;
};

class Analytics
{
public:
    Analytics();
    // Starts the service for the account (nothing to start here).
    void Init(const std::string& accountId);
    // Ends the analytics service at quit.
    void Dispose();
    // The shop event "Shop" with the parameters "Category" and "GoodsId" (Host::Analytics::LogShop).
    void LogShop(const std::string& category, const std::string& goodsId);
};

// The push-messaging service and its token binding.
class PushMessaging
{
public:
    PushMessaging() = delete;
    static void Init(const std::string& accountId);
};

// The install-attribution service.
class AttributionManager
{
public:
    static AttributionManager& Instance();
    AttributionManager& Init();
    void TrackEvent(const std::string& eventName);
};

// The rewarded-ad service over the device's ad network (Host::RewardedAds). One request runs at a time:
// a request while another runs gets false at once. The answer is true only when the ad was shown, earned
// its reward and stayed on the screen at least MinWatchSeconds; otherwise the wait notice
// "System.Message.ADWait" is shown and the answer is false. The answer arrives on the main thread, through
// the main-thread queue (the next frame) once that queue exists, else at once.
class Advertisement
{
public:
    static constexpr float MinWatchSeconds = 5;
    static constexpr const char* WaitNotice = "System.Message.ADWait";

    Advertisement() = delete;
    // Registers and initialises the ad providers, once per process (later calls do nothing).
    static void Init();
    // Forgets the running request so that a new one can start; its answer, still queued, is dropped.
    static void Clear();
    // Asks the ad providers to have an ad of the zone ready; the device's ad network shows its ads at
    // once, so this only records "Advertisement.LoadAd: <zone>".
    static void LoadAd(AdvertiseZone zone);
    // Plays one rewarded ad of the zone; recorded as "Advertisement.StartAds: <zone>".
    static void StartAds(AdvertiseZone zone, std::function<void(bool)> callback);
    // A request runs (from StartAds until its answer is delivered, or Clear).
    static bool IsRunning();
    // What later ads do: true, watched to the end; false, closed early (Host::RewardedAds's answer).
    static void SetAdsAnswer(bool watched);
    // Shows the wait notice's text key (the lobby installs its notice); without one the notice is
    // recorded as "Advertisement.Notice: <key>".
    static void SetNoticeHandler(std::function<void(const std::string& textKey)> handler);
    // No request, no notice handler and an offline ad network, nothing recorded (a new process, for
    // tests).
    static void Reset();
};

class CrashReports
{
public:
    CrashReports();
    // Reports a caught exception (its message only: the record carries no key material).
    void LogException(const std::exception& e);
};

// The local-notification control: a component added to the root object at start-up.
class LocalNotificationControl : public Host::Cloneable<class LocalNotificationControl>
{
protected:
    void OnCreate() override;
};

}  // namespace Torka
