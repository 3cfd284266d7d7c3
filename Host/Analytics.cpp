#include "Host/Analytics.h"

#include "Host/PlatformSdk.h"

namespace Host {

void Analytics::LogScreen(const std::string& screenName, const std::optional<std::string>& screenClass)
{
    PlatformSdk::Record("Analytics", "LogScreen",
                        screenClass ? screenName + " / " + *screenClass : screenName);
}

void Analytics::LogShop(const std::string& category, const std::string& goodsId)
{
    PlatformSdk::Record("Analytics", "LogShop", "Shop: Category=" + category + ", GoodsId=" + goodsId);
}

}  // namespace Host
