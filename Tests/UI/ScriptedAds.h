// Rewarded ads scripted through the SDK stand-ins, for screen tests: the ads started as the lobby starts
// them after login (over a video-ads SDK with a game id), and the next ad of a zone watched or skipped.
// The SDK is up two frames after the start; a scripted ad answers AdScript::WatchedSeconds (or
// SkippedSeconds) after it is shown, so a test runs AdFrames frames of 0.05 s for its answer.
#pragma once

#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/Util/AdScript.h"

#include <utility>

namespace TorkaTest::ScriptedAds {

// 7.5 s: the ready wait's polls until the SDK is up, then a watched ad.
constexpr int AdFrames = 150;

// The ads initialised, the settings giving the video-ads SDK a game id.
inline void Start()
{
    if (Torka::ClientSettings::Current().VideoAdsGameId.empty()) {
        Torka::ClientSettings settings = Torka::ClientSettings::Current();
        settings.VideoAdsGameId = "1234567";
        Torka::ClientSettings::SetCurrent(std::move(settings));
    }
    Torka::Advertisement::Init();
}

// Started, and the next ad of the zone watched to its end (true) or skipped (false).
inline void Next(Torka::AdvertiseZone zone, bool watched)
{
    Start();
    Torka::AdScript::Next(zone, watched);
}

}  // namespace TorkaTest::ScriptedAds
