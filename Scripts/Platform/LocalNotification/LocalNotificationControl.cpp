#include "Scripts/Platform/LocalNotification/LocalNotificationControl.h"

#include "Host/PlatformSdk.h"

namespace Torka {

void LocalNotificationControl::OnCreate()
{
    Host::PlatformSdk::Record("LocalNotifications", "Create");
}

}  // namespace Torka
