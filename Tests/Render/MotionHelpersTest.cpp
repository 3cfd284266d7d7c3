// The UI motion helpers: a mover places at once (and calls back in the same call) when there is nothing
// to animate, else follows its curve over the duration; a fade to the alpha already shown calls back
// without fading; the camera's field of view and length scale by the screen's shape; the fill amount that
// clips drive reaches the sprite.
#include "Scripts/Render/AnimatedFillAmount.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/Render/SmoothMove.h"

#include "Host/Camera.h"
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/System/TorkaAssets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Torka {
namespace {

using Host::Vector3;

// Gives the mover tests an item with a sprite and a SmoothMove, under a root of its own. The
// references point into the world's scene, so world has to be declared first: members are built in
// order of declaration, and each later one uses those above it. Tests start a move or a fade, step
// the world by frames and read the transform or alpha back, counting the finish calls.
struct MoverFixture
{
    Host::World world;
    Host::SceneObject& root = world.GetScene().CreateObject("Root");
    Host::SceneObject& item = world.GetScene().CreateObject("Item", &root);
    Host::Sprite& sprite = item.AddComponent<Host::Sprite>();
    SmoothMove& mover = item.AddComponent<SmoothMove>();
};

TEST(SmoothMoveTest, MoveToPlacesAtOnceAndCallsBackInTheSameCallWhenNothingIsToAnimate)
{
    struct Case
    {
        const char* name;
        float duration;
        bool toCurrentPlace;
        bool inactive;
    };
    const Case cases[] = {
        {"a duration of 0.01 s", 0.01f, false, false},
        {"to where it is", 0.5f, true, false},
        {"an inactive object", 0.5f, false, true},
    };
    for (const Case& c : cases) {
        MoverFixture f;
        f.item.GetTransform().SetLocalPosition(Vector3(1, 2, 3));
        // Switching off the root makes the item inactive through its parent, though the item
        // itself was never switched off.
        if (c.inactive)
            f.root.SetActive(false);
        // In the "to where it is" case the scale has to match as well as the place, or there would
        // still be something to animate.
        const Vector3 dest = c.toCurrentPlace ? Vector3(1, 2, 3) : Vector3(10, 0, 0);
        const Vector3 scale = c.toCurrentPlace ? Vector3(1, 1, 1) : Vector3(2, 2, 2);
        int finished = 0;
        f.mover.MoveTo(nullptr, dest, scale, c.duration, nullptr, [&] { ++finished; });
        // No frame has run yet, so the callback can only have come from inside MoveTo.
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_EQ(f.item.GetTransform().LocalPosition(), dest) << c.name;
        EXPECT_EQ(f.item.GetTransform().LocalScale(), scale) << c.name;
        // Half a second covers each case's duration, so an animation started by mistake would
        // finish here and call back again.
        f.world.Frame(0.5f);
        EXPECT_EQ(finished, 1) << c.name << ": called back once";
    }
}

TEST(SmoothMoveTest, MoveToFollowsTheDefaultCurveAndReparentsKeepingTheWorldPosition)
{
    MoverFixture f;
    TorkaAssets assets;
    // MoveTo is given no curve below and takes the default one from these assets, so they must be
    // set before it. They are local to this test, which is why the pointer is cleared at the end.
    RenderServices::SetAssets(&assets);
    Host::SceneObject& parent = f.world.GetScene().CreateObject("Parent");
    parent.GetTransform().SetLocalPosition(Vector3(4, 0, 0));
    int finished = 0;
    f.mover.MoveTo(&parent.GetTransform(), Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f, nullptr,
                   [&] { ++finished; });
    EXPECT_EQ(f.item.GetTransform().Parent(), &parent.GetTransform());
    // The world position stays: the move starts from local (-4, 0, 0) under the new parent.
    EXPECT_NEAR(f.item.GetTransform().LocalPosition().x, -4, 1e-5f);
    f.world.Frame(0.5f);
    // Half the time along SpeedyScroll: three quarters of the way.
    EXPECT_NEAR(f.item.GetTransform().LocalPosition().x, -4 + 4 * 0.75f, 0.05f);
    EXPECT_EQ(finished, 0);
    // Brings the total to 1.1 s, past the duration of 1 s; the item must stop at its destination
    // and not run on.
    f.world.Frame(0.6f);
    EXPECT_NEAR(f.item.GetTransform().LocalPosition().x, 0, 1e-5f);
    EXPECT_EQ(finished, 1);
    RenderServices::SetAssets(nullptr);
}

TEST(SmoothMoveTest, AlphaToTheCurrentAlphaCallsBackWithoutAFade)
{
    MoverFixture f;
    f.mover.SetAlpha(0.4f);
    int finished = 0;
    // A difference of 5e-6 counts as no difference. It is still large enough for the check below
    // to notice if the target alpha had been written.
    f.mover.AlphaTo(0.4f + 5e-6f, 1.0f, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(f.sprite.GetAlpha(), 0.4f) << "no fade set the alpha";
    // Another alpha fades over the duration on the widget.
    f.mover.AlphaTo(0, 1.0f, [&] { ++finished; });
    f.world.Frame(0.5f);
    // Halfway through the fade from 0.4 to 0.
    EXPECT_NEAR(f.sprite.GetAlpha(), 0.2f, 0.02f);
    f.world.Frame(0.6f);
    EXPECT_EQ(f.sprite.GetAlpha(), 0);
    // One call from the skipped fade and one from the real one.
    EXPECT_EQ(finished, 2);
}

TEST(SmoothMoveTest, AlphaGoesToThePanelFirstAndIsZeroWithoutATarget)
{
    Host::World world;
    Host::SceneObject& bare = world.GetScene().CreateObject("Bare");
    // With neither a panel nor a widget on the object there is no alpha to read, and 0 is the
    // answer.
    EXPECT_EQ(bare.AddComponent<SmoothMove>().GetAlpha(), 0);
    Host::SceneObject& layer = world.GetScene().CreateObject("Layer");
    auto& panel = layer.AddComponent<Host::Panel>();
    auto& sprite = world.GetScene().CreateObject("Sprite", &layer).AddComponent<Host::Sprite>();
    auto& mover = layer.AddComponent<SmoothMove>();
    mover.SetAlpha(0.3f);
    EXPECT_FLOAT_EQ(panel.Alpha, 0.3f);
    // The child sprite keeps its own alpha; only the panel's value was changed.
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 1);
}

TEST(CameraFovUtilTest, FieldOfViewAndScaleFollowTheScreensShape)
{
    struct Case
    {
        const char* name;
        int32_t width, height;
        float vertFov;  // negative: above 5
        float adjustScale;
    };
    // The scale is width / height over 9:16, held at 1 for wider screens: 900 / 1950 = 0.4615, and
    // 0.4615 / 0.5625 = 0.8205. For 3:4 the ratio would be 1.333, so it stays 1.
    const Case cases[] = {
        {"9:16", 900, 1600, 5, 1},
        {"9:19.5", 900, 1950, -1, 0.8205f},
        {"3:4", 900, 1200, 5, 1},
    };
    for (const Case& c : cases) {
        Host::World world;
        Host::SceneObject& obj = world.GetScene().CreateObject("Camera");
        auto& camera = obj.AddComponent<Host::Camera>();
        // The size must be set before CameraFovUtil is added: the field of view is checked without
        // a frame in between, so it is worked out as the component is added.
        camera.SetPixelSize(c.width, c.height);
        obj.AddComponent<CameraFovUtil>();
        if (c.vertFov > 0)
            EXPECT_FLOAT_EQ(CameraFovUtil::VertFov(), c.vertFov) << c.name;
        else
            EXPECT_GT(CameraFovUtil::VertFov(), 5.0f) << c.name;
        EXPECT_FLOAT_EQ(camera.FieldOfView, CameraFovUtil::VertFov()) << c.name;
        Host::SceneObject& content = world.GetScene().CreateObject("Content");
        Host::SceneObject& child = world.GetScene().CreateObject("Child", &content);
        CameraFovUtil::AdjustScale(content.GetTransform());
        EXPECT_NEAR(content.GetTransform().LocalScale().x, c.adjustScale, 1e-3f) << c.name;
        // The child gets the factor in its own local scale too, not just through its parent.
        EXPECT_NEAR(child.GetTransform().LocalScale().y, c.adjustScale, 1e-3f) << c.name;
    }
    // The value is static and outlasts the world it came from; the last case was 3:4. Unlike
    // AdjustScale it isn't held at 1 and reads about 1.333.
    EXPECT_FLOAT_EQ(CameraFovUtil::LengthScale(), 0.75f / 0.5625f) << "the last camera made wins";
}

TEST(AnimatedFillAmountTest, TheClipsValueReachesTheSpriteAfterTheFrameAndNothingHappensWithoutOne)
{
    Host::World world;
    Host::SceneObject& bar = world.GetScene().CreateObject("Bar");
    auto& sprite = bar.AddComponent<Host::Sprite>();
    auto& fill = bar.AddComponent<AnimatedFillAmount>();
    // Written directly here in place of a clip; the component passes it on to the sprite during
    // the frame.
    fill.fillAmount = 0.25f;
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(sprite.FillAmount, 0.25f);

    Host::SceneObject& bare = world.GetScene().CreateObject("Bare");
    auto& none = bare.AddComponent<AnimatedFillAmount>();
    none.fillAmount = 0.5f;
    world.Frame(0.1f);
    EXPECT_EQ(bare.GetComponent<Host::Sprite>(), nullptr);
    // Still just the AnimatedFillAmount: it neither fails without a sprite nor adds one.
    EXPECT_EQ(bare.ComponentCount(), 1);
}

}  // namespace
}  // namespace Torka
