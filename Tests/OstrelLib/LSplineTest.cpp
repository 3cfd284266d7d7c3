/*
 * Pins the points and tangents of the spline samplers to hand-computed values, one float
 * comparison per component. The Bezier is read through the sampler interface and the others
 * directly. Tangents are plain differences, not scaled to unit length.
 */
#include "Externals/OstrelLib/LSpline.h"

#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

namespace {

using OstrelLib::LSpline;
using OstrelLib::LVector3;

void ExpectVector(const LVector3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.X, x);
    EXPECT_FLOAT_EQ(v.Y, y);
    EXPECT_FLOAT_EQ(v.Z, z);
}

TEST(LSpline, Bezier3)
{
    const LSpline::Bezier3 curve(LVector3(0, 0, 0), LVector3(1, 2, 0), LVector3(2, 0, 0));
    const LSpline::ISplineSampler& sampler = curve;
    // At 0.5 the three points weigh 1/4, 1/2 and 1/4, so y = 1/2 * 2 = 1.
    ExpectVector(sampler.Sample(0.5f), 1, 1, 0);
    ExpectVector(sampler.Sample(0.0f), 0, 0, 0);
    ExpectVector(sampler.Sample(1.0f), 2, 0, 0);
    ExpectVector(sampler.Tangent(0.0f), 2, 4, 0);   // 2 (P1 - P0)
    ExpectVector(sampler.Tangent(1.0f), 2, -4, 0);  // 2 (P2 - P1)
    ExpectVector(sampler.Tangent(0.5f), 2, 0, 0);
}

TEST(LSpline, PowerLinear)
{
    const LSpline::PowerLinear line(LVector3(0, 0, 0), LVector3(4, 8, -4), 2.0f);
    ExpectVector(line.Sample(0.5f), 1, 2, -1);  // a quarter of the way
    ExpectVector(line.Tangent(0.9f), 4, 8, -4);
}

TEST(LSpline, AxisSamplerAndCurveLinear)
{
    const LSpline::AxisSampler axes([](float t) { return t * 2; }, nullptr, [](float) { return 7.0f; });
    // The null callback for the second axis yields 0.
    ExpectVector(axes.Sample(0.25f), 0.5f, 0, 7);
    EXPECT_THROW(axes.Tangent(0.0f), OstrelLib::NotImplementedError);

    const LSpline::CurveLinear curve(LVector3(0, 0, 0), LVector3(10, 0, 0),
                                     [](float t) { return t * t * t; });
    // 0.5 cubed is 0.125, and 0.125 * 10 = 1.25. The tangent ignores the callback and stays end
    // minus start.
    ExpectVector(curve.Sample(0.5f), 1.25f, 0, 0);
    ExpectVector(curve.Tangent(0.5f), 10, 0, 0);
    EXPECT_THROW(LSpline::CurveLinear().Sample(0.5f), OstrelLib::NullReferenceError);
}

}  // namespace
