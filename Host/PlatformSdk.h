// Stand-ins for the platform SDKs (analytics, crash reports, game-service sign-in, attribution, local
// notifications, the Android support class): each call is recorded, in order, as one line
// "<sdk>.<call>[: <argument>]", and the answers are those of a signed-out device without network.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Host/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Host {

class PlatformSdk
{
public:
    PlatformSdk() = delete;

    static void Record(std::string_view sdk, std::string_view call, std::string_view argument = {});
    // Every call recorded since the start or the last Reset.
    static const std::vector<std::string>& Calls();
    static OstrelLib::CallLog& Log();
    static void Reset();

    // The device is signed out of the game service and has no network.
    static bool SignedIn() { return false; }
    static bool Online() { return false; }
};

// The attribution SDK's own scene component; it records its creation.
class AttributionSdkComponent : public Cloneable<AttributionSdkComponent>
{
protected:
    void OnCreate() override { PlatformSdk::Record("Attribution", "Create"); }
};

}  // namespace Host
