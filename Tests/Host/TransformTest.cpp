// Poses under parents, conversions to and from world space, look rotations and Euler angles.
#include "Host/World.h"

#include <gtest/gtest.h>

namespace Host {
namespace {

// These tests pin down the conventions of the pose maths: the order of Euler turns, look
// rotations, how a child's world pose derives from its parent, and what reparenting preserves.
// Most checks go through ExpectNear, which compares each component within a tolerance because the
// results are rounded floats. Angles get a wider tolerance than positions.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(HostQuaternion, EulerTurnsAboutYThenXThenZ)
{
    // A quarter turn of yaw takes forward to right; a quarter turn of pitch takes forward to down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    // Roll is applied first, yaw last.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::Euler(30, 45, 60).EulerAngles(), {30, 45, 60}, 1e-3f);
    // Angles are reported as positive turns: -30 comes back as 330 and -45 as 315.
    ExpectNear(Quaternion::Euler(-30, -45, 0).EulerAngles(), {330, 315, 0}, 1e-3f);
}

TEST(HostQuaternion, LookRotationPointsForwardAlongTheDirection)
{
    const Quaternion q = Quaternion::LookRotation({1, 0, 1});
    // Rotation keeps length, so the unit forward vector is compared with the normalised direction.
    ExpectNear(q * Vector3::Forward(), Vector3{1, 0, 1}.Normalized());
    ExpectNear(q * Vector3::Up(), Vector3::Up());
    ExpectNear(q.EulerAngles(), {0, 45, 0}, 1e-3f);
    // Straight up has no up to keep: the shortest turn from forward.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    // A zero direction points nowhere and yields exactly no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(HostTransform, WorldPoseFollowsTheParentsPose)
{
    World world;
    SceneObject& parent = world.GetScene().CreateObject("parent");
    SceneObject& child = world.GetScene().CreateObject("child", &parent);
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});

    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then
    // shifted by 10.
    ExpectNear(c.Position(), {12, 0, 0});
    ExpectNear(c.Forward(), Vector3::Right());
    ExpectNear(c.LossyScale(), {2, 2, 2});
    ExpectNear(c.InverseTransformPoint(c.TransformPoint({1, 2, 3})), {1, 2, 3}, 1e-4f);
    ExpectNear(p.TransformDirection(Vector3::Forward()), Vector3::Right());
    // A vector takes the parent's scale as well as its rotation, while the direction above is only
    // rotated; neither is shifted by the position.
    ExpectNear(p.TransformVector(Vector3::Forward()), {2, 0, 0});
    ExpectNear(p.InverseTransformDirection(Vector3::Right()), Vector3::Forward());

    // The cached matrix follows a change above.
    p.SetLocalPosition({0, 5, 0});
    ExpectNear(c.Position(), {2, 5, 0});

    // Setting the world pose computes the local one.
    c.SetPosition({0, 5, 4});
    // Relative to the parent the target is (0, 0, 4). Undoing the yaw gives (-4, 0, 0), and
    // dividing by the scale of 2 gives -2.
    ExpectNear(c.LocalPosition(), {-2, 0, 0});
    c.SetRotation(Quaternion::Identity());
    // The local turn has to cancel the parent's 90 degrees, and -90 reads as 270.
    ExpectNear(c.LocalEulerAngles(), {0, 270, 0}, 1e-3f);

    c.LookAt({0, 5, 10});
    ExpectNear(c.Forward(), Vector3::Forward());
}

TEST(HostTransform, ReparentingKeepsTheWorldPoseOnlyWhenAsked)
{
    World world;
    SceneObject& a = world.GetScene().CreateObject("a");
    SceneObject& b = world.GetScene().CreateObject("b");
    a.GetTransform().SetLocalPosition({1, 0, 0});
    b.GetTransform().SetLocalPosition({0, 3, 0});
    // Keeping the world pose rewrites the local one: (0, 3, 0) less the parent's (1, 0, 0).
    b.SetParent(&a, true);
    ExpectNear(b.GetTransform().Position(), {0, 3, 0});
    ExpectNear(b.GetTransform().LocalPosition(), {-1, 3, 0});
    // Here the local (-1, 3, 0) is kept instead and, with no parent, becomes the world position.
    b.SetParent(nullptr, false);
    ExpectNear(b.GetTransform().Position(), {-1, 3, 0});
    // An object cannot be its own parent, as that would close a loop in the tree.
    EXPECT_THROW(a.SetParent(&a), std::logic_error);
}

TEST(HostMatrix, InverseUndoesATransform)
{
    // Unequal scales and turns about all three axes make the inverse undo more than a plain
    // rotation.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 4});
    const Matrix4x4 product = m * m.Inverse();
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t col = 0; col < 4; ++col)
            EXPECT_NEAR(product(r, col), r == col ? 1.0f : 0.0f, 1e-5f);
    EXPECT_EQ(Matrix4x4{}.Inverse(), Matrix4x4{});
}

}  // namespace
}  // namespace Host
