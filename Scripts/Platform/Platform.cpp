#include "Scripts/Platform/Platform.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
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

void Advertisement::Init()
{
    static bool initialised = false;
    if (std::exchange(initialised, true))
        return;
    Host::PlatformSdk::Record("Advertisement", "Init");
}

namespace {

struct AdRequest
{
    uint64_t id = 0;  // 0: none runs
    std::function<void(bool)> callback;
};
AdRequest gAdRequest;
uint64_t gLastAdRequestId = 0;
std::function<void(const std::string&)> gAdNotice;

void ShowAdNotice()
{
    if (gAdNotice)
        gAdNotice(Advertisement::WaitNotice);
    else
        Host::PlatformSdk::Record("Advertisement", "Notice", Advertisement::WaitNotice);
}

// The answer of request `id`, unless it was cleared meanwhile.
void DeliverAd(uint64_t id, bool answer)
{
    if (gAdRequest.id != id)
        return;
    std::function<void(bool)> callback = std::move(gAdRequest.callback);
    gAdRequest = {};
    if (!answer)
        ShowAdNotice();
    if (callback)
        callback(answer);
}

}  // namespace

void Advertisement::Clear()
{
    Host::PlatformSdk::Record("Advertisement", "Clear");
    gAdRequest = {};
}

void Advertisement::LoadAd(AdvertiseZone zone)
{
    Host::PlatformSdk::Record("Advertisement", "LoadAd",
                              std::string(OstrelLib::LEnum<AdvertiseZone>::ToString(zone)));
}

void Advertisement::StartAds(AdvertiseZone zone, std::function<void(bool)> callback)
{
    const std::string zoneName = OstrelLib::LEnum<AdvertiseZone>::ToString(zone);
    Host::PlatformSdk::Record("Advertisement", "StartAds", zoneName);
    if (IsRunning()) {
        if (callback)
            callback(false);
        return;
    }
    const uint64_t id = ++gLastAdRequestId;
    gAdRequest = {id, std::move(callback)};
    bool answer = false;
    if (Host::RewardedAds::IsReady())
        Host::RewardedAds::Show(zoneName, [&answer](bool rewarded, float seconds) {
            answer = rewarded && seconds >= MinWatchSeconds;
        });
    if (OstrelLib::Engine::LMainThreadRunnable::GetRunner() != nullptr)
        OstrelLib::Engine::LMainThreadRunnable::Enqueue([id, answer] { DeliverAd(id, answer); });
    else
        DeliverAd(id, answer);
}

bool Advertisement::IsRunning()
{
    return gAdRequest.id != 0;
}

void Advertisement::SetAdsAnswer(bool watched)
{
    Host::RewardedAds::SetAnswer(watched ? Host::RewardedAds::Answer::Watched
                                         : Host::RewardedAds::Answer::Declined);
}

void Advertisement::Reset()
{
    gAdRequest = {};
    gAdNotice = {};
    Host::RewardedAds::Reset();
}

void Advertisement::SetNoticeHandler(std::function<void(const std::string& textKey)> handler)
{
    gAdNotice = std::move(handler);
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

void LocalNotificationControl::OnCreate()
{
    Host::PlatformSdk::Record("LocalNotifications", "Create");
}

}  // namespace Torka
