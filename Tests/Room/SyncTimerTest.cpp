// The battle clock on a hand-stepped time source.
#include "Scripts/Room/SyncTimer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The time source captures a copy of the shared pointer, so the timer and the test look at one
// counter: writing *ms.now moves the timer's clock at once, with no waiting.
struct ManualMs
{
    std::shared_ptr<int64_t> now = std::make_shared<int64_t>(0);
    Torka::SyncTimer::TimeSource Source() const
    {
        return [n = now] { return *n; };
    }
};

TEST(SyncTimerTest, TheFirstSampleSetsTheOffsetAndLaterOnesMoveSeventyPercent)
{
    ManualMs ms;
    Torka::SyncTimer timer(ms.Source());
    // Sent at 0, answered at 40 by a server at 1020: the midpoint 20 maps to 1020.
    *ms.now = 40;
    timer.SyncTo(0, 1020);
    EXPECT_EQ(timer.SyncOffset(), 1000);
    EXPECT_EQ(timer.RTT(), 40);
    // Sent at 100, answered at 161: sample 1140 - 130 = 1010; 1000 + 0.7 x 10 = 1007.
    *ms.now = 161;
    timer.SyncTo(100, 1140);
    EXPECT_EQ(timer.SyncOffset(), 1007);
    EXPECT_EQ(timer.SyncCount(), 2);
    EXPECT_EQ(timer.RTT(), 50);  // (40 + 61) / 2
    EXPECT_EQ(timer.Now(), 1007 + 161);
}

TEST(SyncTimerTest, BlendsNearTheTopOfTheRangeToTheMillisecond)
{
    ManualMs ms;
    Torka::SyncTimer timer(ms.Source());
    constexpr int32_t kBase = 1 << 30;
    // The clock still reads 0, so a request sent at 0 has a round trip and midpoint of 0, and the
    // server time is itself the sampled offset.
    timer.SyncTo(0, kBase);  // offset 2^30
    timer.SyncTo(0, kBase + 10);
    // Single precision would resolve only 64 ms here and keep 2^30.
    EXPECT_EQ(timer.SyncOffset(), kBase + 7);
    // Halves go to even: 2^30 + 7 + 0.7 x 5 = ... + 10.5 -> + 10.
    timer.SyncTo(0, kBase + 12);
    EXPECT_EQ(timer.SyncOffset(), kBase + 10);
}

TEST(SyncTimerTest, AReplyOlderThanTheStopwatchIsIgnored)
{
    ManualMs ms;
    Torka::SyncTimer timer(ms.Source());
    *ms.now = 50;
    // The clock reads 50 but the request claims to have left at 60, a round trip of -10. Such a
    // sample must leave count, round trip and offset untouched.
    timer.SyncTo(60, 5000);
    EXPECT_EQ(timer.SyncCount(), 0);
    EXPECT_EQ(timer.RTT(), 0);
    EXPECT_EQ(timer.SyncOffset(), 0);
}

TEST(SyncTimerTest, ClientDelayClampsAndTheFrameWaitNeverGoesNegative)
{
    ManualMs ms;
    Torka::SyncTimer timer(ms.Source());
    EXPECT_EQ(timer.AddClientDelay(50), 50);
    EXPECT_EQ(timer.AddClientDelay(-100), 0);
    // The delay stays within 0 to 500, and each call returns the value after clamping.
    EXPECT_EQ(timer.AddClientDelay(1000), 500);
    timer.AddClientDelay(-500);
    timer.SetGameStartTime(3000);
    *ms.now = 3200;
    EXPECT_EQ(timer.GameNow(), 200);
    // Frame 1 is due at 500 of game time: 500 - 200 = 300. Frame 0 was due at 0, so its wait is 0
    // and not -200.
    EXPECT_EQ(timer.GetRemainTimeForFrame(1), 300);
    EXPECT_EQ(timer.GetRemainTimeForFrame(0), 0);
    timer.AddClientDelay(100);
    // The delay is taken off game time, 3200 - 3000 - 100 = 100, which lengthens the wait for
    // frame 1 by the same 100.
    EXPECT_EQ(timer.GameNow(), 100);
    EXPECT_EQ(timer.GetRemainTimeForFrame(1), 400);
}

TEST(SyncTimerTest, APausedStopwatchHoldsItsTime)
{
    ManualMs ms;
    Torka::SyncTimer timer(ms.Source());
    *ms.now = 100;
    timer.SetPause(true);
    *ms.now = 500;
    EXPECT_EQ(timer.LocalNow(), 100);
    timer.SetPause(false);
    *ms.now = 600;
    // The 400 ms between pausing at 100 and resuming at 500 are left out: 600 - 400 = 200.
    EXPECT_EQ(timer.LocalNow(), 200);
    timer.Restart();
    EXPECT_EQ(timer.LocalNow(), 0);
}

}  // namespace
