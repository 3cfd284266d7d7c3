// The analytics service's stand-in until the platform services exist: it records each screen view as
// the platform SDK call "Analytics.LogScreen: NAME" (with " / CLASS" when a screen class is given).
#pragma once

#include <optional>
#include <string>

namespace Host {

class Analytics
{
public:
    Analytics() = delete;
    static void LogScreen(const std::string& screenName, const std::optional<std::string>& screenClass);
};

}  // namespace Host
