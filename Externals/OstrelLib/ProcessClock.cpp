/*
 * Derives scaled time from an anchor: a steady-clock instant, the clock value there and the speed
 * since. Readers extrapolate from it under one mutex, and a speed change moves the anchor first.
 */
#include "Externals/OstrelLib/ProcessClock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace OstrelLib {

namespace {

struct State
{
    std::mutex mutex;
    std::chrono::steady_clock::time_point base = std::chrono::steady_clock::now();
    double baseSeconds = 0;  // clock value at `base`
    double speed = 1;
};

State& TheState()
{
    static State state;
    return state;
}

// The caller holds s.mutex. With baseSeconds 10 and speed 4, 2 real seconds after base give 18.
double SecondsLocked(const State& s, std::chrono::steady_clock::time_point now)
{
    return s.baseSeconds + std::chrono::duration<double>(now - s.base).count() * s.speed;
}

}  // namespace

double ProcessClock::Seconds()
{
    State& s = TheState();
    const std::lock_guard lock(s.mutex);
    return SecondsLocked(s, std::chrono::steady_clock::now());
}

int64_t ProcessClock::Milliseconds()
{
    return static_cast<int64_t>(std::floor(Seconds() * 1000.0));
}

double ProcessClock::Speed()
{
    State& s = TheState();
    const std::lock_guard lock(s.mutex);
    return s.speed;
}

void ProcessClock::SetSpeed(double speed)
{
    State& s = TheState();
    const std::lock_guard lock(s.mutex);
    const auto now = std::chrono::steady_clock::now();
    // Bank the time elapsed at the old speed before base and speed change, or the reading would
    // jump.
    s.baseSeconds = SecondsLocked(s, now);
    s.base = now;
    s.speed = speed > 0 ? speed : 1;
}

}  // namespace OstrelLib
