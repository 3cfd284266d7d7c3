// The device facts that the login request sends: operating system, model, memory, language, time zone and
// country.
#pragma once

#include <cstdint>
#include <string>

#include "Externals/OstrelLib/LEnum.h"

namespace OstrelLib {

#define OSTREL_DEVICE_TYPE_LIST(X) X(None, 0) X(Android, 1) X(iOS, 2)
OSTREL_ENUM(LDeviceType, int32_t, OSTREL_DEVICE_TYPE_LIST)

struct LDeviceInfo
{
    std::string OSName;
    std::string DeviceModel;
    int32_t Memory = 0;  // megabytes
    LDeviceType DeviceType = LDeviceType::None;
};

class LSystemInfo
{
public:
    LSystemInfo() = delete;

    static LDeviceInfo DeviceInfo();
    static LDeviceType DeviceType() { return LDeviceType::Android; }
    // The name of the system language ("English", "Korean", ...).
    static std::string Language();
    // Local time minus UTC in whole hours, halves to the even hour.
    static int32_t TimeZone();
    // LAndroidOstrelLib2.GetCountryCode().
    static std::string Country();
};

}  // namespace OstrelLib
