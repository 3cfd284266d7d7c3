#include "Scripts/System/Advertisement.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/PlatformSdk.h"

#include <utility>

namespace Torka {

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

}  // namespace Torka
