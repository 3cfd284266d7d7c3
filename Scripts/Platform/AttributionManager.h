// The install-attribution service: started at every successful login (the locator's slot
// GetAttributionManager), it reports the login and the revenue of paid ad impressions. The data sheet
// AttributionTokenData switches each event on or off and gives its token.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>
#include <string>

namespace Torka {

// The game's attribution events; a value's name is its row key in AttributionTokenData.
// clang-format off
#define TORKA_ATTRIBUTION_EVENT_LIST(X) X(ServerLogin, 0)
OSTREL_ENUM(AttributionEvent, int32_t, TORKA_ATTRIBUTION_EVENT_LIST)
// The source network of ad revenue, named by the attribution service's identifiers.
#define TORKA_AD_SOURCE_LIST(X) X(mobile_ads_sdk, 0)
OSTREL_ENUM(AdSource, int32_t, TORKA_AD_SOURCE_LIST)
// clang-format on

// A paid impression as the mobile-ads SDK reports it.
struct AdValue
{
    int64_t ValueMicros = 0;  // millionths of the currency unit
    std::string CurrencyCode;
};

class AttributionManager
{
public:
    static AttributionManager& Instance();
    // Configures (the settings' AttributionAppToken, production, log output suppressed) and starts the
    // SDK; without an app token the SDK is not started. Returns the object.
    AttributionManager& Init();
    // Sends the event's token when the SDK is enabled and its data-sheet row exists with SetEnabled.
    void TrackEvent(AttributionEvent event);
    // Reports one paid impression: amount / 1,000,000 (in double) in its currency.
    void TrackAdRevenue(const AdValue& value, AdSource source);
    bool IsEnabled() const;

    // The revenue of `valueMicros` millionths.
    static double Revenue(int64_t valueMicros);
};

}  // namespace Torka
