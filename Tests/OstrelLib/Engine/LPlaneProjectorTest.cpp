// The plane projector: the sign on either side of the target plane, the tight projected bound of one
// sphere, the quad hidden until a render list comes, and sphere hits along the whole line of a ray.
#include "Externals/OstrelLib/Engine/LPlaneProjector.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"

#include <gtest/gtest.h>

namespace OstrelLib::Engine {
namespace {

class LPlaneProjectorTest : public ::testing::Test
{
public:
    Host::World world;
    Host::SceneObject& figure = world.GetScene().CreateObject("Figure");
    LSphereBounds& bounds = figure.AddComponent<LSphereBounds>();
    LPlaneProjector projector;

    LPlaneProjectorTest()
    {
        bounds.Spheres.push_back({&figure.GetTransform(), {0, 0, 0}, 1});
        // The pivot a unit above the sphere's centre, off the viewing axis (on it the frame degenerates).
        Host::SceneObject& pivot = world.GetScene().CreateObject("Pivot", &figure);
        pivot.GetTransform().SetLocalPosition({0, 1, 0});
        bounds.PivotBone = &pivot.GetTransform();
        projector.CreateQuadObject(nullptr, nullptr, 0);
    }
};

TEST_F(LPlaneProjectorTest, OneSphereSeenFromTenUnitsThroughAPlaneAtFiveFillsABoundOfSide1236)
{
    // The plane z = -5 (normal towards the viewer at z = -10).
    projector.SetPerspectiveProjection(LPlane{{0, 0, -1}, -5}, {0, 0, -10});
    projector.SetRenderList({}, &bounds);
    projector.UpdateProjection();
    const LBoundBox& b = projector.ProjectedBound();
    // The sphere's box, 10 % larger, is 2.2 wide; its near face at 8.9 units scaled onto the plane at 5.
    EXPECT_NEAR(b.Size().X, 2.2f * 5 / 8.9f, 1e-3f);
    EXPECT_NEAR(b.Size().X, 1.236f, 1e-3f);
    EXPECT_NEAR(b.Size().Y, 1.236f, 1e-3f);
    // The quad sits just before the plane, covering the bound; the pivot maps to the middle of the image.
    const Host::Transform& quad = projector.QuadObject()->GetTransform();
    EXPECT_NEAR(quad.Position().z, -5.01f, 1e-4f);
    EXPECT_NEAR(quad.LocalScale().x, 1.236f, 1e-3f);
    // The pivot, a unit up at 10 units, lands at 0.5 in the image of 1.236 on the plane at 5.
    const Host::Vector3 uv = projector.TransformToUV(bounds.GetPivotPos());
    EXPECT_NEAR(uv.x, 0.5f, 1e-4f);
    EXPECT_NEAR(uv.y, (0.5f / (1.236f / 2) + 1) / 2, 1e-3f);
}

TEST_F(LPlaneProjectorTest, TheSignFollowsTheSideOfThePlaneTheOriginIsOn)
{
    struct Case
    {
        float distance;  // of the plane with the normal +z: the plane z = -distance
        float nearZ;
        float sign;
    };
    // Seen from z = -10: the plane z = -5 lies ahead along the normal, the plane z = 5 at -15.
    for (const Case& c : {Case{5, -5, -1}, Case{-5, -15, -1}, Case{15, 5, 1}}) {
        projector.SetPerspectiveProjection(LPlane{{0, 0, 1}, c.distance}, {0, 0, -10});
        projector.SetRenderList({}, &bounds);
        projector.UpdateProjection();
        EXPECT_FLOAT_EQ(projector.NearZ(), c.nearZ) << c.distance;
        EXPECT_FLOAT_EQ(projector.ViewToProj()(3, 2), c.sign) << c.distance;
        EXPECT_FLOAT_EQ(projector.ViewToProj()(2, 2), 0);
        EXPECT_FLOAT_EQ(projector.ViewToProj()(3, 3), 0);
    }
    const Host::Matrix4x4 m = LPlaneProjector::OffCenterProjectionMatrix({-1, -2, 0}, {3, 2, 0}, 2, -1);
    EXPECT_FLOAT_EQ(m(0, 0), -1);    // 2 s n / (r - l)
    EXPECT_FLOAT_EQ(m(0, 2), 0.5f);  // s (l + r) / (l - r)
    EXPECT_FLOAT_EQ(m(1, 1), -1);
    EXPECT_THROW(projector.SetOrthogonalProjection(LPlane{}, {0, 0, 1}), NotImplementedError);
}

TEST_F(LPlaneProjectorTest, VisibleBeforeTheRenderListStaysHiddenUntilTheListComes)
{
    projector.SetVisible(true);
    EXPECT_FALSE(projector.QuadShown());
    Host::Drawable& body = world.GetScene().CreateObject("Body").AddComponent<Host::MeshDrawable>();
    projector.SetProjectionMaterial(std::make_shared<Host::Material>("Projection"),
                                    Host::Color{0, 0, 0, 0.5f});
    projector.SetRenderList({&body}, &bounds);
    EXPECT_TRUE(projector.QuadShown());
    ASSERT_EQ(projector.ProjectionMaterials().size(), 1u);
    EXPECT_EQ(projector.ProjectionMaterials()[0]->GetColor("ProjectionColor"), (Host::Color{0, 0, 0, 0.5f}));
    projector.SetVisible(false);
    EXPECT_FALSE(projector.QuadShown());
    projector.Render();  // hidden: nothing
    EXPECT_TRUE(projector.ProjectionMatrices().empty());
    projector.Clear();
    EXPECT_EQ(projector.QuadObject(), nullptr);
}

TEST_F(LPlaneProjectorTest, ARayHitsASphereOnEitherSideOfItsOrigin)
{
    figure.GetTransform().SetPosition({0, 0, -3});
    EXPECT_TRUE(bounds.Intersect(Host::Ray{{0, 0.5f, 0}, {0, 0, 1}}));  // pointing away, the sphere behind
    EXPECT_TRUE(bounds.Intersect(Host::Ray{{0, 0.5f, 0}, {0, 0, -1}}));
    EXPECT_FALSE(bounds.Intersect(Host::Ray{{0, 1.5f, 0}, {0, 0, 1}}));
    const LBoundBox box = bounds.GetBounds();
    EXPECT_NEAR(box.Min.Z, -4.1f, 1e-5f);
    EXPECT_NEAR(box.Max.X, 1.1f, 1e-5f);
}

}  // namespace
}  // namespace OstrelLib::Engine
