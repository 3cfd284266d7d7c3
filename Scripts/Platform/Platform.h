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

class CrashReports
{
public:
    CrashReports();
    // Reports a caught exception (its message only: the record carries no key material).
    void LogException(const std::exception& e);
};

}  // namespace Torka
