// Shared wait instructions, so that recurring waits allocate nothing: one for the end of the frame, one
// for the fixed step and one per distinct duration in seconds (kept for the whole run; callers use fixed
// durations). Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>

#include "Host/Routine.h"

namespace OstrelLib::Engine {

class LYieldCached
{
public:
    LYieldCached() = delete;

    // Keys compare by exact float equality; the hash is the float's own.
    struct FloatComparer
    {
        bool operator()(float a, float b) const { return a == b; }
        std::size_t operator()(float f) const { return std::hash<float>{}(f); }
    };

    static const Host::Wait& WaitForEndOfFrame();
    static const Host::Wait& WaitForFixedUpdate();
    // The one instruction that waits exactly `seconds` of scaled time, made on first use.
    static const Host::Wait& WaitForSeconds(float seconds);
    // A routine that tests the predicate at each step, the first at once, and ends when it is true.
    static Host::Routine WaitUntil(std::function<bool()> predicate);

private:
    static std::unordered_map<float, Host::Wait, FloatComparer, FloatComparer>& mMapWaitForSeconds();
};

}  // namespace OstrelLib::Engine
