// The analytics service's stand-in until the platform services exist: it records each screen view as
// the platform SDK call "Analytics.LogScreen: NAME" (with " / CLASS" when a screen class is given), and
// each shop event "Shop" with its parameters as "Analytics.LogShop: Shop: Category=C, GoodsId=G".
#pragma once

#include <optional>
#include <string>

namespace Host {

class Analytics
{
public:
    Analytics() = delete;
    static void LogScreen(const std::string& screenName, const std::optional<std::string>& screenClass);
    static void LogShop(const std::string& category, const std::string& goodsId);
};

}  // namespace Host
