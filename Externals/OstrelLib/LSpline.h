// Curve samplers: a point and a tangent for a parameter t, in 32-bit floats. The battle presentation
// follows a unit's pathway along a quadratic Bezier curve.
#pragma once

#include "Externals/OstrelLib/LVector.h"

#include <functional>
#include <utility>

namespace OstrelLib {

class LSpline
{
public:
    LSpline() = default;

    // A curve: the point and the tangent at parameter t.
    class ISplineSampler
    {
    public:
        virtual ~ISplineSampler() = default;
        virtual LVector3 Sample(float t) const = 0;
        virtual LVector3 Tangent(float t) const = 0;
    };

    // Quadratic Bezier curve through P0 and P2 pulled towards P1.
    class Bezier3 : public ISplineSampler
    {
    public:
        Bezier3() = default;
        Bezier3(const LVector3& p0, const LVector3& p1, const LVector3& p2) : P0(p0), P1(p1), P2(p2) {}
        // (P0 u^2 + P1 2ut) + P2 t^2 with u = 1 - t, each step rounded in single precision.
        LVector3 Sample(float t) const override;
        // The derivative: 2 (P1 - P0) at t = 0, 2 (P2 - P1) at t = 1.
        LVector3 Tangent(float t) const override;

        LVector3 P0;
        LVector3 P1;
        LVector3 P2;
    };

    // Straight line from P0 to P1 with the ratio t^Power.
    class PowerLinear : public ISplineSampler
    {
    public:
        PowerLinear() = default;
        PowerLinear(const LVector3& p0, const LVector3& p1, float power) : P0(p0), P1(p1), Power(power) {}
        LVector3 Sample(float t) const override;
        // P1 - P0 for every t.
        LVector3 Tangent(float t) const override;

        LVector3 P0;
        LVector3 P1;
        float Power = 0.0f;
    };

    // One function of t per axis; an empty function gives 0. It has no tangent.
    class AxisSampler : public ISplineSampler
    {
    public:
        using Function = std::function<float(float)>;

        AxisSampler() = default;
        AxisSampler(Function x, Function y, Function z)
            : XSampler(std::move(x)), YSampler(std::move(y)), ZSampler(std::move(z))
        {
        }
        LVector3 Sample(float t) const override;
        // Raises NotImplementedError.
        LVector3 Tangent(float t) const override;

        Function XSampler;
        Function YSampler;
        Function ZSampler;
    };

    // Straight line from P0 to P1 with the ratio given by an animation curve evaluated at t.
    class CurveLinear : public ISplineSampler
    {
    public:
        // The curve's evaluation at a time (the engine's animation curve).
        using CurveFunction = std::function<float(float)>;

        CurveLinear() = default;
        CurveLinear(const LVector3& p0, const LVector3& p1, CurveFunction curve)
            : P0(p0), P1(p1), Curve(std::move(curve))
        {
        }
        // An empty curve raises NullReferenceError.
        LVector3 Sample(float t) const override;
        // P1 - P0 for every t.
        LVector3 Tangent(float t) const override;

        LVector3 P0;
        LVector3 P1;
        CurveFunction Curve;
    };
};

}  // namespace OstrelLib
