#include "Scripts/Util/AdScript.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Host/AdsSdk.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ClientSettings.h"

#include <string>

namespace Torka::AdScript {

bool CanShowAds()
{
    return !ClientSettings::Current().VideoAdsGameId.empty();
}

void Next(AdvertiseZone zone, bool watched)
{
    // Started as the lobby starts them after login, for the screens and runs that have no lobby.
    Advertisement::Init();
    const std::string placement = OstrelLib::LEnum<AdvertiseZone>::ToString(zone);
    Host::VideoAdsSdk::ScriptLoad(placement, true, 0);
    Host::VideoAdsSdk::ScriptShow(placement,
                                  watched ? Host::VideoAdsSdk::ShowAnswer::Completed
                                          : Host::VideoAdsSdk::ShowAnswer::Skipped,
                                  watched ? WatchedSeconds : SkippedSeconds);
    // Before the SDK is up, its start-up loads every zone and takes the scripted load.
    if (Host::VideoAdsSdk::IsInitialized())
        Advertisement::LoadAd(zone);
}

void NextOfEveryZone(bool watched)
{
    for (const auto& entry : OstrelLib::LEnum<AdvertiseZone>::Entries())
        if (entry.value != AdvertiseZone::none)
            Next(entry.value, watched);
}

}  // namespace Torka::AdScript
