// The ground texture: world to clip space with clamping and the top side's mirror, the queued quads
// drawn before the camera, crater sources and track trails.
#include "Tests/BattleRender/RenderFixture.h"

#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/GroundRTT.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using V = GroundRTT::UberVertex;

// The texture is 64 x 128 pixels over bounds centred on the origin with half sizes 10 along x and
// 20 along z, so the tests below turn world into clip positions by dividing x by 10 and z by 20.
class GroundRTTTest : public RenderFixture
{
public:
    GroundRTT ground{64, 128};

    GroundRTTTest() { ground.SetBounds(Host::Vector3(0, 0, 0), Host::Vector3(10, 1, 20), false); }
    // Parents the new object before Init, so that two calls with the same parent give a vehicle a
    // pair of sibling sources; the trail test expects the second to find the first.
    TrackTrailSource& Track(Host::SceneObject& parent, const char* name)
    {
        Host::SceneObject& obj = world.GetScene().CreateObject(name);
        obj.SetParent(&parent, false);
        auto& source = obj.AddComponent<TrackTrailSource>();
        source.Init(nullptr, &ground, Host::Vector3(0.707f, 0, -0.707f), true);
        return source;
    }
};

TEST_F(GroundRTTTest, ClipPositionsAreClampedToTheTextureAndMirroredOnTheTopSide)
{
    // The first case divides to 2.5 and -2.5 and is clamped to 1 and -1, its height of 3 ignored.
    // The last divides to -3 and 1.5, which the top side mirrors and the clamp brings to 1 and -1.
    struct Case
    {
        Host::Vector3 pos;
        bool topSide;
        float x, y;
    };
    for (const Case& c : {Case{{25, 3, -50}, false, 1, -1}, Case{{5, 0, 10}, false, 0.5f, 0.5f},
                          Case{{5, 0, 10}, true, -0.5f, -0.5f}, Case{{-30, 0, 30}, true, 1, -1}}) {
        ground.SetBounds(Host::Vector3(0, 0, 0), Host::Vector3(10, 1, 20), c.topSide);
        const Host::Vector3 clip = ground.GetClipPos(c.pos);
        EXPECT_FLOAT_EQ(clip.x, c.x);
        EXPECT_FLOAT_EQ(clip.y, c.y);
        EXPECT_FLOAT_EQ(clip.z, 0);
    }
}

// The four corners span the whole bounds, so the quad fills the texture and its centre pixel must
// come out red. Queued positions are already in clip space: -10 / 10 = -1 for the first vertex.
TEST_F(GroundRTTTest, AQueuedQuadKeepsTheCallersWorldPositionsAndIsDrawnBeforeTheCamera)
{
    const V a({-10, 0, -20}, Host::Color{1, 0, 0, 1}, {0, 0, 0});
    const V b({-10, 0, 20}, Host::Color{1, 0, 0, 1}, {0, 1, 0});
    const V c({10, 0, -20}, Host::Color{1, 0, 0, 1}, {1, 0, 0});
    const V d({10, 0, 20}, Host::Color{1, 0, 0, 1}, {1, 1, 0});
    ground.EnqueueRender(ground.CraterMat(), V::PosColorUV, a, b, c, d);
    EXPECT_FLOAT_EQ(a.Pos.x, -10);  // the caller's record is untouched
    ASSERT_EQ(ground.RenderQueue().size(), 1u);
    EXPECT_FLOAT_EQ(ground.RenderQueue()[0].V1.Pos.x, -1);
    ground.OnBeforeCameraRender();
    EXPECT_TRUE(ground.GroundDrawn());
    EXPECT_TRUE(ground.RenderQueue().empty());
    EXPECT_EQ(ground.Texture()->Target().ColorBuffer().GetPixel(32, 64), (Host::Color{1, 0, 0, 1}));
    // No render target may stay active, or what is drawn next would land in the ground texture.
    EXPECT_EQ(Host::Graphics::ActiveRenderTarget(), nullptr);
}

TEST_F(GroundRTTTest, ACraterSourceWithoutDelayQueuesItsQuadWhenItsEffectStarts)
{
    Host::SceneObject& fx = world.GetScene().CreateObject("FX");
    // The position has to be set before Init, which queues the quad from it at once.
    fx.GetTransform().SetLocalPosition(Host::Vector3(2, 0, 4));
    auto& crater = fx.AddComponent<CraterSource>();
    // Without size and rotation variation the corners are fixed numbers that can be compared.
    crater.SizeVariation = 0;
    crater.RotateVariation = 0;
    crater.Init(&ground);
    ASSERT_EQ(ground.RenderQueue().size(), 1u);
    // A square of half size 1 around (2, 4): V1 at (1, 5).
    EXPECT_FLOAT_EQ(ground.RenderQueue()[0].V1.Pos.x, 0.1f);
    // Clip positions again: 1 / 10 = 0.1 above and 5 / 20 = 0.25 here.
    EXPECT_FLOAT_EQ(ground.RenderQueue()[0].V1.Pos.y, 0.25f);
    EXPECT_EQ(ground.RenderQueue()[0].Layout, V::PosColorUV);
}

TEST_F(GroundRTTTest, ATrailStartsWithItsSecondPointAndAStandingVehicleAddsNone)
{
    Host::SceneObject& vehicle = world.GetScene().CreateObject("Vehicle");
    TrackTrailSource& left = Track(vehicle, "TrackL");
    TrackTrailSource& right = Track(vehicle, "TrackR");
    EXPECT_EQ(right.FirstTrack(), &left);
    // The second source owns no offset, since it takes the first one's.
    EXPECT_EQ(right.Offset(), nullptr);
    left.UpdateTrack(Host::Vector3(0, 0, 0), 0, false);
    left.UpdateTrack(Host::Vector3(0, 0, 0.2f), 1, false);  // less than a third of a unit
    EXPECT_EQ(left.Points(), 1);
    EXPECT_TRUE(ground.RenderQueue().empty());
    // The distance counts from the last kept point, not the last call: 0.5 from z = 0 passes a
    // third of a unit, while 0.3 from the rejected 0.2 would not.
    left.UpdateTrack(Host::Vector3(0, 0, 0.5f), 1, false);
    EXPECT_EQ(left.Points(), 2);
    ASSERT_EQ(ground.RenderQueue().size(), 1u);
    // The first source sways after ten points; the other one follows its offset: the new left edge
    // sits at x = offset / 2 - width / 2 from the point.
    for (int i = 2; i <= 12; ++i)
        left.UpdateTrack(Host::Vector3(0, 0, 0.5f * static_cast<float>(i)), 1, false);
    // The loop brought the trail to 13 points, past the ten after which the swaying begins.
    const float offset = left.Offset()->Value();
    EXPECT_NE(offset, 0.0f);
    EXPECT_NEAR(ground.RenderQueue().back().V2.Pos.x * 10, offset / 2 - 0.1f, 1e-5f);
    // Two points are too few for this source to sway by itself, so the shift found in its quad can
    // only come from the first source.
    right.UpdateTrack(Host::Vector3(1, 0, 0), 0, false);
    right.UpdateTrack(Host::Vector3(1, 0, 0.5f), 1, false);
    EXPECT_NEAR(ground.RenderQueue().back().V2.Pos.x * 10, 1 + offset / 2 - 0.1f, 1e-5f);
    EXPECT_EQ(left.Offset()->Value(), offset);  // the follower does not advance it
}

}  // namespace
}  // namespace Torka::Test
