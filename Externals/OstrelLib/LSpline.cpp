/*
 * Evaluates several kinds of curve at a parameter t. The Bezier curve turns t into three weights
 * and blends its points through Weigh, the line types turn t into a ratio for Lerp, and
 * AxisSampler asks one function per coordinate.
 */
#include "Externals/OstrelLib/LSpline.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LMath.h"

namespace OstrelLib {

namespace {

// (p0 w0 + p1 w1) + p2 w2 per component, each step rounded in single precision.
LVector3 Weigh(const LVector3& p0, const LVector3& p1, const LVector3& p2, float w0, float w1, float w2)
{
    return LVector3((p0.X * w0 + p1.X * w1) + p2.X * w2, (p0.Y * w0 + p1.Y * w1) + p2.Y * w2,
                    (p0.Z * w0 + p1.Z * w1) + p2.Z * w2);
}

}  // namespace

LVector3 LSpline::Bezier3::Sample(float t) const
{
    const float u = 1.0f - t;
    // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return Weigh(P0, P1, P2, u * u, (u + u) * t, t * t);
}

LVector3 LSpline::Bezier3::Tangent(float t) const
{
    // These are the derivatives of Sample's weights and add up to 0: -2, 2, 0 at t = 0 and -1, 0,
    // 1 at t = 0.5.
    return Weigh(P0, P1, P2, (t + t) - 2.0f, t * -4.0f + 2.0f, t + t);
}

LVector3 LSpline::PowerLinear::Sample(float t) const
{
    return LVector3::Lerp(P0, P1, LMath::Pow(t, Power));
}

LVector3 LSpline::PowerLinear::Tangent(float) const
{
    return P1 - P0;
}

LVector3 LSpline::AxisSampler::Sample(float t) const
{
    return LVector3(XSampler ? XSampler(t) : 0.0f, YSampler ? YSampler(t) : 0.0f,
                    ZSampler ? ZSampler(t) : 0.0f);
}

LVector3 LSpline::AxisSampler::Tangent(float) const
{
    throw NotImplementedError("LSpline::AxisSampler has no tangent");
}

LVector3 LSpline::CurveLinear::Sample(float t) const
{
    if (!Curve) {
        throw NullReferenceError("LSpline::CurveLinear: no curve");
    }
    return LVector3::Lerp(P0, P1, Curve(t));
}

LVector3 LSpline::CurveLinear::Tangent(float) const
{
    return P1 - P0;
}

}  // namespace OstrelLib
