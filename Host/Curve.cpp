/*
 * Evaluates keyframed curves by finding the two keys around a time and blending their values and
 * tangents with cubic Hermite weights. The search is binary, so it relies on the keys staying
 * sorted by time, which the constructor and AddKey both maintain.
 */
#include "Host/Curve.h"

#include <algorithm>

namespace Host {

Curve::Curve(std::vector<Keyframe> keys) : mKeys(std::move(keys))
{
    // Stable, so keys of equal time keep the order they were given in.
    std::stable_sort(mKeys.begin(), mKeys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1)
{
    // Equal times would divide by zero, so they get slope 0. From (0, 1) to (2, 5) the slope is 2.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value)
{
    return Curve({{0, value, 0, 0}});
}

int Curve::AddKey(Keyframe key)
{
    const auto at = std::upper_bound(mKeys.begin(), mKeys.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    const auto index = at - mKeys.begin();
    mKeys.insert(at, key);
    return static_cast<int>(index);
}

float Curve::Evaluate(float t) const
{
    if (mKeys.empty())
        return 0;
    if (t <= mKeys.front().time)
        return mKeys.front().value;
    if (t >= mKeys.back().time)
        return mKeys.back().value;
    // A finite t lies strictly between the end keys here, so next is neither begin nor end and
    // next - 1 exists.
    const auto next = std::upper_bound(mKeys.begin(), mKeys.end(), t,
                                       [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0)
        return k1.value;
    // s runs from 0 to 1 across the segment, so the tangents, slopes per unit of time, are scaled
    // by span below. Keys (0, 0) and (2, 10) with level tangents at t = 1 give s = 0.5, h00 = h01
    // = 0.5 and the value 5.
    const float s = (t - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace Host
