// The UI movers' curves ease out from 0 to 1.
#include "Scripts/System/TorkaAssets.h"

#include <gtest/gtest.h>

namespace {

TEST(TorkaAssetsTest, TheMoversCurvesRunFromZeroToOneEasingOut)
{
    const Torka::TorkaAssets assets;
    struct Case
    {
        float t, speedyScroll, fastFollower;
    };
    // The middle row fits 1 - (1 - t)^2 = 0.75 and 1 - (1 - t)^3 = 0.875 at t = 0.5; at t = 2,
    // past the end, both curves hold 1.
    const Case cases[] = {{0, 0, 0}, {0.5f, 0.75f, 0.875f}, {1, 1, 1}, {2, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(assets.SpeedyScroll.Evaluate(c.t), c.speedyScroll, 1e-6f) << c.t;
        EXPECT_NEAR(assets.FastFollower.Evaluate(c.t), c.fastFollower, 1e-6f) << c.t;
    }
}

}  // namespace
