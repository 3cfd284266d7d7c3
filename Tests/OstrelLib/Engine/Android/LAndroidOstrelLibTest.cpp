// The Android bridge: binding once, forwarding, the not-Android and not-initialised failures, the
// locale walk with its fallback, and the device facts with an injected time zone.
#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/Engine/Android/LSystemInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace OstrelLib::Engine {
namespace {

// The bridge classes keep their state in statics, so the fixture resets them before and after each
// test. Otherwise a binding or a changed device fact would leak into the next one.
class AndroidBridgeTest : public ::testing::Test
{
public:
    AndroidBridgeTest()
    {
        // The text is copied at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        const char* lang = std::getenv("LANG");
        if (lang != nullptr)
            mLang = lang;
        // Fixes the locale for the tests, which expect ko_KR, KR and Korean whatever the machine
        // is set to.
        setenv("LANG", "ko_KR.UTF-8", 1);
        Reset();
    }
    ~AndroidBridgeTest() override
    {
        if (mLang)
            setenv("LANG", mLang->c_str(), 1);
        else
            unsetenv("LANG");
        Reset();
    }
    static void Reset()
    {
        LAndroidOstrelLib::Reset();
        LAndroidOstrelLib2::Reset();
        Host::AndroidBridge::Reset();
        Host::Device::Reset();
    }

private:
    // Empty when LANG was not set at all, so the destructor can tell that from an empty value and
    // unset it again.
    std::optional<std::string> mLang;
};

TEST_F(AndroidBridgeTest, InitBindsOnceAndForwards)
{
    LAndroidOstrelLib::Init();
    // The second Init must add nothing: the list below holds a single binding, which ends with the
    // release of the player class.
    LAndroidOstrelLib::Init();
    EXPECT_EQ(Host::AndroidBridge::Calls(),
              (std::vector<std::string>{
                  "class host.player.HostPlayer", "host.player.HostPlayer.currentActivity",
                  "class com.quorvane.ostrellib.OstrelLib",
                  "com.quorvane.ostrellib.OstrelLib.init(Activity#2)", "release host.player.HostPlayer"}));
    Host::AndroidBridge::ClearCalls();
    EXPECT_EQ(LAndroidOstrelLib::GetLocale(), "ko_KR");
    EXPECT_EQ(LAndroidOstrelLib::GetCountryCode(), "KR");
    EXPECT_FALSE(LAndroidOstrelLib::HasNavBar());
    EXPECT_EQ(LAndroidOstrelLib::CallStatic<Host::AndroidObject>("createAudioBypass", {32}).className,
              "AudioBypass");
    EXPECT_EQ(Host::AndroidBridge::Calls().back(), "com.quorvane.ostrellib.OstrelLib.createAudioBypass(32)");
}

TEST_F(AndroidBridgeTest, OffAndroidInitFailsAndForwardingBeforeInitCallsNothing)
{
    Host::AndroidBridge::SetIsAndroid(false);
    try {
        LAndroidOstrelLib::Init();
        FAIL() << "Init off Android";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "This is not a Android");
    }
    EXPECT_FALSE(LAndroidOstrelLib::IsInitialized());
    // Back on Android, so the next failure can come only from the missing Init and not from the
    // platform check.
    Host::AndroidBridge::SetIsAndroid(true);
    try {
        LAndroidOstrelLib::GetLocale();
        FAIL() << "forwarding before Init";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "LAndroidOstrelLib is not initialized.");
    }
    // Both failures come before the bridge is touched.
    EXPECT_TRUE(Host::AndroidBridge::Calls().empty());

    // This class is used without an Init, and off Android its calls fail by themselves.
    Host::AndroidBridge::SetIsAndroid(false);
    EXPECT_THROW(LAndroidOstrelLib2::GetCountryCode(), InvalidOperationError);
}

TEST_F(AndroidBridgeTest, LocaleFromTheListOrTheSingleLocale)
{
    EXPECT_EQ(LAndroidOstrelLib2::GetCountryCode(), "KR");
    EXPECT_EQ(LAndroidOstrelLib2::GetLanguage(), "ko");
    Host::AndroidBridge::SetHasLocaleList(false);
    Host::AndroidBridge::ClearCalls();
    EXPECT_EQ(LAndroidOstrelLib2::GetCountryCode(), "KR");
    // The country is KR by either route, so only the recorded calls can show that the single
    // locale was read.
    EXPECT_NE(Host::AndroidBridge::Calls()[3].find(".locale"), std::string::npos);
}

TEST_F(AndroidBridgeTest, DeviceFacts)
{
    const LDeviceInfo info = LSystemInfo::DeviceInfo();
    EXPECT_EQ(info.DeviceType, LDeviceType::Android);
    EXPECT_EQ(info.Memory, 4096);
    EXPECT_FALSE(info.OSName.empty());
    EXPECT_EQ(LSystemInfo::Language(), "Korean");
    EXPECT_EQ(LSystemInfo::Country(), "KR");
}

TEST_F(AndroidBridgeTest, TimeZoneRoundsHalvesToEven)
{
    const struct
    {
        int32_t minutes;
        int32_t hours;
    } cases[] = {{9 * 60, 9},          {5 * 60 + 30, 6}, {4 * 60 + 30, 4},
                 {-(3 * 60 + 30), -4}, {5 * 60 + 45, 6}, {0, 0}};
    for (const auto& c : cases) {
        Host::Device::SetUtcOffsetMinutes(c.minutes);
        EXPECT_EQ(LSystemInfo::TimeZone(), c.hours) << c.minutes;
    }
}

}  // namespace
}  // namespace OstrelLib::Engine
