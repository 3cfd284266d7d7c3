// The rewarded-ad service.
#pragma once

#include "Scripts/Share/GameDataEnums.h"

#include <functional>
#include <string>

namespace Torka {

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

}  // namespace Torka
