#include "Host/Analytics.h"

#include "Host/PlatformSdk.h"

namespace Host {

void Analytics::LogScreen(const std::string& screenName, const std::optional<std::string>& screenClass)
{
    PlatformSdk::Record("Analytics", "LogScreen",
                        screenClass ? screenName + " / " + *screenClass : screenName);
}

}  // namespace Host
