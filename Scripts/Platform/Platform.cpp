/*
 * Answers login, friends and achievement calls either with the base class's fixed signed-out
 * results or from the game-service SDK. An SDK answer is turned into plain values inside the SDK's
 * callback and then queued for the main thread, while a login that is already done and a
 * signed-out friends request are answered before the call returns, so callers must cope with both
 * timings. Player ids gain IdPrefix on the way out of the SDK and lose it again in
 * SetSignInAnswer. No sign-in state is kept here: the SDK is asked on each call.
 */
#include "Scripts/Platform/Platform.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/GameServiceSdk.h"
#include "Scripts/System/ClientSettings.h"

#include <utility>

namespace Torka {

namespace {

// Hands an SDK answer to the main thread's next frame.
void OnMainThread(std::function<void()> action)
{
    OstrelLib::Engine::LMainThreadRunnable::Enqueue(std::move(action));
}

std::string StoredId(const std::string& serviceId)
{
    return GameServicePlatform::IdPrefix + serviceId;
}

}  // namespace

std::shared_ptr<Platform> Platform::Create()
{
    return std::make_shared<GameServicePlatform>();
}

void Platform::Login(std::function<void(bool success)> callback)
{
    // The base answers inside the call itself, and an empty callback is allowed.
    if (callback)
        callback(false);
}
void Platform::GetAuthCode(std::function<void(std::optional<std::string> code)> callback)
{
    // GameServicePlatform does not override this, so it also answers with no code.
    if (callback)
        callback(std::nullopt);
}
void Platform::LoadFriends(FriendsCallback callback)
{
    if (callback)
        callback(std::nullopt);
}
void Platform::LoadAchievements(AchievementsCallback callback)
{
    // An empty map says that nothing is unlocked, while none stands for a failed load.
    if (callback)
        callback(std::map<std::string, bool>{});
}

void GameServicePlatform::Init()
{
    Host::GameServiceSdk::Initialize();
}

void GameServicePlatform::Login(std::function<void(bool success)> callback)
{
    if (IsLoggedIn()) {
        if (callback)
            callback(true);
        return;
    }
    // The callback is tested only when the queued action runs, because it may be empty. The inner
    // lambda copies it, since the outer one holds it as const.
    Host::GameServiceSdk::Authenticate([callback = std::move(callback)](bool success, const std::string&) {
        OnMainThread([callback, success] {
            if (callback)
                callback(success);
        });
    });
}

bool GameServicePlatform::IsLoggedIn() const
{
    return Host::GameServiceSdk::IsAuthenticated();
}

void GameServicePlatform::Logout()
{
    Host::GameServiceSdk::SignOut();
}

PlatformUserInfo GameServicePlatform::UserInfo()
{
    PlatformUserInfo info;
    if (IsLoggedIn()) {
        // A service id 123 is given out as GG_123, the form LoadFriends also uses, so the two can
        // be compared.
        info.Id = StoredId(Host::GameServiceSdk::LocalUserId());
        info.Name = Host::GameServiceSdk::LocalUserName();
        info.Thumbnail = Host::GameServiceSdk::LocalUserAvatar();
    }
    return info;
}

void GameServicePlatform::LoadFriends(FriendsCallback callback)
{
    if (!IsLoggedIn()) {
        if (callback)
            callback(std::nullopt);
        return;
    }
    Host::GameServiceSdk::LoadFriends(
        [callback = std::move(callback)](bool ok, const std::vector<Host::GameServiceSdk::Friend>& friends) {
            // The list arrives by reference, so the ids are copied out before anything is queued.
            // A failed load leaves ids empty, and the caller then sees an empty list, not none.
            std::vector<std::string> ids;
            if (ok)
                for (const auto& item : friends)
                    ids.push_back(StoredId(item.id));
            OnMainThread([callback, ids = std::move(ids)] {
                if (callback)
                    callback(ids);
            });
        });
}

void GameServicePlatform::OpenAppPage()
{
    const std::string& page = ClientSettings::Current().AppStorePage;
    if (page.empty()) {
        OstrelLib::LDebug::Log("GameService: no app-store page to open");
        return;
    }
    ClientSettings::OpenURL(page);
}

void GameServicePlatform::LoadAchievements(AchievementsCallback callback)
{
    if (!IsLoggedIn()) {
        // Unlike in LoadFriends, the signed-out answer is queued too, so it comes after this call
        // has returned.
        OnMainThread([callback = std::move(callback)] {
            if (callback)
                callback(std::map<std::string, bool>{});
        });
        return;
    }
    Host::GameServiceSdk::LoadAchievements(
        [callback = std::move(callback)](
            const std::optional<std::vector<Host::GameServiceSdk::Achievement>>& achievements) {
            // Stays none when the SDK gives no list; emplace makes an empty map, so a list without
            // entries differs from a failure. A repeated id keeps its last value.
            std::optional<std::map<std::string, bool>> completed;
            if (achievements) {
                completed.emplace();
                for (const auto& item : *achievements)
                    (*completed)[item.id] = item.completed;
            }
            OnMainThread([callback, completed = std::move(completed)] {
                if (callback)
                    callback(completed);
            });
        });
}

void GameServicePlatform::ReportAchievement(const std::string& achievementId, double percentage)
{
    // Progress reported while signed out is dropped, not kept for a later login.
    if (IsLoggedIn())
        Host::GameServiceSdk::ReportProgress(achievementId, percentage);
}

void GameServicePlatform::SetSignInAnswer(std::optional<PlatformUserInfo> user)
{
    Host::GameServiceSdk::SignInAnswer answer;
    if (user) {
        answer.success = true;
        // GG_123 becomes 123 here and UserInfo puts the prefix back; an id without the prefix
        // passes unchanged.
        answer.userId =
            user->Id.starts_with(IdPrefix) ? user->Id.substr(std::string_view(IdPrefix).size()) : user->Id;
        answer.userName = user->Name;
        answer.avatarUrl = user->Thumbnail;
    }
    Host::GameServiceSdk::SetSignInAnswer(std::move(answer));
}

}  // namespace Torka
