// The window's pointer on the frame: a window point at scale 1 and 2 is the frame pixel under it,
// counted from the frame's bottom left as the touch input counts, and points off the window are the
// nearest edge pixel.
#include "Host/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Host {
namespace {

TEST(WindowTest, AWindowPointIsTheFramePixelUnderItFromTheBottomLeft)
{
    const struct
    {
        int32_t scale;
        int32_t windowX;
        int32_t windowY;
        FramePixel expected;
    } cases[] = {
        // Scale 1 on 640x360: the top row is row 359 from the bottom.
        {1, 0, 0, {0, 359}},
        {1, 639, 359, {639, 0}},
        {1, 320, 180, {320, 179}},
        {1, 17, 300, {17, 59}},
        // Scale 2 on 1280x720: each frame pixel is 2x2 window pixels.
        {2, 0, 0, {0, 359}},
        {2, 1, 1, {0, 359}},
        {2, 2, 3, {1, 358}},
        {2, 641, 361, {320, 179}},
        {2, 1279, 719, {639, 0}},
        // Off the window (a drag that left it): the nearest edge pixel.
        {1, -3, 400, {0, 0}},
        {2, 1500, -1, {639, 359}},
        {2, 1280, 720, {639, 0}},
    };
    for (const auto& c : cases) {
        const FramePixel got = WindowToFrame(c.windowX, c.windowY, c.scale, 640, 360);
        EXPECT_EQ(got, c.expected) << "scale " << c.scale << " at (" << c.windowX << "," << c.windowY
                                   << "): got (" << got.x << "," << got.y << ")";
    }
}

TEST(WindowTest, WithoutADisplayTheWindowDoesNotOpen)
{
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved != nullptr ? saved : "";
    unsetenv("DISPLAY");
    EXPECT_THROW(Window(64, 36, 1), NoDisplay);
    if (saved != nullptr)
        setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
}  // namespace Host
