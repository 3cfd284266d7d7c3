// SIGINT and SIGTERM as the way a server command is stopped.
#pragma once

#include <csignal>
#include <pthread.h>

namespace TorkaApp {

// Blocks SIGINT and SIGTERM in the calling thread. Called before a server starts its threads, which
// inherit the mask, so that no thread of it is interrupted and WaitForStopSignal takes the signal.
inline sigset_t BlockStopSignals()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return stopSignals;
}

// Waits until one of the blocked stop signals arrives.
inline void WaitForStopSignal(const sigset_t& stopSignals)
{
    int signal = 0;
    sigwait(&stopSignals, &signal);
}

// For a program with a frame loop: SIGINT and SIGTERM only raise a flag that the loop polls, so that it
// ends its frame and quits the application in order.
inline volatile std::sig_atomic_t gStopSignal = 0;

inline void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = [](int signal) { gStopSignal = signal; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

inline bool StopSignalCaught()
{
    return gStopSignal != 0;
}

}  // namespace TorkaApp
