// The game-service platform: the player's identity, friends and achievements on the device's game
// service. The base class is the null platform (no user signed in); Create gives the game-service one.
// The SDK's answers reach the callbacks through the main-thread queue.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/Social.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    using FriendsCallback = std::function<void(std::optional<std::vector<std::string>> friendIds)>;
    using AchievementsCallback = std::function<void(std::optional<std::map<std::string, bool>> completed)>;

    virtual ~Platform() = default;
    static std::shared_ptr<Platform> Create();

    virtual PlatformType Type() const { return PlatformType::None; }
    // The platform's own start-up, once, on the logo screen.
    virtual void Init() {}
    // Whether the login skips the platform sign-in.
    virtual bool ShouldBypassLogin(bool /*lastLoginFailed*/) { return false; }
    // After a failed sign-in: true ends the login silently, false (the default) goes on without ids.
    virtual bool OnLoginFailure() { return false; }
    // Signs in to the platform's service; `callback` gets the success.
    virtual void Login(std::function<void(bool success)> callback);
    virtual void GetAuthCode(std::function<void(std::optional<std::string> code)> callback);
    virtual bool IsLoggedIn() const { return false; }
    // Signs out of the platform's service.
    virtual void Logout() {}
    virtual PlatformUserInfo UserInfo() { return {}; }
    // The stored platform ids of the signed-in user's friends; none when signed out.
    virtual void LoadFriends(FriendsCallback callback);
    // Opens the app's page in the platform's store.
    virtual void OpenAppPage() {}
    // Achievement id -> unlocked; none when the service failed to answer. Nobody signed in: an empty
    // map.
    virtual void LoadAchievements(AchievementsCallback callback);
    // Reports an achievement's progress, 0 to 100.
    virtual void ReportAchievement(const std::string& /*achievementId*/, double /*percentage*/) {}
    virtual void ShowAchievementUI() {}
};

// The device's game service. A failed sign-in makes the next login skip it. Signed out, friends load as
// none and achievements as an empty map. Every answer reaches its callback through the main-thread
// queue.
class GameServicePlatform : public Platform
{
public:
    // The prefix of the game service's player ids as the game stores them.
    static constexpr const char* IdPrefix = "GG_";

    PlatformType Type() const override { return PlatformType::GameService; }
    void Init() override;
    bool ShouldBypassLogin(bool lastLoginFailed) override { return lastLoginFailed; }
    // Signed in already: true at once, without asking the SDK.
    void Login(std::function<void(bool success)> callback) override;
    bool IsLoggedIn() const override;
    void Logout() override;
    // Id "GG_" + the service id, the name and the avatar address when signed in; empty otherwise.
    PlatformUserInfo UserInfo() override;
    // Signed out: none; else "GG_" + each friend's id in the SDK's order, empty when loading failed.
    void LoadFriends(FriendsCallback callback) override;
    // Opens the settings' AppStorePage; without one it only logs.
    void OpenAppPage() override;
    // Signed out: an empty map, without asking the SDK.
    void LoadAchievements(AchievementsCallback callback) override;
    void ReportAchievement(const std::string& achievementId, double percentage) override;

    // The answer of the next sign-ins (none: fail; an Id's "GG_" is taken off); for tests and the
    // account screen's script.
    static void SetSignInAnswer(std::optional<PlatformUserInfo> user);
};

}  // namespace Torka
