// The notch type from the device's safe area: the whole screen by default (no notch); an inset at y = 0
// or at the far end of the rectangle names the edge.
#include "Scripts/UI/LobbyUtil.h"
#include "Host/Platform.h"

#include <gtest/gtest.h>

namespace {

using Notch = Torka::LobbyUtil::ENotchType;

TEST(LobbyUtilTest, TheNotchTypeNamesTheInsetEdges)
{
    Host::Device::Reset();
    const Host::ScreenRect whole = Host::Device::SafeArea();
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.width, 640);
    EXPECT_EQ(whole.height, 360);
    EXPECT_EQ(Torka::LobbyUtil::IsDiffrentFromSafeArea(), Notch::None);

    struct Case
    {
        float y, height;
        Notch notch;
    };
    Host::Device::SetScreenSize(1080, 2340);
    const Case cases[] = {
        {0, 2340, Notch::None},
        {100, 2240, Notch::Top},
        {0, 2260, Notch::Bottom},  // ends 80 pixels short of the screen height
        {100, 2160, Notch::Both},
    };
    for (const Case& c : cases) {
        Host::Device::SetSafeArea(Host::ScreenRect{0, c.y, 1080, c.height});
        EXPECT_EQ(Torka::LobbyUtil::IsDiffrentFromSafeArea(), c.notch) << c.y << " + " << c.height;
    }
    Host::Device::Reset();
}

}  // namespace
