#include "Scripts/Platform/Platform.h"

#include "Host/PlatformSdk.h"

namespace Torka {

std::shared_ptr<Platform> Platform::Create()
{
    Host::PlatformSdk::Record("GameService", "Create");
    return std::make_shared<GameServicePlatform>();
}

Analytics::Analytics()
{
    Host::PlatformSdk::Record("Analytics", "Create");
}
void Analytics::Dispose()
{
    Host::PlatformSdk::Record("Analytics", "Dispose");
}

CrashReports::CrashReports()
{
    Host::PlatformSdk::Record("CrashReports", "Create");
}
void CrashReports::LogException(const std::exception& e)
{
    Host::PlatformSdk::Record("CrashReports", "LogException", e.what());
}

void LocalNotificationControl::OnCreate()
{
    Host::PlatformSdk::Record("LocalNotifications", "Create");
}

}  // namespace Torka
