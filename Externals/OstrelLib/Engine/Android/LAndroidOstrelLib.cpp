#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"

#include "Host/PlatformSdk.h"

namespace OstrelLib::Engine {

void LAndroidOstrelLib::Init()
{
    Host::PlatformSdk::Record("AndroidBridge", "Init");
}

}  // namespace OstrelLib::Engine
