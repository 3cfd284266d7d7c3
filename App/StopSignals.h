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

}  // namespace TorkaApp
