// Rewarded ads: the one facade the screens call, and the two providers that play the ads (the video-ads
// SDK and the mobile-ads SDK). The data sheet AdsPriorityData picks the provider of each zone.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Host/AdsSdk.h"
#include "Host/Routine.h"
#include "Scripts/Share/GameDataEnums.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

namespace Torka {

// clang-format off
#define TORKA_ADS_PROVIDER_LIST(X) X(None, 0) X(VideoAds, 1) X(MobileAds, 2)
OSTREL_ENUM(AdsProvider, int32_t, TORKA_ADS_PROVIDER_LIST)
// clang-format on

// One ad network. Main thread, unless a method says otherwise.
class IAdsProvider
{
public:
    using ShownCallback = std::function<void(bool rewarded)>;
    virtual ~IAdsProvider() = default;

    // Starts the SDK and begins loading.
    virtual void Init() = 0;
    // The provider can serve this zone at all.
    virtual bool IsAvailable(AdvertiseZone zone) = 0;
    // An ad of this zone is loaded and can be shown now.
    virtual bool IsReady(AdvertiseZone zone) = 0;
    virtual void LoadAd(AdvertiseZone zone) = 0;
    // Shows the loaded ad; `shownCallback` runs once, on the main thread, with true when the reward was
    // earned.
    virtual void Play(AdvertiseZone zone, ShownCallback shownCallback) = 0;
};

// Ads of the video-ads SDK, whose placement ids are the zone names. Each zone is loaded once after the
// SDK's initialisation and afterwards only on LoadAd; showing an ad does not unload it.
class VideoAdsProvider : public IAdsProvider,
                         public Host::VideoAdsSdk::IListener,
                         public std::enable_shared_from_this<VideoAdsProvider>
{
public:
    // Without a game id in the settings (VideoAdsGameId) the SDK is not started.
    void Init() override;
    // The SDK is initialised.
    bool IsAvailable(AdvertiseZone zone) override;
    bool IsReady(AdvertiseZone zone) override;
    void LoadAd(AdvertiseZone zone) override;
    void Play(AdvertiseZone zone, ShownCallback shownCallback) override;

    // The SDK's reports (any thread for the show's end: its answer is moved to the main thread).
    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& error) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, const std::string& error) override;
    void OnShowFailure(const std::string& placement, const std::string& error) override;
    void OnShowStart(const std::string& placement) override;
    void OnShowClick(const std::string& placement) override;
    void OnShowComplete(const std::string& placement, Host::VideoAdsSdk::ShowCompletion completion) override;

private:
    // Calls the remembered callback once with `rewarded`, on the main thread in a later frame.
    void AnswerShown(bool rewarded);

    ShownCallback mShownCallback;
    std::map<AdvertiseZone, bool> mAdsLoaded;
};

// Rewarded ads of the mobile-ads SDK, by the unit ids of MobileAdsUnitIdData for the "Android" rows. A
// zone is loaded again after each show; the music is muted while an ad shows.
class MobileAdsProvider : public IAdsProvider, public std::enable_shared_from_this<MobileAdsProvider>
{
public:
    static constexpr const char* osString = "Android";

    void Init() override;
    // A stored ad that can be shown, and the app has its mobile-ads id (AdsData.mobileAdsAppIdAndroid).
    bool IsAvailable(AdvertiseZone zone) override;
    bool IsReady(AdvertiseZone zone) override;
    // Loads the zone unless it is ready or a load (of any zone) is under way.
    void LoadAd(AdvertiseZone zone) override;
    void Play(AdvertiseZone zone, ShownCallback shownCallback) override;

    // Whether Init preloads the zone: not when it is ready; the crate, shop, win and ace-reselection
    // zones; the challenge zone only while the lobby's current faction has its challenges opened and its
    // rotation open.
    bool CheckAdLoadable(AdvertiseZone zone);

private:
    void CreateAndLoadAd(AdvertiseZone zone);

    std::map<AdvertiseZone, std::shared_ptr<Host::MobileAdsSdk::RewardedAd>> mRewardedAds;
    // Set by the SDK's reward callback (any thread), read by the closing handler on the main thread.
    std::atomic<bool> mIsRewarded{false};
    bool mIsLoading = false;
};

// The rewarded-ad facade (static) and one running request (an instance). At most one request runs: a
// request while another runs gets false at once. The answer is true only when the provider reports the
// reward and at least MinWatchSeconds passed between handing the ad to the provider and its result;
// otherwise the wait notice "System.Message.ADWait" is shown. A request whose provider has not answered
// after ClientSettings::AdShowTimeout seconds ends with false and the notice, and its late result is
// ignored, as is the result of a request forgotten by Clear. Main thread; answers come in a later frame.
class Advertisement : public std::enable_shared_from_this<Advertisement>
{
public:
    static constexpr double MinWatchSeconds = 5;
    static constexpr double ReadyWaitSeconds = 5;
    static constexpr float ReadyPollSeconds = 0.5f;
    static constexpr const char* WaitNotice = "System.Message.ADWait";

    // Only the first call has effect: the main-thread queue, then the providers (mobile ads, then video
    // ads), each initialised in that order.
    static void Init();
    // Plays one rewarded ad of the zone ("Advertisement.StartAds: <zone>" is recorded).
    static void StartAds(AdvertiseZone zone, std::function<void(bool)> callback);
    // Every provider loads an ad of the zone ("Advertisement.LoadAd: <zone>").
    static void LoadAd(AdvertiseZone zone);
    // The chosen provider of the zone has an ad ready.
    static bool IsReady(AdvertiseZone zone);
    // Forgets the running request so that a new one can start; its result is then ignored
    // ("Advertisement.Clear").
    static void Clear();
    // Resets the ad-consent information the mobile-ads SDK stored.
    static void ConsentInfomationReset();
    // The zone's provider: the first name of its AdsPriorityData row that is registered and available;
    // VideoAds without a row or without such a name.
    static AdsProvider SelectAdsProvider(AdvertiseZone zone);

    // A request runs (from StartAds until its result, the time-out or Clear).
    static bool IsRunning();
    // Shows the notice's text key (the lobby installs its notice); without one the notice is recorded as
    // "Advertisement.Notice: <key>".
    static void SetNoticeHandler(std::function<void(const std::string& textKey)> handler);
    // Not initialised, no providers, no request, no notice handler, and the ad SDKs as in a new process
    // (for tests).
    static void Reset();

    Advertisement(AdvertiseZone zone, std::function<void(bool)> callback, AdsProvider provider);

private:
    static Host::Routine ShowAdsRoutine(std::shared_ptr<Advertisement> request);
    void OnShowResult(bool succeeded);
    // The provider's answer for this request, ignored once it is no longer the running one.
    static IAdsProvider::ShownCallback ResultOf(const std::shared_ptr<Advertisement>& request);

    static inline bool mInit = false;
    static inline tsl::ordered_map<AdsProvider, std::shared_ptr<IAdsProvider>> mProviders;
    static inline std::shared_ptr<Advertisement> mInstance;

    AdvertiseZone mZone;
    std::function<void(bool)> mCallback;
    AdsProvider mCurrentProvider;
    double mStartTime = 0;
};

}  // namespace Torka
