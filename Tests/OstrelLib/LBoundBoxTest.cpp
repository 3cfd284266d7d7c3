/*
 * Checks an axis-aligned box that grows as points and other boxes are added, along with its
 * corners, scaling and measurements, and the box around a sphere. An empty box is the starting
 * value for growing: whatever is added first becomes the whole box.
 */
#include "Externals/OstrelLib/LBoundBox.h"

#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using OstrelLib::LBoundBox;
using OstrelLib::LBoundSphere;
using OstrelLib::LVector3;

// Compares exactly, without a tolerance, so the tests use small whole numbers and halves, which
// floats hold exactly.
void ExpectBox(const LBoundBox& box, LVector3 min, LVector3 max)
{
    EXPECT_TRUE(box.Min == min) << box.Min.X << " " << box.Min.Y << " " << box.Min.Z;
    EXPECT_TRUE(box.Max == max) << box.Max.X << " " << box.Max.Y << " " << box.Max.Z;
}

TEST(LBoundBox, EmptyGrowsToWhatIsAdded)
{
    LBoundBox box = LBoundBox::Empty;
    box.Add(LVector3(1, 2, 3));
    ExpectBox(box, LVector3(1, 2, 3), LVector3(1, 2, 3));
    box.Add(LVector3(-1, 5, 3));
    ExpectBox(box, LVector3(-1, 2, 3), LVector3(1, 5, 3));
    // Adding an empty box must change nothing, so boxes can be merged without testing for empty
    // ones first.
    box.Add(LBoundBox::Empty);
    ExpectBox(box, LVector3(-1, 2, 3), LVector3(1, 5, 3));
    LBoundBox other(LVector3(0, 0, 10));
    other.Add(box);
    ExpectBox(other, LVector3(-1, 0, 3), LVector3(1, 5, 10));
}

TEST(LBoundBox, Corners)
{
    const LBoundBox box(LVector3(0, 1, 2), LVector3(10, 11, 12));
    EXPECT_TRUE(box.Corner(0) == box.Min);
    EXPECT_TRUE(box.Corner(7) == box.Max);
    // The corner number is read as bits that choose the maximum: 4 for X, 2 for Y, 1 for Z. Corner
    // 5 is 101, so X and Z are at their maximum and Y at its minimum.
    EXPECT_TRUE(box.Corner(5) == LVector3(10, 1, 12));
    EXPECT_TRUE(box.Corner(2) == LVector3(0, 11, 2));
    EXPECT_THROW(box.Corner(8), OstrelLib::OutOfRangeError);
    EXPECT_THROW(box.Corner(-1), OstrelLib::OutOfRangeError);
}

TEST(LBoundBox, ScaleAndInflate)
{
    LBoundBox box(LVector3(0, 0, 0), LVector3(2, 2, 2));
    box.Scale(1);
    ExpectBox(box, LVector3(0, 0, 0), LVector3(2, 2, 2));
    box.Scale(2);
    // Scaling keeps the center: around 1, the half size of 1 doubles to 2, giving -1 to 3.
    ExpectBox(box, LVector3(-1, -1, -1), LVector3(3, 3, 3));
    // Each amount moves both faces of its axis, so the size changes by twice that, and a negative
    // amount shrinks it.
    box.Inflate(1, 0, -1);
    ExpectBox(box, LVector3(-2, -1, 0), LVector3(4, 3, 2));
    box.Inflate(0.5f);
    ExpectBox(box, LVector3(-2.5f, -1.5f, -0.5f), LVector3(4.5f, 3.5f, 2.5f));
    EXPECT_TRUE(box.Center() == LVector3(1, 1, 1));
    EXPECT_TRUE(box.Size() == LVector3(7, 5, 3));
}

TEST(LBoundBox, FromCenterSize)
{
    // The size is the full edge length, so half of it goes to each side of the center.
    ExpectBox(LBoundBox::FromCenterSize(LVector3(0, 0, 0), 2), LVector3(-1, -1, -1), LVector3(1, 1, 1));
    ExpectBox(LBoundBox::FromCenterSize(LVector3(1, 1, 1), LVector3(2, 4, 0)), LVector3(0, -1, 1),
              LVector3(2, 3, 1));
}

TEST(LBoundBox, MeasuringEmpty)
{
    EXPECT_TRUE(LBoundBox::Empty.Center() == LVector3(0, 0, 0));
    // An empty box measures minus infinity on each axis, so a test for size zero does not find it.
    const LVector3 size = LBoundBox::Empty.Size();
    for (float c : {size.X, size.Y, size.Z}) {
        EXPECT_TRUE(std::isinf(c) && c < 0);
    }
}

TEST(LBoundSphere, BoxHoldsTheSphere)
{
    const LBoundSphere sphere(LVector3(1, 2, 3), 2);
    ExpectBox(sphere.GetBox(), LVector3(-1, 0, 1), LVector3(3, 4, 5));
}

}  // namespace
