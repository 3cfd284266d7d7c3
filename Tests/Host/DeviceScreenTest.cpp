// The device screen's sleep setting.
#include "Host/PlatformSdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DeviceScreenTest, TheSleepSettingIsKeptAndRecorded)
{
    // The call record is static, so it must be emptied first for the exact comparison below to
    // hold.
    Host::PlatformSdk::Reset();
    Host::DeviceScreen::SetNeverSleep(true);
    EXPECT_TRUE(Host::DeviceScreen::NeverSleep());
    Host::DeviceScreen::SetNeverSleep(false);
    EXPECT_FALSE(Host::DeviceScreen::NeverSleep());
    EXPECT_EQ(Host::PlatformSdk::Calls(),
              (std::vector<std::string>{"Screen.SleepTimeout: never", "Screen.SleepTimeout: system"}));
    // The setting is static too and would otherwise carry over into later tests.
    Host::DeviceScreen::Reset();
}

}  // namespace
