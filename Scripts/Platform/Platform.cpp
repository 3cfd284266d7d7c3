#include "Scripts/Platform/Platform.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Host/Analytics.h"
#include "Host/PlatformSdk.h"

#include <utility>

namespace Torka {

std::shared_ptr<Platform> Platform::Create()
{
    Host::PlatformSdk::Record("GameService", "Create");
    return std::make_shared<GameServicePlatform>();
}

namespace {
std::optional<PlatformUserInfo>& SignInAnswer()
{
    static std::optional<PlatformUserInfo> answer;
    return answer;
}
}  // namespace

bool GameServicePlatform::ShouldBypassLogin(bool lastLoginFailed)
{
    return lastLoginFailed;
}
void GameServicePlatform::Login(std::function<void(bool success)> callback)
{
    Host::PlatformSdk::Record("GameService", "Login");
    mUser = SignInAnswer();
    if (callback)
        callback(mUser.has_value());
}
PlatformUserInfo GameServicePlatform::UserInfo()
{
    return mUser.value_or(PlatformUserInfo{});
}
void GameServicePlatform::Init()
{
    Host::PlatformSdk::Record("GameService", "Init");
}
void GameServicePlatform::OpenAppPage()
{
    Host::PlatformSdk::Record("GameService", "OpenAppPage");
}
void GameServicePlatform::Logout()
{
    Host::PlatformSdk::Record("GameService", "Logout");
    mUser.reset();
}
void GameServicePlatform::SetSignInAnswer(std::optional<PlatformUserInfo> user)
{
    SignInAnswer() = std::move(user);
}

void Analytics::Init(const std::string& /*accountId*/)
{
    Host::PlatformSdk::Record("Analytics", "Init");
}

void PushMessaging::Init(const std::string& /*accountId*/)
{
    Host::PlatformSdk::Record("PushMessaging", "Init");
}

AttributionManager& AttributionManager::Instance()
{
    static AttributionManager instance;
    return instance;
}
AttributionManager& AttributionManager::Init()
{
    Host::PlatformSdk::Record("Attribution", "Init");
    return *this;
}
void AttributionManager::TrackEvent(const std::string& eventName)
{
    Host::PlatformSdk::Record("Attribution", "TrackEvent", eventName);
}

Analytics::Analytics()
{
    Host::PlatformSdk::Record("Analytics", "Create");
}
void Analytics::Dispose()
{
    Host::PlatformSdk::Record("Analytics", "Dispose");
}
void Analytics::LogShop(const std::string& category, const std::string& goodsId)
{
    Host::Analytics::LogShop(category, goodsId);
}

CrashReports::CrashReports()
{
    Host::PlatformSdk::Record("CrashReports", "Create");
}
void CrashReports::LogException(const std::exception& e)
{
    Host::PlatformSdk::Record("CrashReports", "LogException", e.what());
}

}  // namespace Torka
