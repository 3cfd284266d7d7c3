// The process clock: one steady clock for the whole process, never adjusted, running at a speed factor
// (1 by default). The host's frame clock, the battle stopwatches and the relay's clock all read it, so a
// test can run battles K times faster than real time; every party to one battle uses the same K.
// Safe from any thread.
#pragma once

#include <cstdint>

namespace OstrelLib {

class ProcessClock
{
public:
    ProcessClock() = delete;

    // Seconds since the process first read the clock, times the speed factor in force over each span.
    static double Seconds();
    // Whole milliseconds of Seconds(), rounded down.
    static int64_t Milliseconds();
    static double Speed();
    // From now on time runs `speed` times as fast (values <= 0 are taken as 1); earlier time is kept, so
    // the clock never jumps.
    static void SetSpeed(double speed);
};

}  // namespace OstrelLib
