/*
 * Hands out references to function-local statics built on first use, while WaitUntil makes a new
 * routine for each call.
 */
#include "Externals/OstrelLib/Engine/LYieldCached.h"

namespace OstrelLib::Engine {

const Host::Wait& LYieldCached::WaitForEndOfFrame()
{
    static const Host::Wait wait = Host::Wait::EndOfFrame();
    return wait;
}

const Host::Wait& LYieldCached::WaitForFixedUpdate()
{
    static const Host::Wait wait = Host::Wait::FixedStep();
    return wait;
}

std::unordered_map<float, Host::Wait, LYieldCached::FloatComparer, LYieldCached::FloatComparer>&
LYieldCached::mMapWaitForSeconds()
{
    static std::unordered_map<float, Host::Wait, FloatComparer, FloatComparer> map;
    return map;
}

const Host::Wait& LYieldCached::WaitForSeconds(float seconds)
{
    auto& map = mMapWaitForSeconds();
    // Returned references survive later insertions, because an unordered_map does not move its
    // elements when it rehashes.
    auto it = map.find(seconds);
    if (it == map.end())
        it = map.emplace(seconds, Host::Wait::Seconds(seconds)).first;
    return it->second;
}

// Taken by value, so the predicate lives in the routine's own frame between steps.
Host::Routine LYieldCached::WaitUntil(std::function<bool()> predicate)
{
    while (!predicate())
        co_yield nullptr;
}

}  // namespace OstrelLib::Engine
