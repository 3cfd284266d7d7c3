/*
 * Runs one rewarded ad at a time and tells the caller whether the reward was earned. StartAds
 * picks a provider for the zone, keeps the request in mInstance and starts ShowAdsRoutine, which
 * polls until the ad is ready, plays it and waits for a result or the time-out. The providers pass
 * SDK results through the main-thread queue to the callback made by ResultOf, which ends in
 * OnShowResult. mInstance decides what counts: the result of a request that is no longer held
 * there is dropped. Init must come before StartAds, which otherwise answers false.
 */
#include "Scripts/System/Advertisement.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/PlatformSdk.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/BattleRender/BGMSound.h"
#include "Scripts/Platform/AttributionManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"

#include <utility>

namespace Torka {

namespace {

using OstrelLib::Engine::LMainThreadRunnable;

std::string ZoneName(AdvertiseZone zone)
{
    return OstrelLib::LEnum<AdvertiseZone>::ToString(zone);
}

// The zones an ad can be of, in value order.
std::vector<AdvertiseZone> AdZones()
{
    std::vector<AdvertiseZone> zones;
    for (const auto& entry : OstrelLib::LEnum<AdvertiseZone>::Entries())
        if (entry.value != AdvertiseZone::none)
            zones.push_back(entry.value);
    return zones;
}

// The device time: unscaled seconds of the running world.
double DeviceTime()
{
    const Host::World* world = Host::World::TryCurrent();
    return world != nullptr ? world->UnscaledTime() : 0.0;
}

std::function<void(const std::string&)>& NoticeHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

void ShowWaitNotice()
{
    // Without a handler the notice is only recorded, so a run without screens can still observe
    // it.
    if (NoticeHandler())
        NoticeHandler()(Advertisement::WaitNotice);
    else
        Host::PlatformSdk::Record("Advertisement", "Notice", Advertisement::WaitNotice);
}

}  // namespace

// ---- VideoAdsProvider

void VideoAdsProvider::Init()
{
    mAdsLoaded.clear();
    // Each zone starts as not loaded; only OnAdLoaded turns its entry to true.
    for (const AdvertiseZone zone : AdZones())
        mAdsLoaded[zone] = false;
    const std::string& gameId = ClientSettings::Current().VideoAdsGameId;
    if (gameId.empty()) {
        OstrelLib::LDebug::Log("VideoAds | no game id in the settings: the video-ads SDK is not started");
        return;
    }
    Host::VideoAdsSdk::Initialize(gameId, false, this);
}

bool VideoAdsProvider::IsAvailable(AdvertiseZone)
{
    // Looks at the SDK alone, not at the zone. SelectAdsProvider can thus choose this provider
    // while its ad is still loading, and ShowAdsRoutine waits for IsReady.
    return Host::VideoAdsSdk::IsInitialized();
}

bool VideoAdsProvider::IsReady(AdvertiseZone zone)
{
    const auto it = mAdsLoaded.find(zone);
    return Host::VideoAdsSdk::IsInitialized() && it != mAdsLoaded.end() && it->second;
}

void VideoAdsProvider::LoadAd(AdvertiseZone zone)
{
    // Calls into the SDK wait for its initialisation.
    if (Host::VideoAdsSdk::IsInitialized())
        Host::VideoAdsSdk::Load(ZoneName(zone));
}

void VideoAdsProvider::Play(AdvertiseZone zone, ShownCallback shownCallback)
{
    // There is one slot for the callback, filled before Show so that an early result already finds
    // it.
    mShownCallback = std::move(shownCallback);
    Host::VideoAdsSdk::Show(ZoneName(zone));
}

void VideoAdsProvider::OnInitializationComplete()
{
    // LoadAd calls made before this point did nothing, so the first load of each zone is asked for
    // here.
    for (const AdvertiseZone zone : AdZones())
        Host::VideoAdsSdk::Load(ZoneName(zone));
}

void VideoAdsProvider::OnInitializationFailed(const std::string&) {}

void VideoAdsProvider::OnAdLoaded(const std::string& placement)
{
    // The placement is the zone's name, as LoadAd passed it; names that match no zone are ignored.
    const auto zone = OstrelLib::LEnum<AdvertiseZone>::FromName(placement);
    if (zone && *zone != AdvertiseZone::none)
        mAdsLoaded[*zone] = true;
}

void VideoAdsProvider::OnAdFailedToLoad(const std::string& placement, const std::string&)
{
    const auto zone = OstrelLib::LEnum<AdvertiseZone>::FromName(placement);
    if (zone && *zone != AdvertiseZone::none)
        mAdsLoaded[*zone] = false;
}

void VideoAdsProvider::OnShowFailure(const std::string&, const std::string&)
{
    // Like the completion, through the main thread: the failure may be reported on the SDK's thread.
    AnswerShown(false);
}

void VideoAdsProvider::OnShowStart(const std::string&) {}

void VideoAdsProvider::OnShowClick(const std::string&) {}

void VideoAdsProvider::OnShowComplete(const std::string&, Host::VideoAdsSdk::ShowCompletion completion)
{
    AnswerShown(completion == Host::VideoAdsSdk::ShowCompletion::Completed);
}

void VideoAdsProvider::AnswerShown(bool rewarded)
{
    // The queued step holds the provider weakly, as Advertisement::Reset may drop it before the
    // queue runs.
    LMainThreadRunnable::Enqueue([weak = weak_from_this(), rewarded] {
        const std::shared_ptr<VideoAdsProvider> self = weak.lock();
        if (!self || !self->mShownCallback)
            return;
        // Emptied before the call: a second report for the same showing finds no callback, and the
        // callback itself may lead to a new Play that fills the slot again.
        ShownCallback callback = std::exchange(self->mShownCallback, {});
        callback(rewarded);
    });
}

// ---- MobileAdsProvider

void MobileAdsProvider::Init()
{
    mIsRewarded = false;
    mIsLoading = false;
    Host::MobileAdsSdk::Initialize([](const std::vector<Host::MobileAdsSdk::AdapterStatus>& adapters) {
        for (const auto& adapter : adapters) {
            if (adapter.ready)
                OstrelLib::LDebug::Log("Adapter: " + adapter.name + " is initialized.");
            else
                OstrelLib::LDebug::Log("Adapter: " + adapter.name + " not ready. : " + adapter.description);
        }
    });
    // Must be empty before the loop, because CheckAdLoadable refuses a zone whose old ad still
    // counts as ready.
    mRewardedAds.clear();
    for (const auto& entry : OstrelLib::LEnum<AdvertiseZone>::Entries())
        if (CheckAdLoadable(entry.value))
            CreateAndLoadAd(entry.value);
}

// Chooses the zones that Init loads ahead. LoadAd does not ask it, so a zone refused here can
// still be loaded on request.
bool MobileAdsProvider::CheckAdLoadable(AdvertiseZone zone)
{
    if (IsReady(zone) || static_cast<int32_t>(zone) > 5)
        return false;
    switch (zone) {
    case AdvertiseZone::torkaads_box:
    case AdvertiseZone::torkaads_shop_box:
    case AdvertiseZone::torkaads_win:
    case AdvertiseZone::torkaads_ace_reselect:
        return true;
    // Needs a lobby, an account and a challenge rotation that is open now; if one is missing at
    // Init, no ad is loaded ahead for this zone.
    case AdvertiseZone::torkaads_challenge_mode: {
        const ILobbyUI* lobby = Lobby();
        const std::shared_ptr<Account>& account = GetAccount();
        if (lobby == nullptr || !account)
            return false;
        const AccountFaction* faction = account->GetFactionData(lobby->CurrentFaction());
        return faction != nullptr && faction->ChallengeRotationInfo != nullptr &&
               BattleUtil::IsChallengeOpened(faction) && faction->ChallengeRotationInfo->IsOpen();
    }
    default:
        return false;
    }
}

void MobileAdsProvider::CreateAndLoadAd(AdvertiseZone zone)
{
    std::string unitId;
    if (const auto& data = GameData()) {
        // The first row that matches both the zone and the running system gives the unit id.
        for (const auto& row : data->MobileAdsUnitIdData) {
            if (row && row->zone == zone && row->os == osString) {
                unitId = row->unitId;
                break;
            }
        }
    }
    mIsLoading = true;
    Host::MobileAdsSdk::LoadRewarded(unitId, [weak = weak_from_this(),
                                              zone](std::shared_ptr<Host::MobileAdsSdk::RewardedAd> ad,
                                                    const std::string& error) {
        const std::shared_ptr<MobileAdsProvider> self = weak.lock();
        if (!self)
            return;
        // Cleared on failure as well, or LoadAd would stay blocked. A failed load stores no ad, so
        // the zone is not made ready and a later LoadAd can try again.
        self->mIsLoading = false;
        if (!ad || !error.empty())
            return;
        // Set before the ad is stored and can be played, so that no revenue report is missed; the
        // value is copied into the queue and tracked on the main thread.
        ad->SetOnPaid([](const Host::MobileAdsSdk::AdValue& value) {
            LMainThreadRunnable::Enqueue([value] {
                AttributionManager::Instance().TrackAdRevenue(AdValue{value.valueMicros, value.currencyCode},
                                                              AdSource::mobile_ads_sdk);
            });
        });
        self->mRewardedAds[zone] = std::move(ad);
    });
}

bool MobileAdsProvider::IsAvailable(AdvertiseZone zone)
{
    const auto it = mRewardedAds.find(zone);
    const auto& data = GameData();
    // Stricter than IsReady: the game data must also carry an app id. Unlike the video provider,
    // this one is available only once the zone's ad is loaded.
    return it != mRewardedAds.end() && it->second && data && data->AdsData &&
           !data->AdsData->mobileAdsAppIdAndroid.empty() && it->second->CanShowAd();
}

bool MobileAdsProvider::IsReady(AdvertiseZone zone)
{
    const auto it = mRewardedAds.find(zone);
    return it != mRewardedAds.end() && it->second && it->second->CanShowAd();
}

void MobileAdsProvider::LoadAd(AdvertiseZone zone)
{
    // A call made while mIsLoading is set is dropped, not queued; the caller has to ask again.
    if (!IsReady(zone) && !mIsLoading)
        CreateAndLoadAd(zone);
}

void MobileAdsProvider::Play(AdvertiseZone zone, ShownCallback shownCallback)
{
    BGMSound::Mute();
    const auto it = mRewardedAds.find(zone);
    std::shared_ptr<Host::MobileAdsSdk::RewardedAd> ad;
    if (it != mRewardedAds.end()) {
        // An ad object serves one showing. Taking it out of the map makes IsReady false for the
        // zone until CreateAndLoadAd has stored the next one.
        ad = std::move(it->second);
        mRewardedAds.erase(it);
    }
    if (!ad || !ad->CanShowAd()) {
        // Nothing to show: answered as a closed ad without reward.
        LMainThreadRunnable::Enqueue([shownCallback = std::move(shownCallback)] {
            BGMSound::UnMute();
            if (shownCallback)
                shownCallback(false);
        });
        return;
    }
    const std::weak_ptr<MobileAdsProvider> weak = weak_from_this();
    // Closing and earning the reward are separate callbacks: the one given to Show sets
    // mIsRewarded, this one reads it. An ad closed before the reward was granted therefore answers
    // false.
    ad->SetOnClosed([weak, zone, shownCallback = std::move(shownCallback)] {
        LMainThreadRunnable::Enqueue([weak, zone, shownCallback] {
            const std::shared_ptr<MobileAdsProvider> self = weak.lock();
            if (!self)
                return;
            self->CreateAndLoadAd(zone);
            // Read and cleared in one step, so that a reward cannot carry over to the next ad.
            const bool rewarded = self->mIsRewarded.exchange(false);
            if (shownCallback)
                shownCallback(rewarded);
            BGMSound::UnMute();
        });
    });
    ad->Show([weak] {
        if (const std::shared_ptr<MobileAdsProvider> self = weak.lock())
            self->mIsRewarded = true;
    });
}

// ---- Advertisement

Advertisement::Advertisement(AdvertiseZone zone, std::function<void(bool)> callback, AdsProvider provider)
    : mZone(zone), mCallback(std::move(callback)), mCurrentProvider(provider)
{
}

void Advertisement::Init()
{
    // A repeated call does nothing until Reset clears the flag.
    if (std::exchange(mInit, true))
        return;
    Host::PlatformSdk::Record("Advertisement", "Init");
    // The queue comes before the providers, whose SDK callbacks enqueue onto it. The providers are
    // made as shared pointers because they call weak_from_this.
    LMainThreadRunnable::Init();
    mProviders.clear();
    mProviders[AdsProvider::MobileAds] = std::make_shared<MobileAdsProvider>();
    mProviders[AdsProvider::VideoAds] = std::make_shared<VideoAdsProvider>();
    for (const auto& [kind, provider] : mProviders)
        provider->Init();
}

void Advertisement::StartAds(AdvertiseZone zone, std::function<void(bool)> callback)
{
    Host::PlatformSdk::Record("Advertisement", "StartAds", ZoneName(zone));
    // A second request is refused with false while one is running, and the running one is left
    // alone.
    if (mInit && mInstance) {
        if (callback)
            callback(false);
        return;
    }
    if (!mInit) {
        ShowWaitNotice();
        if (callback)
            callback(false);
        return;
    }
    // The queue belongs to a world: a later world needs it again.
    LMainThreadRunnable::Init();
    // The provider is chosen once, here; the routine does not switch to another if this one fails
    // to become ready.
    mInstance = std::make_shared<Advertisement>(zone, std::move(callback), SelectAdsProvider(zone));
    // The application's context hosts the routine; without one (a bare scene) the main-thread queue does.
    Host::Component* host = Context();
    if (host == nullptr)
        host = LMainThreadRunnable::GetRunner();
    // A routine that did not start would never end the request, so it is ended here; otherwise
    // mInstance would block every later StartAds.
    if (host == nullptr || host->StartRoutine(ShowAdsRoutine(mInstance)) == 0) {
        OstrelLib::LDebug::Warn("Advertisement | no object to run the ad on");
        mInstance->OnShowResult(false);
    }
}

Host::Routine Advertisement::ShowAdsRoutine(std::shared_ptr<Advertisement> request)
{
    const auto it = mProviders.find(request->mCurrentProvider);
    // The shared pointer keeps the provider alive across the waits, even if Reset empties
    // mProviders meanwhile.
    const std::shared_ptr<IAdsProvider> provider = it != mProviders.end() ? it->second : nullptr;
    const double waitStart = DeviceTime();
    for (;;) {
        // Checked again after every wait, since Clear, Reset or a newer request may have replaced
        // mInstance.
        if (mInstance != request)
            co_return;  // cleared meanwhile
        if (provider && provider->IsReady(request->mZone)) {
            // Taken right before Play, so that the time spent waiting for the ad does not count as
            // watching time.
            request->mStartTime = DeviceTime();
            provider->Play(request->mZone, ResultOf(request));
            break;
        }
        if (DeviceTime() - waitStart > ReadyWaitSeconds) {
            request->OnShowResult(false);
            co_return;
        }
        co_yield Host::Wait::UnscaledSeconds(ReadyPollSeconds);
    }
    // A provider that never answers must not hold every later request: past the time-out the request
    // ends with false, and its late result is ignored.
    const double timeout = ClientSettings::Current().AdShowTimeout;
    // The frame holds the request: this compiler's coroutines release a yield's temporary shared capture
    // once too often, so the wait sees it by address.
    co_yield Host::Wait::Until([held = request.get(), waitStart, timeout] {
        // The time-out counts from waitStart and so includes the wait for readiness: with a
        // time-out of 60 s and an ad ready after 4 s, 56 s are left for the showing.
        return mInstance.get() != held || DeviceTime() - waitStart >= timeout;
    });
    // The wait also ends when the request was answered or cleared, and mInstance then differs;
    // only a real time-out passes this test.
    if (mInstance == request) {
        OstrelLib::LDebug::Warn("Advertisement | the ad of " + ZoneName(request->mZone) +
                                " gave no result in time");
        request->OnShowResult(false);
    }
}

IAdsProvider::ShownCallback Advertisement::ResultOf(const std::shared_ptr<Advertisement>& request)
{
    // Held weakly, so a callback kept by a provider does not keep a finished request alive.
    return [weak = std::weak_ptr<Advertisement>(request)](bool succeeded) {
        const std::shared_ptr<Advertisement> self = weak.lock();
        if (self && mInstance == self)
            self->OnShowResult(succeeded);
    };
}

void Advertisement::OnShowResult(bool succeeded)
{
    const double elapsed = DeviceTime() - mStartTime;
    // A success reported sooner than MinWatchSeconds after the start earns nothing; exactly
    // MinWatchSeconds is enough.
    const bool rewarded = succeeded && elapsed >= MinWatchSeconds;
    // Taken first, so that the callback may start the next ad.
    const std::shared_ptr<Advertisement> self = shared_from_this();
    if (mInstance == self)
        mInstance.reset();
    std::function<void(bool)> callback = std::exchange(mCallback, {});
    // Runs after mInstance is released, as StartAds would refuse a new ad otherwise. The notice
    // follows for every unrewarded end, including an ad that was closed early.
    if (callback)
        callback(rewarded);
    if (!rewarded)
        ShowWaitNotice();
}

void Advertisement::LoadAd(AdvertiseZone zone)
{
    Host::PlatformSdk::Record("Advertisement", "LoadAd", ZoneName(zone));
    // All providers are asked, not just the selected one, because SelectAdsProvider may choose
    // differently by the time the ad is started.
    for (const auto& [kind, provider] : mProviders)
        provider->LoadAd(zone);
}

bool Advertisement::IsReady(AdvertiseZone zone)
{
    // Asks the provider that StartAds would choose at this moment; the answer can change as ads
    // load.
    const auto it = mProviders.find(SelectAdsProvider(zone));
    return it != mProviders.end() && it->second->IsReady(zone);
}

void Advertisement::Clear()
{
    Host::PlatformSdk::Record("Advertisement", "Clear");
    // The request's callback is not called: the routine sees the change at its next step and
    // returns, and a late result is ignored.
    mInstance.reset();
}

void Advertisement::ConsentInfomationReset()
{
    Host::MobileAdsSdk::ResetConsentInformation();
}

AdsProvider Advertisement::SelectAdsProvider(AdvertiseZone zone)
{
    const auto& data = GameData();
    if (!data)
        return AdsProvider::VideoAds;
    const auto row = data->AdsPriorityData.find(zone);
    if (row == data->AdsPriorityData.end() || !row->second)
        return AdsProvider::VideoAds;
    // The row's order is the priority, and the first available provider wins. An unknown name
    // becomes None, which has no entry in mProviders and is skipped.
    for (const std::string& name : row->second->provider) {
        const AdsProvider kind = OstrelLib::LEnum<AdsProvider>::FromName(name).value_or(AdsProvider::None);
        const auto it = mProviders.find(kind);
        if (it != mProviders.end() && it->second->IsAvailable(zone))
            return kind;
    }
    // The fallback may be unavailable too; the routine then waits up to ReadyWaitSeconds and
    // answers false.
    return AdsProvider::VideoAds;
}

bool Advertisement::IsRunning()
{
    return mInstance != nullptr;
}

void Advertisement::SetNoticeHandler(std::function<void(const std::string& textKey)> handler)
{
    NoticeHandler() = std::move(handler);
}

void Advertisement::Reset()
{
    mInit = false;
    mInstance.reset();
    // With the providers gone their weak pointers expire, so answers still in the queue find no
    // provider to act on.
    mProviders.clear();
    NoticeHandler() = {};
    Host::VideoAdsSdk::Reset();
    Host::MobileAdsSdk::Reset();
}

}  // namespace Torka
