// The scroll area's clipping region: scrolling moves the content under a region that stays in place on
// screen, the spring move towards a target, dragging and the reset to the start.
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Host {
namespace {

// Each test starts from a scroll area at (5, 10, 0) with a fixed clip region and then moves it
// directly, by spring or by drag. Two values have to change together: the object's local position
// and the clip offset, which takes the opposite sign. Their sum stays constant, and that keeps the
// region in place on screen; ShownBottom measures it. The spring advances only through
// world.Frame.
class ScrollAreaTest : public ::testing::Test
{
public:
    World world;
    SceneObject& object = world.GetScene().CreateObject("Scroll");
    ScrollArea& area = object.AddComponent<ScrollArea>();

    ScrollAreaTest()
    {
        // The start is away from the origin, so a reset to the start differs from a reset to zero.
        object.GetTransform().SetLocalPosition({5, 10, 0});
        area.ClipRegion = {0, -50, 300, 200};  // y from -150 to 50
    }
    // The region's lowest y in the parent's space: what the screen shows.
    float ShownBottom() const { return object.GetTransform().LocalPosition().y + area.ClipMinY(); }
};

TEST_F(ScrollAreaTest, MovingKeepsTheRegionOnScreenAndShowsOtherContent)
{
    EXPECT_EQ(area.ClipMinY(), -150);
    EXPECT_EQ(area.ClipMaxY(), 50);
    // The position rises from 10 to 40 while the region's centre drops from -50 to -80. Its lowest
    // y becomes -80 - 100 = -180, and 40 - 180 gives the same -140 as 10 - 150 before.
    area.MoveRelative({0, 30, 0});
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{5, 40, 0}));
    EXPECT_EQ(area.ClipOffset, (Vector3{0, -30, 0}));
    EXPECT_EQ(area.FinalClipRegion(), (Vector4{0, -80, 300, 200}));
    EXPECT_EQ(area.ClipMinY(), -180) << "content 30 lower comes into view";
    EXPECT_EQ(ShownBottom(), -140) << "the region itself stays where it was";
}

TEST_F(ScrollAreaTest, TheSpringStepsBySpringLerpAndStopsAtTheTarget)
{
    area.SpringTo({5, 60, 0}, 8);
    ASSERT_TRUE(area.IsSpringing());
    world.Frame(0.1f);
    // 100 whole milliseconds of 8 thousandths of the distance left each.
    const float expected = 10 + 50 * (1 - std::pow(0.992f, 100.0f));
    EXPECT_NEAR(object.GetTransform().LocalPosition().y, expected, 1e-3f);
    EXPECT_NEAR(area.ClipOffset.y, 10 - expected, 1e-3f) << "the clip offset follows";
    // The bound lets a spring that does not settle fail the next check instead of looping forever.
    for (int i = 0; i < 100 && area.IsSpringing(); ++i)
        world.Frame(0.1f);
    EXPECT_FALSE(area.IsSpringing());
    // Steps that take a share of the distance left only approach the target, so the exact match
    // needs a final placement on it.
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{5, 60, 0})) << "ends exactly on the target";
    EXPECT_NEAR(ShownBottom(), -140, 1e-3f);
}

TEST_F(ScrollAreaTest, StoppingOrDraggingEndsTheSpring)
{
    area.SpringTo({5, 60, 0}, 8);
    area.StopSpring();
    world.Frame(0.1f);
    EXPECT_EQ(object.GetTransform().LocalPosition().y, 10) << "stopped: no step";

    area.SpringTo({5, 60, 0}, 8);
    // Starting the drag is enough to cancel the spring; no movement has been reported yet.
    area.OnDragStart();
    EXPECT_FALSE(area.IsSpringing()) << "a drag takes over";
    world.Frame(0.1f);
    EXPECT_EQ(object.GetTransform().LocalPosition().y, 10);
}

TEST_F(ScrollAreaTest, DraggingScrollsAlongItsAxisAndTheResetRestoresPositionAndOffset)
{
    area.OnDragStart();
    area.OnDrag({7, 20, 0});
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{5, 30, 0})) << "vertical: x left alone";
    EXPECT_EQ(area.ClipOffset, (Vector3{0, -20, 0}));
    area.OnDragEnd();
    // The spring is left running so that the reset has one to cancel.
    area.SpringTo({5, 90, 0}, 8);
    area.ResetPosition();
    EXPECT_FALSE(area.IsSpringing());
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{5, 10, 0}));
    EXPECT_EQ(area.ClipOffset, (Vector3{0, 0, 0}));

    // The same drag now moves x from 5 to 12 and leaves y at 10.
    area.Horizontal = true;
    area.OnDragStart();
    area.OnDrag({7, 20, 0});
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{12, 10, 0}));
    EXPECT_EQ(area.ClipOffset, (Vector3{-7, 0, 0}));
}

}  // namespace
}  // namespace Host
