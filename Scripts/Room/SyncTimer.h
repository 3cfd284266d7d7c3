// The battle clock: an estimate of the battle server's clock from the ready-to-play exchange, the start
// time the server fixed, and a client delay that grows when frames arrive late and holds the game
// clock back. The stopwatch reads the process clock (or a time source a test injects).
#pragma once

#include <cstdint>
#include <functional>

namespace Torka {

class SyncTimer
{
public:
    // Milliseconds of a steady clock that is never adjusted.
    using TimeSource = std::function<int64_t()>;

    static constexpr int32_t MaxClientDelay = 500;

    // A stopwatch that can be paused: elapsed time counts only while it runs.
    class Stopwatch
    {
    public:
        explicit Stopwatch(TimeSource source);
        void Start();
        void Stop();
        // Zero, running.
        void Restart();
        int64_t ElapsedMilliseconds() const;

    private:
        TimeSource mSource;
        int64_t mStartedAt = 0;
        int64_t mAccumulated = 0;
        bool mRunning = false;
    };

    // Starts the stopwatch on the process clock (or `source`); every other value 0.
    explicit SyncTimer(TimeSource source = {});

    // Elapsed stopwatch milliseconds (wraps in 32 bits after about 24 days).
    int32_t LocalNow() const;
    // The estimated server time: offset + LocalNow.
    int32_t Now() const;
    // Milliseconds since the battle's tick 0 on the delayed clock: Now - start - client delay.
    int32_t GameNow() const;
    int32_t GameStartTime() const { return mGameStartTime; }
    int32_t SyncCount() const { return mSyncCount; }
    int32_t SyncOffset() const { return mOffset; }
    int32_t ClientDelay() const { return mClientDelay; }
    // The mean round trip of the samples; 0 before the first.
    int32_t RTT() const;

    void Restart() { mLocalWatch.Restart(); }
    void SetPause(bool pause);

    // One offset sample from a ready-to-play reply: `pingTime` is the LocalNow the client sent (echoed),
    // `serverTime` the server's clock when it replied. A reply that predates the stopwatch is ignored.
    // The first sample sets the offset; each later one moves it 70% of the way, computed in double
    // precision and rounded half to even.
    void SyncTo(int32_t pingTime, int32_t serverTime);
    void SetGameStartTime(int32_t gameStartTime) { mGameStartTime = gameStartTime; }
    // max(0, frameNum x 500 + start + client delay - Now): until the frame begins on the delayed clock.
    int32_t GetRemainTimeForFrame(int32_t frameNum) const;
    // Client delay = clamp(delay + add, 0, 500); the new delay.
    int32_t AddClientDelay(int32_t add);

private:
    Stopwatch mLocalWatch;
    int32_t mOffset = 0;
    int32_t mGameStartTime = 0;
    int32_t mSyncCount = 0;
    int32_t mAccumRTT = 0;
    int32_t mClientDelay = 0;
};

}  // namespace Torka
