/*
 * Passes install-attribution events and ad revenue to the attribution SDK through one shared
 * object. Init starts the SDK, and the tracking calls then ask the SDK itself whether it is
 * enabled, dropping their report when it is not. The object holds no state of its own: the app
 * token comes from the client settings and the event tokens from the game data.
 */
#include "Scripts/Platform/AttributionManager.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/AttributionSdk.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ClientSettings.h"

namespace Torka {

AttributionManager& AttributionManager::Instance()
{
    static AttributionManager instance;
    return instance;
}

AttributionManager& AttributionManager::Init()
{
    const std::string& appToken = ClientSettings::Current().AttributionAppToken;
    if (appToken.empty())
        return *this;
    Host::AttributionSdk::Config config;
    config.appToken = appToken;
    config.environment = Host::AttributionSdk::Environment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = Host::AttributionSdk::LogLevel::Suppress;
    // Diagnostics only; the attribution device id stays out of the log.
    config.onAttributionChanged = [](const Host::AttributionSdk::Attribution& a) {
        OstrelLib::LDebug::Log(
            "Attribution: tracker {} ({}), network {}, campaign {}, ad group {}, creative {}, "
            "click label {}",
            a.trackerName, a.trackerToken, a.network, a.campaign, a.adgroup, a.creative, a.clickLabel);
    };
    Host::AttributionSdk::Start(std::move(config));
    return *this;
}

void AttributionManager::TrackEvent(AttributionEvent event)
{
    if (!IsEnabled())
        return;
    const std::shared_ptr<TorkaGameData> data = GetGameData();
    if (!data)
        return;
    // The enum value's name is the row key, so ServerLogin looks up "ServerLogin"; renaming one
    // without the other silences the event. A null row counts as switched off.
    const auto found = data->AttributionTokenData.find(OstrelLib::LEnum<AttributionEvent>::ToString(event));
    if (found == data->AttributionTokenData.end() || !found->second || !found->second->SetEnabled)
        return;
    Host::AttributionSdk::TrackEvent(found->second->TokenValue);
}

void AttributionManager::TrackAdRevenue(const AdValue& value, AdSource source)
{
    if (!IsEnabled())
        return;
    // The network's name goes out as the enum spells it. An impression of 1,250,000 millionths is
    // reported as 1.25, with the currency code unchanged.
    Host::AttributionSdk::TrackAdRevenue(OstrelLib::LEnum<AdSource>::ToString(source),
                                         Revenue(value.ValueMicros), value.CurrencyCode);
}

bool AttributionManager::IsEnabled() const
{
    return Host::AttributionSdk::IsEnabled();
}

double AttributionManager::Revenue(int64_t valueMicros)
{
    // In double: single precision would turn 2500 into 0.0024999...
    return static_cast<double>(valueMicros) / 1'000'000.0;
}

}  // namespace Torka
