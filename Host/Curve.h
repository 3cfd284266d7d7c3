// A keyframed float curve: cubic Hermite segments between keys, each key with its value and incoming and
// outgoing tangents (slope per second). Before the first key and after the last the curve holds the end
// value.
#pragma once

#include <vector>

namespace Host {

struct Keyframe
{
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve
{
public:
    Curve() = default;
    // The keys, sorted here by time.
    explicit Curve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // A level curve of one key.
    static Curve Constant(float value);

    // Inserts a key in time order (after keys of the same time); returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return mKeys; }
    // The value at time t; an empty curve gives 0.
    float Evaluate(float t) const;
    // The time of the last key (0 when empty).
    float Length() const { return mKeys.empty() ? 0.0f : mKeys.back().time; }

private:
    std::vector<Keyframe> mKeys;
};

}  // namespace Host
