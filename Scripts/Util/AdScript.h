// The person in front of the device's rewarded ads, for touch scripts, the headless client and tests: the
// next ad of a zone loads at once and, shown, is watched to its end or skipped early. The ads are those of
// the video-ads SDK, which serves every zone without an ad-provider row; it starts only with a game id in
// the settings (ClientSettings::VideoAdsGameId).
#pragma once

#include "Scripts/Share/GameDataEnums.h"

namespace Torka::AdScript {

// How long a scripted ad stays on the screen: a watched one past the 5 s an ad must be watched, a
// skipped one less.
constexpr double WatchedSeconds = 6;
constexpr double SkippedSeconds = 2;

// The settings give the video-ads SDK its game id, so that scripted ads can be shown.
bool CanShowAds();
// The next ad of the zone: the ads started when they are not yet (as after login), the ad loaded (now
// when the SDK is up, else by the loads of its start-up) and, once shown, watched (true: completed after
// WatchedSeconds) or skipped (false: after SkippedSeconds).
void Next(AdvertiseZone zone, bool watched);
// The same for every zone.
void NextOfEveryZone(bool watched);

}  // namespace Torka::AdScript
