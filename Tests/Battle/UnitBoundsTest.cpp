#include "BattleTestFixture.h"

#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <memory>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::DVector4;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LFixMath;

fixfloat F(double v)
{
    return fixfloat::FromFloat(static_cast<float>(v));
}
fixfloat Raw(int32_t raw)
{
    return fixfloat::FromValue(raw);
}
DVector2 V(double x, double y)
{
    return DVector2(F(x), F(y));
}

std::unique_ptr<UnitBounds> Box(double width, double height, DVector2 pos = DVector2::Zero,
                                fixangle dir = fixangle::zero, int32_t id = 1)
{
    auto box = std::make_unique<UnitBounds>(F(width), F(height), id);
    box->Update(pos, dir);
    return box;
}

// Within a few raw units: rounded table trigonometry leaves the last bits to the arithmetic.
void ExpectNear(fixfloat actual, double expected, int32_t rawTolerance = 8)
{
    EXPECT_NEAR(actual.RawValue(), expected * 65536.0, rawTolerance) << static_cast<double>(actual);
}

TEST(UnitBoundsTest, SizesAndRadii)
{
    const auto box = Box(1, 2);
    EXPECT_EQ(box->SizeX(), fixfloat::Half);
    EXPECT_EQ(box->SizeY(), fixfloat::One);
    EXPECT_EQ(box->InnerRadius(), fixfloat::Half);
    EXPECT_EQ(box->CollisionRadius(), fixfloat::Half);
    EXPECT_EQ(box->BoundingRadius().RawValue(), 73271);  // sqrt(1.25) truncated to a raw unit
    EXPECT_EQ(box->Area(), fixfloat(2));
    const UnitBounds::Vertices expected{
        DVector2(-fixfloat::Half, fixfloat::One), DVector2(fixfloat::Half, fixfloat::One),
        DVector2(fixfloat::Half, -fixfloat::One), DVector2(-fixfloat::Half, -fixfloat::One)};
    EXPECT_EQ(box->LocalVertices(), expected);

    // Width 0.6 is raw 39321; its half rounds up to 19661, below the 0.45 floor of the collision radius.
    const auto narrow = Box(0.6, 2);
    EXPECT_EQ(narrow->SizeX().RawValue(), 19661);
    EXPECT_EQ(narrow->CollisionRadius().RawValue(), 29491);
    EXPECT_EQ(UnitBounds::MinCollisionRadius.RawValue(), 29491);
}

TEST(UnitBoundsTest, BottomRowByRelativeDirection)
{
    struct Case
    {
        int16_t diff;
        int32_t row;
    };
    for (const Case c : {Case{-32768, 0}, Case{-16385, 0}, Case{-16384, 1}, Case{-1, 1}, Case{0, 2},
                         Case{16383, 2}, Case{16384, 3}, Case{32767, 3}}) {
        EXPECT_EQ(UnitBounds::BottomRow(fixangle(c.diff), fixangle::zero), c.row) << c.diff;
        // Only the 16-bit difference counts.
        EXPECT_EQ(UnitBounds::BottomRow(fixangle(100) + fixangle(c.diff), fixangle(100)), c.row) << c.diff;
    }
}

TEST(UnitBoundsTest, FramesMapHeadingToLocalY)
{
    // Heading +X: local +Y (ahead) is world +X, local +X (right) is world -Y.
    const auto box = Box(2, 4, V(3, 1), fixangle::D90);
    const DVector2 ahead = box->ToWorld(V(0, 1));
    ExpectNear(ahead.X, 4);
    ExpectNear(ahead.Y, 1);
    const DVector2 right = box->ToWorld(V(1, 0));
    ExpectNear(right.X, 3);
    ExpectNear(right.Y, 0);
    const DVector2 back = box->ToLocal(V(5, 1));
    ExpectNear(back.X, 0);
    ExpectNear(back.Y, 2);

    const UnitBounds::Vertices w = box->GetWorldVertices();
    ExpectNear(w[0].X, 5);  // (-1, +2): front left
    ExpectNear(w[0].Y, 2);
    ExpectNear(w[2].X, 1);  // (+1, -2): rear right
    ExpectNear(w[2].Y, 0);
    UnitBounds::Vertices grown;
    box->GetWorldVertices(F(2), F(3), grown);
    ExpectNear(grown[1].X, 6);  // (+2, +3)
    ExpectNear(grown[1].Y, -1);

    // The one-coordinate forms are the coordinates of the full ones.
    const DVector4 m = box->WorldMatrix();
    const DVector2 p = V(0.3, -0.7);
    EXPECT_EQ(UnitBounds::TransformX(m, p), UnitBounds::Transform(m, p).X);
    EXPECT_EQ(UnitBounds::TransformY(m, p), UnitBounds::Transform(m, p).Y);
    EXPECT_EQ(UnitBounds::InverseTransformX(m, p), UnitBounds::InverseTransform(m, p).X);
    EXPECT_EQ(UnitBounds::InverseTransformY(m, p), UnitBounds::InverseTransform(m, p).Y);
}

TEST(UnitBoundsTest, FrameMatrixCarriesOneFrameIntoAnother)
{
    const DVector2 fromPos = V(2, 3);
    const fixangle fromDir = fixangle(0x1000);
    const DVector2 toPos = V(-1, 0.5);
    const fixangle toDir = fixangle(-0x3000);
    const DVector4 m = UnitBounds::GetFrameMatrix(fromPos, fromDir, toPos, toDir);
    EXPECT_EQ(m.X, LFixMath::Cos(fromDir - toDir));
    EXPECT_EQ(m.Y, LFixMath::Sin(fromDir - toDir));
    // Through the frame matrix or through world coordinates, to a few raw units.
    const DVector2 local = V(0.75, -1.25);
    const DVector2 viaWorld = UnitBounds::InverseTransform(
        UnitBounds::GetWorldMatrix(toPos, toDir),
        UnitBounds::Transform(UnitBounds::GetWorldMatrix(fromPos, fromDir), local));
    const DVector2 direct = UnitBounds::Transform(m, local);
    EXPECT_NEAR(direct.X.RawValue(), viaWorld.X.RawValue(), 8);
    EXPECT_NEAR(direct.Y.RawValue(), viaWorld.Y.RawValue(), 8);
}

TEST(UnitBoundsTest, UpdateOfPositionKeepsTheOldRotation)
{
    auto box = Box(1, 1, V(0, 0), fixangle::D90);
    const DVector4 turned = box->WorldMatrix();
    box->Update(V(2, -3));
    EXPECT_EQ(box->WorldMatrix(), DVector4(turned.X, turned.Y, F(2), F(-3)));
    EXPECT_EQ(box->Dir(), fixangle::D90);
    box->Update(V(2, -3), fixangle::zero);
    EXPECT_EQ(box->WorldMatrix(), DVector4(LFixMath::Cos(fixangle::zero), fixfloat::Zero, F(2), F(-3)));
}

TEST(UnitBoundsTest, EdgePointsAreNotContained)
{
    // At direction 0 the table cosine is raw 65535, so world raw 65537 maps exactly onto the edge 1.0.
    const auto box = Box(2, 2);
    EXPECT_EQ(box->ToLocal(DVector2(Raw(65537), fixfloat::Zero)).X, fixfloat::One);
    EXPECT_FALSE(box->Contains(DVector2(Raw(65537), fixfloat::Zero)));
    EXPECT_TRUE(box->Contains(DVector2(Raw(65536), fixfloat::Zero)));
    EXPECT_FALSE(box->Contains(DVector2(fixfloat::Zero, Raw(-65537))));
    EXPECT_TRUE(box->Contains(V(1.2, 0), F(0.25)));
    EXPECT_FALSE(box->Contains(DVector2(Raw(65537 + 16384), fixfloat::Zero), F(0.25)));
    EXPECT_EQ(box->GetDistanceSqToPoint(V(0.5, -0.5)), fixfloat::Zero);
}

TEST(UnitBoundsTest, CircleAtExactlyItsRadiusOverlaps)
{
    const auto box = Box(2, 2);
    const DVector2 point(Raw(2 * 65536 + 2), fixfloat::Zero);  // local x exactly 2, one unit beyond the edge
    EXPECT_EQ(box->GetDistanceSqToPoint(point), fixfloat::One);
    EXPECT_TRUE(box->IsOverlapTo(point, fixfloat::One));
    EXPECT_FALSE(box->IsOverlapTo(point, Raw(65535)));
    // Beyond a corner the distance is to the corner. The local point of (4, 5) is raw (262140, 327675)
    // (4 and 5 times the table cosine 65535), 196604 and 262139 beyond the corner (1, 1): squares 589800
    // and 1048536, just short of 9 + 16.
    EXPECT_EQ(box->GetDistanceSqToPoint(V(4, 5)).RawValue(), 1638336);
}

TEST(UnitBoundsTest, IdenticalCentresOverlapButNeverResolve)
{
    const auto a = Box(2, 2, V(1, 1));
    const auto b = Box(1, 3, V(1, 1), fixangle(0x1234), 2);
    EXPECT_TRUE(a->IsOverlapTo(*b));
    DVector2 resolve(F(9), F(9));
    EXPECT_FALSE(a->IsOverlapTo(*b, fixfloat::Zero, resolve));
    EXPECT_EQ(resolve, DVector2::Zero);
}

TEST(UnitBoundsTest, OnlyTheNonResolvingTestWidensItsRadiusCheck)
{
    // Radii sum about 2.83 < distance about 2.90 < radii sum plus the margin 0.1.
    const auto a = Box(2, 2);
    const auto b = Box(2, 2, V(2.05, 2.05), fixangle::zero, 2);
    const fixfloat margin = F(0.1);
    EXPECT_FALSE(a->IsOverlapTo(*b));
    EXPECT_TRUE(a->IsOverlapTo(*b, margin));
    DVector2 resolve;
    EXPECT_FALSE(a->IsOverlapTo(*b, margin, resolve));
}

TEST(UnitBoundsTest, ResolvingOverlapPushesAlongTheCentreLine)
{
    const auto a = Box(2, 2);
    const auto b = Box(2, 2, V(1.5, 0), fixangle::zero, 2);
    fixfloat dist;
    EXPECT_TRUE(a->TestSAT(*b, fixfloat::Zero, dist));
    ExpectNear(dist, 1.0 / 3.0);  // 0.5 of the 1.5 offset clears the box
    DVector2 resolve;
    ASSERT_TRUE(a->IsOverlapTo(*b, fixfloat::Zero, resolve));
    ExpectNear(resolve.X, -0.5);
    EXPECT_EQ(resolve.Y, fixfloat::Zero);

    // Apart: the half test fails and leaves 0.
    const auto far = Box(2, 2, V(2.5, 0), fixangle::zero, 3);
    EXPECT_FALSE(a->TestSAT(*far, fixfloat::Zero, dist));
    EXPECT_EQ(dist, fixfloat::Zero);
    EXPECT_TRUE(a->TestSAT(*far, F(0.6)));
}

TEST(UnitBoundsTest, SeparatingAxisSeesTheTurnedBox)
{
    // The turned box's corner points at the first box but stays clear of it: the first box's half test
    // reports contact, the turned box's half test separates them.
    const auto a = Box(2, 2);
    const auto b = Box(2, 2, V(2.2, 2.2), fixangle::D45, 2);
    EXPECT_TRUE(a->TestSAT(*b, fixfloat::Zero));
    EXPECT_FALSE(b->TestSAT(*a, fixfloat::Zero));
    EXPECT_FALSE(a->IsOverlapTo(*b));
    EXPECT_FALSE(a->IsOverlapToAlignedBounds(*Box(2, 2, V(2.2, 0), fixangle::zero, 3)));
    EXPECT_TRUE(a->IsOverlapToAlignedBounds(*Box(2, 2, V(2.2, 0), fixangle::zero, 3), F(0.25)));
}

TEST(UnitBoundsTest, RayHitsTheNearSide)
{
    const auto box = Box(2, 2, V(0, 3));
    fixfloat dist;
    fixangle normal;
    ASSERT_TRUE(box->RayTest(DVector2::Zero, fixangle::zero, dist, normal));
    ExpectNear(dist, 2);
    EXPECT_EQ(normal, fixangle::D90 * 2);  // facing -Y, back at the ray

    // Passing beside the box.
    EXPECT_FALSE(box->RayTest(V(1.5, 0), fixangle::zero, dist, normal));
    EXPECT_EQ(dist, fixfloat::MaxValue);
    EXPECT_EQ(normal, fixangle::zero);
    // Behind the start.
    EXPECT_FALSE(box->RayTest(V(0, 5), fixangle::zero, dist, normal));
    EXPECT_LT(dist, fixfloat::Zero);
}

TEST(UnitBoundsTest, SweptRayHasAWidth)
{
    const auto box = Box(2, 2, V(0, 3));
    fixfloat dist;
    fixangle normal;
    // The centre line misses, the band of half width 0.6 does not.
    EXPECT_FALSE(box->RaySweptTest(V(1.5, 0), fixangle::zero, F(0.4), dist, normal));
    ASSERT_TRUE(box->RaySweptTest(V(1.5, 0), fixangle::zero, F(0.6), dist, normal));
    ExpectNear(dist, 2);

    // A box wholly behind the start: no hit and a negative distance.
    EXPECT_FALSE(box->RaySweptTest(V(0, 5), fixangle::zero, F(0.5), dist, normal));
    ExpectNear(dist, -3);
}

TEST(UnitBoundsTest, SweptRayAlreadyTouchingTheBoxHitsAtZero)
{
    // A diamond whose lowest corner lies behind the start while the band's edge meets it ahead.
    const auto diamond = Box(2, 2, DVector2::Zero, fixangle::D45);
    fixfloat dist;
    fixangle normal;
    ASSERT_TRUE(diamond->RaySweptTest(V(0, -1.2), fixangle::zero, F(0.5), dist, normal));
    EXPECT_EQ(dist, fixfloat::Zero);
    // Farther back the band meets it ahead at about 1.8 - 1.414.
    ASSERT_TRUE(diamond->RaySweptTest(V(0, -1.8), fixangle::zero, F(0.5), dist, normal));
    ExpectNear(dist, 1.8 - 1.41421356, 32);
}

TEST(UnitBoundsTest, ExpandedCornersMoveOutward)
{
    auto box = Box(2, 2);
    box->ExpandVertices(F(0.5));
    const UnitBounds::Vertices expected{V(-1.5, 1.5), V(1.5, 1.5), V(1.5, -1.5), V(-1.5, -1.5)};
    EXPECT_EQ(box->LocalVertices(), expected);
    EXPECT_EQ(box->SizeX(), fixfloat::One);
}

TEST(UnitBoundsTest, OwnerlessBoxWeighsOneHundred)
{
    EXPECT_EQ(Box(1, 1)->SteerWeight(), 100);
    EXPECT_EQ(Box(1, 1)->Owner(), nullptr);
}

TEST(UnitBoundsTest, ActorBoxTakesItsSizeAndWeightFromTheActor)
{
    auto sheet = Torka::Test::MakeDatasheet();
    BattleMachine bm(sheet);
    bm.SetMatchInfo(Torka::Test::MakeMatch(*sheet));
    UnitData unit;
    unit.id = "US_Tank";
    unit.moveWidth = 1.5f;
    unit.moveHeight = 3.0f;
    unit.steerWeight2 = SteerWeight::heavy;
    OstrelLib::LComponentContainer container(nullptr, true);  // attached, not initialised
    ActorComp& actor = *container.Attach<ActorComp>();
    ActorCompAccess::Player(actor) = bm.GetPlayer(0);
    ActorCompAccess::UnitData(actor) = &unit;
    MoveSteer steer(&actor);
    ActorCompAccess::MoveSteer(actor) = &steer;

    const UnitBounds box(&actor, 7);
    EXPECT_EQ(box.GetHashCode(), 7);
    EXPECT_EQ(box.Owner(), &actor);
    EXPECT_EQ(box.SizeX(), F(0.75));
    EXPECT_EQ(box.SizeY(), F(1.5));
    EXPECT_EQ(box.SteerWeight(), 40);

    ActorCompAccess::UnitData(actor) = nullptr;
    EXPECT_THROW(UnitBounds(&actor, 8), OstrelLib::NullReferenceError);
    EXPECT_THROW(UnitBounds(nullptr, 9), OstrelLib::NullReferenceError);
}

}  // namespace
}  // namespace Torka
