/*
 * Estimates a remote clock as a pausable local stopwatch plus an offset. SyncTo blends samples
 * into that offset, from which the game time and the wait for a frame are derived. Sums are formed
 * in 64 bits before being narrowed, and pausing the stopwatch freezes the derived times too.
 */
#include "Scripts/Room/SyncTimer.h"

#include "Externals/OstrelLib/ProcessClock.h"
#include "Scripts/Battle/Const.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

// Going through unsigned keeps the low 32 bits: 2147483648 becomes -2147483648.
int32_t Wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

}  // namespace

SyncTimer::Stopwatch::Stopwatch(TimeSource source) : mSource(std::move(source)) {}

void SyncTimer::Stopwatch::Start()
{
    // Starting again while running would move mStartedAt and lose the time since the first start.
    if (mRunning)
        return;
    mStartedAt = mSource();
    mRunning = true;
}

void SyncTimer::Stopwatch::Stop()
{
    if (!mRunning)
        return;
    mAccumulated += mSource() - mStartedAt;
    mRunning = false;
}

void SyncTimer::Stopwatch::Restart()
{
    mAccumulated = 0;
    // Start returns early on a running watch, so the flag must be cleared first.
    mRunning = false;
    Start();
}

int64_t SyncTimer::Stopwatch::ElapsedMilliseconds() const
{
    return mAccumulated + (mRunning ? mSource() - mStartedAt : 0);
}

SyncTimer::SyncTimer(TimeSource source)
    : mLocalWatch(source ? std::move(source)
                         : TimeSource([] { return OstrelLib::ProcessClock::Milliseconds(); }))
{
    mLocalWatch.Start();
}

int32_t SyncTimer::LocalNow() const
{
    return Wrap(mLocalWatch.ElapsedMilliseconds());
}

int32_t SyncTimer::Now() const
{
    return Wrap(int64_t{mOffset} + LocalNow());
}

int32_t SyncTimer::GameNow() const
{
    return Wrap(int64_t{Now()} - mGameStartTime - mClientDelay);
}

int32_t SyncTimer::RTT() const
{
    return mSyncCount <= 0 ? 0 : mAccumRTT / mSyncCount;
}

void SyncTimer::SetPause(bool pause)
{
    if (pause)
        mLocalWatch.Stop();
    else
        mLocalWatch.Start();
}

void SyncTimer::SyncTo(int32_t pingTime, int32_t serverTime)
{
    const int32_t a = LocalNow();
    if (a < pingTime)
        return;
    // Assumes the server replied halfway: ping 100, now 140 and server 1120 give the midpoint 120
    // and a sample of 1000.
    const int64_t sample = int64_t{serverTime} - (int64_t{pingTime} + a) / 2;
    if (mSyncCount == 0) {
        mOffset = Wrap(sample);
        mSyncCount = 1;
    } else {
        // Double precision resolves every int32 exactly; nearbyint rounds halves to even.
        const double blended = (static_cast<double>(sample) - mOffset) * 0.7 + mOffset;
        // With offset 1000, a sample of 1010 moves it to 1007.
        mOffset = Wrap(static_cast<int64_t>(std::nearbyint(blended)));
        ++mSyncCount;
    }
    mAccumRTT = Wrap(int64_t{mAccumRTT} + a - pingTime);
}

int32_t SyncTimer::GetRemainTimeForFrame(int32_t frameNum) const
{
    const int64_t remain =
        int64_t{frameNum} * Const::TimePerFrame + mGameStartTime + mClientDelay - int64_t{Now()};
    return static_cast<int32_t>(std::clamp<int64_t>(remain, 0, INT32_MAX));
}

int32_t SyncTimer::AddClientDelay(int32_t add)
{
    mClientDelay = static_cast<int32_t>(std::clamp<int64_t>(int64_t{mClientDelay} + add, 0, MaxClientDelay));
    return mClientDelay;
}

}  // namespace Torka
