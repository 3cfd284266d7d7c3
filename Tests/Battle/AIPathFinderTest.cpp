#include "BattleTestFixture.h"

#include "Scripts/Battle/AIPathFinder.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

fixfloat F(double v)
{
    return fixfloat::FromFloat(static_cast<float>(v));
}
DVector2 V(double x, double y)
{
    return DVector2(F(x), F(y));
}

class AIPathFinderTest : public ::testing::Test
{
protected:
    std::shared_ptr<BattleDatasheet> mSheet = Torka::Test::MakeDatasheet();
    BattleMachine mBM{mSheet};
    AIPathFinder& mFinder = mBM.PathFinder();
};

TEST_F(AIPathFinderTest, SearchConstants)
{
    EXPECT_EQ(AIPathFinder::WaypointArriveDist.RawValue(), 32768);
    EXPECT_EQ(AIPathFinder::BlockerSearchRadius, fixfloat(20));
    EXPECT_EQ(AIPathFinder::BlockerViewRadius, fixfloat(6));
}

TEST_F(AIPathFinderTest, BoxSerialsCountFromOnePerBattle)
{
    mFinder.SetCenterBuilding(F(4), F(2));
    ASSERT_NE(mFinder.CenterBound(), nullptr);
    EXPECT_EQ(mFinder.CenterBound()->GetHashCode(), 1);
    EXPECT_EQ(mFinder.NextBoundsSerial(), 2);
    EXPECT_EQ(mFinder.CenterBound()->Pos(), DVector2::Zero);
    EXPECT_EQ(mFinder.CenterBound()->Owner(), nullptr);

    // Another battle in the same process numbers its boxes from 1 again.
    BattleMachine other(mSheet);
    EXPECT_EQ(other.PathFinder().NextBoundsSerial(), 1);
}

TEST_F(AIPathFinderTest, LineOfSightPassesBesideTheCentralBuilding)
{
    EXPECT_TRUE(mFinder.CheckLOS(V(-5, 0), V(5, 0)));  // no central building
    mFinder.SetCenterBuilding(F(4), F(2));             // inner radius 1
    EXPECT_FALSE(mFinder.CheckLOS(V(-5, 0.5), V(5, 0.5)));
    EXPECT_FALSE(mFinder.CheckLOS(V(-5, 1), V(5, 1)));  // at exactly the inner radius
    EXPECT_TRUE(mFinder.CheckLOS(V(-5, 1.01), V(5, 1.01)));
    EXPECT_TRUE(mFinder.CheckLOS(V(2, -5), V(2, 5)));
    // The segment ends short of the building.
    EXPECT_TRUE(mFinder.CheckLOS(V(-5, 0), V(-1.5, 0)));
}

TEST(AIPathFinderStatic, SegmentPointDistance)
{
    EXPECT_EQ(AIPathFinder::SegmentPointDist(V(3, 4), V(3, 4), DVector2::Zero), fixfloat(5));
    EXPECT_EQ(AIPathFinder::SegmentPointDist(V(-2, 1), V(2, 1), DVector2::Zero), fixfloat(1));
    // Beyond an end the distance is to that end.
    EXPECT_EQ(AIPathFinder::SegmentPointDist(V(3, 0), V(6, 0), V(0, 4)), fixfloat(5));
}

}  // namespace
}  // namespace Torka
