/*
 * Gathers device facts from Host::Device, while the country comes from the activity's locale
 * through LAndroidOstrelLib2.
 */
#include "Externals/OstrelLib/Engine/Android/LSystemInfo.h"

#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Platform.h"

namespace OstrelLib {

LDeviceInfo LSystemInfo::DeviceInfo()
{
    return LDeviceInfo{Host::Device::OperatingSystem(), Host::Device::DeviceModel(),
                       Host::Device::SystemMemorySize(), LDeviceType::Android};
}

std::string LSystemInfo::Language()
{
    return Host::Device::SystemLanguage();
}

int32_t LSystemInfo::TimeZone()
{
    // Float division keeps the half hours for Round: 330 minutes are 5.5 and give 6, 270 are 4.5
    // and give 4.
    return LMath::Round(static_cast<float>(Host::Device::UtcOffsetMinutes()) / 60.0f);
}

std::string LSystemInfo::Country()
{
    return Engine::LAndroidOstrelLib2::GetCountryCode();
}

}  // namespace OstrelLib
